// Older drawings (".dat" with ".str" and "MENTE.LIN") read into new
// drawings.  The files are written by data/vuxad_fixture.py with Python's
// struct module from the record layout, so the reader is checked against an
// independent writing of the same bytes; the expected strokes are worked out
// by hand (1/40 mm to mm, the paper's offset, angles in 1/100 degree).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/vuxad/vuxadreader.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// The exact message the reader shows when the data folder holds no MENTE.LIN. A test that reads
// without that file has to answer it first, even when it expects the read to be refused.
constexpr const char* kNoLineFile = "VUXAD線種ﾌｧｲﾙ MENTE.LIN を使用しません。";

// The tests index this list, so they also depend on the reader storing strokes in the order of the
// records that begin them.
std::vector<CStroke*> Strokes(CVuxWinDoc& doc) { return doc.GetObjManage()->GetStrokeList()->Items(); }

// The cast is unchecked, so the caller must know that the stroke is a line; for strokes of mixed
// kinds, test GetStrokeType() first.
std::vector<std::pair<double, double>> Points(const CStroke* s) {
  std::vector<std::pair<double, double>> out;
  for (const CDPoint& p : static_cast<const CLine*>(s)->Points()) out.emplace_back(p.x, p.y);
  return out;
}

using P = std::vector<std::pair<double, double>>;

// Gives a test its own empty data folder, so MENTE.LIN is found there exactly when the test has
// written it. The folder setting lives outside the fixture, so TearDown clears it before the next
// test runs.
class VuxadImport : public ::testing::Test {
 protected:
  void SetUp() override { SetVuxadDataFolder(CString(dir.path().string())); }
  void TearDown() override { SetVuxadDataFolder(CString()); }

  // Writes the drawing described in JSON (see the script) as <name>.dat / .str.
  std::string Write(const std::string& name, const std::string& described) {
    const std::string base = dir / name;
    // A failed script is reported with EXPECT because ASSERT needs a function returning void. The
    // test therefore goes on, and the read that follows will probably fail too; look at this
    // failure first.
    const ProcessResult r = RunProcess("/usr/bin/python3", {ZOREK5_TESTDATA_DIR "/vuxad_fixture.py", base, described}, 60000);
    EXPECT_TRUE(r.exited && r.exitCode == 0) << described;
    return base;
  }

  // Reads through the format's registration, as the import item does; the
  // message about the missing line table is answered.
  ImportResult Read(CVuxWinDoc& doc, const std::string& path, bool lineFile = false) {
    // This prompter lives only for one read. Tests that expect other messages, or look at the
    // progress calls, set up their own and call the registration directly.
    TestPrompter prompts;
    if (!lineFile) prompts.AnswerMessageBox(IDOK, kNoLineFile);
    const ExchangeRegistration* r = FindExchange("vuxad");
    EXPECT_NE(r, nullptr);
    // A missing registration gives kRefused, so a caller expecting kRead fails in its own
    // comparison instead of dereferencing null.
    return r ? r->read(doc, CString(path)) : ImportResult::kRefused;
  }

  // Constructed before SetUp and destroyed after TearDown, so the folder exists for as long as the
  // reader is pointed at it.
  TempDir dir{"zorek5-vuxad"};
};

TEST(VuxadRegistration, TheImportItemOpensDatFiles) {
  const ExchangeRegistration* r = FindExchange("vuxad");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->importDialog.itemId, 32813u);
  EXPECT_STREQ(r->importDialog.filter, "VUXAD図面ﾌｧｲﾙ (*.dat)|*.dat|全てのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_STREQ(r->importDialog.defaultExt, "dat");
  EXPECT_STREQ(r->importDialog.initialName, "*.dat");
  // No writer is registered: the format can be imported but not exported.
  EXPECT_EQ(r->write, nullptr);
}

