/*
 * Answers the program's prompts with Qt widgets: message boxes, file dialogs, dialogs, progress
 * and context menus. A prompt asks CanShowWidgets before it makes a widget, and where nobody could
 * answer it returns a fixed result at once. New windows get their owner from PromptParent. One
 * backend object serves all prompts, and it gets them once InstallQtPrompter has passed it to
 * SetPrompter. Between calls only the chosen parent and an open progress window are kept.
 */
#include "interfaces/win_qt/prompter_qt.h"

#include <cstdio>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

#include "interfaces/win/dialog.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

// A QPointer becomes null when its widget is destroyed, so PromptParent then falls back to the
// active window.
QPointer<QWidget> g_parent;

QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }
CString C(const QString& s) { return CString(s.toUtf8().toStdString()); }

// Widgets need a QApplication, and someone must see them: without one (a
// tool) or on the off-screen platform (tests without a script for this
// prompt) nothing is shown and the prompt is cancelled instead of waiting
// for an answer that cannot come.
bool CanShowWidgets(const char* what) {
  // The cast also fails for a plain QCoreApplication and for no application at all, which are the
  // cases without widgets.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    std::fprintf(stderr, "no window system for the %s: cancelled\n", what);
    return false;
  }
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") {
    std::fprintf(stderr, "nobody can answer the %s on the %s platform: cancelled\n", what, qPrintable(platform));
    return false;
  }
  return true;
}

// Submenus are filled by a call to itself, at any depth. The id travels in the action's data,
// where TrackMenu reads it after the choice.
void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& m : items) {
    if (m.separator) {
      menu->addSeparator();
    } else if (!m.submenu.empty()) {
      QMenu* sub = menu->addMenu(Q(m.text));
      sub->setEnabled(!m.greyed);
      AddMenuItems(sub, m.submenu);
    } else {
      QAction* a = menu->addAction(Q(m.text));
      a->setData(uint(m.id));
      a->setEnabled(!m.greyed);
      if (m.checked) {
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        a->setCheckable(true);
        a->setChecked(true);
      }
    }
  }
}

class QtPrompterBackend : public PromptBackend {
 public:
  int MessageBox(const CString& text, const CString& caption, UINT type) override {
    if (!CanShowWidgets("message box")) return MessageBoxEscapeResult(type);
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & MB_ICONMASK) {
      case MB_ICONSTOP: icon = QMessageBox::Critical; break;
      case MB_ICONQUESTION: icon = QMessageBox::Question; break;
      case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
      case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
      default: break;
    }
    QMessageBox box(icon, Q(caption), Q(text), QMessageBox::NoButton, PromptParent());
    struct Button { int result; const char* text; QMessageBox::ButtonRole role; };
    std::vector<Button> buttons;
    switch (type & MB_TYPEMASK) {
      case MB_OKCANCEL:
        buttons = {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
        break;
      case MB_ABORTRETRYIGNORE:
        buttons = {{IDABORT, "中止(&A)", QMessageBox::RejectRole},
                   {IDRETRY, "再試行(&R)", QMessageBox::AcceptRole},
                   {IDIGNORE, "無視(&I)", QMessageBox::AcceptRole}};
        break;
      case MB_YESNOCANCEL:
        buttons = {{IDYES, "はい(&Y)", QMessageBox::YesRole},
                   {IDNO, "いいえ(&N)", QMessageBox::NoRole},
                   {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
        break;
      case MB_YESNO:
        buttons = {{IDYES, "はい(&Y)", QMessageBox::YesRole}, {IDNO, "いいえ(&N)", QMessageBox::NoRole}};
        break;
      case MB_RETRYCANCEL:
        buttons = {{IDRETRY, "再試行(&R)", QMessageBox::AcceptRole}, {IDCANCEL, "キャンセル", QMessageBox::RejectRole}};
        break;
      default:
        buttons = {{IDOK, "OK", QMessageBox::AcceptRole}};
        break;
    }
    std::vector<std::pair<QAbstractButton*, int>> map;
    // The box owns the buttons; the map ties each one to its Windows result. It keeps the order of
    // the list, on which the number of the default button relies.
    for (const Button& b : buttons) map.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), b.result);
    // The default button is a number in bits 8 and up: MB_DEFBUTTON2 is 0x100, which gives 1, the
    // second button. A number beyond the last button leaves the choice to Qt.
    const size_t def = (type & MB_DEFMASK) >> 8;
    if (def < map.size()) box.setDefaultButton(static_cast<QPushButton*>(map[def].first));
    const int escape = MessageBoxEscapeResult(type);
    // Escape is tied to a button only if that button is Cancel or the only one; in the other boxes
    // Qt's own rules decide.
    for (auto& [button, result] : map)
      if (result == escape && (result == IDCANCEL || map.size() == 1)) box.setEscapeButton(button);
    box.exec();
    for (auto& [button, result] : map)
      if (box.clickedButton() == button) return result;
    // Reached when the box was closed without one of its buttons.
    return escape;
  }

