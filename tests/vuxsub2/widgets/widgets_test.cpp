// The core library's dialog widgets, driven as a user drives them: the value
// window, the owner-drawn pickers and the colour button.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/widgets/arrowcombo.h"
#include "interfaces/vuxsub2/widgets/colorbtn.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"
#include "interfaces/vuxsub2/widgets/sizeinput.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

// ---------------------------------------------------------------- the value window

struct Sent {
  // The number as the user typed it, not converted by any scale.
  double value;
  // The item of the unit combo box, or 2 when that box is disabled.
  int unit;
};

// Gives each test a visible value window and collects in sent what the window hands to its
// callback, so a test can check both the values and that nothing was sent.
class ValueWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value comes by pointer and is copied at once, so the list does not depend on how long
    // the window keeps it.
    ASSERT_TRUE(window.Create(CSizeInput1::IDD, [this](const double* v, int unit) { sent.push_back({*v, unit}); }));
    // Create leaves the window hidden; the tests that check whether it hides itself need it shown
    // first.
    window.ShowWindow(true);
  }
  CString Field() const { return window.GetDlgItemText(CSizeInput1::IDC_VALUE); }
  CSizeInput1 window{"長さ"};
  std::vector<Sent> sent;
};

TEST_F(ValueWindow, StartsHiddenUntilShownWithItsCaptions) {
  // Made without a caption, to see the default one beside the "長さ" of the fixture's window.
  CSizeInput1 other;
  ASSERT_TRUE(other.Create(CSizeInput1::IDD, {}));
  EXPECT_FALSE(other.IsWindowVisible());
  EXPECT_EQ(other.GetWindowText(), CString("値の入力"));
  EXPECT_EQ(other.GetDlgItemText(CSizeInput1::IDC_VALCAPTION), CString("値"));
  EXPECT_EQ(window.GetDlgItemText(CSizeInput1::IDC_VALCAPTION), CString("長さ"));
  window.SetValCaption("半径");
  EXPECT_EQ(window.GetDlgItemText(CSizeInput1::IDC_VALCAPTION), CString("半径"));
  EXPECT_EQ(window.GetCount(CSizeInput1::IDC_UNIT), 4);
  EXPECT_EQ(window.GetLBText(CSizeInput1::IDC_UNIT, 1), CString("原寸 M"));
  CSizeInput1 wrong;
  // Create reports a template id it cannot use by returning false.
  EXPECT_FALSE(wrong.Create(179, {}));
}

TEST_F(ValueWindow, CursorValuesShowInTheChosenUnit) {
  struct Case {
    int unit;
    double paper;
    int scale;
    const char* shown;
  };
  // The cursor value is in paper millimetres. Real units multiply it by the scale: 12.5 * 100 =
  // 1250 mm, or 1.25 m. Paper units leave the scale out, so 12.5 mm is 0.0125 m, shown as 0.013
  // after rounding. Zeros at the end are dropped.
  const Case cases[] = {
      {0, 12.5, 100, "1250"},   // real mm
      {1, 12.5, 100, "1.25"},   // real m
      {2, 12.5, 100, "12.5"},   // paper mm
      {3, 12.5, 100, "0.013"},  // paper m, three decimals
      {0, 30.0, 0, "30"},       // scale 0: as it is (an angle)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(window.UserSelect(CSizeInput1::IDC_UNIT, c.unit));
    window.SetCursorValue(&c.paper, c.scale);
    EXPECT_EQ(Field(), CString(c.shown));
  }
  // Choosing another unit shows the same cursor value in it.
  const double v = 2.0;
  // 2 * 500 is 1000 real millimetres, which the change to metres below has to show as 1. The
  // window therefore has to remember the cursor value, not just its text.
  window.SetCursorValue(&v, 500);
  ASSERT_TRUE(window.UserSelect(CSizeInput1::IDC_UNIT, 1));
  EXPECT_EQ(Field(), CString("1"));
  window.SetCursorValue(nullptr, 500);  // no value: nothing changes
  EXPECT_EQ(Field(), CString("1"));
}