// A record is attributes, four numbers, the record kind and a group. Kind 11 opens a polyline, 12
// continues it and 13 closes it. A segment is joined when it starts where the last one ended;
// otherwise the polyline so far is stored and a new one begins.
TEST_F(VuxadImport, PolylinesJoinWhileSegmentsMeetAndSplitWhereTheyDoNot) {
  const std::string base = Write("poly", R"({"records": [
      [0, 0, 0, 400, 0, 11, 5], [0, 400, 0, 400, 400, 12, 6], [0, 400, 400, 0, 400, 12, 6], [0, 0, 400, 0, 0, 13, 6],
      [515, 0, 0, 40, 0, 11, 7], [0, 80, 0, 120, 0, 12, 8], [0, 120, 0, 120, 40, 13, 9]]})");
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  ASSERT_EQ(s.size(), 3u);
  // 400 units / 40 = 10 mm. Four joined segments give five points, with the closing point repeated
  // at the end.
  EXPECT_EQ(Points(s[0]), (P{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  // The group comes from the opening record (5), not from the later ones (6).
  EXPECT_EQ(s[0]->GetGroupID(), 5);
  EXPECT_EQ(s[0]->GetProperty(PROP_LTYPE), 1);
  EXPECT_EQ(s[0]->GetProperty(PROP_LAYER), 0);
  EXPECT_EQ(s[0]->GetProperty(PROP_SCALE), 1);
  // Attributes 0x0203: entry 3 of the built-in table (0xCCCC, line type 4), layer 2.
  EXPECT_EQ(Points(s[1]), (P{{0, 0}, {1, 0}}));
  EXPECT_EQ(s[1]->GetGroupID(), 7);
  // The 12 record starts at 80 while the 11 record ended at 40, so the polyline splits here. The
  // new piece takes its group from the record that starts it, 8, and the 9 of the closing record
  // is ignored.
  EXPECT_EQ(Points(s[2]), (P{{2, 0}, {3, 0}, {3, 1}}));
  EXPECT_EQ(s[2]->GetGroupID(), 8);
  // The 12 and 13 records carry attributes 0, yet the second piece has line type 4 and layer 2:
  // both carry over from the 11 record across the split.
  for (CStroke* t : {s[1], s[2]}) {
    EXPECT_EQ(t->GetProperty(PROP_LTYPE), 4);
    EXPECT_EQ(t->GetProperty(PROP_LAYER), 2);
  }
  // A new drawing of its own: changed, with nothing to undo.
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.GetObjManage()->CanUndo());
}

// Kind 21 gives centre and radius, and the 22 record after it gives the start and end angles that
// complete the stroke. A sweep from 0 to 36000 (360 degrees) becomes a circle, anything else here
// an arc.
TEST_F(VuxadImport, CirclesAndArcs) {
  const std::string base = Write("arcs", R"({"records": [
      [0, 400, 800, 200, 0, 21, 1], [0, 0, 36000, 0, 0, 22, 0],
      [0, -400, 0, 80, 0, 21, 2], [0, 0, 18000, 0, 0, 22, 0],
      [0, 0, 0, 40, 0, 21, 3], [0, 9000, 27000, 0, 0, 22, 0]]})");
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  ASSERT_EQ(s.size(), 3u);
  struct Expected {
    double x, y, r;
    int kind;
    double start, end;
  };
  const double pi = std::numbers::pi;
  // The end angle 27000 is 270 degrees and is expected as -pi/2, while 18000 stays +pi: angles
  // past a half turn come back negative.
  const Expected expected[] = {{10, 20, 5, CArc::CIRCLE, 0, 0}, {-10, 0, 2, CArc::ARC, 0, pi},
                               {0, 0, 1, CArc::ARC, pi / 2, -pi / 2}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(s[i]->GetStrokeType(), STROKE_ARC);
    const auto* a = static_cast<const CArc*>(s[i]);
    EXPECT_DOUBLE_EQ(a->GetOri().x, expected[i].x);
    EXPECT_DOUBLE_EQ(a->GetOri().y, expected[i].y);
    EXPECT_DOUBLE_EQ(a->GetRad(), expected[i].r);
    EXPECT_EQ(a->GetKind(), expected[i].kind);
    // The zeros in the circle's row are fillers; its angles are not compared.
    if (expected[i].kind == CArc::ARC) {
      EXPECT_NEAR(a->GetStartAngle(), expected[i].start, 1e-8);
      EXPECT_NEAR(a->GetEndAngle(), expected[i].end, 1e-8);
    }
    // The group is that of the 21 record; the 22 records carry 0.
    EXPECT_EQ(a->GetGroupID(), int(i) + 1);
  }
}

