#pragma once
// Every question the program puts to the user goes through the prompter:
// message boxes, dialogs (modal and modeless), file dialogs and context
// menus.  The program installs the Qt backend of win_qt (real windows);
// tests install a ScriptedPrompter that answers from a script, drives
// dialogs by steps and records every text shown.  With nothing installed
// (tools, tests that expect no question) the default prompter cancels every
// prompt at once and records it.
#include <functional>
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

// Message box buttons, icons and default button
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONSTOP;
constexpr UINT MB_ICONHAND = MB_ICONSTOP;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONASTERISK = MB_ICONINFORMATION;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;

// Results
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The result of closing a message box without choosing (Esc, window close):
// the cancel-like button it has, else its only button.
int MessageBoxEscapeResult(UINT type);
// Whether `result` is one of the buttons of a message box of `type`.
bool MessageBoxHasButton(UINT type, int result);

// ---------------------------------------------------------------- menus

constexpr UINT MF_STRING = 0x0;
constexpr UINT MF_ENABLED = 0x0;
constexpr UINT MF_UNCHECKED = 0x0;
constexpr UINT MF_GRAYED = 0x1;
constexpr UINT MF_DISABLED = 0x2;
constexpr UINT MF_CHECKED = 0x8;
constexpr UINT MF_POPUP = 0x10;
constexpr UINT MF_SEPARATOR = 0x800;

struct MenuItem {
  UINT id = 0;
  CString text;  // "&" marks the mnemonic, "\t" starts the key text
  bool greyed = false;
  bool checked = false;
  bool separator = false;
  std::vector<MenuItem> submenu;  // non-empty: a popup item (id unused)
};

// A context menu.
class PopupMenu {
 public:
  // flags: MF_STRING, MF_GRAYED/MF_DISABLED, MF_CHECKED, MF_SEPARATOR.
  void AppendMenu(UINT flags, UINT id = 0, const CString& text = CString());
  void AppendSeparator() { AppendMenu(MF_SEPARATOR); }
  // Appends a copy of a finished submenu under `text`.
  void AppendSubmenu(const CString& text, const PopupMenu& submenu, UINT flags = MF_STRING);
  // Return false when no item has the id (submenus included).
  bool EnableItem(UINT id, bool enable);
  bool CheckItem(UINT id, bool check);
  const MenuItem* FindItem(UINT id) const;
  const std::vector<MenuItem>& Items() const { return m_items; }
  bool IsEmpty() const { return m_items.empty(); }

 private:
  std::vector<MenuItem> m_items;
};

// ---------------------------------------------------------------- files

struct FileDialogRequest {
  bool open = true;       // false: save
  CString title;          // empty: the dialog's own title
  CString filter;         // "図面ファイル (*.zrv)|*.zrv|すべてのファイル (*.*)|*.*||"
  CString defaultExt;     // "zrv": added to a name without extension chosen to save
  CString initialName;    // proposed file name or path
  CString initialDir;
  int filterIndex = 1;    // 1-based, as in the filter text
  // When set: receives the 1-based number of the filter the user had chosen
  // when the dialog was confirmed.
  int* chosenFilter = nullptr;
  bool confirmOverwrite = true;  // save: the dialog itself asks before an existing file is chosen
  bool multiple = false;  // open: several files may be chosen (the answer lists them, one a line)
  bool folder = false;    // a folder is chosen instead of a file
};

// "desc|pattern|…||" → pairs of (description, patterns).
std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter);
// Adds ".ext" to a chosen path whose file name has no extension.
CString ApplyDefaultExtension(const CString& path, const CString& defaultExt);

// ---------------------------------------------------------------- dialogs

// What the prompter runs modally.  The program's dialogs are CDialog models
// (dialog.h), which scripts drive by steps; a ModalDialog that is not one
// shows itself (RunInteractive) and is answered by AnswerDialog only.
class CDialog;

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  int DoModal();

  // A name by which scripts and records recognise the dialog (its class).
  virtual CString DialogName() const = 0;
  virtual CString DialogCaption() const { return CString(); }
  // Shows the dialog and returns IDOK, IDCANCEL or another result (only for
  // dialogs that are not CDialog models).
  virtual int RunInteractive() { return IDCANCEL; }
  // A scripted answer was given (after the script set fields): the dialog
  // takes it as if the user had closed it that way.
  virtual void OnScriptedResult(int /*result*/) {}
};

// ---------------------------------------------------------------- backends

class PromptBackend {
 public:
  virtual ~PromptBackend() = default;
  virtual int MessageBox(const CString& text, const CString& caption, UINT type) = 0;
  // Returns true with the chosen path, false when cancelled.
  virtual bool FileDialog(const FileDialogRequest& request, CString& path) = 0;
  virtual int RunDialog(ModalDialog& dialog) = 0;
  // Returns the chosen id, 0 when nothing was chosen.
  virtual UINT TrackMenu(const PopupMenu& menu, CPoint screenPos) = 0;
  // A modeless dialog (created, see CDialog::CreateModeless) is shown or
  // hidden.  Scripts drive modeless dialogs directly: nothing to do here.
  virtual void ShowModeless(CDialog& /*dialog*/, bool /*show*/) {}
  // The progress of a long task (percent 0..100) with a cancel button:
  // shown from the first call, closed by a call with a negative percent.
  // Returns false once the user cancelled.
  virtual bool Progress(const CString& /*text*/, int /*percent*/) { return true; }
};