TEST_F(ValueWindow, TypedValueIsSentWithItsUnitAndCursorValuesWaitMeanwhile) {
  // The default is a paper value too: 4 at scale 100 shows as 400 in unit 0.
  window.SetDefault(4.0, 100, 0);
  EXPECT_EQ(Field(), CString("400"));
  EXPECT_EQ(window.GetCurSel(CSizeInput1::IDC_UNIT), 0);
  // This acts as typing by the user, unlike a text set by the program, and from here on the field
  // no longer follows the cursor.
  ASSERT_TRUE(window.UserSetText(CSizeInput1::IDC_VALUE, "250"));
  const double v = 9.0;
  window.SetCursorValue(&v, 100);  // the user is typing: the field is theirs
  EXPECT_EQ(Field(), CString("250"));
  ASSERT_TRUE(window.UserPress(IDOK));
  ASSERT_EQ(sent.size(), 1u);
  // The 250 goes out as typed, not divided by the scale of 100; the unit beside it tells the
  // receiver how to take it.
  EXPECT_DOUBLE_EQ(sent[0].value, 250.0);
  EXPECT_EQ(sent[0].unit, 0);
  EXPECT_DOUBLE_EQ(window.GetValue(), 250.0);
  EXPECT_EQ(window.GetTanni(), 0);
  // Sent: the window hides itself (the default), and the cursor shows again.
  EXPECT_FALSE(window.IsWindowVisible());
  window.SetCursorValue(&v, 100);
  // Sending ended the typing, so the cursor value is shown again: 9 * 100 = 900.
  EXPECT_EQ(Field(), CString("900"));
}

TEST_F(ValueWindow, StaysOpenForTheNextValueUntilToldToClose) {
  // FALSE keeps the window open after OK, so that several values can be entered in a row; TRUE
  // brings back hiding after each one.
  window.ReaveClose(FALSE);
  window.SetFocusValue(0);
  EXPECT_EQ(Field(), CString("0"));
  // SetFocusValue fills the field and also puts the focus there, ready for typing.
  EXPECT_EQ(window.GetFocusId(), UINT(CSizeInput1::IDC_VALUE));
  ASSERT_TRUE(window.UserSetText(CSizeInput1::IDC_VALUE, "30"));
  ASSERT_TRUE(window.UserPress(IDOK));
  EXPECT_TRUE(window.IsWindowVisible());
  // After sending, the focus has to return to the field, or the next number could not be typed
  // straight away.
  EXPECT_EQ(window.GetFocusId(), UINT(CSizeInput1::IDC_VALUE));
  window.ReaveClose(TRUE);
  ASSERT_TRUE(window.UserSetText(CSizeInput1::IDC_VALUE, "45"));
  ASSERT_TRUE(window.UserPress(IDOK));
  EXPECT_FALSE(window.IsWindowVisible());
  // Both values arrived, 30 from the window that stayed open and 45 from the press that hid it.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_DOUBLE_EQ(sent[1].value, 45.0);
}

TEST_F(ValueWindow, WithTheUnitComboDisabledTheValueGoesAsItIs) {
  // A unit other than 2 is chosen first, so the 2 sent below cannot simply be the item left in the
  // combo box.
  ASSERT_TRUE(window.UserSelect(CSizeInput1::IDC_UNIT, 1));
  window.EnableCombo(FALSE);
  EXPECT_FALSE(window.IsControlEnabled(CSizeInput1::IDC_UNIT));
  EXPECT_FALSE(window.UserSelect(CSizeInput1::IDC_UNIT, 0));  // a user cannot change it
  ASSERT_TRUE(window.UserSetText(CSizeInput1::IDC_VALUE, "90"));
  ASSERT_TRUE(window.UserPress(IDOK));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].unit, 2);  // an angle is no length: the view takes it as it is
  window.EnableCombo(TRUE);
  EXPECT_TRUE(window.IsControlEnabled(CSizeInput1::IDC_UNIT));
}