// Kind 31 gives the position, then the byte offset and byte length in the .str file; the 32 record
// after it gives width, height, spacing and angle. These sizes are in 1/10 mm (40 is 4.0 mm) and
// the angle is in whole degrees, unlike the 1/100 degree of arcs.
TEST_F(VuxadImport, TextsTakeTheirCharactersSizesAndTheCircleMarkRule) {
  // "○" at 0, "ｶﾞA" (half-width) at 2, "○" again at 6.
  const std::string base = Write("texts", R"({"records": [
      [91, 400, 800, 0, 2, 31, 4], [0, 40, 40, 0, 0, 32, 0],
      [90, 400, 800, 0, 2, 31, 5], [0, 40, 40, 0, 0, 32, 0],
      [256, 0, 0, 2, 3, 31, 6], [0, 30, 50, 5, 90, 32, 0]],
    "str": [["text", "○"], ["text", "ｶﾞA"], ["zero"], ["text", "後"]]})");
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  ASSERT_EQ(s.size(), 3u);
  const auto* mark = static_cast<const CText*>(s[0]);
  EXPECT_EQ(mark->GetString(), CString("○"));
  // Line table entry 91 with the text "○" triggers the mark rule: the size grows from 4.0 to 4.8,
  // a factor of 1.2. The origin moves left by 2.0, half the recorded width, but down by 2.4, half
  // the enlarged height.
  EXPECT_NEAR(mark->GetWidth(), 4.8, 1e-12);
  EXPECT_NEAR(mark->GetHeight(), 4.8, 1e-12);
  EXPECT_NEAR(mark->GetOri().x, 10 - 2.0, 1e-12);
  EXPECT_NEAR(mark->GetOri().y, 20 - 2.4, 1e-12);
  EXPECT_EQ(mark->GetPosition(), 8);
  EXPECT_EQ(mark->GetFontName(), CString("ＭＳ ゴシック"));
  EXPECT_EQ(mark->GetCharSet(), -1);
  // On another entry the mark stays as it is.
  const auto* plain = static_cast<const CText*>(s[1]);
  EXPECT_DOUBLE_EQ(plain->GetWidth(), 4.0);
  EXPECT_DOUBLE_EQ(plain->GetOri().x, 10.0);
  EXPECT_DOUBLE_EQ(plain->GetOri().y, 20.0);
  const auto* kana = static_cast<const CText*>(s[2]);
  // Three half-width bytes become two full-width characters, because the kana and its separate
  // voiced sound mark merge into one.
  EXPECT_EQ(kana->GetString(), CString("ガＡ"));
  EXPECT_DOUBLE_EQ(kana->GetWidth(), 3.0);
  EXPECT_DOUBLE_EQ(kana->GetHeight(), 5.0);
  EXPECT_DOUBLE_EQ(kana->GetSpace(), 0.5);
  EXPECT_NEAR(kana->GetAngle(), std::numbers::pi / 2, 1e-9);  // the program's pi has ten digits
  // Attributes 256 are 0x0100: layer 1 in the high byte, line table entry 0 in the low one.
  EXPECT_EQ(kana->GetProperty(PROP_LAYER), 1);
  EXPECT_EQ(kana->GetGroupID(), 6);
}