// The prompter in use: the one installed, else the default prompter.
PromptBackend& CurrentPrompter();
// Installs a prompter (not owned; nullptr: back to the default prompter).
// Returns the one installed before.
PromptBackend* SetPrompter(PromptBackend* prompter);

class ScriptedPrompter;
// The default prompter: a script without answers.  Every prompt is
// cancelled at once, reported on stderr and recorded (DefaultPrompter().Shown()).
ScriptedPrompter& DefaultPrompter();

// Caption of message boxes that give none: the application title,
// "ZOREK5 Ver7.0" unless set otherwise.
void SetMessageBoxCaption(const CString& caption);
const CString& MessageBoxCaption();

// The calls the program makes.
int AfxMessageBox(const CString& text, UINT type = MB_OK, const CString& caption = CString());
bool PromptFileName(const FileDialogRequest& request, CString& path);
// Open dialog with multiple selection: the chosen paths in the dialog's order.
bool PromptFileNames(const FileDialogRequest& request, std::vector<CString>& paths);
// The folder browser: a folder, starting at `initialDir`.
bool PromptFolder(const CString& title, const CString& initialDir, CString& folder);
// A long task's progress (see PromptBackend::Progress); false: cancelled.
bool ReportProgress(const CString& text, int percent);
UINT TrackPopupMenu(const PopupMenu& menu, CPoint screenPos = CPoint());

// ---------------------------------------------------------------- dialog scripts

// The steps a user takes in a dialog (a CDialog model), in order.  Actions
// (SetText … Close) act on the control with that id, as a user would: a
// disabled, hidden or missing control fails the script.  The Expect… answers
// right after an action answer the prompts that action opens (a refusal's
// message box, a nested dialog, a file dialog, a menu); each must be shown by
// that action.  Checks (ExpectText …) compare the dialog's state at that point.
//
//   DialogScript("CSetCoordOriDlg")
//       .SetText(1134, "12,5").Press(IDOK).ExpectMessage("数値を入力してください")
//       .ExpectFocus(1134).SetText(1134, "12.5").Press(IDOK)
class DialogScript {
 public:
  struct Step {
    enum class Kind {
      SetText, SetCheck, Select, SetCell, Press, DoubleClick, DoubleClickAt, ShowPage, SelectItems, ContextMenu, Close,
      AnswerMessage, AnswerDialog, AnswerFile, CancelFile, AnswerMenu,
      ExpectText, ExpectChecked, ExpectEnabled, ExpectVisible, ExpectSelection, ExpectFocus, ExpectOpen,
      ExpectPage, ExpectCell, Do
    };
    Kind kind = Kind::Press;
    UINT id = 0;
    int value = 0;         // check, index, answer, page, bool
    int row = 0, col = 0;  // grid cell
    CString text;
    std::vector<int> items;  // SelectItems
    std::shared_ptr<DialogScript> nested;
    std::function<void(CDialog&)> fn;
    bool IsAnswer() const { return kind >= Kind::AnswerMessage && kind <= Kind::AnswerMenu; }
    bool IsAction() const { return kind <= Kind::Close; }
  };

  // expectName: the dialog's class name; empty accepts any dialog.
  explicit DialogScript(CString expectName = CString()) : m_name(std::move(expectName)) {}

  DialogScript& SetText(UINT id, const CString& text);
  DialogScript& SetCheck(UINT id, int check = 1);
  DialogScript& Select(UINT id, int index);
  DialogScript& SetCell(UINT id, int row, int col, const CString& text);
  DialogScript& Press(UINT id);
  DialogScript& DoubleClick(UINT id, int index);
  // A double-click at `point` of a control the code draws itself, whose
  // client area is `client` pixels (CDialog::UserDoubleClickAt).
  DialogScript& DoubleClickAt(UINT id, CPoint point, CSize client);
  DialogScript& ShowPage(int index);  // property sheets: the user clicks a tab
  // A list with several selected items (CS_MULTISEL), the focus on `focus`
  // (-1: the last of items).
  DialogScript& SelectItems(UINT id, std::vector<int> items, int focus = -1);
  DialogScript& ContextMenu(UINT id);  // the right button on the control
  DialogScript& Close();              // Esc, or the close box

  // Answers to what the action before opens.  expectText must be contained
  // in the message box's text.
  DialogScript& ExpectMessage(const CString& expectText, int answer = IDOK);
  DialogScript& ExpectDialog(DialogScript nested);
  DialogScript& ExpectFile(const CString& path);
  DialogScript& ExpectFileCancelled();
  DialogScript& ExpectMenu(UINT id);