TEST_F(ValueWindow, TextThatIsNoNumberIsRefusedAndNothingIsSent) {
  TestPrompter prompts;
  // No digits, nothing at all, a comma in place of the decimal point, and a number too large for a
  // double.
  for (const char* text : {"abc", "", "12,5", "1e999"}) {
    SCOPED_TRACE(text);
    // The expected message has to be registered before OK is pressed, once for each text.
    prompts.AnswerMessageBox(IDOK, "数値を入力してください。");
    window.UserSetText(CSizeInput1::IDC_VALUE, text);
    ASSERT_TRUE(window.UserPress(IDOK));
    EXPECT_TRUE(window.IsWindowVisible());
    // The focus goes back to the field so that the user can correct the text at once.
    EXPECT_EQ(window.GetFocusId(), UINT(CSizeInput1::IDC_VALUE));
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(ValueWindow, CloseHidesAndSendsNothing) {
  // Closing only hides the window; it still exists and can be shown again below.
  window.UserClose();
  EXPECT_FALSE(window.IsWindowVisible());
  EXPECT_TRUE(sent.empty());
  window.ShowWindow(true);
  EXPECT_TRUE(window.IsWindowVisible());
}

// ---------------------------------------------------------------- pickers

// A dialog holding one of each picker, as the property pages do.
class PickerDlg : public CDialog {
 public:
  enum : UINT { IDC_LTYPE = 1010, IDC_LTLIST = 1240, IDC_ARROW = 1127, IDC_SHAPE = 1077, IDC_COLOR = 1196 };
  // The dialog is built from the template below, one control for each kind of picker.
  PickerDlg() : CDialog(900) {}
  DialogTemplate Template() const override {
    return DialogTemplate("pickers", 200, 120)
        .ComboList(IDC_LTYPE, 7, 7, 120, 80)
        .List(IDC_LTLIST, 7, 25, 120, 40)
        .ComboList(IDC_ARROW, 7, 70, 90, 80)
        .ComboList(IDC_SHAPE, 7, 88, 90, 80)
        .Button(IDC_COLOR, "", 140, 7, 30, 14)
        .DefButton(IDOK, "OK", 143, 99, 50, 14);
  }
  BOOL OnInitDialog() override {
    // Each picker is attached to its control before it gets its items, since the items go into
    // that control.
    ltype.SubclassDlgItem(IDC_LTYPE, this);
    ltype.SetComboItems(table);
    ltlist.SubclassDlgItem(IDC_LTLIST, this);
    ltlist.SetListItems(table);
    arrow.SubclassDlgItem(IDC_ARROW, this);
    arrow.SetComboItems();
    shape.SubclassDlgItem(IDC_SHAPE, this);
    shape.SetComboItems();
    color.SubclassDlgItem(IDC_COLOR, this);
    return CDialog::OnInitDialog();
  }
  // Only counts the click. Returning false leaves the command to the dialog's usual handling.
  bool OnCommand(UINT id, Notify code) override {
    if (id == IDC_COLOR && code == Notify::Clicked) ++colorClicks;
    return false;
  }
  // Not owned, and read in OnInitDialog, so it has to be set before the dialog is created.
  const CLTypeArray* table = nullptr;
  CLTypeCombo ltype;
  CLTypeListBox ltlist;
  CArrowComboBox arrow;
  CSizeTypeComboBox shape;
  CColorBtn color;
  int colorClicks = 0;
};

class Pickers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Red for line type 0 and blue for line type 1, so that the pixel counts below can tell the
    // samples apart.
    table.Add(new CLineType2("実線", 0, 1, RGB(255, 0, 0), RGB(255, 0, 0)));
    // Without a name, to see what the pickers show in its place.
    table.Add(new CLineType2("", 1, 2, RGB(0, 0, 255), RGB(0, 0, 255)));
    // The table has to be filled and handed over first, because CreateModeless runs OnInitDialog,
    // which builds the items from it.
    dlg.table = &table;
    dlg.CreateModeless();
    dlg.ShowWindow(true);
  }
  // The item drawn on a white 120 × 18 picture.
  void Draw(CSubclassedControl& c, int item, UINT state = 0) {
    // The picture starts in a colour that no item uses; any pixel that still has it afterwards was
    // not painted.
    dc.CreateImage(120, 18, kUnpainted);
    c.DrawItem(dc, CRect(0, 0, 120, 18), item, state);
  }
  // Counts the pixels of one exact colour in all 18 rows, from column x0 up to but not including
  // x1.
  int Count(COLORREF color, int x0 = 0, int x1 = 120) const {
    int n = 0;
    for (int y = 0; y < 18; ++y)
      for (int x = x0; x < x1; ++x) n += dc.GetPixel(x, y) == color;
    return n;
  }
  // Lists the matching pixels as text, so that a failed check says where they are.
  std::string Where(COLORREF color) const {
    std::string s;
    for (int y = 0; y < 18; ++y)
      for (int x = 0; x < 120; ++x)
        if (dc.GetPixel(x, y) == color) s += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    return s;
  }
  // Whether the dimension line runs out beyond the left extension line (the
  // first black pixel of the top row of the sample).
  bool RunsOut() const {
    int x = 0;
    while (x < 120 && dc.GetPixel(x, 3) != RGB(0, 0, 0)) ++x;
    // x is 120 when the row holds no black, which counts as not running out. x >= 3 keeps the
    // pixel looked at inside the picture; row 9 is the middle, where the dimension line runs.
    return x >= 3 && x < 120 && dc.GetPixel(x - 3, 9) == RGB(0, 0, 0);
  }
  static constexpr COLORREF kUnpainted = RGB(1, 2, 3);
  // Declared before the dialog that points to it, so it is destroyed after it.
  CLTypeArray table;
  PickerDlg dlg;
  CDC dc;
};