// In a kind 51 record the first two numbers are the sheet's width and height in mm, and the last
// field, a group elsewhere, is the scale. The same line stands before and after it, to show that
// the record affects only what follows.
TEST_F(VuxadImport, ThePaperRecordSetsTheSheetTheOffsetAndTheScale) {
  struct Case {
    int width, height, scale, index;
  };
  // 420 x 297 and 1189 x 841 are the landscape A3 and A0 sheets; 500 x 500 is no A size and gets
  // index 13.
  for (const Case& c : {Case{420, 297, 100, 3}, Case{500, 500, 250, 13}, Case{1189, 841, 1, 0}}) {
    SCOPED_TRACE(c.width);
    const std::string described = "{\"records\": [[0, 0, 0, 40, 40, 1, 3], [" + std::to_string(c.width) + ", " +
                             std::to_string(c.height) + ", 0, 0, 0, 51, " + std::to_string(c.scale) +
                             "], [0, 0, 0, 40, 40, 1, 3]]}";
    const std::string base = Write("paper" + std::to_string(c.width), described);
    CVuxWinDoc doc;
    ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
    const std::vector<CStroke*> s = Strokes(doc);
    ASSERT_EQ(s.size(), 2u);
    // Before the paper record: no offset, scale 1.
    EXPECT_EQ(Points(s[0]), (P{{0, 0}, {1, 1}}));
    EXPECT_EQ(s[0]->GetProperty(PROP_SCALE), 1);
    // The file's origin is a corner of the sheet and the drawing's is its centre: 420 x 297 shifts
    // points by (-210, -148.5). Halves are exact in binary, so the points can be compared with
    // EXPECT_EQ.
    const double ox = -c.width / 2.0, oy = -c.height / 2.0;
    EXPECT_EQ(Points(s[1]), (P{{ox, oy}, {ox + 1, oy + 1}}));
    EXPECT_EQ(s[1]->GetProperty(PROP_SCALE), c.scale);
    const CPaperSpec* sheet = doc.GetActivePaper();
    EXPECT_EQ(sheet->GetWidth(), c.width);
    EXPECT_EQ(sheet->GetHeight(), c.height);
    EXPECT_EQ(sheet->GetSizeIndex(), c.index);
  }
}

TEST(VuxadLineTypes, TheBuiltInTableAndTheMaskRules) {
  const VuxadLineTable t = BuiltInVuxadLineTable();
  std::vector<int> types;
  for (const VuxadLineEntry& e : t) types.push_back(LineMaskToLineType(e));
  for (int i = 0; i < 100; ++i) {
    const int expected = i == 2 ? 2 : (i == 3 || i == 99) ? 4 : (i == 4 || i == 11) ? 5 : i == 98 ? 3 : 1;
    EXPECT_EQ(types[size_t(i)], expected) << i;
  }
  struct Case {
    int16_t kind;
    uint16_t mask;
    int type;
  };
  // With a full mask (0xFFFF) the kind decides: 7, 4 and 2 give types 1, 2 and 3. With a known
  // dash pattern the mask decides whatever the kind, as 0xAAAA with kind 1 gives 4. An unknown
  // pattern such as 0x1234 gives 3.
  for (const Case& c : {Case{7, 0xFFFF, 1}, Case{4, 0xFFFF, 2}, Case{2, 0xFFFF, 3}, Case{7, 0x3333, 4},
                        Case{1, 0xAAAA, 4}, Case{7, 0x0F0F, 5}, Case{7, 0xFC9F, 6}, Case{0, 0xFFE4, 6},
                        Case{7, 0x1234, 3}})
    EXPECT_EQ(LineMaskToLineType({c.kind, c.mask}), c.type) << std::hex << c.mask;
}

