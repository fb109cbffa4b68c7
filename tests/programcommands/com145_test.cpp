// Command 145: the selected lines and texts as a table file, the converter
// run on it, and the workbook it writes read back by an outside reader.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "programcommands/com145.h"
#include "programcommands/tablefile.h"
#include "dialogs/shellopen.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"
#include "tests/support/reaper.h"
#include "tests/support/temp_dir.h"

using testsupport::CommandBench;
using testsupport::ReadBytes;
using testsupport::TempDir;

namespace {

const char* const kFailed = "変換操作を実行できませんでした";
const char* const kDone = "Xlsxファイルを書出しました。すぐ開きますか？";

CLine* Polyline(std::initializer_list<CDPoint> points, int ltype = 0) {
  auto* line = new CLine;
  for (const CDPoint& p : points) line->AddPt(p);
  line->SetProperty(PROP_LTYPE, ltype);
  return line;
}

class Com145 : public ::testing::Test {
 protected:
  void SetUp() override {
    CCom145::SetConverterPath(CString());
    // Line type 1: a green dashed line of width class 2.
    bench.view.GetLTypeArray()->Add(new CLineType2(CString("緑破線"), 1, 2, RGB(0, 255, 0), RGB(0, 255, 0)));
  }
  void TearDown() override { CCom145::SetConverterPath(CString()); }
  void Add(CStroke* s) { bench.view.Store().AddTail(s); }
  void SelectAll() {
    bench.view.Store().SetSnapRect(nullptr, 1, CVect(-1e8, -1e8, 1e8, 1e8), 2, 0);
    if (bench.view.Store().GetSnapLev() == 0) bench.view.Store().SetSnapLev(1);
  }
  // A converter that copies the table file to the workbook's path, so the
  // test sees exactly what was handed over.
  void UseCopyingConverter() { CCom145::SetConverterPath("/bin/cp"); }
  // Runs the command on the selection; the file dialog answers `book`, the
  // offer to open the workbook is declined.
  void Run(const std::string& book) {
    prompts.AnswerFile(CString(book));
    prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
    prompts.AnswerMessageBox(IDNO, kDone);
    bench.Choose(145);
    bench.Pump();
  }
  std::string Table(const std::string& book) {
    std::string utf8;
    EXPECT_TRUE(cp932::Decode(ReadBytes(book), utf8));
    return utf8;
  }

  // What the python script writes to sys.argv[2] about the workbook
  // sys.argv[1].  The checker is required: its absence or failure fails
  // the test.
  std::string ReadBack(const std::string& book, const std::string& script) {
    const std::string out = dir / "out.txt";
    const ProcessResult r = RunProcess("/usr/bin/python3", {CString(script), CString(book), CString(out)}, 60000);
    EXPECT_TRUE(r.started && r.exited && r.exitCode == 0) << "openpyxl could not read the workbook";
    return ReadBytes(out);
  }
  static constexpr const char* kOpenSheet =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "out = open(sys.argv[2], 'w')\n";

  CommandBench bench;
  TestPrompter prompts;
  TempDir dir{"zorek5-com145"};
};

TEST_F(Com145, ALineAndAPolylineGiveThreeRecordsFromTheLowerLeftCorner) {
  Add(Polyline({CDPoint(10, 20), CDPoint(30, 20)}));
  Add(Polyline({CDPoint(10, 25), CDPoint(20, 30), CDPoint(40, 30)}, 1));
  SelectAll();
  UseCopyingConverter();
  Run(dir / "t.xlsx");
  EXPECT_EQ(Table(dir / "t.xlsx"),
            "Ln,0,0,20,0,1,FFFFFFFF,0\r\n"
            "Ln,0,5,10,10,2,FF00FF00,1\r\n"
            "Ln,10,10,30,10,2,FF00FF00,1\r\n");
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  // The table was a private file of the temporary folder, and it is gone.
  const std::filesystem::path table(CCom145::LastTablePath().str());
  EXPECT_TRUE(table.is_absolute());
  EXPECT_NE(table.parent_path(), std::filesystem::current_path());
  EXPECT_FALSE(std::filesystem::exists(table));
  // The selection is untouched: copies were written.
  EXPECT_EQ(bench.view.StrokeCount(), 2);
  EXPECT_DOUBLE_EQ(bench.view.LineAt(0)->GetPt(0)->x, 10);
}

TEST_F(Com145, TextsKeepQuotesCommasAndLineBreaksAndNumbersAreG) {
  Add(Polyline({CDPoint(0.000012345, 1234567), CDPoint(1.5, 1234567)}));
  auto* text = new CText("He said \"a,b\"\r\n2行目\\", CDPoint(10, 1234570), 5, 4, 0, 0, 0);
  text->SetFontName("");
  Add(text);
  SelectAll();
  UseCopyingConverter();
  Run(dir / "t.xlsx");
  const std::string table = Table(dir / "t.xlsx");
  // The text hangs below its origin: its box sets the lower edge.
  EXPECT_EQ(table.substr(0, table.find("\r\n")), "Ln,0,9.5,1.49999,9.5,1,FFFFFFFF,0");
  const size_t tx = table.find("Tx,");
  ASSERT_NE(tx, std::string::npos);
  const std::string record = table.substr(tx);
  // Font "ＭＳ ゴシック" for an empty name; height, width; the quoted, escaped text.
  EXPECT_NE(record.find(",ＭＳ ゴシック,5,4,FFFFFFFF,\"He said \"\"a,b\"\"\\n2行目\\\\\"\r\n"), std::string::npos)
      << record;
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 2);  // still one record a line
  EXPECT_EQ(UnescapeTableText("He said \"\"a,b\"\"\\n2行目\\\\"), "He said \"a,b\"\n2行目\\");
}

