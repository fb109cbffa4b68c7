// The drawing of the command line read ahead (document/earlyread.h): the
// open takes the read over and ends as its own read would have, for good,
// damaged and foreign files alike, reads the file again when it was written
// meanwhile, and reads the archive only with the settings in place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "document/earlyread.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/compound_file.h"
#include "tests/support/saved_lines.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteBytes;

// Every drawing here carries the title "表題".
void SaveLines(const std::string& path, int lines) { testsupport::SaveLines(path, lines, "表題"); }

int StrokeCount(CVuxWinDoc& doc) { return doc.GetObjManage()->GetStrokeList()->GetCount(); }

double FirstY(CVuxWinDoc& doc, int i) {
  return dynamic_cast<CLine*>(doc.GetObjManage()->GetStrokeList()->GetAt(i))->GetPt(1)->y;
}

// Ends a read a failed test left behind.
struct DropAtEnd {
  ~DropAtEnd() { earlyread::Drop(); }
};

TEST(EarlyRead, TheOpenOfThatPathTakesTheReadOverAndEndsAsItsOwnRead) {
  DropAtEnd drop;
  TempDir dir("zorek5-early");
  const std::string path = dir / "a.zrv", other = dir / "b.zrv";
  SaveLines(path, 3);
  SaveLines(other, 2);

  earlyread::Begin(CString(path));
  ASSERT_TRUE(earlyread::Pending());
  earlyread::SettingsInPlace();
  // Another file's open reads that file and leaves the read waiting.
  CVuxWinDoc b;
  CString error;
  ASSERT_TRUE(b.OnOpenDocument(CString(other), error)) << error.c_str();
  EXPECT_EQ(StrokeCount(b), 2);
  EXPECT_TRUE(earlyread::Pending());

  CVuxWinDoc ahead;
  ASSERT_TRUE(ahead.OnOpenDocument(CString(path), error)) << error.c_str();
  EXPECT_FALSE(earlyread::Pending());
  CVuxWinDoc own;
  ASSERT_TRUE(own.OnOpenDocument(CString(path), error)) << error.c_str();
  for (CVuxWinDoc* doc : {&ahead, &own}) {
    ASSERT_EQ(StrokeCount(*doc), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FirstY(*doc, i), 10.0);
    EXPECT_EQ(doc->GetPathName(), CString(path));
    EXPECT_EQ(doc->Title(1), CString("表題"));
    EXPECT_FALSE(doc->IsModified());
  }
  EXPECT_EQ(ahead.GetHeaderText(), own.GetHeaderText());
  EXPECT_EQ(ahead.GetLTypeArray()->GetSize(), own.GetLTypeArray()->GetSize());

  // Nothing is begun for what is not a regular file; a read nobody takes
  // is dropped.
  earlyread::Begin(CString(dir / "missing.zrv"));
  EXPECT_FALSE(earlyread::Pending());
  earlyread::Begin(CString(dir.path().string()));
  EXPECT_FALSE(earlyread::Pending());
  earlyread::Begin(CString(path));
  earlyread::Drop();
  EXPECT_FALSE(earlyread::Pending());
}

