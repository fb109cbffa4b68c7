// Frame quantities: the collection from picked strokes, the frame-length
// tables, the quantity dialog (155) scripted by control id, and command 105
// end to end with clicks in paper coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/textclipboard.h"
#include "slope/frames/com103.h"
#include "slope/frames/com103dlg.h"
#include "slope/frames/com105.h"
#include "slope/frames/com105collect.h"
#include "slope/frames/com105data.h"
#include "slope/frames/com105dlg.h"
#include "slope/frames/com106.h"
#include "slope/frames/wakusuuryou.h"
#include "slope/library/vuxsub5.h"
#include "tests/support/command_test.h"

namespace {

using frameqty::CFrameCollection;
using Dlg = CCom105_Dlg2;

// A balloon leader from (x, y) 10 mm to the right, with the leader text and label.
CPulloutBalloon* Balloon(double x, double y, const char* text, const char* label, double angle = 0.0) {
  CLine leader;
  leader.AddPt(CDPoint(x, y));
  leader.AddPt(CDPoint(x + 10, y));
  auto* b = new CPulloutBalloon(&leader, 0, CString(), CString());
  b->SetPulloutStr(CString(text), CString(label), 1);
  // The angle turns the length text alone, not the label; VerticalTextsProposeVerticalFrames
  // depends on this to make a leader count as vertical.
  b->GetText()->SetAngle(angle);
  return b;
}

// The centre stays at the origin because the callers vary radius and fullness alone. The circle is
// a fresh heap object that the caller must own, here by adding it to an OwnedList.
CArc* Circle(double r, bool full = true) {
  return new CArc(CDPoint(0, 0), r, full ? CArc::CIRCLE : CArc::ARC, 0.0, 1.0);
}

// Takes ownership of what is added and deletes it at the end of the scope, so strokes must come
// from new and must not be added to a second owner. Results that refer to the strokes have to be
// read while the list is still alive.
struct OwnedList {
  CMyObList list;
  ~OwnedList() { list.DeleteAll(); }
  template <class S>
  S* Add(S* s) {
    list.AddTail(s);
    return s;
  }
};

// Keeps the order of the vector, so a comparison with the result also checks the sorting. The
// label is the second text of a balloon; the first holds the length.
std::vector<std::string> Labels(const std::vector<CPulloutBalloon*>& v) {
  std::vector<std::string> out;
  for (const CPulloutBalloon* b : v) out.push_back(b->GetText2()->GetString().str());
  return out;
}

// ---------------------------------------------------------------- collection

TEST(FrameCollection, NumbersAndDecimals) {
  // The two functions read a text differently. ExtractNumber finds a number inside other
  // characters and keeps its trailing zeros, while CountDecimals drops trailing zeros, so "12.50"
  // gives 1 and " 7.250 " gives 2. It also gives 0 when something other than blanks surrounds the
  // number, as in "L=12.5" or "(12.3)".
  const struct {
    const char* text;
    const char* number;
    int decimals;
  } cases[] = {
      {"L=12.5", "12.5", 0}, {"12.50", "12.50", 1}, {"12.345", "12.345", 3}, {"12", "12", 0},
      {"abc", "", 0},        {" 7.250 ", "7.250", 2}, {"(12.3)", "12.3", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frameqty::ExtractNumber(CString(c.text)).str(), c.number) << c.text;
    EXPECT_EQ(frameqty::CountDecimals(CString(c.text)), c.decimals) << c.text;
  }
}

// Radii are compared in paper millimetres: the 200 mm diameter gives 200 / 2 / 100 = 1.0 for a
// main anchor, while 2.0 marks a grid point and 0.25 a sub anchor. The rows near the limits fix
// the tolerance: 1.0009 and 0.2505 still match, 0.2511 is already too far.
TEST(FrameCollection, CirclesByRadius) {
  // 1:100, anchors 200 mm: main anchor radius 1.0 on paper.
  const struct {
    double r;
    bool full;
    int grid, main, sub;
  } cases[] = {
      {2.0, true, 1, 0, 0},    {2.0, false, 0, 0, 0}, {1.0, true, 0, 1, 0},   {1.0009, true, 0, 1, 0},
      {0.2505, true, 0, 0, 1}, {0.2511, true, 0, 0, 0}, {0.25, false, 0, 0, 0}, {3.0, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    OwnedList sel;
    sel.Add(Circle(c.r, c.full));
    const CFrameCollection got = frameqty::CollectFrames(sel.list, 100, 200.0);
    // The plain circle count takes in open arcs and radii that match no kind; fullness and radius
    // matter just for the three classified counts.
    EXPECT_EQ(got.nCircle, 1) << c.r;
    EXPECT_EQ(got.nGridPoint, c.grid) << c.r << " full " << c.full;
    EXPECT_EQ(got.nMainAnc, c.main) << c.r << " full " << c.full;
    EXPECT_EQ(got.nSubAnc, c.sub) << c.r << " full " << c.full;
  }
  // At 1:50 a grid-point mark is a main anchor as well.
  OwnedList sel;
  // The main anchor radius grows as the scale gets larger: 200 / 2 / 50 = 2.0, which equals the
  // fixed grid-point radius. One circle then raises both counts, so the kinds are not exclusive
  // and their sum can exceed nCircle.
  sel.Add(Circle(2.0));
  const CFrameCollection at50 = frameqty::CollectFrames(sel.list, 50, 200.0);
  EXPECT_EQ(at50.nGridPoint, 1);
  EXPECT_EQ(at50.nMainAnc, 1);
}

TEST(FrameCollection, LeaderTextsGiveLengthsAndBrackets) {
  OwnedList sel;
  sel.Add(Balloon(0, 0, "12.30\r\n(12.3)", "1"));
  sel.Add(Balloon(0, 10, "0\r\n5", "2"));
  sel.Add(Balloon(0, 20, "L=12.5", "3"));
  sel.Add(Balloon(0, 30, "なし", "4"));
  // The first line of a leader text is the length and the second the bracketed length, with or
  // without brackets around it. "0\r\n5" stays a row because its second line has a value, though
  // it adds nothing to the length sum. "なし" holds no number: it counts as a leader but gives no
  // row and is left out of aLeader.
  const CFrameCollection c = frameqty::CollectFrames(sel.list, 100, 200.0);
  EXPECT_EQ(c.nLeader, 4);
  EXPECT_EQ(c.nRows, 3);
  EXPECT_DOUBLE_EQ(c.dLengthSum, 12.3 + 12.5);
  EXPECT_DOUBLE_EQ(c.dKakkoSum, 12.3 + 5.0);
  // "12.30\r\n(12.3)" as a whole reads 12.3, one decimal; "L=12.5" reads 0.
  EXPECT_EQ(c.nMaxDecimals, 1);
  EXPECT_EQ(Labels(c.aLeader), (std::vector<std::string>{"1", "2", "3"}));
}

// Digits are ordered by value, so 9 comes before 10 although its text is shorter and would sort
// later as characters. Kana follow their sequence, with hiragana ahead of katakana.
TEST(FrameCollection, LabelOrder) {
  const struct {
    std::vector<const char*> in;
    std::vector<std::string> out;
  } cases[] = {
      {{"3", "1", "2"}, {"1", "2", "3"}},
      {{"ろ", "い"}, {"い", "ろ"}},
      {{"B", "A"}, {"A", "B"}},
      {{"10", "9"}, {"9", "10"}},
      {{"AA", "Z"}, {"AA", "Z"}},  // different lengths keep their order
      {{"ロ", "イ", "ろ"}, {"ろ", "イ", "ロ"}},
  };
  for (const auto& c : cases) {
    OwnedList sel;
    for (const char* label : c.in) sel.Add(Balloon(0, 0, "1.0", label));
    const CFrameCollection got = frameqty::CollectFrames(sel.list, 100, 200.0);
    EXPECT_EQ(Labels(got.aLeader), c.out);
  }
}

TEST(FrameCollection, VerticalTextsProposeVerticalFrames) {
  // Vertical frames are proposed when more than half of the leader texts stand upright: 3 of 5
  // gives 1, whereas exactly half, 2 of 4, still gives 0.
  const double up = M_PI / 2;
  const struct {
    int leaders, vertical, regist;
  } cases[] = {{5, 3, 1}, {4, 2, 0}, {3, 0, 0}, {1, 1, 1}};
  for (const auto& c : cases) {
    OwnedList sel;
    for (int i = 0; i < c.leaders; ++i) sel.Add(Balloon(0, i, "2.5", "1", i < c.vertical ? up : 0.0));
    EXPECT_EQ(frameqty::CollectFrames(sel.list, 100, 200.0).nRegist, c.regist) << c.leaders << "/" << c.vertical;
  }
  // An empty selection must yield zero counts and an empty leader list, not a failure.
  OwnedList none;
  const CFrameCollection empty = frameqty::CollectFrames(none.list, 100, 200.0);
  EXPECT_EQ(empty.nCircle + empty.nLeader + empty.nRows, 0);
  EXPECT_TRUE(empty.aLeader.empty());
}

// ---------------------------------------------------------------- tables

Com105length Row(const std::string& label, const std::string& len, const std::string& kakko = "", int use = 1) {
  Com105length r;
  r.cLabel = label;
  r.cLength = len;
  r.cKakko = kakko;
  r.bUse = use;
  return r;
}

// Input for the table functions: rows labelled 1 to n, each 1.50 long and, if wanted, (1.40) in
// brackets. Because src.set points at the member beside it, a copy of this struct would still
// refer to the set of the object it was copied from; use it in place.
struct TableCase {
  CCom105data set;
  CFrameTableSource src;
  TableCase(int rows, int kind, bool kakko) {
    set.nKind = kind;
    for (int i = 0; i < rows; ++i)
      set.aLength.push_back(Row(std::to_string(i + 1), "1.50", kakko ? "(1.40)" : ""));
    src.set = &set;
    src.bUseKakko = kakko ? 1 : 0;
    // The sums are handed over ready-made, so a test that changes rows or their bUse afterwards
    // has to adjust them itself if it checks the total.
    src.dLengthSum = 1.5 * rows;
    src.dKakkoSum = 1.4 * rows;
  }
};

// Starts inside out, with minimum above maximum, so that the first point sets all four limits. A
// list without lines keeps these starting values.
struct Extent {
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
};

// The extent of the lines of a list (texts left out).
Extent LinesExtent(const CMyObList& list) {
  Extent e;
  for (CStroke* s : list.Items()) {
    if (s->GetStrokeType() != STROKE_LINE) continue;
    for (const CDPoint& p : static_cast<CLine*>(s)->Points()) {
      e.xmin = std::min(e.xmin, p.x);
      e.xmax = std::max(e.xmax, p.x);
      e.ymin = std::min(e.ymin, p.y);
      e.ymax = std::max(e.ymax, p.y);
    }
  }
  return e;
}

std::vector<CText*> Texts(const CMyObList& list) {
  std::vector<CText*> out;
  for (CStroke* s : list.Items())
    if (s->GetStrokeType() == STROKE_TEXT) out.push_back(static_cast<CText*>(s));
  return out;
}

// Returns the first match in list order, or null. Row lengths repeat within a table, so a place
// can be checked reliably just for texts that occur once, such as a label or the total.
CText* FindText(const CMyObList& list, const std::string& text) {
  for (CText* t : Texts(list))
    if (t->GetString().str() == text) return t;
  return nullptr;
}

// The table functions return a list that the caller must free. The strokes go first, then the list
// object, as deleting the list is kept apart from deleting its contents. A null result is a valid
// answer meaning that there is no table or page, and it can be wrapped as well.
std::unique_ptr<CMyObList, void (*)(CMyObList*)> Own(CMyObList* l) {
  return {l, [](CMyObList* p) {
            if (p) {
              p->DeleteAll();
              delete p;
            }
          }};
}

TEST(FrameTable, OnePageOfThreeRows) {
  CCom105 cmd;
  TableCase t(3, 0, false);
  auto list = Own(cmd.MakingFrameTable(t.src));
  ASSERT_TRUE(list);
  const Extent e = LinesExtent(*list);
  // The origin is the top-left corner and the table grows downwards, so y values are negative. The
  // label column is 20 mm wide and the length column 30 mm, which gives 50.
  EXPECT_DOUBLE_EQ(e.xmin, 0.0);
  EXPECT_DOUBLE_EQ(e.xmax, 50.0);
  EXPECT_DOUBLE_EQ(e.ymax, 0.0);
  EXPECT_DOUBLE_EQ(e.ymin, -30.0);  // header, 3 rows, total: 5 rows of 6 mm
  for (const char* title : {"横枠 No.", "横枠長 (m)", "1", "2", "3", "合計", "4.50"})
    EXPECT_NE(FindText(*list, title), nullptr) << title;
  EXPECT_EQ(FindText(*list, "(横枠長) (m)"), nullptr);
  // Row 2 ("2") sits 1 mm above the lower line of its row, centred in column 1.
  CText* two = FindText(*list, "2");
  EXPECT_DOUBLE_EQ(two->GetOri().x, 10.0);
  EXPECT_DOUBLE_EQ(two->GetOri().y, -6.0 * 3 + 1.0);
  // The total takes the fifth row, whose lower line is at -30, so its text sits at -29. The x of
  // 40 is the middle of the length column, which runs from 20 to 50.
  CText* sum = FindText(*list, "4.50");
  EXPECT_DOUBLE_EQ(sum->GetOri().x, 40.0);
  EXPECT_DOUBLE_EQ(sum->GetOri().y, -6.0 * 5 + 1.0);
}

// A page holds 20 rows, so 21 rows need two pages and 45 need three. Pages stand side by side with
// a 5 mm gap: the second starts at 50 + 5 = 55, or at 80 + 5 = 85 when the bracket column adds 30
// mm.
TEST(FrameTable, PagesOfTwentyRows) {
  const struct {
    int rows;
    bool kakko;
    int pages;
    double secondAt;
  } cases[] = {{20, false, 1, 0}, {21, false, 2, 55}, {21, true, 2, 85}, {45, false, 3, 55}};
  for (const auto& c : cases) {
    CCom105 cmd;
    TableCase t(c.rows, 1, c.kakko);
    int pages = 0;
    // The page functions report the end by returning null for an index past the last page, which
    // is what stops this loop.
    for (int p = 0;; ++p) {
      auto page = Own(cmd.MakingFrameTable_One(t.src, 20, p));
      if (!page) break;
      ++pages;
      const Extent e = LinesExtent(*page);
      if (p == 1) {
        EXPECT_DOUBLE_EQ(e.xmin, c.secondAt) << c.rows;
      }
    }
    EXPECT_EQ(pages, c.pages) << c.rows;
    auto all = Own(cmd.MakingFrameTable(t.src));
    // However many pages the table has, the total row appears once in the whole, not once per
    // page.
    int totals = 0;
    for (CText* text : Texts(*all)) totals += text->GetString() == "合計";
    EXPECT_EQ(totals, 1);
  }
}

TEST(FrameTable, ExcludedRowsTakeNoPlace) {
  CCom105 cmd;
  TableCase t(25, 0, false);
  // Excluding one of 25 rows leaves 24, so the first page is filled up to label 21 and the second
  // holds four rows and the total. Paging counts included rows, not indexes into aLength.
  t.set.aLength[2].bUse = 0;
  auto first = Own(cmd.MakingFrameTable_One(t.src, 20, 0));
  auto second = Own(cmd.MakingFrameTable_One(t.src, 20, 1));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(cmd.MakingFrameTable_One(t.src, 20, 2), nullptr);
  EXPECT_EQ(FindText(*first, "3"), nullptr);
  EXPECT_NE(FindText(*first, "21"), nullptr);  // the 20th included row
  std::vector<std::string> labels;
  // Picks out the label column of the second page: its centre is 55 + 10 = 65, and the limit on y
  // drops the header row. The texts are gathered in list order, which therefore has to run from
  // top to bottom.
  for (CText* x : Texts(*second))
    if (x->GetPosition() == CText::ValidPosition(14) && x->GetOri().x == 65.0 && x->GetOri().y < -6.0)
      labels.push_back(x->GetString().str());
  EXPECT_EQ(labels, (std::vector<std::string>{"22", "23", "24", "25", "合計"}));
}

TEST(FrameTable, TitlesAndBracketTotal) {
  // Kinds 0 and 1 have titles of their own; 2 and the values outside the known range share the
  // neutral ones.
  for (int kind : {2, -1, 3}) {
    CCom105 cmd;
    TableCase t(2, kind, true);
    // Set apart from the 2.80 that the two rows add up to, so that "(12.50)" can come from nowhere
    // but the source's sum.
    t.src.dKakkoSum = 12.5;
    auto list = Own(cmd.MakingFrameTable(t.src));
    for (const char* title : {"No.", "枠長 (m)", "(枠長) (m)", "(12.50)", "(1.40)"})
      EXPECT_NE(FindText(*list, title), nullptr) << kind << " " << title;
  }
  CCom105 cmd;
  TableCase t(2, 0, true);
  // The switch decides about the third column, not the data: the rows still carry bracket texts,
  // yet the table is back to two columns and 50 mm.
  t.src.bUseKakko = 0;
  auto two = Own(cmd.MakingFrameTable(t.src));
  EXPECT_EQ(FindText(*two, "(2.80)"), nullptr);
  EXPECT_DOUBLE_EQ(LinesExtent(*two).xmax, 50.0);
}

// With no included row the results differ by function: the normal table is an empty list while a
// table is asked for and null once bAddTable is 0, and the two-column form is null in both cases.
// Callers must allow for both an empty list and null.
TEST(FrameTable, NoIncludedRow) {
  CCom105 cmd;
  TableCase t(2, 0, false);
  for (Com105length& r : t.set.aLength) r.bUse = 0;
  auto list = Own(cmd.MakingFrameTable(t.src));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(cmd.MakingFrameTable_MultiCols(t.src), nullptr);
  t.src.bAddTable = 0;
  EXPECT_EQ(cmd.MakingFrameTable(t.src), nullptr);
}

TEST(FrameTable, TwoColumnPairs) {
  CCom105 cmd;
  TableCase t(5, 1, false);
  auto list = Own(cmd.MakingFrameTable_MultiCols(t.src));
  ASSERT_TRUE(list);
  const Extent e = LinesExtent(*list);
  EXPECT_DOUBLE_EQ(e.xmax, 160.0);
  EXPECT_DOUBLE_EQ(e.ymin, -6.0 * 5);  // (5 + 1) / 2 + 2 rows
  // Entries 0..2 on the left, 3..4 on the right; every row once.
  for (int w = 0; w < 5; ++w) {
    CText* label = FindText(*list, std::to_string(w + 1));
    ASSERT_NE(label, nullptr) << w;
    EXPECT_DOUBLE_EQ(label->GetOri().x, w <= 2 ? 10.0 : 70.0);
    EXPECT_DOUBLE_EQ(label->GetOri().y, w <= 2 ? -6.0 * (w + 2) + 1 : -6.0 * (w - 2 + 1) + 1);
  }
  EXPECT_NE(FindText(*list, "たて枠一覧"), nullptr);
}

// ---------------------------------------------------------------- dialog and command

class Com105 : public testsupport::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AttachVuxsub5();
    view.SetScale(100);
    // The command reads and writes the quantity sets through this pointer, which lets the tests
    // prepare sets beforehand and inspect them after the dialog has closed.
    view.quantityTable = &table;
    view.Paint();
  }
  void TearDown() override {
    // Pending work runs first, while the table is still attached. The pointer is then cleared
    // because the table belongs to this fixture and is destroyed before the view in the base
    // class.
    bench.Pump();
    view.quantityTable = nullptr;
  }
  // Starts 105 with the dialog answered by `script`.
  void Start(DialogScript script) {
    // The prompter lives just for this call. A dialog that opens later, such as the one after
    // picking, needs a prompter of its own in the test, set up before the Enter that opens it.
    TestPrompter prompts;
    prompts.ExpectDialog(std::move(script));
    bench.Choose(105);
    bench.Pump();
  }
  CPulloutBalloon* Leader(double x, double y, const char* text, const char* label) {
    CPulloutBalloon* b = Balloon(x, y, text, label);
    SetViewProperty(*b, &view);
    return Add(b);
  }
  // The default radius of 2.0 makes a grid-point mark. A click must hit the circumference, so the
  // tests pick at x + 2.
  CArc* Mark(double x, double y, double r = 2.0) {
    auto* c = new CArc(CDPoint(x, y), r);
    SetViewProperty(*c, &view);
    return Add(c);
  }
  std::vector<CPulloutBalloon*> Balloons() {
    std::vector<CPulloutBalloon*> out;
    for (int i = 0; i < view.StrokeCount(); ++i) {
      CStroke* s = view.StrokeAt(i);
      if (s->GetStrokeType() == STROKE_PULLOUT) out.push_back(static_cast<CPulloutBalloon*>(s));
    }
    return out;
  }
  std::vector<CText*> TableTexts() {
    std::vector<CText*> out;
    for (int i = 0; i < view.StrokeCount(); ++i)
      if (view.StrokeAt(i)->GetStrokeType() == STROKE_TEXT) out.push_back(static_cast<CText*>(view.StrokeAt(i)));
    return out;
  }
  static DialogScript Script() { return DialogScript("CCom105_Dlg2"); }
  static Dlg& D(CDialog& d) { return static_cast<Dlg&>(d); }