TEST_F(Com145, NumbersAreWrittenLikePercentG) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{0, "0"}, {-0.0, "0"}, {20, "20"}, {1.5, "1.5"}, {123456, "123456"}, {1234567, "1.23457e+06"},
               {0.0001, "0.0001"}, {0.00001, "1e-05"}, {1.0 / 3, "0.333333"}, {-2.25, "-2.25"}};
  for (const auto& c : cases) EXPECT_EQ(TableNumber(c.v), c.text) << c.v;
}

TEST_F(Com145, OnlyCirclesGiveAnEmptyTableThatTheConverterStillGets) {
  Add(new CArc(CDPoint(50, 50), 10));
  SelectAll();
  UseCopyingConverter();
  Run(dir / "t.xlsx");
  EXPECT_TRUE(std::filesystem::exists(dir / "t.xlsx"));
  EXPECT_EQ(ReadBytes(dir / "t.xlsx"), "");
}

TEST_F(Com145, AConverterThatFailsOrCannotStartIsReported) {
  Add(Polyline({CDPoint(0, 0), CDPoint(10, 0)}));
  const char* converters[] = {"/bin/false", "/nonexistent/ranvex"};
  for (const char* converter : converters) {
    SCOPED_TRACE(converter);
    SelectAll();
    CCom145::SetConverterPath(converter);
    prompts.AnswerFile(CString(dir / "t.xlsx"));
    if (std::string(converter) == "/bin/false") prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
    prompts.AnswerMessageBox(IDOK, kFailed);
    bench.Choose(145);
    bench.Pump();
    EXPECT_FALSE(std::filesystem::exists(CCom145::LastTablePath().str()));
    EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  }
}