  // Returns false on cancel, and path and the chosen filter are then left as they were.
  bool FileDialog(const FileDialogRequest& request, CString& path) override {
    if (!CanShowWidgets("file dialog")) return false;
    QFileDialog dlg(PromptParent(), Q(request.title));
    dlg.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(request.folder     ? QFileDialog::Directory
                    : !request.open    ? QFileDialog::AnyFile
                    : request.multiple ? QFileDialog::ExistingFiles
                                       : QFileDialog::ExistingFile);
    if (request.folder) dlg.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own dialog matches the patterns in any letter case, as the
    // program's filters expect ("Talven*.exe" finds "TALVEN11.exe").
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = ToQtNameFilters(Q(request.filter));
    if (!filters.isEmpty()) {
      dlg.setNameFilters(filters);
      // The request counts filters from 1 and the list from 0: 2 selects filters[1], and the
      // answer below adds the 1 again. A number outside the list selects nothing here.
      const int index = request.filterIndex - 1;
      if (index >= 0 && index < filters.size()) dlg.selectNameFilter(filters[index]);
    }
    if (!request.open && !request.defaultExt.IsEmpty()) {
      CString ext = request.defaultExt;
      // Both ".txt" and "txt" become "txt".
      ext.TrimLeft('.');
      dlg.setDefaultSuffix(Q(ext));
    }
    // The folder is set before the name, so a bare file name is looked for in it.
    if (!request.initialDir.IsEmpty()) dlg.setDirectory(Q(request.initialDir));
    if (!request.initialName.IsEmpty()) dlg.selectFile(Q(request.initialName));
    if (dlg.exec() != QDialog::Accepted) return false;
    const QStringList files = dlg.selectedFiles();
    if (files.isEmpty()) return false;
    // Several files come back as one string with a line feed between the paths.
    path = request.multiple ? C(files.join('\n')) : C(files.front());
    if (request.chosenFilter) {
      // If the dialog's filter is not in the list, as with no filters at all, the requested number
      // is given back.
      const qsizetype chosen = filters.indexOf(dlg.selectedNameFilter());
      *request.chosenFilter = chosen >= 0 ? int(chosen) + 1 : request.filterIndex;
    }
    return true;
  }

  int RunDialog(ModalDialog& dialog) override {
    if (!CanShowWidgets("dialog")) return IDCANCEL;
    // A CDialog is only a model and needs a DialogWidget to show it; other modal dialogs run
    // themselves.
    if (auto* model = dynamic_cast<CDialog*>(&dialog)) return DialogWidget::RunModal(*model, PromptParent());
    return dialog.RunInteractive();
  }

  void ShowModeless(CDialog& dialog, bool show) override {
    // A dialog that already has a site gets no second window, and a call to hide makes none.
    if (dialog.GetSite() || !show || !CanShowWidgets("tool window")) return;
    // The window is made on first showing; the model shows and hides it from then on.
    DialogWidget* w = MakeDialogWidget(dialog, PromptParent());
    w->setModal(false);
  }

  // Called again and again during a long job; false means the user cancelled. A negative percent
  // ends the job and removes the window, so the caller has to finish with one.
  bool Progress(const CString& text, int percent) override {
    if (percent < 0) {
      m_progress.reset();
      return true;
    }
    // Without a window the job goes on as not cancelled.
    if (!CanShowWidgets("progress")) return true;
    if (!m_progress) {
      m_progress = std::make_unique<QProgressDialog>(Q(text), QString::fromUtf8("キャンセル"), 0, 100, PromptParent());
      m_progress->setWindowModality(Qt::ApplicationModal);
      m_progress->setMinimumDuration(500);
    }
    m_progress->setLabelText(Q(text));
    // QProgressDialog resets and hides itself at its maximum, so the value stops at 99 and the
    // window stays until the negative percent.
    m_progress->setValue(percent < 100 ? percent : 99);
    // The caller is busy with its job, so a click on Cancel is handled only here. Other waiting
    // events run here too, in the middle of that job.
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
  }

  UINT TrackMenu(const PopupMenu& menu, CPoint screenPos) override {
    if (!CanShowWidgets("context menu")) return 0;
    QMenu qmenu(PromptParent());
    AddMenuItems(&qmenu, menu.Items());
    QAction* chosen = qmenu.exec(QPoint(screenPos.x, screenPos.y));
    // A menu closed without a choice gives 0, so an item with the id 0 would look the same.
    return chosen ? chosen->data().toUInt() : 0;
  }

 private:
  std::unique_ptr<QProgressDialog> m_progress;
};

}  // namespace

// The backend is made on the first call and then stays, so the pointer given to SetPrompter
// remains valid while the program runs.
PromptBackend& QtPrompter() {
  static QtPrompterBackend prompter;
  return prompter;
}

PromptBackend* InstallQtPrompter() { return SetPrompter(&QtPrompter()); }

void SetPromptParent(QWidget* parent) { g_parent = parent; }

QWidget* PromptParent() {
  if (g_parent) return g_parent.data();
  // activeWindow belongs to QApplication, so it is asked only if the application is one; otherwise
  // there is no parent.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow() : nullptr;
}

// Turns the program's filter string into Qt's list, one entry for each pair. "Text (*.txt)" with
// the patterns "*.txt;*.log" loses its parentheses, the semicolon becomes a space, and the result
// is "Text (*.txt *.log)". The order is kept, because FileDialog finds filters by their position.
QStringList ToQtNameFilters(const QString& filter) {
  QStringList out;
  for (const auto& [desc, patterns] : ParseFileFilter(C(filter))) {
    QString label = Q(desc).trimmed();
    const QString pats = Q(patterns).split(';', Qt::SkipEmptyParts).join(' ');
    // Qt reads the patterns from the last parentheses: put the real ones there.
    const qsizetype open = label.lastIndexOf('(');
    if (label.endsWith(')') && open >= 0) label = label.left(open).trimmed();
    // A description that is empty, or was nothing but parentheses, leaves the patterns to stand
    // alone.
    out << (label.isEmpty() ? pats : label + " (" + pats + ")");
  }
  return out;
}