  CCom105table table;
};

TEST_F(Com105, NewDrawingOpensWithTheHint) {
  Start(Script()
            .ExpectText(Dlg::IDC_MESSAGE, "← [図面から数量を取得] ボタンをクリックして\n　　引出し寸法、またはアンカー点を選択してください。")
            .ExpectChecked(Dlg::IDC_REG_NONE, 1)
            .ExpectText(Dlg::IDC_TOTAL, "")
            .ExpectSelection(Dlg::IDC_SETS, 0)
            .Do([](CDialog& d) {
              // The grids are addressed by column first, then row. The "-" in column 2 says that
              // the count in column 1 is not registered.
              EXPECT_EQ(D(d).LengthGrid().GetMaxRows(), 0);
              EXPECT_EQ(D(d).CountGrid().GetText(2, 1), CString("-"));
              EXPECT_EQ(D(d).CountGrid().GetText(1, 1), CString("0"));
            })
            .Press(Dlg::IDC_CLOSE));
  EXPECT_EQ(Command(), nullptr);
  EXPECT_EQ(table.GetDataCount(), 1);
}

TEST_F(Com105, TotalText) {
  // The number of decimals is state left by the last collection, not an argument, so this check
  // has to come before TakeSelection. Taking "12.5" then raises the decimals to one and the same
  // call prints 12.5.
  EXPECT_EQ(Dlg::TotalText(3, 12.5), CString("合計 3ヶ所 , 長さ 12 m"));  // no decimals collected yet
  OwnedList sel;
  sel.Add(Balloon(0, 0, "12.5", "1"));
  Com105Dialog().TakeSelection(&sel.list);
  EXPECT_EQ(Dlg::TotalText(3, 12.5), CString("合計 3ヶ所 , 長さ 12.5 m"));
  // Released while the balloon still exists, since sel deletes it at the end of the test.
  Com105Dialog().ReleaseTake();
}