TEST_F(VuxadImport, LineTypesComeFromMenteLinInTheDataFolderElseTheBuiltInTable) {
  // The first number of a record picks the table entry here. 200 lies beyond the table's 100
  // entries and gives type 1 with either table.
  const std::string records = R"("records": [[0, 0, 0, 40, 0, 1, 0], [3, 0, 0, 40, 0, 1, 0], [98, 0, 0, 40, 0, 1, 0],
      [5, 0, 0, 40, 0, 1, 0], [6, 0, 0, 40, 0, 1, 0], [7, 0, 0, 40, 0, 1, 0], [200, 0, 0, 40, 0, 1, 0]])";
  auto types = [](CVuxWinDoc& doc) {
    std::vector<int> out;
    for (CStroke* s : Strokes(doc)) out.push_back(s->GetProperty(PROP_LTYPE));
    return out;
  };
  {
    // This block has to come first: the blocks share one data folder, and the later ones leave a
    // MENTE.LIN in it.
    const std::string base = Write("builtin", "{" + records + "}");
    CVuxWinDoc doc;
    ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
    EXPECT_EQ(types(doc), (std::vector<int>{1, 4, 3, 1, 1, 1, 1}));
  }
  const std::string lin = dir / "MENTE.LIN";
  // In hex the masks are 0xFFFF for entries 3 and 6, 0xF0F0 for 5, 0xFC9F for 7 and 0x1234 for 98.
  // Entry 5 has kind 2 but still gives type 5, since its mask is a known pattern.
  const std::string table = R"("lin": {"head": 52428, "entries": {"3": [7, 65535], "5": [2, 61680], "6": [4, 65535],
      "7": [7, 64671], "98": [7, 4660]}}, "lin_path": ")" + lin + "\"";
  {
    const std::string base = Write("table", "{" + records + ", " + table + "}");
    CVuxWinDoc doc;
    ASSERT_EQ(Read(doc, base + ".dat", true), ImportResult::kRead);
    // Entry 0 takes the head as its mask (0xCCCC).
    EXPECT_EQ(types(doc), (std::vector<int>{4, 1, 3, 5, 2, 6, 1}));
  }
  {
    // A table cut short is not taken: the message, and the built-in table.
    const std::string base = Write("short", "{" + records + ", " + table.substr(0, table.size()) + "}");
    std::string bytes = testsupport::ReadBytes(lin);
    // 398 = 2 + 99 x 4, which fits a two-byte head followed by a two-byte kind and mask for
    // entries 1 to 99. Checking the size first makes sure that the cut below removes exactly one
    // byte.
    ASSERT_EQ(bytes.size(), 398u);
    ASSERT_TRUE(testsupport::WriteBytes(lin, bytes.substr(0, 397)));
    CVuxWinDoc doc;
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, "MENTE.LIN が壊れています");
    ASSERT_EQ(FindExchange("vuxad")->read(doc, CString(base + ".dat")), ImportResult::kRead);
    EXPECT_EQ(types(doc), (std::vector<int>{1, 4, 3, 1, 1, 1, 1}));
  }
}

TEST_F(VuxadImport, TheWholeTextFileIsReadAndTextsOutsideItAreSkipped) {
  // Texts beyond byte 32 000; texts with a negative offset or length, or
  // reaching past the text (which ends at its first zero byte), are skipped
  // with their size records.
  const std::string base = Write("long", R"({"records": [
      [0, 0, 0, 35000, 3, 31, 1], [0, 20, 20, 0, 0, 32, 0],
      [0, 0, 0, -1, 1, 31, 2], [0, 20, 20, 0, 0, 32, 0],
      [0, 0, 0, 0, -1, 31, 3], [0, 20, 20, 0, 0, 32, 0],
      [0, 0, 0, 35001, 3, 31, 4], [0, 20, 20, 0, 0, 32, 0],
      [0, 0, 0, 35004, 3, 31, 5], [0, 20, 20, 0, 0, 32, 0],
      [0, 0, 0, -2147483648, 2147483647, 31, 6], [0, 20, 20, 0, 0, 32, 0]],
    "str": [["pad", 35000], ["text", "A1_"], ["zero"], ["text", "DEF"]]})");
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(static_cast<const CText*>(s[0])->GetString(), CString("Ａ１＿"));
  EXPECT_EQ(s[0]->GetGroupID(), 1);
}