TEST_F(Pickers, LineTypeItemsStandForLineTypePlusOne) {
  // The combo box and the list box share the CLTypeItems interface, so one loop holds both to the
  // same rules.
  for (CLTypeItems* c : {static_cast<CLTypeItems*>(&dlg.ltype), static_cast<CLTypeItems*>(&dlg.ltlist)}) {
    const UINT id = c->GetDlgCtrlID();
    SCOPED_TRACE(id);
    // Two line types and, in front of them, the entry for the layer's own.
    ASSERT_EQ(dlg.GetCount(id), 3);
    EXPECT_EQ(dlg.GetLBText(id, 0), CString("レイヤ基本線種"));
    EXPECT_EQ(dlg.GetLBText(id, 1), CString("実線"));
    EXPECT_EQ(dlg.GetLBText(id, 2), CString("2"));  // no name: its number
    // The line type is the selected item less one. With nothing selected that item is -1, which
    // gives -2; item 0 gives -1, the layer's line type.
    EXPECT_EQ(c->GetLineType(), -2);                // nothing chosen yet
    c->SetLineType(1);
    EXPECT_EQ(dlg.GetCurSel(id), 2);
    ASSERT_TRUE(dlg.UserSelect(id, 0));
    EXPECT_EQ(c->GetLineType(), -1);
    // Line type 7 would be item 8 of only three, so the selection is cleared, not left on item 0.
    c->SetLineType(7);  // the table has no line type 7
    EXPECT_EQ(c->GetLineType(), -2);
  }
}

TEST_F(Pickers, LineTypeItemsShowTheLineInItsColourBesideTheName) {
  Draw(dlg.ltype, 1);
  // The sample lies left of column 62 and the name right of it.
  EXPECT_GT(Count(RGB(255, 0, 0), 0, 62), 40);  // the red line across the sample
  EXPECT_EQ(Count(RGB(255, 0, 0), 62, 120), 0);  // nothing red under the name
  EXPECT_EQ(Count(kUnpainted), 0) << Where(kUnpainted);  // the whole item is painted
  Draw(dlg.ltype, 2);
  const int dashed = Count(RGB(0, 0, 255), 0, 62);
  EXPECT_GT(dashed, 10);
  // A solid line two pixels wide over 58 columns would have 116 blue pixels; fewer means there are
  // gaps.
  EXPECT_LT(dashed, 2 * 58);  // dashes with gaps, two pixels wide
  Draw(dlg.ltype, 0);         // the layer's line type: no sample
  EXPECT_EQ(Count(RGB(255, 0, 0)) + Count(RGB(0, 0, 255)), 0);
  Draw(dlg.ltype, 1, ODS_SELECTED);
  EXPECT_GT(Count(RGB(0, 120, 215)), 100);  // the selection frame
}