// Sets: delete the only, the first and the third of three; an empty name.
TEST_F(Com105, DeletingAndRenamingSets) {
  // Deleting the only set leaves one set with the first name, as the table is never empty.
  // Deleting the first of three keeps index 0, which now shows the second set; deleting the last
  // moves the selection back to index 1.
  const struct {
    int sets, current, after;
    const char* firstName;
  } cases[] = {{1, 0, 0, "法枠延長 1"}, {3, 0, 0, "法枠延長 2"}, {3, 2, 1, "法枠延長 1"}};
  for (const auto& c : cases) {
    table.Init();
    for (int i = 1; i < c.sets; ++i) table.AddData();
    table.SetCurrentSel(c.current);
    Start(Script()
              .Press(Dlg::IDC_DELETE)
              .ExpectMessage("を削除します。\nよろしいですか？", IDYES)
              .Press(Dlg::IDC_CLOSE));
    EXPECT_EQ(table.GetDataCount(), std::max(1, c.sets - 1));
    EXPECT_EQ(table.nCurSel, c.after);
    EXPECT_EQ(table.GetData(0)->cName, CString(c.firstName));
  }
  // Continues from the last case: two sets with the second one current, so the rename applies to
  // GetData(1) and the new set becomes the third.
  Start(Script()
            .Press(Dlg::IDC_RENAME)
            .ExpectDialog(DialogScript("CCom105Dlg2Name").SetText(CCom105Dlg2Name::IDC_NAME, "").Press(IDOK))
            .Do([](CDialog& d) { EXPECT_EQ(d.GetLBText(Dlg::IDC_SETS, d.GetCurSel(Dlg::IDC_SETS)), CString()); })
            .Press(Dlg::IDC_NEW_SET)
            .Press(Dlg::IDC_CLEAR_ALL)
            .ExpectMessage("全ての表のデータを削除します。", IDNO)
            .Press(Dlg::IDC_CLOSE));
  // Renamed to nothing, then a new set (named by the count); "No" cleared nothing.
  ASSERT_EQ(table.GetDataCount(), 3);
  EXPECT_EQ(table.GetData(1)->cName, CString());
  EXPECT_EQ(table.nCurSel, 2);
  EXPECT_EQ(table.GetData(2)->cName, CString("法枠延長 3"));
}

