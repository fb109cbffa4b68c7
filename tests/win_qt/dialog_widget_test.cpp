/*
 * Drives Qt windows made by MakeDialogWidget over small dialog models and checks that the two stay
 * in step. A test builds a model, makes the window for it, shows it, then types or clicks in the
 * widgets and reads the model, or changes the model and reads the widgets. Widgets are looked up
 * by object name, which is the control id in decimal, both for windows laid out from a template
 * and for a registered form. Model and window share one state, so lifetime matters: stack models
 * are declared before the window that refers to them, and the tool window tests destroy the model
 * first on purpose.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <vector>

#include "interfaces/win/dialog.h"
#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

class CWidgetTestDlg : public CDialog {
 public:
  enum : UINT { IDD = 950, IDC_COUNT = 1001, IDC_LIMIT = 1002, IDC_KIND = 1003, IDC_NOTE = 1004 };
  CWidgetTestDlg() : CDialog(IDD) {}
  int m_count = 3;
  int m_limit = 0;
  int m_kind = 1;
  DialogTemplate Template() const override {
    return DialogTemplate("個数", 160, 80)
        .Static("個数(&N)", 7, 9, 30, 8)
        .Edit(IDC_COUNT, 40, 7, 50, 14)
        .Check(IDC_LIMIT, "上限あり", 7, 27, 60, 10)
        .ComboList(IDC_KIND, 7, 42, 80, 60)
        .Label(IDC_NOTE, "", 7, 60, 80, 8)
        .DefButton(IDOK, "OK", 103, 7, 50, 14)
        .Button(IDCANCEL, "ｷｬﾝｾﾙ", 103, 24, 50, 14);
  }
  // The range check comes right after the transfer of the same field, as in MFC, so that a refusal
  // concerns that field. The bounds are inclusive: 1 and 9 pass, while the 0 and 12 typed by the
  // tests are refused and leave the dialog open.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_COUNT, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, 9);
    DDX_Check(pDX, IDC_LIMIT, m_limit);
    DDX_CBIndex(pDX, IDC_KIND, m_kind);
  }
  // The strings go in before the base call, which as in MFC fills the controls from the members:
  // m_kind = 1 can select the second entry only when the list already holds it.
  BOOL OnInitDialog() override {
    AddString(IDC_KIND, "甲");
    AddString(IDC_KIND, "乙");
    return CDialog::OnInitDialog();
  }
  // Works from the controls' present contents, not from the members. With 7 typed over the 3 the
  // note reads "7 個" although m_count is still 3 until OK transfers it.
  void UpdateEnabling() override {
    EnableControl(IDC_KIND, IsDlgButtonChecked(IDC_LIMIT) != 0);
    SetDlgItemText(IDC_NOTE, GetDlgItemText(IDC_COUNT) + " 個");
  }
};

template <typename W>
W* Find(QWidget* parent, UINT id) {
  // Searches nested children too, and gives null when no widget of type W has the name. The sheet
  // test relies on that null to see that a page is not built yet.
  return parent->findChild<W*>(QString::number(id));
}

TEST(DialogWidget, ShowsTheModelAndHandsTheUsersInputBack) {
  CWidgetTestDlg model;
  // Declared after the model, so it is destroyed before it and the window never outlives the
  // dialog it refers to.
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  EXPECT_EQ(w->windowTitle(), QString("個数"));
  auto* count = Find<QLineEdit>(w.get(), CWidgetTestDlg::IDC_COUNT);
  auto* limit = Find<QCheckBox>(w.get(), CWidgetTestDlg::IDC_LIMIT);
  auto* kind = Find<QComboBox>(w.get(), CWidgetTestDlg::IDC_KIND);
  auto* note = Find<QLabel>(w.get(), CWidgetTestDlg::IDC_NOTE);
  ASSERT_TRUE(count && limit && kind && note);
  EXPECT_EQ(count->text(), QString("3"));
  EXPECT_EQ(kind->count(), 2);
  EXPECT_EQ(kind->currentIndex(), 1);
  EXPECT_FALSE(kind->isEnabled());  // the model's enabling rule
  EXPECT_EQ(note->text(), QString("3 個"));
  // The template's text is "個数(&N)"; the label shows it without the ampersand that marks the
  // access key.
  EXPECT_EQ(w->findChild<QLabel*>("IDC_STATIC")->text(), QString("個数(N)"));

  // Typing and clicking go to the model, and its rules come back.
  count->selectAll();
  // Typing replaces the selected text. Without selectAll the 7 would join the 3 already there.
  QTest::keyClicks(count, "7");
  EXPECT_EQ(model.GetDlgItemText(CWidgetTestDlg::IDC_COUNT), CString("7"));
  EXPECT_EQ(note->text(), QString("7 個"));
  limit->click();
  EXPECT_EQ(model.IsDlgButtonChecked(CWidgetTestDlg::IDC_LIMIT), 1);
  EXPECT_TRUE(kind->isEnabled());
  // The model's changes reach the widgets.
  model.SetDlgItemText(CWidgetTestDlg::IDC_COUNT, "8");
  EXPECT_EQ(count->text(), QString("8"));
}

TEST(DialogWidget, OkRefusedByTheModelKeepsTheWindowOpenWithTheFocusOnTheField) {
  TestPrompter prompts;
  // The refusal of 12 raises a message box; this scripts IDOK as its answer so that the test does
  // not wait for a user.
  prompts.AnswerMessageBox(IDOK, "1 から 9 までの整数");
  CWidgetTestDlg model;
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  // Qt gives keyboard focus only to widgets of the active window; without this
  // QApplication::focusWidget() below could be null.
  QApplication::setActiveWindow(w.get());
  auto* count = Find<QLineEdit>(w.get(), CWidgetTestDlg::IDC_COUNT);
  count->setFocus();
  count->selectAll();
  QTest::keyClicks(count, "12");
  Find<QPushButton>(w.get(), IDOK)->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(model.IsOpen());
  EXPECT_EQ(model.GetFocusId(), UINT(CWidgetTestDlg::IDC_COUNT));
  EXPECT_EQ(QApplication::focusWidget(), count);
  count->selectAll();
  QTest::keyClicks(count, "5");
  Find<QPushButton>(w.get(), IDOK)->click();
  // 5 lies within 1 to 9, so the same button now closes both model and window, and the value
  // reaches m_count.
  EXPECT_FALSE(model.IsOpen());
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), IDOK);
  EXPECT_EQ(model.m_count, 5);
}

TEST(DialogWidget, EscapeAsksTheModel) {
  CWidgetTestDlg model;
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  // The key goes to the window itself. The close has to pass through the model, hence the check
  // that its result is IDCANCEL and not merely that the window is gone.
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_FALSE(model.IsOpen());
  EXPECT_EQ(model.GetResult(), IDCANCEL);
  EXPECT_FALSE(w->isVisible());
}

// A sheet of two pages: the second page's widgets are made when it is first shown.
class CPageOne : public CPropertyPage {
 public:
  CPageOne() : CPropertyPage(951) {}
  double m_v = 1;
  DialogTemplate Template() const override { return DialogTemplate("一", 150, 60).Edit(1101, 7, 7, 60, 14); }
  // m_v is a double, so text that is no number, such as the "x" typed in the test, fails the
  // transfer and the page refuses to be left.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1101, m_v); }
};
class CPageTwo : public CPropertyPage {
 public:
  CPageTwo() : CPropertyPage(952) {}
  DialogTemplate Template() const override { return DialogTemplate("二", 150, 60).Check(1201, "はい", 7, 7, 60, 10); }
};
class CTwoPageSheet : public CPropertySheet {
 public:
  // The pages are members, already constructed when this body runs, and the sheet is handed their
  // addresses.
  CTwoPageSheet() : CPropertySheet("設定") {
    AddPage(&one);
    AddPage(&two);
  }
  CPageOne one;
  CPageTwo two;
};

TEST(DialogWidget, SheetPagesAreBuiltOnFirstShowAndARefusingPageKeepsItsTab) {
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "数値を入力してください。");
  CTwoPageSheet sheet;
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(sheet, nullptr));
  w->show();
  auto* tabs = w->findChild<QTabWidget*>("tabs");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), QString("二"));
  EXPECT_NE(Find<QLineEdit>(w.get(), 1101), nullptr);
  EXPECT_EQ(Find<QCheckBox>(w.get(), 1201), nullptr);  // not shown yet
  auto* field = Find<QLineEdit>(w.get(), 1101);
  field->selectAll();
  QTest::keyClicks(field, "x");
  // The tab widget switches by itself first, so after a refusal its index must be put back to 0 to
  // match the sheet's active page.
  tabs->setCurrentIndex(1);  // the user clicks the tab; the page refuses
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  field->selectAll();
  QTest::keyClicks(field, "2");
  tabs->setCurrentIndex(1);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);
  // This same lookup gave null above; leaving page one with a valid number is what got the second
  // page built.
  ASSERT_NE(Find<QCheckBox>(w.get(), 1201), nullptr);
  Find<QCheckBox>(w.get(), 1201)->click();
  EXPECT_EQ(sheet.two.IsDlgButtonChecked(1201), 1);
  Find<QPushButton>(w.get(), IDOK)->click();
  EXPECT_FALSE(sheet.IsOpen());
  EXPECT_EQ(sheet.one.m_v, 2.0);
}

TEST(DialogWidget, AToolWindowIsHiddenOnCloseAndGoesWithItsModel) {
  auto tool = std::make_unique<CWidgetTestDlg>();
  tool->CreateModeless();
  // No unique_ptr here: the window is to go when its model goes, and a QPointer turns null by
  // itself once the widget is deleted.
  QPointer<DialogWidget> w = MakeDialogWidget(*tool, nullptr);
  tool->ShowWindow(true);
  EXPECT_TRUE(w->isVisible());
  w->close();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(tool->IsWindowVisible());
  // Closing only hides the window. The model stays created, so the next ShowWindow brings back the
  // same widget.
  EXPECT_TRUE(tool->IsCreated());
  tool->ShowWindow(true);
  EXPECT_TRUE(w->isVisible());
  tool.reset();
  // No event loop is running, so a deletion put off with deleteLater has to be delivered by hand
  // before the pointer can be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

// A tool window that counts the mouse coming over it and leaving it.
class CMouseCountDlg : public CWidgetTestDlg {
 public:
  int over = 0, left = 0;

 protected:
  void OnMouseOver() override { ++over; }
  void OnMouseLeave() override { ++left; }
};

TEST(DialogWidget, TheMouseOverTheWindowAndOffItReachesTheModel) {
  auto tool = std::make_unique<CMouseCountDlg>();
  tool->CreateModeless();
  QPointer<DialogWidget> w = MakeDialogWidget(*tool, nullptr);
  tool->ShowWindow(true);
  const QPointF inside(10, 10);
  // Local and scene positions are the same point because the window is top level; only the global
  // one needs mapping.
  QEnterEvent enter(inside, inside, w->mapToGlobal(inside));
  QApplication::sendEvent(w, &enter);
  EXPECT_EQ(tool->over, 1);
  EXPECT_EQ(tool->left, 0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w, &leave);
  EXPECT_EQ(tool->left, 1);
  // Once the model is gone its window tells nobody.
  tool.reset();
  // The window may still be waiting for its deferred deletion here. The counters went with the
  // model, so nothing is compared: the events must simply not call into the destroyed dialog.
  if (w) {
    QApplication::sendEvent(w, &enter);
    QApplication::sendEvent(w, &leave);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

}  // namespace

namespace {

// What Designer's setupUi does for a form: widgets named by the control ids.
struct FakeUiForm {
  void setupUi(QWidget* form) {
    // Differs from the template's 160 by 80, so the size check in the test shows that the form was
    // used.
    form->resize(200, 90);
    auto* count = new QLineEdit(form);
    count->setObjectName("1001");
    auto* limit = new QCheckBox("上限あり", form);
    limit->setObjectName("1002");
    limit->move(0, 30);
    auto* kind = new QComboBox(form);
    kind->setObjectName("1003");
    kind->move(0, 50);
    auto* note = new QLabel(form);
    note->setObjectName("1004");
    auto* ok = new QPushButton("OK", form);
    // "1" and "2" are the values of IDOK and IDCANCEL; the test finds its OK button by that name.
    ok->setObjectName("1");
    ok->move(120, 0);
    auto* cancel = new QPushButton("ｷｬﾝｾﾙ", form);
    cancel->setObjectName("2");
    cancel->move(120, 30);
  }
};

// Adds nothing but a class name of its own. The form is registered under that name, so
// CWidgetTestDlg itself keeps being built from its template in the other tests.
class CFormTestDlg : public CWidgetTestDlg {};

TEST(DialogWidget, ADesignerFormIsBoundByObjectNames) {
  // Has to come before MakeDialogWidget, and the string has to match the model's class name.
  RegisterDialogForm<FakeUiForm>("CFormTestDlg");
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, "1 から 9");
  CFormTestDlg model;
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  EXPECT_EQ(w->size(), QSize(200, 90));
  auto* count = Find<QLineEdit>(w.get(), CWidgetTestDlg::IDC_COUNT);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QString("3"));
  // The form leaves the list empty; both entries come from the model's OnInitDialog.
  EXPECT_EQ(Find<QComboBox>(w.get(), CWidgetTestDlg::IDC_KIND)->count(), 2);
  count->selectAll();
  QTest::keyClicks(count, "0");
  Find<QPushButton>(w.get(), IDOK)->click();
  EXPECT_TRUE(model.IsOpen());
  count->selectAll();
  QTest::keyClicks(count, "4");
  Find<QPushButton>(w.get(), IDOK)->click();
  EXPECT_FALSE(model.IsOpen());
  EXPECT_EQ(model.m_count, 4);
}

}  // namespace

namespace {

// A tool window whose OK only notes where the focus was.
class CEnterTestDlg : public CDialog {
 public:
  enum : UINT { IDC_FIRST = 1001, IDC_SECOND = 1002 };
  CEnterTestDlg() : CDialog(951) {}
  DialogTemplate Template() const override {
    return DialogTemplate("入力", 120, 50)
        .Edit(IDC_FIRST, 7, 7, 50, 12)
        .Edit(IDC_SECOND, 7, 25, 50, 12)
        .DefButton(IDOK, "入力", 63, 7, 50, 14);
  }
  // Does not call the base, so the dialog stays open and one test can press OK several times, each
  // press adding the id focused at that moment.
  void OnOK() override { focusAtOk.push_back(GetFocusId()); }
  std::vector<UINT> focusAtOk;
};

TEST(DialogWidget, EnterPressesTheDefaultButtonWithTheFocusWhereItWas) {
  CEnterTestDlg tool;
  tool.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(tool, nullptr));
  tool.ShowWindow(true);
  QApplication::processEvents();
  auto* second = Find<QLineEdit>(w.get(), CEnterTestDlg::IDC_SECOND);
  ASSERT_NE(second, nullptr);
  second->setFocus();
  // Return and the keypad's Enter are separate keys in Qt, so one is tried in each field.
  QTest::keyClick(second, Qt::Key_Return);
  auto* first = Find<QLineEdit>(w.get(), CEnterTestDlg::IDC_FIRST);
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(tool.focusAtOk, (std::vector<UINT>{CEnterTestDlg::IDC_SECOND, CEnterTestDlg::IDC_FIRST}));
  EXPECT_TRUE(tool.IsWindowVisible());
  // A click on the button is no Enter: the focus is the button's.
  QTest::mouseClick(Find<QPushButton>(w.get(), IDOK), Qt::LeftButton);
  // Two entries came from the keys and the third from the click; the size is asserted first
  // because back() needs a filled vector.
  ASSERT_EQ(tool.focusAtOk.size(), 3u);
  EXPECT_EQ(tool.focusAtOk.back(), UINT(IDOK));
}

// A control that turns with the mouse: a press starts the turn, the moves
// with the button held reach the model, the release ends it; the cursor
// shows the turning while it lasts.
class CTurner : public CSubclassedControl {
 public:
  void DrawItem(CDC&, const CRect&, int, UINT) override {}
  bool OnLButtonDown(CPoint p, CSize) override {
    turning = true;
    points.push_back(p);
    return true;
  }
  // Shares the list with the press, so a turn's first point is where the button went down. The
  // release is kept apart in released.
  bool OnMouseDrag(CPoint p, CSize) override {
    points.push_back(p);
    return true;
  }
  void OnLButtonUp(CPoint p, CSize) override {
    turning = false;
    released = p;
  }
  // Depends on turning alone, so the cursor is right only if it is asked for again after the press
  // and after the release.
  int GetCursorShape() const override { return turning ? kCursorTurn : kCursorDefault; }
  bool turning = false;
  std::vector<CPoint> points;
  // Starts outside the control, so a release that never arrives cannot pass for a real point.
  CPoint released{-1, -1};
};

class CTurnTestDlg : public CDialog {
 public:
  enum : UINT { IDD = 952, IDC_AREA = 1001 };
  CTurnTestDlg() : CDialog(IDD) {}
  DialogTemplate Template() const override {
    return DialogTemplate("回転", 120, 90).Custom(IDC_AREA, 7, 7, 100, 60).Button(IDCANCEL, "閉じる", 60, 70, 50, 14);
  }
  BOOL OnInitDialog() override {
    turner.SubclassDlgItem(IDC_AREA, this);
    return CDialog::OnInitDialog();
  }
  CTurner turner;
};

TEST(DialogWidget, ADragReachesTheControlWithItsCursor) {
  CTurnTestDlg tool;
  tool.CreateModeless();
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(tool, nullptr));
  tool.ShowWindow(true);
  QApplication::processEvents();
  QWidget* area = w->findChild<QWidget*>(QString::number(CTurnTestDlg::IDC_AREA));
  ASSERT_NE(area, nullptr);
  QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 12));
  EXPECT_TRUE(tool.turner.turning);
  // Qt reports BitmapCursor for a cursor made from a picture, so this tells the model's own cursor
  // from the standard shapes.
  EXPECT_EQ(area->cursor().shape(), Qt::BitmapCursor) << "the turning cursor";
  // Moves with the button held (QTest::mouseMove carries no buttons).
  for (const QPoint& p : {QPoint(20, 15), QPoint(30, 25)}) {
    // A move changes no button, hence NoButton, while the held left button is in the set that
    // follows it.
    QMouseEvent move(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
  }
  QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(30, 25));
  EXPECT_FALSE(tool.turner.turning);
  // The press at (10, 12) and the two moves make three; the release adds none.
  ASSERT_EQ(tool.turner.points.size(), 3u);
  EXPECT_EQ(tool.turner.points[1], CPoint(20, 15));
  EXPECT_EQ(tool.turner.points[2], CPoint(30, 25));
  EXPECT_EQ(tool.turner.released, CPoint(30, 25));
  EXPECT_NE(area->cursor().shape(), Qt::BitmapCursor);
  // A move without the button is no drag.
  QMouseEvent idle(QEvent::MouseMove, QPoint(40, 30), area->mapToGlobal(QPoint(40, 30)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(area, &idle);
  EXPECT_EQ(tool.turner.points.size(), 3u);
}

}  // namespace