TEST_F(Pickers, ArrowAndShapeItemsAreTheirValues) {
  // Here the item number is the value itself, without the shift by one of the line types.
  ASSERT_EQ(dlg.GetCount(PickerDlg::IDC_ARROW), 7);
  EXPECT_EQ(dlg.GetLBText(PickerDlg::IDC_ARROW, 2), CString("塗り矢印"));
  ASSERT_EQ(dlg.GetCount(PickerDlg::IDC_SHAPE), 2);
  // A filled arrow blackens more than an open one, which blackens more than none.
  Draw(dlg.arrow, 0);
  // Only the first 55 columns are counted, to keep the black text of the name out. Item 0 has the
  // plain line alone and is the base for the other two.
  const int none = Count(RGB(0, 0, 0), 0, 55);
  Draw(dlg.arrow, 1);
  const int open = Count(RGB(0, 0, 0), 0, 55);
  Draw(dlg.arrow, 2);
  const int filled = Count(RGB(0, 0, 0), 0, 55);
  EXPECT_GT(none, 30);  // the line
  EXPECT_GT(open, none);
  EXPECT_GT(filled, open);
  // The extended shape runs its line out beyond the extension lines.
  Draw(dlg.shape, 0);
  EXPECT_FALSE(RunsOut());
  Draw(dlg.shape, 1);
  EXPECT_TRUE(RunsOut());
}

TEST_F(Pickers, ColourButtonTakesTheColourChosenInItsDialog) {
  TestPrompter prompts;
  // The dialog has to start from this colour, which is why its red field reads 10.
  dlg.color.currentcolor = RGB(10, 20, 30);
  // 256 is above the limit, so OK brings a message, puts the focus on the green field and keeps
  // the dialog open. With 200 the second OK is accepted.
  prompts.ExpectDialog(DialogScript("CColorBtnDlg")
                           .ExpectText(CColorBtnDlg::IDC_RED, "10")
                           .SetText(CColorBtnDlg::IDC_GREEN, "256")
                           .Press(IDOK)
                           .ExpectMessage("0 から 255")
                           .ExpectFocus(CColorBtnDlg::IDC_GREEN)
                           .SetText(CColorBtnDlg::IDC_GREEN, "200")
                           .Press(IDOK));
  // The press opens the colour dialog and returns after it has closed, so the script has to be
  // waiting already.
  ASSERT_TRUE(dlg.UserPress(PickerDlg::IDC_COLOR));
  EXPECT_EQ(dlg.color.currentcolor, RGB(10, 200, 30));
  EXPECT_EQ(dlg.colorClicks, 1);  // the dialog hears the click too
  // A basic swatch, then Cancel: the colour stays.
  prompts.ExpectDialog(DialogScript("CColorBtnDlg").Press(CColorBtnDlg::IDC_BASIC0 + 9).ExpectText(
      CColorBtnDlg::IDC_RED, "255").Close());
  // The swatch changed the red field to 255, but only inside the dialog; closing it without OK
  // discards that.
  ASSERT_TRUE(dlg.UserPress(PickerDlg::IDC_COLOR));
  EXPECT_EQ(dlg.color.currentcolor, RGB(10, 200, 30));
  // The face is the colour.
  Draw(dlg.color, -1);
  // The middle of the 120 x 18 picture, away from any border of the button.
  EXPECT_EQ(dc.GetPixel(60, 9), RGB(10, 200, 30));
}

TEST(ColorBtn, CustomColoursGoThroughTheSettingsStore) {
  testsupport::TempDir dir;
  // The custom colours are static and shared by all buttons, so the slots changed are put back at
  // the end. 0 and 15 are used as first and last.
  const COLORREF saved[2] = {CColorBtn::s_customColors[0], CColorBtn::s_customColors[15]};
  {
    CSettingsStore store(CString(dir / "settings.ini"));
    CColorBtn::s_customColors[0] = RGB(1, 2, 3);
    CColorBtn::s_customColors[15] = RGB(250, 0, 9);
    CColorBtn::Store(store);
    // Cleared after storing, so the values checked below can only have come from Load.
    CColorBtn::s_customColors[0] = CColorBtn::s_customColors[15] = 0;
    // Written after Store, to replace the value saved for slot 3. Load has to skip it and leave
    // the (7, 7, 7) already in memory.
    store.WriteInt("ColorBtn", "Custom3", -5);  // out of range: left as it is
    CColorBtn::s_customColors[3] = RGB(7, 7, 7);
    CColorBtn::Load(store);
  }
  EXPECT_EQ(CColorBtn::s_customColors[0], RGB(1, 2, 3));
  EXPECT_EQ(CColorBtn::s_customColors[15], RGB(250, 0, 9));
  EXPECT_EQ(CColorBtn::s_customColors[3], RGB(7, 7, 7));
  CColorBtn::s_customColors[0] = saved[0];
  CColorBtn::s_customColors[15] = saved[1];
}