TEST_F(Com105, KindMinusOneAndTheBracketCopy) {
  CCom105data* set = table.GetCurDataPtr();
  // A kind of -1 checks none of the registration buttons, and closing must hand it back as -1
  // instead of turning it into one of the regular kinds.
  set->nKind = -1;
  set->aLength = {Row("1", "12.345"), Row("2", "abc")};
  Start(Script()
            .Do([](CDialog& d) {
              for (UINT id : {Dlg::IDC_REG_HORIZONTAL, Dlg::IDC_REG_VERTICAL, Dlg::IDC_REG_ALL, Dlg::IDC_REG_NONE})
                EXPECT_EQ(d.IsDlgButtonChecked(id), 0) << id;
            })
            .SetCheck(Dlg::IDC_USE_KAKKO, 1)
            .Press(Dlg::IDC_TO_KAKKO)
            .Do([](CDialog& d) {
              // The copy rounds to the two decimals set for the bracketed line, half up: 12.345
              // becomes (12.35). A text without a number is copied as zero.
              EXPECT_EQ(D(d).LengthGrid().GetText(3, 1), CString("(12.35)"));
              EXPECT_EQ(D(d).LengthGrid().GetText(3, 2), CString("(0.00)"));
            })
            .Press(Dlg::IDC_CLOSE));
  EXPECT_EQ(set->nKind, -1);
  EXPECT_EQ(set->aLength[0].cKakko, CString("(12.35)"));
}