TEST_F(Com145, TheWaitCanBeCancelledAndCancellingTheFileDialogRunsNothing) {
  Add(Polyline({CDPoint(0, 0), CDPoint(10, 0)}));
  // A converter that would take ten minutes, and that tells the pid of
  // what it runs; this process takes over what the converter leaves behind.
  testsupport::OrphanReaper reaper;
  const std::string slow = dir / "slow.sh";
  {
    std::ofstream f(slow);
    f << "#!/bin/sh\nsleep 600 & echo $! > \"" << (dir / "child") << "\"; wait\n";
  }
  ::chmod(slow.c_str(), 0755);
  CCom145::SetConverterPath(CString(slow));
  SelectAll();
  prompts.AnswerFile(CString(dir / "t.xlsx"));
  // Cancelled once the converter runs: the wait, then its child, ended.
  prompts.AnswerDialog(IDCANCEL, [&](ModalDialog&) {
    while (ReadBytes(dir / "child").empty()) ::usleep(1000);
  }, "CProcessWaitDialog");
  bench.Choose(145);
  bench.Pump();
  const pid_t child = std::stoi(ReadBytes(dir / "child"));
  EXPECT_TRUE(testsupport::OrphanReaper::EndedBySignal(child, SIGKILL)) << "the converter's child was left running";
  EXPECT_FALSE(std::filesystem::exists(dir / "t.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(CCom145::LastTablePath().str()));

  SelectAll();
  prompts.CancelFile();
  bench.Choose(145);
  bench.Pump();
  EXPECT_FALSE(std::filesystem::exists(CCom145::LastTablePath().str()));
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
}

TEST_F(Com145, WithoutASelectionTheSelectorTakesTheInputFirst) {
  Add(Polyline({CDPoint(100, 100), CDPoint(200, 100)}));
  UseCopyingConverter();
  bench.Choose(145);
  ASSERT_NE(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_TRUE(prompts.Shown().empty());  // nothing asked yet
  bench.view.Click(150, 100);            // picks the line
  prompts.AnswerFile(CString(dir / "t.xlsx"));
  prompts.AnswerDialog(IDOK, {}, "CProcessWaitDialog");
  CString opened;
  const ShellOpenHandler previous = SetShellOpenHandler([&](const CString& p) { opened = p; });
  prompts.AnswerMessageBox(IDYES, kDone);
  bench.view.Enter();
  bench.Pump();
  SetShellOpenHandler(previous);
  EXPECT_EQ(Table(dir / "t.xlsx"), "Ln,0,0,100,0,1,FFFFFFFF,0\r\n");
  EXPECT_EQ(opened, CString(dir / "t.xlsx"));
}

// The real converter, and the workbook read back by openpyxl.
TEST_F(Com145, TheWorkbookHoldsTheTableWhereTheRecordsPutIt) {
  // A 2 × 2 table of 40 × 10 mm cells with a text in three of them.
  Add(Polyline({CDPoint(0, 0), CDPoint(80, 0), CDPoint(80, 20), CDPoint(0, 20), CDPoint(0, 0)}));
  Add(Polyline({CDPoint(0, 10), CDPoint(80, 10)}, 1));
  Add(Polyline({CDPoint(40, 0), CDPoint(40, 20)}));
  Add(new CText("名称", CDPoint(20, 15), 3.5, 3.5, 0, 0, 22));
  Add(new CText("数量", CDPoint(60, 15), 3.5, 3.5, 0, 0, 22));
  Add(new CText("\"A\",B\r\nC", CDPoint(20, 5), 3.5, 3.5, 0, 0, 22));
  SelectAll();
  const std::string book = dir / "表.xlsx";
  Run(book);
  ASSERT_TRUE(std::filesystem::exists(book)) << "ranvex wrote no workbook";
  const std::string script = dir / "read.py";
  {
    std::ofstream f(script);
    f << kOpenSheet << "def side(s): return (s.style or '-') + ':' + (s.color.rgb if s.color is not None and s.style else '')\n"
         "for r in range(1, ws.max_row + 1):\n"
         "  for c in range(1, ws.max_column + 1):\n"
         "    cell = ws.cell(r, c)\n"
         "    b = cell.border\n"
         "    print(r, c, repr(cell.value), side(b.top), side(b.bottom), side(b.left), side(b.right), file=out)\n";
  }
  EXPECT_EQ(ReadBack(book, script),
            "1 1 '名称' thin:FFFFFFFF mediumDashed:FF00FF00 thin:FFFFFFFF thin:FFFFFFFF\n"
            "1 2 '数量' thin:FFFFFFFF mediumDashed:FF00FF00 thin:FFFFFFFF thin:FFFFFFFF\n"
            "2 1 '\"A\",B\\nC' mediumDashed:FF00FF00 thin:FFFFFFFF thin:FFFFFFFF thin:FFFFFFFF\n"
            "2 2 None mediumDashed:FF00FF00 thin:FFFFFFFF thin:FFFFFFFF thin:FFFFFFFF\n");
}

// Three rows of unequal heights (15, 10 and 6 mm from the top) and two
// columns (30 and 50 mm), with a slanted line across the table: the rows come
// top down, the slanted line makes neither row nor column, and a text whose
// box reaches down into the row below stays in the row of its middle.
TEST_F(Com145, RowsComeTopDownAndTextsGoByTheMiddleOfTheirBoxes) {
  Add(Polyline({CDPoint(0, 0), CDPoint(80, 0), CDPoint(80, 31), CDPoint(0, 31), CDPoint(0, 0)}));
  Add(Polyline({CDPoint(0, 6), CDPoint(80, 6)}));
  Add(Polyline({CDPoint(0, 16), CDPoint(80, 16)}));
  Add(Polyline({CDPoint(30, 0), CDPoint(30, 31)}));
  Add(Polyline({CDPoint(5, 2), CDPoint(70, 28)}));
  Add(new CText("上", CDPoint(15, 17.5), 5, 5, 0, 0, 22));  // box 15 to 20 mm
  Add(new CText("中", CDPoint(55, 11), 3.5, 3.5, 0, 0, 22));
  Add(new CText("下", CDPoint(15, 3), 3, 3, 0, 0, 22));
  SelectAll();
  const std::string book = dir / "表.xlsx";
  Run(book);
  ASSERT_TRUE(std::filesystem::exists(book)) << "ranvex wrote no workbook";
  const std::string script = dir / "read.py";
  {
    std::ofstream f(script);
    f << kOpenSheet
      << "from openpyxl.utils import get_column_letter\n"
         "print(ws.max_row, ws.max_column, file=out)\n"
         "for r in range(1, ws.max_row + 1): print('row', r, round(ws.row_dimensions[r].height, 1), file=out)\n"
         "for c in range(1, ws.max_column + 1):\n"
         "  print('column', c, round(ws.column_dimensions[get_column_letter(c)].width, 1), file=out)\n"
         "for row in ws.iter_rows():\n"
         "  for cell in row:\n"
         "    if cell.value is not None: print(cell.row, cell.column, cell.value, file=out)\n";
  }
  // Heights in points (72 to the inch); widths 30 / 1.9 and 50 / 1.9
  // characters as the writer stores them.
  EXPECT_EQ(ReadBack(book, script),
            "3 2\n"
            "row 1 42.5\nrow 2 28.3\nrow 3 17.0\n"
            "column 1 16.6\ncolumn 2 27.0\n"
            "1 1 上\n2 2 中\n3 1 下\n");
}

}  // namespace
