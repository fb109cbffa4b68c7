#pragma once
// The Qt widget of a dialog model (interfaces/win/dialog.h): a thin layer
// that shows the model's controls and hands the user's input back to it.
// By default the widget is built from the model's template (positions in
// dialog units, the dialog's font), every control's object name being its
// id; a dialog that needs more registers its own builder.
#include <functional>
#include <map>
#include <set>

#include <QDialog>

#include "interfaces/win/dialog.h"

class QTabWidget;

// The controls of one model (a dialog or one property page) on a panel.
class DialogPanel : public QWidget, public DialogSite {
 public:
  // Controls built from the model's template.
  DialogPanel(CDialog& model, QWidget* parent);
  // Controls of a form made elsewhere (a Designer form): each control is
  // the form's child whose object name is its id.  The panel takes the form.
  DialogPanel(CDialog& model, QWidget* form, QWidget* parent);
  ~DialogPanel() override;

  CDialog& Model() const { return m_model; }
  // The control's widget (nullptr when the template has no such id).
  QWidget* ControlWidget(UINT id) const;
  // Pixels of a rectangle given in the dialog's units.
  QRect ToPixels(int x, int y, int cx, int cy) const;
  QSize PanelSize() const { return m_size; }

  // Shows the model's state of one control (IDC_STATIC: all).
  void Refresh(UINT id);
  void DialogChanged(DialogChange what, UINT id) override;

 private:
  void Build();
  void Bind(QWidget* form);
  void SetBaseUnits(const QFont& font);
  void Connect(const ControlState& c, QWidget* w);
  void ApplyFocus(UINT id);
  // Controls with code of their own (CSubclassedControl) draw their items and faces.
  void InstallOwnerDraw(UINT id, QWidget* w);

  CDialog& m_model;
  std::map<UINT, QWidget*> m_widgets;
  std::set<UINT> m_ownerDrawn;
  int m_baseX = 6, m_baseY = 13;  // dialog base units in pixels
  QSize m_size;
  bool m_updating = false;  // showing the model: the widgets' signals are ours
  bool m_modelGone = false;
};

// The window of a dialog model: modal (exec) or modeless (show).
class DialogWidget : public QDialog, public DialogSite {
 public:
  // The model is created (Create) if it is not yet.  Without a form the
  // controls are built from the model's template.
  DialogWidget(CDialog& model, QWidget* parent);
  DialogWidget(CDialog& model, QWidget* form, QWidget* parent);
  ~DialogWidget() override;

  CDialog& Model() const { return m_model; }
  // Searches the dialog's own controls, then the shown page's.
  QWidget* ControlWidget(UINT id) const;
  void DialogChanged(DialogChange what, UINT id) override;

  // Runs a modal model: shows the window until the model ends; returns its result.
  static int RunModal(CDialog& model, QWidget* parent);

 protected:
  void reject() override;  // Esc: the model decides
  // Enter: the default button, the focus staying in its control.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The mouse over the window and off it again (moving onto one of its
  // controls is still over it): the model's UserMouseOver, UserMouseLeave.
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Init(QWidget* form);
  void ShowPage(int index);

  CDialog& m_model;
  DialogPanel* m_panel = nullptr;
  QTabWidget* m_tabs = nullptr;                   // property sheets
  std::map<int, DialogPanel*> m_pages;            // created page panels
  bool m_ending = false;
  bool m_modelGone = false;  // the model was destroyed before its window
};

// Builds the window of a dialog whose template is not enough.
using DialogWidgetBuilder = std::function<DialogWidget*(CDialog& model, QWidget* parent)>;
void RegisterDialogWidget(const CString& className, DialogWidgetBuilder builder);
// The window of a model: its registered builder, else built from the template.
DialogWidget* MakeDialogWidget(CDialog& model, QWidget* parent);

// A dialog laid out in Qt Designer: its form "cfoodlg.ui" (the widget's
// object names are the control ids) is compiled by CMake (AUTOUIC) into
// Ui::CFooDlg, and registered once, in Qt code of the program:
//   RegisterDialogForm<Ui::CFooDlg>("CFooDlg");
template <typename Form>
void RegisterDialogForm(const CString& className) {
  RegisterDialogWidget(className, [](CDialog& model, QWidget* parent) {
    auto* form = new QWidget;
    Form ui;
    ui.setupUi(form);
    return new DialogWidget(model, form, parent);
  });
}