TEST_F(Com105, UnmarkingARowUpdatesTheTotalAndRegistration) {
  CCom105data* set = table.GetCurDataPtr();
  set->nKind = 2;
  set->aLength = {Row("1", "2.50"), Row("2", "1.25")};
  // Set beforehand so that the check below proves the registration of a common length clears it.
  CCom106::m_inputData().bSeparate = 1;
  Start(Script()
            .SetCheck(Dlg::IDC_REG_ALL, 1)
            .ExpectText(Dlg::IDC_TOTAL, "合計 2ヶ所 , 長さ 3.75 m")
            .Do([](CDialog& d) { D(d).LengthGrid().UserClick(Dlg::COL_USE, 2); })
            .ExpectText(Dlg::IDC_TOTAL, "合計 1ヶ所 , 長さ 2.50 m")
            .Press(Dlg::IDC_REG_LENGTH)
            .Press(Dlg::IDC_TO_CLIPBOARD)
            .Press(Dlg::IDC_CLOSE));
  // Kind 2 registers into dLo, and just the marked rows count: 3.75 - 1.25 = 2.50.
  EXPECT_DOUBLE_EQ(CCom106::m_inputData().dLo, 2.5);
  EXPECT_EQ(CCom106::m_inputData().bSeparate, 0);
  EXPECT_EQ(set->aLength[1].bUse, 0);
  const std::string clip = GetClipboardText().str();
  EXPECT_NE(clip.find("番号文字\t長さ"), std::string::npos) << clip;
  // The two tabs in a row are the empty bracket column; the last column carries the use mark.
  EXPECT_NE(clip.find("1\t2.50\t\t●"), std::string::npos) << clip;
}