TEST(EarlyRead, FilesThatCannotBeReadGiveTheOpensOwnMessageAndChangeNothing) {
  DropAtEnd drop;
  TempDir dir("zorek5-early");
  const std::string good = dir / "good.zrv";
  SaveLines(good, 40);
  CompoundFile saved;
  ASSERT_TRUE(saved.Load(CString(good)));
  const std::string contents = *saved.Contents();
  std::string newer = contents;
  newer.replace(1, 14, "ZOREK5 ver9.00");  // written by a later version
  CompoundFile cut;
  cut.SetContents(contents.substr(0, contents.size() / 2));
  ASSERT_TRUE(cut.Save(CString(dir / "cut.zrv")));
  const std::string signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  const struct {
    const char* name;
    std::string bytes;  // empty: written by the compound file above
  } cases[] = {
      {"cut.zrv", ""},
      {"bare-cut.zrv", contents.substr(0, contents.size() - 7)},
      {"text.zrv", "これは図面ではありません\n"},
      {"newer.zrv", newer},
      {"compound.zrv", signature + std::string(600, '\x01')},
  };
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    if (!c.bytes.empty()) ASSERT_TRUE(WriteBytes(path, c.bytes));
    CVuxWinDoc plain;
    CString expected;
    ASSERT_FALSE(plain.OnOpenDocument(CString(path), expected)) << c.name;
    ASSERT_FALSE(expected.IsEmpty()) << c.name;

    CVuxWinDoc target;
    auto* line = new CLine;
    line->AddPt(7, 7);
    line->AddPt(8, 8);
    target.GetObjManage()->AddTail(line, 0);
    target.SetModifiedFlag(false);
    earlyread::Begin(CString(path));
    ASSERT_TRUE(earlyread::Pending()) << c.name;
    earlyread::SettingsInPlace();
    CString error;
    EXPECT_FALSE(target.OnOpenDocument(CString(path), error)) << c.name;
    EXPECT_FALSE(earlyread::Pending()) << c.name;
    EXPECT_EQ(error, expected) << c.name;
    EXPECT_EQ(StrokeCount(target), 1) << c.name;
    EXPECT_FALSE(target.IsModified()) << c.name;
    EXPECT_EQ(target.GetPathName(), CString()) << c.name;
  }
}

TEST(EarlyRead, AFileWrittenAfterTheReadBeganIsReadAgain) {
  DropAtEnd drop;
  TempDir dir("zorek5-early");
  const std::string path = dir / "a.zrv";
  SaveLines(path, 2);
  // Read through before the file is saved anew (a save replaces the file)
  // and after it was written over in place.
  for (bool inPlace : {false, true}) {
    SaveLines(path, 2);
    earlyread::Begin(CString(path));
    earlyread::SettingsInPlace();
    if (inPlace) {
      SaveLines(dir / "five.zrv", 5);
      ASSERT_TRUE(WriteBytes(path, testsupport::ReadBytes(dir / "five.zrv")));
    } else {
      SaveLines(path, 5);
    }
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(doc.OnOpenDocument(CString(path), error)) << error.c_str();
    EXPECT_EQ(StrokeCount(doc), 5) << (inPlace ? "written in place" : "replaced");
  }
}

// A drawing whose line-type table is empty keeps the line types of the list
// files: the read ahead finds them where the start put them after it began.
TEST(EarlyRead, TheArchiveIsReadOnlyOnceTheSettingsAreInPlace) {
  DropAtEnd drop;
  TempDir dir("zorek5-early");
  const std::string path = dir / "a.zrv";
  {
    CVuxWinDoc doc;
    doc.GetLTypeArray()->InitLType();
    CString error;
    ASSERT_TRUE(doc.DoFileSave(CString(path), error)) << error.c_str();
  }
  std::string list = "255 255 3 0.25 0 0";
  for (int k = 0; k < 8; ++k) list += " 0.0";
  ASSERT_TRUE(WriteBytes(dir / CVuxWinDoc::kLineList2, list + " EARLYLINE\r\n" + list + " SECOND\r\n"));

  CVuxWinDoc::SetLineTypeListFolders(CString(), CString());
  earlyread::Begin(CString(path));
  // Time enough for a read that did not wait to have read the archive.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  CVuxWinDoc::SetLineTypeListFolders(CString(dir.path().string()), CString());
  earlyread::SettingsInPlace();
  CVuxWinDoc doc;
  CString error;
  const bool opened = doc.OnOpenDocument(CString(path), error);
  CVuxWinDoc::SetLineTypeListFolders(CString(), CString());
  ASSERT_TRUE(opened) << error.c_str();
  ASSERT_EQ(doc.GetLTypeArray()->GetSize(), 2);
  EXPECT_EQ(doc.GetLTypeArray()->GetLtype(0)->GetName(), CString("EARLYLINE"));
}

}  // namespace