TEST(ColorBtn, AddingACustomColourFillsTheNextSlot) {
  TestPrompter prompts;
  // Kept to be put back at the end, because adding a colour changes the shared list.
  const COLORREF saved = CColorBtn::s_customColors[0];
  CColorBtnDlg dlg(RGB(0, 0, 0));
  // Blue 128 on black is added as a custom colour. Pressing the first custom swatch then has to
  // load the same colour from its slot into the fields.
  prompts.ExpectDialog(DialogScript("CColorBtnDlg")
                           .SetText(CColorBtnDlg::IDC_BLUE, "128")
                           .Press(CColorBtnDlg::IDC_ADDCUSTOM)
                           .Press(CColorBtnDlg::IDC_CUSTOM0)
                           .ExpectText(CColorBtnDlg::IDC_BLUE, "128")
                           .Press(IDOK));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(CColorBtn::s_customColors[0], RGB(0, 0, 128));
  // OK hands on the colour of the swatch pressed last.
  EXPECT_EQ(dlg.GetColor(), RGB(0, 0, 128));
  CColorBtn::s_customColors[0] = saved;
}

// ---------------------------------------------------------------- attaching

class Face : public CSubclassedControl {
 public:
  void DrawItem(CDC&, const CRect&, int, UINT) override {}
  // Returning true means the control has dealt with the click, so the dialog's OnCommand does not
  // see it.
  bool OnReflect(Notify) override { return ++clicks, true; }
  int clicks = 0;
};

class OneButton : public CDialog {
 public:
  OneButton() : CDialog(901) {}
  DialogTemplate Template() const override { return DialogTemplate("one", 60, 30).Button(1001, "b", 5, 5, 40, 14); }
  // Counts only what the attached control did not take for itself.
  bool OnCommand(UINT, Notify) override { return ++heard, true; }
  int heard = 0;
};

TEST(SubclassedControl, EitherSideMayGoFirst) {
  // On the heap, so that the test can destroy the dialog while a control is still attached.
  auto dlg = std::make_unique<OneButton>();
  dlg->CreateModeless();
  dlg->ShowWindow(true);
  {
    // Lives only in this block: its destructor has to detach it, or the dialog would keep a
    // pointer to a dead object.
    Face face;
    ASSERT_TRUE(face.SubclassDlgItem(1001, dlg.get()));
    EXPECT_EQ(dlg->GetSubclassed(1001), &face);
    dlg->UserPress(1001);
    EXPECT_EQ(face.clicks, 1);
    EXPECT_EQ(dlg->heard, 0);  // the control took it
  }
  EXPECT_EQ(dlg->GetSubclassed(1001), nullptr);  // the control went first
  dlg->UserPress(1001);
  // With no control attached, the same press now reaches the dialog.
  EXPECT_EQ(dlg->heard, 1);
  Face face;
  face.SubclassDlgItem(1001, dlg.get());
  Face second;
  second.SubclassDlgItem(1001, dlg.get());  // takes the control over
  // A button has one attached object at a time. The earlier one is told that it has lost its
  // parent but goes on existing.
  EXPECT_EQ(face.GetParent(), nullptr);
  dlg.reset();  // the dialog goes first
  // The dialog clears the parent of the attached control as it goes; otherwise the Invalidate
  // below would reach a destroyed dialog.
  EXPECT_EQ(second.GetParent(), nullptr);
  second.Invalidate();  // nothing to tell
  // Without a dialog there is nothing to attach to, and the call returns false.
  EXPECT_FALSE(second.SubclassDlgItem(1001, nullptr));
}

}  // namespace