TEST_F(Com105, CountsStayWithTheirSet) {
  table.AddData();
  // An edited count has to be stored when the selection moves to another set, otherwise reloading
  // the first set would show the old value. Row 2 of the count grid belongs to nMainAnc.
  Start(Script()
            .Do([](CDialog& d) { D(d).CountGrid().UserEditCell(1, 2, "7"); })
            .Select(Dlg::IDC_SETS, 1)
            .Select(Dlg::IDC_SETS, 0)
            .Do([](CDialog& d) { EXPECT_EQ(D(d).CountGrid().GetText(1, 2), CString("7")); })
            .Press(Dlg::IDC_CLOSE));
  EXPECT_EQ(table.GetData(0)->nMainAnc, 7);
}

TEST_F(Com105, PickEditPlaceAndUndo) {
  // The labels are deliberately out of order. The dialog sorts its rows by label, so row 1 is the
  // leader at index 1 with 3.00, and row 2 the one at index 2 with 1.25.
  const char* lengths[6] = {"2.50", "3.00", "1.25", "4.00", "2.00", "1.00"};
  const char* labels[6] = {"3", "1", "2", "6", "5", "4"};
  std::vector<CPulloutBalloon*> leaders;
  for (int i = 0; i < 6; ++i) leaders.push_back(Leader(20, 20 + 15 * i, lengths[i], labels[i]));
  for (int i = 0; i < 4; ++i) Mark(100, 20 + 15 * i);
  const int before = view.StrokeCount();
  // The pick button closes the dialog but keeps the command running; Enter after the picks opens
  // the dialog a second time with what was collected.
  Start(Script().Press(Dlg::IDC_PICK));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Guide(), CString("寸法引き出し線、またはアンカー点を選択してください。"));
  for (int i = 0; i < 6; ++i) view.Click(25, 20 + 15 * i);
  for (int i = 0; i < 4; ++i) view.Click(102, 20 + 15 * i);
  {
    TestPrompter prompts;
    prompts.ExpectDialog(Script()
                             .ExpectText(Dlg::IDC_MESSAGE, "4 個の円が選択されました。\n6 個の引出し寸法が選択されました。\n")
                             .ExpectChecked(Dlg::IDC_REG_HORIZONTAL, 1)
                             .Do([](CDialog& d) {
                               CSpreadSheet6& g = D(d).LengthGrid();
                               ASSERT_EQ(g.GetMaxRows(), 6);
                               EXPECT_EQ(g.GetText(1, 1), CString("1"));
                               EXPECT_EQ(g.GetText(2, 1), CString("3.00"));
                               g.UserEditCell(2, 1, "15.00");
                               // No positive number: the leader's own text comes back.
                               g.UserEditCell(2, 2, "x");
                               EXPECT_EQ(g.GetText(2, 2), CString("1.25"));
                             })
                             .Press(IDOK));
    view.Enter();
    bench.Pump();
  }
  // The edited 15.00 replaces the 3.00, and the rejected "x" leaves 1.25 in the sum, giving 25.75.
  // Horizontal frames register into dLb.
  EXPECT_DOUBLE_EQ(CCom106::m_inputData().dLb, 15.0 + 2.5 + 1.25 + 4.0 + 2.0 + 1.0);
  EXPECT_EQ(CCom106::m_inputData().nN, slope::NOVALUE_INT);  // 4 marks, 6 rows: not registered
  EXPECT_EQ(Guide(), CString("一覧表の追加位置を指定してください。"));
  // Nothing changed in the drawing while the table follows the mouse.
  EXPECT_EQ(view.StrokeCount(), before);
  // OK stores the edits in the set alone; the leaders are replaced when the table is placed, which
  // is why the old pointers may still be read here.
  EXPECT_EQ(leaders[1]->GetText()->GetString(), CString("3.00"));
  view.Move(150, 150);
  view.Move(160, 170);
  view.Click(160, 170);
  bench.Pump();
  EXPECT_EQ(Command(), nullptr);
  // The table's top-left corner is on the click.
  double xmin = 1e9, ymax = -1e9;
  for (int i = 0; i < view.StrokeCount(); ++i) {
    CStroke* s = view.StrokeAt(i);
    if (s->GetStrokeType() != STROKE_LINE) continue;
    for (const CDPoint& p : static_cast<CLine*>(s)->Points()) {
      xmin = std::min(xmin, p.x);
      ymax = std::max(ymax, p.y);
    }
  }
  EXPECT_NEAR(xmin, 160.0, 1e-9);
  EXPECT_NEAR(ymax, 170.0, 1e-9);
  // Fetched again from the drawing, because placing the table swapped the leaders for re-texted
  // copies.
  std::vector<CPulloutBalloon*> now = Balloons();
  ASSERT_EQ(now.size(), 6u);
  int edited = 0;
  for (CPulloutBalloon* b : now) {
    EXPECT_EQ(b->GetEntName(), b->GetText2()->GetString());
    if (b->GetText2()->GetString() == "1") {
      EXPECT_EQ(b->GetText()->GetString(), CString("15.00"));
      ++edited;
    }
  }
  EXPECT_EQ(edited, 1);
  // One undo takes the table away and brings the old leaders back.
  ASSERT_TRUE(view.Store().OnUndo());
  EXPECT_EQ(view.StrokeCount(), before);
  int restored = 0;
  for (CPulloutBalloon* b : Balloons()) restored += b->GetText()->GetString() == "3.00";
  EXPECT_EQ(restored, 1);
  // Undo works on the drawing alone: the quantity set keeps the edited length although the leader
  // shows 3.00 again.
  EXPECT_EQ(table.GetCurDataPtr()->aLength[0].cLength, CString("15.00"));
}

