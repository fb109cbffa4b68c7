// Embedded objects into strokes: the item's metafile is listed by vanlisk
// (the program built beside this test) in a private working folder, and the
// strokes land on the item's rectangle as one group in one undo step.  The
// metafile is one LibreOffice wrote (tests/vanlisk/data); stand-ins for
// vanlisk written here fail, write nothing or never end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <array>

#include "document/cntritem.h"
#include "document/vuxwindoc.h"
#include "exchange/emfstrokes/emfconvert.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/ole_object.h"
#include "tests/support/temp_dir.h"

#include <uemf.h>

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr const char* kCannotRun = "変換操作を実行できませんでした";
constexpr const char* kFailed = "CAD要素への変換に失敗しました";
constexpr const char* kAskDelete = "CAD要素に変換されました。オブジェクトを消しますか？";

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
int32_t I32At(const std::string& s, size_t at) {
  int32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

std::string LibreOfficeMetafile() { return ReadBytes(ZOREK5_SOURCE_DIR "/tests/vanlisk/data/lo_lines.emf"); }

CompoundEntry Object(uint32_t format, const std::string& data) {
  return testsupport::OleObject(format, data, 9373, 5373);
}

// A metafile written with libuemf (records in device units, no mapping): a
// red pen, lines along the top and the bottom, an upright line whose ends
// stop one unit short of them, and a blue rectangle.
std::string UemfMetafile() {
  std::string bytes;
  uint32_t records = 0;
  auto add = [&](char* record) {
    uint32_t size;
    std::memcpy(&size, record + 4, 4);
    bytes.append(record, size);
    std::free(record);
    ++records;
  };
  U_SIZEL device{1024, 768}, mm{320, 240};
  add(U_EMRHEADER_set(U_RECTL{0, 0, 400, 200}, U_RECTL{0, 0, 10000, 5000}, nullptr, 0, nullptr, device, mm, 0));
  add(U_EMRCREATEPEN_set(1, logpen_set(U_PS_SOLID, point32_set(0, 0), colorref3_set(255, 0, 0))));
  add(U_EMRSELECTOBJECT_set(1));
  for (auto [x0, y0, x1, y1] : {std::array{0, 0, 400, 0}, std::array{0, 200, 400, 200}, std::array{100, 1, 100, 199}}) {
    add(U_EMRMOVETOEX_set(point32_set(x0, y0)));
    add(U_EMRLINETO_set(point32_set(x1, y1)));
  }
  add(U_EMRCREATEBRUSHINDIRECT_set(2, logbrush_set(U_BS_SOLID, colorref3_set(0, 0, 255), 0)));
  add(U_EMRSELECTOBJECT_set(2));
  add(U_EMRRECTANGLE_set(U_RECTL{200, 50, 300, 150}));
  bytes += U32(14) + U32(20) + U32(0) + U32(16) + U32(20);  // end of the metafile
  ++records;
  const uint32_t total = uint32_t(bytes.size());
  std::memcpy(bytes.data() + 48, &total, 4);
  std::memcpy(bytes.data() + 52, &records, 4);
  return bytes;
}

class ConvertItem : public ::testing::Test {
 protected:
  void SetUp() override {
    item = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), Object(14, LibreOfficeMetafile()));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetPresentation().kind, OlePresentation::kEnhMetafile);
    // 93.73 × 53.73 mm with its top left corner at (100, 200).
    item->SetPaperCorners(CDPoint(100, 200), CDPoint(193.73, 146.27));
  }
  void TearDown() override {
    SetVanliskProgram(CString());
    SetVanliskTimeoutMs(0);
  }

  // A stand-in for vanlisk: a script with this body.
  void StandIn(const std::string& body) {
    const std::string path = dir / "vanlisk";
    ASSERT_TRUE(WriteBytes(path, "#!/bin/sh\n" + body + "\n"));
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    SetVanliskProgram(CString(path));
  }

  bool Convert() {
    return ConvertItemToStrokes(doc, *item, [this] {
      ++deleted;
      doc.DeleteItem(item);
    });
  }
  int Strokes() { return doc.GetObjManage()->GetCount(); }

  CVuxWinDoc doc;
  CVuxWinCntrItem* item = nullptr;
  int deleted = 0;
  TempDir dir{"zorek5-convert"};
};