  DialogScript& ExpectText(UINT id, const CString& text);
  DialogScript& ExpectChecked(UINT id, int check);
  DialogScript& ExpectEnabled(UINT id, bool enabled = true);
  DialogScript& ExpectVisible(UINT id, bool visible = true);
  DialogScript& ExpectSelection(UINT id, int index);
  DialogScript& ExpectCell(UINT id, int row, int col, const CString& text);
  DialogScript& ExpectFocus(UINT id);
  DialogScript& ExpectOpen(bool open = true);  // modeless: visible
  DialogScript& ExpectPage(int index);
  // Anything else the test wants to look at or do at this point.
  DialogScript& Do(std::function<void(CDialog&)> fn);

  const CString& Name() const { return m_name; }
  const std::vector<Step>& Steps() const { return m_steps; }

 private:
  DialogScript& Add(Step step);
  CString m_name;
  std::vector<Step> m_steps;
};

// ---------------------------------------------------------------- script

// What was put to the user, and what the answer was.
struct PromptRecord {
  enum class Kind { MessageBox, FileDialog, Dialog, Menu };
  Kind kind = Kind::MessageBox;
  CString caption;  // message box caption, file dialog title, dialog caption
  CString text;     // message box text, dialog name
  UINT type = 0;    // message box buttons, icon and default
  FileDialogRequest file;
  std::vector<MenuItem> menu;
  int result = 0;   // the answer: button, dialog result, menu id, 1/0 for files
  CString path;     // file dialog answer
  bool unanswered = false;  // no fitting scripted answer: cancelled
};

// Answers prompts from a queue, in order, and records every prompt.  A prompt
// without a fitting answer is recorded as unanswered, reported to the failure
// handler and cancelled (IDCANCEL, or the box's escape result; no file; menu 0).
class ScriptedPrompter : public PromptBackend {
 public:
  using FailureHandler = std::function<void(const CString& message)>;

  ScriptedPrompter();
  ~ScriptedPrompter() override;

  // Queue answers.  A non-empty `expectText` must be contained in the text
  // (message box) or equal the dialog name; otherwise the answer does not fit.
  ScriptedPrompter& AnswerMessageBox(int result, const CString& expectText = CString());
  // `filterIndex`: the filter the user chose (0: the one the dialog proposed).
  ScriptedPrompter& AnswerFile(const CString& path, int filterIndex = 0);
  ScriptedPrompter& CancelFile();
  ScriptedPrompter& AnswerDialog(int result, std::function<void(ModalDialog&)> fill = {},
                                 const CString& expectName = CString());
  ScriptedPrompter& AnswerMenu(UINT id);
  // The progress report answers "cancelled" from its `afterCalls`-th call
  // on (0: at once); -1 never.
  ScriptedPrompter& CancelProgressAfter(int afterCalls) {
    m_cancelProgressAfter = afterCalls;
    return *this;
  }
  // The progress reports shown so far (closing calls not counted) and
  // whether the last call closed the report.
  int ProgressCalls() const { return m_progressCalls; }
  bool ProgressClosed() const { return m_progressClosed; }
  // The next dialog is driven by the script's steps (its result is what
  // the steps end it with).  A dialog still open after the last step fails
  // the script and is cancelled.
  ScriptedPrompter& ExpectDialog(DialogScript script);
  // Drives a dialog that is already created (a modeless one) by steps.
  // Returns false when a step failed.
  bool Drive(CDialog& dialog, const DialogScript& script);

  const std::vector<PromptRecord>& Shown() const { return m_shown; }
  const PromptRecord* Last() const { return m_shown.empty() ? nullptr : &m_shown.back(); }
  size_t UnusedAnswers() const { return m_answers.size(); }
  size_t UnansweredPrompts() const;
  void ClearRecords() { m_shown.clear(); }

  void SetFailureHandler(FailureHandler handler) { m_onFailure = std::move(handler); }

  int MessageBox(const CString& text, const CString& caption, UINT type) override;
  bool FileDialog(const FileDialogRequest& request, CString& path) override;
  int RunDialog(ModalDialog& dialog) override;
  UINT TrackMenu(const PopupMenu& menu, CPoint screenPos) override;
  bool Progress(const CString& text, int percent) override;

 private:
  struct Answer;
  bool RunStep(CDialog& dialog, const DialogScript& script, size_t& i);
  bool Check(bool ok, const CString& dialogName, const CString& message);
  bool Take(PromptRecord::Kind kind, Answer& out, PromptRecord& record, const CString& what);
  void Fail(PromptRecord& record, const CString& message);

  std::vector<std::unique_ptr<Answer>> m_answers;  // front first
  std::vector<PromptRecord> m_shown;
  FailureHandler m_onFailure;
  int m_cancelProgressAfter = -1;
  int m_progressCalls = 0;
  bool m_progressClosed = true;
};

// Installs a prompter for the lifetime of a scope.
class ScopedPrompter {
 public:
  explicit ScopedPrompter(PromptBackend& p) : m_previous(SetPrompter(&p)) {}
  ~ScopedPrompter() { SetPrompter(m_previous); }
  ScopedPrompter(const ScopedPrompter&) = delete;
  ScopedPrompter& operator=(const ScopedPrompter&) = delete;

 private:
  PromptBackend* m_previous;
};