TEST_F(Com105, EnterPlacesAtTheOriginAndEscLeavesTheDrawing) {
  for (bool esc : {true, false}) {
    table.Init();
    // Rows stored in the set are enough to build a table; no leader has to be picked or present.
    table.GetCurDataPtr()->aLength = {Row("1", "2.50")};
    const int before = view.StrokeCount();
    Start(Script().Press(IDOK));
    ASSERT_NE(Command(), nullptr);
    ASSERT_NE(static_cast<CCom105*>(Command())->GetPendingTable(), nullptr);
    if (esc) {
      view.Move(50, 50);
      view.Escape();
      bench.Pump();
      EXPECT_EQ(view.StrokeCount(), before);
      continue;
    }
    // Entered without a mouse move, so the table stays where it was built, with its top-left
    // corner at the origin.
    view.Enter();
    bench.Pump();
    EXPECT_EQ(Command(), nullptr);
    ASSERT_GT(view.StrokeCount(), before);
    double xmin = 1e9, ymax = -1e9;
    for (int i = before; i < view.StrokeCount(); ++i) {
      CStroke* s = view.StrokeAt(i);
      if (s->GetStrokeType() != STROKE_LINE) continue;
      for (const CDPoint& p : static_cast<CLine*>(s)->Points()) {
        xmin = std::min(xmin, p.x);
        ymax = std::max(ymax, p.y);
      }
    }
    EXPECT_DOUBLE_EQ(xmin, 0.0);
    EXPECT_DOUBLE_EQ(ymax, 0.0);
  }
}