TEST_F(ConvertItem, TheMetafileOfAnotherProgramBecomesStrokesOnTheItem) {
  // LibreOffice draws its lines and figures as polylines and polygons, which
  // the record file does not carry; its text lands in the item.
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kAskDelete);
  ASSERT_TRUE(Convert());
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(doc.GetItems().empty());
  const CMyObList& list = *doc.GetObjManage()->GetStrokeList();
  ASSERT_GE(list.GetCount(), 1);
  int texts = 0;
  for (CStroke* s : list) {
    EXPECT_EQ(s->GetGroupID(), list.GetAt(0)->GetGroupID());
    if (s->GetStrokeType() != STROKE_TEXT) continue;
    ++texts;
    // The text's box runs from 687 to 5872 across and down to 5994 in the
    // records' units (0.01 mm), below the 5345 of the picture's bounds (the
    // metafile crops the page above the text's descent): one unit is the
    // item's width in whole 0.01 mm over 9340, and the box's bottom left
    // lands that far right of the item's left and 6.5 mm below its bottom.
    const double unit = std::trunc((193.73 - 100) * 100) / 9340.0 * 0.01;
    const auto* t = static_cast<const CText*>(s);
    EXPECT_EQ(t->GetString(), CString("法面展開図 ＡＢＣ"));
    EXPECT_NEAR(t->GetOri().x, 100 + 687 * unit, 1e-9);
    EXPECT_NEAR(t->GetOri().y, 146.27 + (5345 - 5994) * unit, 1e-9);
    EXPECT_NEAR(t->GetHeight(), 6.0, 0.05);  // 600 units of 0.01 mm
    EXPECT_EQ(t->GetFontName(), CString("IPAGothic"));
  }
  EXPECT_EQ(texts, 1);
  // One undo step takes every stroke back.
  doc.GetObjManage()->OnUndo();
  EXPECT_EQ(Strokes(), 0);
}

TEST_F(ConvertItem, LinesAndRectanglesLandWhereTheirUnitsPutThem) {
  CVuxWinCntrItem* drawn = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), Object(14, UemfMetafile()));
  ASSERT_EQ(drawn->GetPresentation().kind, OlePresentation::kEnhMetafile);
  // 40 × 20 mm: one unit of the 400 × 200 records is 0.1 mm.
  drawn->SetPaperCorners(CDPoint(50, 120), CDPoint(90, 100));
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDNO, kAskDelete);
  ASSERT_TRUE(ConvertItemToStrokes(doc, *drawn, {}));
  const CMyObList& list = *doc.GetObjManage()->GetStrokeList();
  ASSERT_EQ(list.GetCount(), 4);
  const std::vector<std::vector<std::pair<double, double>>> expected = {
      {{50, 120}, {90, 120}},
      {{50, 100}, {90, 100}},
      {{60, 120}, {60, 100}},  // both ends joined onto the lines they stopped short of
      {{70, 115}, {80, 115}, {80, 105}, {70, 105}, {70, 115}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto* l = static_cast<const CLine*>(list.GetAt(int(i)));
    ASSERT_EQ(l->GetSize(), int(expected[i].size())) << i;
    for (int k = 0; k < l->GetSize(); ++k) {
      EXPECT_NEAR(l->GetPt(k)->x, expected[i][size_t(k)].first, 1e-9) << i << " " << k;
      EXPECT_NEAR(l->GetPt(k)->y, expected[i][size_t(k)].second, 1e-9) << i << " " << k;
    }
  }
  const CLineType2* red = doc.GetLTypeArray()->GetLtype(list.GetAt(0)->GetProperty(PROP_LTYPE));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetColor(), COLORREF(0x0000FF));
  EXPECT_EQ(list.GetAt(3)->GetFillColor(), COLORREF(0xFF0000));
  EXPECT_EQ(list.GetAt(3)->GetProperty(PROP_LTYPE), list.GetAt(0)->GetProperty(PROP_LTYPE));
}

TEST_F(ConvertItem, AnsweringNoKeepsTheObjectAndTheStrokes) {
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDNO, kAskDelete);
  ASSERT_TRUE(Convert());
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(doc.GetItems().size(), 1u);
  EXPECT_GT(Strokes(), 0);
}

TEST_F(ConvertItem, WhatCannotBeListedIsToldAndChangesNothing) {
  struct Case {
    const char* name;
    std::string standIn;  // empty: the program named does not exist
    const char* message;
  };
  const std::string folder = dir.path().string();
  for (const Case& c : {Case{"missing", "", kCannotRun}, Case{"fails", "exit 3", kCannotRun},
                        Case{"killed", "kill -9 $$", kCannotRun},
                        Case{"writes nothing", ": > \"${1%emf}tx_\"", kFailed},
                        Case{"no record file", "exit 0", kFailed},
                        Case{"records without strokes", "printf '#_PEN\\r\\n1\\r\\n0\\r\\n255\\r\\n0\\r\\n' > \"${1%emf}tx_\"",
                             kFailed}}) {
    SCOPED_TRACE(c.name);
    if (c.standIn.empty())
      SetVanliskProgram(CString(folder + "/no-such-program"));
    else
      StandIn(c.standIn);
    const int types = doc.GetLTypeArray()->GetSize();
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, c.message);
    EXPECT_FALSE(Convert());
    EXPECT_EQ(Strokes(), 0);
    EXPECT_EQ(doc.GetLTypeArray()->GetSize(), types);
    EXPECT_EQ(doc.GetItems().size(), 1u);
  }
}