// A lead byte without its second byte, before "!": made full-width the "!"
// would become a second byte for it, so the text stays as it was read and
// the drawing can be written back.
TEST_F(VuxadImport, ATextThatIsNoCp932StaysAsItWasRead) {
  // 0xE5 is a lead byte and 0x21 cannot follow it. A full-width "！" is 0x81 0x49, and its 0x81
  // would pair with the 0xE5. The second text, at offset 3, is still converted, so the exception
  // holds for a single text and not for the whole file.
  const std::string base = Write("broken", R"({"records": [[0, 0, 0, 0, 3, 31, 1], [0, 20, 20, 0, 0, 32, 0],
      [0, 0, 0, 3, 2, 31, 2], [0, 20, 20, 0, 0, 32, 0]], "str": [["hex", "e52141"], ["text", "ｱA"]]})");
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  ASSERT_EQ(s.size(), 2u);
  const CString broken = static_cast<const CText*>(s[0])->GetString();
  std::string bytes;
  ASSERT_TRUE(cp932::Encode(broken.view(), bytes));
  EXPECT_EQ(bytes, "\xE5!A");
  EXPECT_EQ(static_cast<const CText*>(s[1])->GetString(), CString("アＡ"));
}

TEST_F(VuxadImport, RecordsOutOfOrderAreSkippedAndNothingIsAppendedTwice) {
  // The first row has continuing and closing records with nothing open. The next three rows repeat
  // such records after their stroke is complete, and the last ones open a polyline while another
  // is open or the file ends.
  const std::string base = Write("order", R"({"records": [
      [0, 0, 0, 40, 0, 12, 1], [0, 0, 0, 40, 0, 13, 1], [0, 0, 36000, 0, 0, 22, 1], [0, 20, 20, 0, 0, 32, 1],
      [0, 0, 0, 40, 0, 11, 2], [0, 40, 0, 80, 0, 13, 2], [0, 80, 0, 120, 0, 13, 2], [0, 80, 0, 120, 0, 12, 2],
      [0, 0, 0, 40, 0, 21, 3], [0, 0, 36000, 0, 0, 22, 3], [0, 0, 18000, 0, 0, 22, 3],
      [0, 0, 0, 0, 1, 31, 4], [0, 20, 20, 0, 0, 32, 4], [0, 30, 30, 0, 0, 32, 4],
      [0, 0, 0, 400, 0, 11, 5], [0, 0, 0, 40, 0, 11, 6], [0, 40, 0, 40, 40, 13, 6],
      [0, 0, 0, 40, 0, 11, 7]],
    "str": [["text", "x"]]})");
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  const std::vector<CStroke*> s = Strokes(doc);
  // The polyline 11/13, the circle, the text, the polyline of group 6; the
  // polylines left open (groups 5 and 7) are dropped.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(Points(s[0]), (P{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(s[1]->GetStrokeType(), STROKE_ARC);
  EXPECT_EQ(static_cast<const CArc*>(s[1])->GetKind(), CArc::CIRCLE);
  EXPECT_EQ(s[2]->GetStrokeType(), STROKE_TEXT);
  // The height comes from the first 32 record (20, so 2.0 mm); the second, with 30, finds no text
  // waiting.
  EXPECT_DOUBLE_EQ(static_cast<const CText*>(s[2])->GetHeight(), 2.0);
  EXPECT_EQ(Points(s[3]), (P{{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(s[3]->GetGroupID(), 6);
}

TEST_F(VuxadImport, APartialLastRecordIsLeftAndAReadOnlyDrawingIsRead) {
  const std::string base = Write("partial", R"({"records": [[0, 0, 0, 40, 40, 1, 1]], "tail": 21})");
  ASSERT_EQ(::chmod((base + ".dat").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((base + ".str").c_str(), 0444), 0);
  CVuxWinDoc doc;
  ASSERT_EQ(Read(doc, base + ".dat"), ImportResult::kRead);
  EXPECT_EQ(Strokes(doc).size(), 1u);
  // A record is 22 bytes, so 21 is one byte short of another. The unchanged size shows that
  // reading did not trim the file.
  EXPECT_EQ(testsupport::ReadBytes(base + ".dat").size(), 22u + 21u);
}

TEST_F(VuxadImport, TheExtensionIsComparedWithoutRegardToCase) {
  const std::string described = R"({"records": [[0, 0, 0, 40, 40, 1, 1]], "ext": "EXT"})";
  for (const char* ext : {".dat", ".DAT", ".Dat"}) {
    std::string s = described;
    // The search is case-sensitive, so it finds the value "EXT" and not the key "ext" before it.
    s.replace(s.find("EXT"), 3, ext);
    const std::string base = Write(std::string("case") + (ext + 1), s);
    CVuxWinDoc doc;
    EXPECT_EQ(Read(doc, base + ext), ImportResult::kRead) << ext;
    EXPECT_EQ(Strokes(doc).size(), 1u) << ext;
  }
  const std::string base = Write("wrong", R"({"records": [[0, 0, 0, 40, 40, 1, 1]], "ext": ".txt"})");
  CVuxWinDoc doc;
  TestPrompter prompts;
  // The line table is looked for before the extension is checked, so its message comes first even
  // for a file that is then refused.
  prompts.AnswerMessageBox(IDOK, kNoLineFile).AnswerMessageBox(IDOK, "読み込みできないﾌｧｲﾙ形式です。");
  EXPECT_EQ(FindExchange("vuxad")->read(doc, CString(base + ".txt")), ImportResult::kRefused);
  EXPECT_TRUE(Strokes(doc).empty());
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(VuxadImport, WithoutItsTextFileTheDrawingIsRefusedNamingTheFile) {
  const std::string base = Write("notext", R"({"records": [[0, 0, 0, 40, 40, 1, 1]], "no_str": true})");
  CVuxWinDoc doc;
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, kNoLineFile)
      .AnswerMessageBox(IDOK, CString("  VUXAD文字ﾌｧｲﾙ ") + CString(base + ".str") + " がありません。\n読み込みを中断します。");
  EXPECT_EQ(FindExchange("vuxad")->read(doc, CString(base + ".dat")), ImportResult::kRefused);
  EXPECT_TRUE(Strokes(doc).empty());
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(VuxadImport, ProgressIsShownInStepsAndCancellingKeepsNothing) {
  std::string records;
  // The comma goes before each record but the first, as JSON allows none at the end of a list.
  for (int i = 0; i < 5000; ++i) records += std::string(i ? "," : "") + "[0, 0, 0, 40, 40, 1, 1]";
  const std::string base = Write("many", "{\"records\": [" + records + "]}");
  {
    CVuxWinDoc doc;
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, kNoLineFile);
    ASSERT_EQ(FindExchange("vuxad")->read(doc, CString(base + ".dat")), ImportResult::kRead);
    EXPECT_EQ(Strokes(doc).size(), 5000u);
    // 5000 records may cause at most 101 progress calls, so the reader must report in steps and
    // not once per record.
    EXPECT_LE(prompts.ProgressCalls(), 101);
    EXPECT_GE(prompts.ProgressCalls(), 2);
    EXPECT_TRUE(prompts.ProgressClosed());
  }
  {
    CVuxWinDoc doc;
    TestPrompter prompts;
    prompts.AnswerMessageBox(IDOK, kNoLineFile).CancelProgressAfter(3);
    EXPECT_EQ(FindExchange("vuxad")->read(doc, CString(base + ".dat")), ImportResult::kCancelled);
    // Strokes read before the cancel must not stay in the drawing, and the progress display has to
    // be closed on this path as well.
    EXPECT_TRUE(Strokes(doc).empty());
    EXPECT_TRUE(prompts.ProgressClosed());
  }
}

}  // namespace
