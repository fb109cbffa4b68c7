// Command 61 (polyline from a coordinate file) driven as a user does: choose
// it, answer the file dialog, then look at the store, the undo record and
// the messages shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/map/coordfile.h"
#include "commands/vuxsub4.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

using testsupport::CommandBench;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

class Com61 : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachVuxsub4();
    bench.view.SetScale(500);
    bench.view.originPoint = CDPoint(100, 50);
    bench.view.originValue = CDPoint(2000, 3000);
    // New strokes take the view's one line type (white on the picture).
    bench.view.SetCurLType(1);
  }
  // Chooses command 61 and picks a file holding `text`; `message`: the
  // message box expected after it.
  void Import(const std::string& text, const char* message = nullptr) {
    const std::string path = dir / "points.csv";
    ASSERT_TRUE(WriteBytes(path, text));
    prompts.AnswerFile(CString(path.c_str()));
    if (message) prompts.AnswerMessageBox(IDOK, message);
    bench.Choose(61);
    bench.Pump();
  }
  CommandBench bench;
  TestPrompter prompts;
  TempDir dir{"com61"};
};

TEST_F(Com61, PointsBecomeOnePolylineThroughScaleAndOrigin) {
  Import("2010.5, 3004\r\n2000 ,3000\r\n1990,3000\r\n1990,2990.25\r\n");
  const PromptRecord* file = prompts.Shown().empty() ? nullptr : &prompts.Shown().front();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->file.filter, CString("CSVﾌｧｲﾙ (*.csv)|*.csv|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|全てのﾌｧｲﾙ (*.*)|*.*||"));
  EXPECT_EQ(file->file.defaultExt, CString("csv"));
  EXPECT_TRUE(file->file.open);
  ASSERT_EQ(bench.view.StrokeCount(), 1);
  CLine* line = bench.view.LineAt(0);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->GetSize(), 4);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->x, 121.0);
  EXPECT_DOUBLE_EQ(line->GetPt(0)->y, 58.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, 100.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->y, 50.0);
  EXPECT_DOUBLE_EQ(line->GetPt(2)->x, 80.0);
  EXPECT_DOUBLE_EQ(line->GetPt(2)->y, 50.0);
  EXPECT_DOUBLE_EQ(line->GetPt(3)->x, 80.0);
  EXPECT_DOUBLE_EQ(line->GetPt(3)->y, 30.5);
  // One undo step, and the command has ended.
  EXPECT_EQ(bench.view.Store().GetSubOpCount(), 1);
  EXPECT_EQ(bench.view.Holder().GetCurrent(), nullptr);
  EXPECT_EQ(bench.frame.command, 0);
  // Drawn at once where it lies.
  EXPECT_EQ(line->GetProperty(PROP_LTYPE), 0);
  EXPECT_TRUE(bench.view.Lit(90.0, 50.0));
  EXPECT_TRUE(bench.view.Lit(80.0, 40.0));
  EXPECT_FALSE(bench.view.Lit(90.0, 45.0));
  bench.view.Store().OnUndo();
  EXPECT_EQ(bench.view.StrokeCount(), 0);
}

// Lines the reader takes, and what becomes of them.
TEST_F(Com61, HeaderAndNotesAreSkippedAndAMissingYKeepsThePrevious) {
  Import("\xEF\xBB\xBFX,Y\n2010.5,3004\nnote\n+2020 , -1e1\n2030\n");
  ASSERT_EQ(bench.view.StrokeCount(), 1);
  CLine* line = bench.view.LineAt(0);
  ASSERT_EQ(line->GetSize(), 3);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->x, 140.0);
  EXPECT_DOUBLE_EQ(line->GetPt(1)->y, 50.0 + (-10.0 - 3000.0) * 2.0);
  EXPECT_DOUBLE_EQ(line->GetPt(2)->x, 160.0);  // y of the line before
  EXPECT_DOUBLE_EQ(line->GetPt(2)->y, line->GetPt(1)->y);
  EXPECT_TRUE(prompts.Shown().size() == 1);  // the file dialog only
}

// Files that are refused: the message, nothing added, no undo step.
TEST_F(Com61, RefusedFilesAddNothingAndSayWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"2010,3004\n2020,3005\n\n", "3 行目が空の行です。"},    // trailing empty line
      {"2010,3004\n   \t\n2020,3005\n", "2 行目が空の行です。"},
      {"2010,3004\nnan,3005\n", "2 行目の座標が有限の数値ではありません。"},
      {"2010,3004\n2020,inf\n", "2 行目の座標が有限の数値ではありません。"},
      {"2010,3004\n2020,1e999\n", "2 行目の座標が有限の数値ではありません。"},
      {"X,Y\n2010\n2020,3005\n", "2 行目（最初の座標）に Y の値がありません。"},
      {"", "連続線にする座標が2点以上ありません。"},
      {"X,Y\n", "連続線にする座標が2点以上ありません。"},
      {"2010,3004\n", "連続線にする座標が2点以上ありません。"},
      {"2010,3004\n1e300,3005\n", "2 行目の座標が図面に描ける範囲を超えています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Import(c.text, c.message);
    ASSERT_FALSE(prompts.Shown().empty());
    const PromptRecord& box = prompts.Shown().back();
    EXPECT_EQ(box.kind, PromptRecord::Kind::MessageBox);
    EXPECT_EQ(box.text, CString("読み込めないファイル形式です。\n") + CString(c.message));
    EXPECT_EQ(bench.view.StrokeCount(), 0);
    EXPECT_EQ(bench.view.Store().GetSubOpCount(), 0);
    EXPECT_EQ(bench.frame.command, 0);
    prompts.ClearRecords();
  }
}

TEST_F(Com61, CancelledOrUnreadableFileEndsQuietly) {
  prompts.CancelFile();
  bench.Choose(61);
  bench.Pump();
  EXPECT_EQ(bench.frame.command, 0);
  prompts.AnswerFile(CString((dir / "missing.csv").c_str()));
  bench.Choose(61);
  bench.Pump();
  EXPECT_EQ(bench.frame.command, 0);
  EXPECT_EQ(bench.view.StrokeCount(), 0);
  EXPECT_EQ(prompts.Shown().size(), 2u);  // the two file dialogs, no message
}

TEST(CoordinateFile, PairsAreScannedAsThePatternReadsThem) {
  struct Case {
    const char* line;
    int count;
    double x, y;
  };
  const Case cases[] = {
      {"1.5,2.5", 2, 1.5, 2.5},   {"  1.5 ,  2.5  ", 2, 1.5, 2.5}, {"1.5, 2.5, 9", 2, 1.5, 2.5},
      {"-1e3,+4", 2, -1000, 4},   {"1.5 2.5", 1, 1.5, 0},           {"1.5,", 1, 1.5, 0},
      {"1.5;2.5", 1, 1.5, 0},     {"x1,2", 0, 0, 0},                {",2", 0, 0, 0},
      {"--1,2", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    double x = 0, y = 0;
    EXPECT_EQ(ScanCoordinatePair(c.line, x, y), c.count);
    if (c.count >= 1) {
      EXPECT_DOUBLE_EQ(x, c.x);
    }
    if (c.count == 2) {
      EXPECT_DOUBLE_EQ(y, c.y);
    }
  }
}

}  // namespace