TEST_F(Com105, MoreMarksThanLeadersRegisterTheCountOnly) {
  // The mark count is registered when it exceeds the number of leader rows: 12 against 8 is, 8
  // against 8 is not. In the first case the set keeps its own kind; in the second it takes the one
  // proposed from the horizontal texts.
  for (int marks : {12, 8}) {
    view.Store().RemoveAllStrokes();
    table.Init();
    table.GetCurDataPtr()->nKind = 1;
    // The registered input is static and outlasts a round, so it is reset here; otherwise the 12
    // of the first round would still be found in the second.
    CCom106::m_inputData() = WAKU_INPUTDATA();
    for (int i = 0; i < 8; ++i) Leader(20, 20 + 10 * i, "2.00", std::to_string(i + 1).c_str());
    for (int i = 0; i < marks; ++i) Mark(100 + 10 * (i % 4), 20 + 10 * (i / 4));
    Start(Script().Press(Dlg::IDC_PICK));
    for (int i = 0; i < 8; ++i) view.Click(25, 20 + 10 * i);
    for (int i = 0; i < marks; ++i) view.Click(102 + 10 * (i % 4), 20 + 10 * (i / 4));
    TestPrompter prompts;
    prompts.ExpectDialog(Script()
                             .Do([marks](CDialog& d) {
                               EXPECT_EQ(D(d).CountGrid().GetText(2, 1), CString(marks > 8 ? "●" : "-"));
                               // The set's kind is shown: kept (vertical) or the proposal (horizontal).
                               EXPECT_EQ(d.IsDlgButtonChecked(marks > 8 ? Dlg::IDC_REG_VERTICAL : Dlg::IDC_REG_HORIZONTAL), 1);
                             })
                             .Press(IDOK));
    view.Enter();
    bench.Pump();
    // OK leaves the table waiting to be placed. Esc drops it and ends the command, so that the
    // next round can start 105 afresh, while the registered values stay.
    view.Escape();
    bench.Pump();
    EXPECT_EQ(CCom106::m_inputData().nN, marks > 8 ? 12 : slope::NOVALUE_INT) << marks;
    EXPECT_EQ(table.GetCurDataPtr()->nKind, marks > 8 ? 1 : 0) << marks;
  }
}

// Two leaders with one label (one entity name): each gets its own re-texted
// copy, none is lost.
TEST_F(Com105, LeadersSharingANameAreEachReplacedOnce) {
  Leader(20, 20, "2.00", "A");
  Leader(20, 40, "3.00", "A");
  Start(Script().Press(Dlg::IDC_PICK));
  view.Click(25, 20);
  view.Click(25, 40);
  TestPrompter prompts;
  prompts.ExpectDialog(Script()
                           .Do([](CDialog& d) {
                             D(d).LengthGrid().UserEditCell(2, 1, "5.00");
                             D(d).LengthGrid().UserEditCell(2, 2, "6.00");
                           })
                           .Press(IDOK));
  view.Enter();
  bench.Pump();
  // The leaders are exchanged at this click, together with the placing of the table.
  view.Click(200, 200);
  bench.Pump();
  std::vector<std::string> texts;
  for (CPulloutBalloon* b : Balloons()) texts.push_back(b->GetText()->GetString().str());
  // Sorted because the order of the copies in the drawing is not under test. Comparing the whole
  // vector also catches a leader that was lost, doubled or left with its old text.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"5.00", "6.00"}));
}

// The rounding dialog's decimals of the bracketed line drive the copy into
// brackets and go back to the balloon settings.
TEST_F(Com105, RoundingSettingsDriveTheBracketCopy) {
  table.GetCurDataPtr()->aLength = {Row("1", "12.345")};
  Start(Script()
            .Press(Dlg::IDC_ROUNDING)
            .ExpectDialog(DialogScript("CCom103_Dlg2")
                              .Select(CCom103_Dlg2::IDC_TABS, 1)
                              .SetText(CCom103_Dlg2::IDC_KETA, "1")
                              .Press(IDOK))
            .SetCheck(Dlg::IDC_USE_KAKKO, 1)
            .Press(Dlg::IDC_TO_KAKKO)
            .Do([](CDialog& d) { EXPECT_EQ(D(d).LengthGrid().GetText(3, 1), CString("(12.3)")); })
            .Press(Dlg::IDC_CLOSE));
  // The rounding dialog edits settings shared with command 103, so the change reaches beyond this
  // dialog. With one decimal 12.345 gives (12.3), where two decimals would give (12.35).
  EXPECT_EQ(CCom103::Settings().nKETA2, 1);
  EXPECT_EQ(table.GetCurDataPtr()->aLength[0].cKakko, CString("(12.3)"));
}

}  // namespace