TEST_F(ConvertItem, AListerThatNeverEndsIsEndedAtTheTimeLimit) {
  StandIn("echo $$ > '" + (dir / "pid") + "'\nexec sleep 60");
  SetVanliskTimeoutMs(300);
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, kCannotRun);
  EXPECT_FALSE(Convert());
  const int pid = std::atoi(ReadBytes(dir / "pid").c_str());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST_F(ConvertItem, EachConversionWorksInAFolderOfItsOwnThatGoesWithIt) {
  StandIn("echo \"$1\" >> '" + (dir / "args") + "'\nexit 3");
  for (int i = 0; i < 2; ++i) {
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, kCannotRun);
    Convert();
  }
  const std::string args = ReadBytes(dir / "args");
  const size_t cut = args.find('\n');
  ASSERT_NE(cut, std::string::npos);
  const std::filesystem::path first = args.substr(0, cut), second = args.substr(cut + 1, args.size() - cut - 2);
  EXPECT_EQ(first.filename(), "~tmp.emf");
  EXPECT_EQ(second.filename(), "~tmp.emf");
  EXPECT_NE(first.parent_path(), second.parent_path());
  EXPECT_FALSE(std::filesystem::exists(first.parent_path()));
  EXPECT_FALSE(std::filesystem::exists(second.parent_path()));
}

TEST_F(ConvertItem, APictureThatIsNoMetafileCannotBeConverted) {
  std::string dib = U32(40) + U32(1) + U32(1) + std::string("\x01\x00\x18\x00", 4) + U32(0) + U32(4) + U32(0) +
                    U32(0) + U32(0) + U32(0) + std::string("\x00\x00\xFF\x00", 4);
  CVuxWinCntrItem* bitmap = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), Object(8, dib));
  ASSERT_EQ(bitmap->GetPresentation().kind, OlePresentation::kBitmap);
  StandIn("echo ran > '" + (dir / "ran") + "'\nexit 0");
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, kCannotRun);
  EXPECT_FALSE(ConvertItemToStrokes(doc, *bitmap, {}));
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST(PrepareItemMetafile, TheFrameIsTheItemAndTheBoundsAreInTheUnitsOfTheRecords) {
  const std::string emf = LibreOfficeMetafile();
  std::string out;
  ASSERT_TRUE(PrepareItemMetafile(emf, 12345, 6789, out));
  ASSERT_EQ(out.size(), emf.size());
  // The records map 2540 logical units to 96 device pixels (an inch).
  EXPECT_EQ(I32At(out, 8), 0);
  EXPECT_EQ(I32At(out, 16), 9340);  // 353 × 2540 / 96
  EXPECT_EQ(I32At(out, 20), 5345);  // 202 × 2540 / 96
  EXPECT_EQ(I32At(out, 24), 0);
  EXPECT_EQ(I32At(out, 28), 0);
  EXPECT_EQ(I32At(out, 32), 12345);
  EXPECT_EQ(I32At(out, 36), 6789);
  EXPECT_EQ(out.substr(40), emf.substr(40));

  // Without a mapping the bounds stay; a fixed metric mapping or something
  // that is no metafile is refused.
  std::string plain = emf.substr(0, 108);
  plain.replace(4, 4, U32(108));
  plain += U32(14) + U32(20) + U32(0) + U32(0) + U32(20);
  ASSERT_TRUE(PrepareItemMetafile(plain, 100, 50, out));
  EXPECT_EQ(I32At(out, 16), 353);
  EXPECT_EQ(I32At(out, 20), 202);
  std::string metric = emf.substr(0, 108) + U32(17) + U32(12) + U32(3) + U32(14) + U32(20) + U32(0) + U32(0) + U32(20);
  EXPECT_FALSE(PrepareItemMetafile(metric, 100, 50, out));
  EXPECT_FALSE(PrepareItemMetafile("EMF bytes", 100, 50, out));
  EXPECT_FALSE(PrepareItemMetafile(emf.substr(0, 60), 100, 50, out));
}

}  // namespace
