/*
 * Routes message boxes, file dialogs, context menus, progress reports and modal dialogs to one
 * replaceable backend, and implements a backend that answers them from a prepared script. The free
 * functions and DoModal look the backend up at each call and fall back to a default scripted one
 * when none is installed. A scripted prompter holds a queue of answers and a list of shown
 * prompts; a prompt takes the front answer only if it fits, otherwise it is reported and
 * cancelled. A dialog script drives a dialog step by step, and its actions put their own answers
 * at the front of that same queue.
 */
#include "interfaces/win/prompter.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "interfaces/win/dialog.h"

namespace {

// Not owned: whoever installs a backend keeps it alive until another one, or null, is installed.
// Null selects DefaultPrompter.
PromptBackend* g_installed = nullptr;

// The caption is a local static so that it exists at the first call, even when that call comes
// from the initialisation of another static object.
CString& CaptionStore() {
  static CString caption = "ZOREK5 Ver7.0";  // the application title
  return caption;
}

const char* KindName(PromptRecord::Kind k) {
  switch (k) {
    case PromptRecord::Kind::MessageBox: return "message box";
    case PromptRecord::Kind::FileDialog: return "file dialog";
    case PromptRecord::Kind::Dialog: return "dialog";
    case PromptRecord::Kind::Menu: return "context menu";
  }
  return "prompt";
}

// Searches depth first in menu order, so with a duplicate id the first item wins. An item that
// opens a submenu is never matched itself, only its contents are. Greyed items are found too,
// which EnableItem needs to enable them again.
const MenuItem* FindIn(const std::vector<MenuItem>& items, UINT id) {
  for (const MenuItem& m : items) {
    if (!m.submenu.empty()) {
      if (const MenuItem* f = FindIn(m.submenu, id)) return f;
    } else if (!m.separator && m.id == id) {
      return &m;
    }
  }
  return nullptr;
}

// Whether `id` can be chosen: an enabled item in an enabled submenu chain.
bool Choosable(const std::vector<MenuItem>& items, UINT id) {
  // Unlike FindIn, this goes on past a greyed item, so a later enabled item with the same id still
  // counts. A greyed submenu hides everything below it.
  for (const MenuItem& m : items) {
    if (!m.submenu.empty()) {
      if (!m.greyed && Choosable(m.submenu, id)) return true;
    } else if (!m.separator && !m.greyed && m.id == id) {
      return true;
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- message boxes

int MessageBoxEscapeResult(UINT type) {
  // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONQUESTION is 0x24 and leaves
  // 4, MB_YESNO. The value returned is one that MessageBoxHasButton accepts for the same type, so
  // a cancelled prompt still yields a button the box has. A yes/no box has no Cancel and gives
  // IDNO.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
  }
}

bool MessageBoxHasButton(UINT type, int result) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return result == IDOK;
    case MB_OKCANCEL: return result == IDOK || result == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return result == IDABORT || result == IDRETRY || result == IDIGNORE;
    case MB_YESNOCANCEL: return result == IDYES || result == IDNO || result == IDCANCEL;
    case MB_YESNO: return result == IDYES || result == IDNO;
    case MB_RETRYCANCEL: return result == IDRETRY || result == IDCANCEL;
    // Unlisted types count as a plain OK box, in step with the default of MessageBoxEscapeResult.
    default: return result == IDOK;
  }
}

// ---------------------------------------------------------------- menus

void PopupMenu::AppendMenu(UINT flags, UINT id, const CString& text) {
  MenuItem m;
  m.separator = (flags & MF_SEPARATOR) != 0;
  // A separator keeps the default id and text; the searches skip it by its flag, so those defaults
  // cannot match an id.
  if (!m.separator) {
    m.id = id;
    m.text = text;
    m.greyed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    m.checked = (flags & MF_CHECKED) != 0;
  }
  m_items.push_back(std::move(m));
}

// The items are copied, so the submenu must be filled before it is appended; later changes to the
// submenu object do not show up here. Change nested items through this menu's EnableItem and
// CheckItem, which search the copies.
void PopupMenu::AppendSubmenu(const CString& text, const PopupMenu& submenu, UINT flags) {
  MenuItem m;
  m.text = text;
  m.greyed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  m.submenu = submenu.m_items;
  // FindIn and Choosable treat an item with an empty submenu as an ordinary command, so the
  // greying also keeps a script from choosing it by its id.
  if (m.submenu.empty()) m.greyed = true;  // nothing to open
  m_items.push_back(std::move(m));
}

const MenuItem* PopupMenu::FindItem(UINT id) const { return FindIn(m_items, id); }

bool PopupMenu::EnableItem(UINT id, bool enable) {
  // The cast only takes off the const that FindIn adds: the item lies in m_items, which is not
  // const in this method. Only the first item with the id is changed.
  MenuItem* m = const_cast<MenuItem*>(FindIn(m_items, id));
  if (!m) return false;
  m->greyed = !enable;
  return true;
}

bool PopupMenu::CheckItem(UINT id, bool check) {
  MenuItem* m = const_cast<MenuItem*>(FindIn(m_items, id));
  if (!m) return false;
  m->checked = check;
  return true;
}

// ---------------------------------------------------------------- files

std::vector<std::pair<CString, CString>> ParseFileFilter(const CString& filter) {
  // Splits description and pattern pairs. "A|*.a|B|*.b||" gives ("A", "*.a") with pos moving to 6,
  // then ("B", "*.b") with pos at 12, where the empty description before the last bar stops the
  // loop.
  std::vector<std::pair<CString, CString>> out;
  const std::string& s = filter.str();
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t bar = s.find('|', pos);
    // A trailing description without a pattern is dropped.
    if (bar == std::string::npos) break;
    const std::string desc = s.substr(pos, bar - pos);
    if (desc.empty()) break;  // "||" ends the list
    size_t end = s.find('|', bar + 1);
    // The last pattern may end with the string instead of a bar; pos then passes the size and the
    // loop ends.
    if (end == std::string::npos) end = s.size();
    out.emplace_back(CString(desc), CString(s.substr(bar + 1, end - bar - 1)));
    pos = end + 1;
  }
  return out;
}

CString ApplyDefaultExtension(const CString& path, const CString& defaultExt) {
  // The extension may be given with or without its dot; the dot is put back when the name is
  // joined.
  CString ext = defaultExt;
  ext.TrimLeft('.');
  if (path.IsEmpty() || ext.IsEmpty()) return path;
  // Only the part after the last slash is examined, so a dot in a folder name does not count:
  // "dir.v2/plan" with "txt" becomes "dir.v2/plan.txt". Without a slash the result is -1 and the
  // whole path is the name.
  const int slash = path.ReverseFind('/');
  const CString name = path.Mid(slash + 1);
  // The search starts at the second character, so ".cfg" with "txt" becomes ".cfg.txt", while
  // "plan." already has its dot and stays as it is.
  if (name.IsEmpty() || name.Find('.', 1) >= 0) return path;  // has an extension (a leading dot is a name)
  return path + "." + ext;
}

// ---------------------------------------------------------------- the prompter in use

ScriptedPrompter& DefaultPrompter() {
  // As long as nobody queues answers on it, a prompt that needs one fails in Take, is reported on
  // stderr and gets its cancel result, so the program goes on instead of waiting.
  static ScriptedPrompter* prompter = [] {
    auto* p = new ScriptedPrompter;  // lives until exit: prompts may come from static destructors
    p->SetFailureHandler(
        [](const CString& message) { std::fprintf(stderr, "nobody can answer: %s: cancelled\n", message.c_str()); });
    return p;
  }();
  return *prompter;
}

PromptBackend& CurrentPrompter() { return g_installed ? *g_installed : DefaultPrompter(); }

// Returns the previous backend so that a caller can put it back afterwards. Null may be passed,
// and is returned when only the default was in use.
PromptBackend* SetPrompter(PromptBackend* prompter) {
  PromptBackend* old = g_installed;
  g_installed = prompter;
  return old;
}

void SetMessageBoxCaption(const CString& caption) { CaptionStore() = caption; }
const CString& MessageBoxCaption() { return CaptionStore(); }

int AfxMessageBox(const CString& text, UINT type, const CString& caption) {
  return CurrentPrompter().MessageBox(text, caption.IsEmpty() ? MessageBoxCaption() : caption, type);
}

bool PromptFileName(const FileDialogRequest& request, CString& path) {
  CString chosen;
  // An accepted dialog with an empty path counts as cancelled. The answer goes into a local first,
  // so the caller's path keeps its value on every false return.
  if (!CurrentPrompter().FileDialog(request, chosen) || chosen.IsEmpty()) return false;
  // A file chosen to open is taken as it is (it exists under that name); a
  // name typed to save gets the default extension when it has none.
  path = request.open ? chosen : ApplyDefaultExtension(chosen, request.defaultExt);
  return true;
}

bool PromptFileNames(const FileDialogRequest& request, std::vector<CString>& paths) {
  // The copy lets the two flags be forced without changing the caller's request. It carries the
  // same chosenFilter pointer, so the chosen filter still reaches the caller.
  FileDialogRequest r = request;
  r.open = true;
  r.multiple = true;
  CString chosen;
  if (!CurrentPrompter().FileDialog(r, chosen) || chosen.IsEmpty()) return false;
  std::vector<CString> out;
  // The backend hands back several files as one string with a newline between the paths.
  const std::string all(chosen.c_str());
  size_t pos = 0;
  while (pos <= all.size()) {
    size_t end = all.find('\n', pos);
    if (end == std::string::npos) end = all.size();
    // Empty pieces are skipped: "a\n\nb" gives "a" and "b". After the last piece pos becomes size
    // + 1, which ends the loop.
    if (end > pos) out.emplace_back(all.substr(pos, end - pos).c_str());
    pos = end + 1;
  }
  // An answer of nothing but newlines is a cancel too; paths is replaced only once there is a name
  // to return.
  if (out.empty()) return false;
  paths = std::move(out);
  return true;
}

bool PromptFolder(const CString& title, const CString& initialDir, CString& folder) {
  FileDialogRequest r;
  r.open = true;
  r.folder = true;
  r.title = title;
  r.initialDir = initialDir;
  CString chosen;
  if (!CurrentPrompter().FileDialog(r, chosen) || chosen.IsEmpty()) return false;
  folder = chosen;
  return true;
}

bool ReportProgress(const CString& text, int percent) { return CurrentPrompter().Progress(text, percent); }

UINT TrackPopupMenu(const PopupMenu& menu, CPoint screenPos) {
  // An empty menu is never shown, so it uses up no scripted answer and leaves no record. The
  // caller sees 0, the same as for a menu closed without a choice.
  if (menu.IsEmpty()) return 0;
  return CurrentPrompter().TrackMenu(menu, screenPos);
}

// Because a running dialog's own prompts and nested dialogs come back through the current backend,
// RunDialog can be entered again while an outer dialog is still being driven.
int ModalDialog::DoModal() { return CurrentPrompter().RunDialog(*this); }

// ---------------------------------------------------------------- script

struct ScriptedPrompter::Answer {
  PromptRecord::Kind kind = PromptRecord::Kind::MessageBox;
  // The meaning depends on the kind: a button id for message boxes and dialogs, a filter index for
  // file dialogs, a command id for menus.
  int result = 0;
  CString path;
  bool cancel = false;
  // For a message box this is a part of the text, for a dialog the exact name. Empty accepts any.
  CString expect;
  std::function<void(ModalDialog&)> fill;
  std::shared_ptr<DialogScript> script;  // the dialog is driven by steps
  // Stays 0 for answers queued directly on the prompter; step tags start at 1, so the clean-up
  // after a step cannot remove those.
  int tag = 0;                           // answers of one dialog step: which step
  CString describe;                      // for the failure when it is not used
};

ScriptedPrompter::ScriptedPrompter()
    : m_onFailure([](const CString& message) { std::fprintf(stderr, "prompt script: %s\n", message.c_str()); }) {}

// Defined here, after Answer, because destroying the queue's unique_ptr elements needs the
// complete type.
ScriptedPrompter::~ScriptedPrompter() = default;

// Adds to the end of the queue. Whether the result is a button of the box can only be checked in
// MessageBox, when the type of the box is known.
ScriptedPrompter& ScriptedPrompter::AnswerMessageBox(int result, const CString& expectText) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::MessageBox;
  a->result = result;
  a->expect = expectText;
  m_answers.push_back(std::move(a));
  return *this;
}

// The filter index travels in result; 0 or less means that the filter index of the request is
// reported back.
ScriptedPrompter& ScriptedPrompter::AnswerFile(const CString& path, int filterIndex) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::FileDialog;
  a->path = path;
  a->result = filterIndex;
  m_answers.push_back(std::move(a));
  return *this;
}

ScriptedPrompter& ScriptedPrompter::CancelFile() {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::FileDialog;
  a->cancel = true;
  m_answers.push_back(std::move(a));
  return *this;
}

// For a dialog model, fill runs after Create and before the button is pressed. For other dialogs
// it runs just before the result is handed over.
ScriptedPrompter& ScriptedPrompter::AnswerDialog(int result, std::function<void(ModalDialog&)> fill,
                                                 const CString& expectName) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::Dialog;
  a->result = result;
  a->fill = std::move(fill);
  a->expect = expectName;
  m_answers.push_back(std::move(a));
  return *this;
}

ScriptedPrompter& ScriptedPrompter::ExpectDialog(DialogScript script) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::Dialog;
  a->result = IDCANCEL;
  // The name has to be read before the next line moves the script away.
  a->expect = script.Name();
  a->script = std::make_shared<DialogScript>(std::move(script));
  m_answers.push_back(std::move(a));
  return *this;
}

// An id of 0 stands for closing the menu without a choice and is accepted for any menu.
ScriptedPrompter& ScriptedPrompter::AnswerMenu(UINT id) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::Menu;
  a->result = int(id);
  m_answers.push_back(std::move(a));
  return *this;
}

// Counts records marked by Fail, which includes prompts whose waiting answer did not fit. Answers
// left over in the queue and failures reported through Check are not counted here.
size_t ScriptedPrompter::UnansweredPrompts() const {
  size_t n = 0;
  for (const PromptRecord& r : m_shown) n += r.unanswered;
  return n;
}

void ScriptedPrompter::Fail(PromptRecord& record, const CString& message) {
  record.unanswered = true;
  if (m_onFailure) m_onFailure(message);
}

// Takes the front answer when it is of the kind asked for; otherwise records
// the prompt as unanswered and leaves the script as it is.
bool ScriptedPrompter::Take(PromptRecord::Kind kind, Answer& out, PromptRecord& record, const CString& what) {
  if (m_answers.empty()) {
    Fail(record, CString::Formatted("no scripted answer for the %s %s", KindName(kind), what.c_str()));
    return false;
  }
  Answer& front = *m_answers.front();
  if (front.kind != kind) {
    Fail(record, CString::Formatted("the %s %s was shown, but the next scripted answer is for a %s", KindName(kind),
                                    what.c_str(), KindName(front.kind)));
    return false;
  }
  // The content is moved out before the erase destroys the element. It must leave the queue before
  // a dialog runs, since the prompts that dialog opens look at the front themselves.
  out = std::move(front);
  m_answers.erase(m_answers.begin());
  return true;
}

int ScriptedPrompter::MessageBox(const CString& text, const CString& caption, UINT type) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::MessageBox;
  r.caption = caption;
  r.text = text;
  r.type = type;
  r.result = MessageBoxEscapeResult(type);
  const CString what = "\"" + text + "\"";
  // The text and the button are checked before Take, so an answer that does not fit stays in the
  // queue for a later prompt. An empty queue or an answer of another kind is left to Take, which
  // reports it.
  if (!m_answers.empty() && m_answers.front()->kind == r.kind) {
    const Answer& front = *m_answers.front();
    if (!front.expect.IsEmpty() && text.Find(front.expect.c_str()) < 0) {
      Fail(r, CString::Formatted("the message box %s was shown, but the script expected one with \"%s\"",
                                 what.c_str(), front.expect.c_str()));
      m_shown.push_back(r);
      return r.result;
    }
    // For example, a scripted IDYES for an MB_OKCANCEL box is refused and the box returns
    // IDCANCEL.
    if (!MessageBoxHasButton(type, front.result)) {
      Fail(r, CString::Formatted("the scripted answer %d is not a button of the message box %s", front.result,
                                 what.c_str()));
      m_shown.push_back(r);
      return r.result;
    }
  }
  Answer a;
  if (Take(r.kind, a, r, what)) r.result = a.result;
  m_shown.push_back(r);
  return r.result;
}

bool ScriptedPrompter::FileDialog(const FileDialogRequest& request, CString& path) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::FileDialog;
  r.caption = request.title;
  r.file = request;
  Answer a;
  bool chosen = false;
  // Take comes first in the condition so that a scripted cancel is removed from the queue as well.
  if (Take(r.kind, a, r, CString(request.open ? "(open) " : "(save) ") + request.title) && !a.cancel) {
    path = a.path;
    r.path = a.path;
    chosen = !a.path.IsEmpty();
    // chosenFilter may be null when the caller does not ask for it. A scripted index of 2 is
    // reported as 2, while 0 gives the request's filterIndex.
    if (chosen && request.chosenFilter) *request.chosenFilter = a.result > 0 ? a.result : request.filterIndex;
  }
  r.result = chosen ? 1 : 0;
  m_shown.push_back(r);
  return chosen;
}

// Progress neither uses the answer queue nor leaves a record. A negative percent closes the
// display and does not count as a call.
bool ScriptedPrompter::Progress(const CString&, int percent) {
  if (percent < 0) {
    m_progressClosed = true;
    return true;
  }
  m_progressClosed = false;
  const int call = m_progressCalls++;
  // With m_cancelProgressAfter at 2, the calls numbered 0 and 1 return true and the next one
  // returns false. A negative limit never cancels. Closing does not restart the count.
  return m_cancelProgressAfter < 0 || call < m_cancelProgressAfter;
}

int ScriptedPrompter::RunDialog(ModalDialog& dialog) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::Dialog;
  r.caption = dialog.DialogCaption();
  r.text = dialog.DialogName();
  r.result = IDCANCEL;
  // As with message boxes, a wrong name is refused before Take, so the answer remains for the
  // dialog it was meant for.
  if (!m_answers.empty() && m_answers.front()->kind == r.kind && !m_answers.front()->expect.IsEmpty() &&
      m_answers.front()->expect != r.text) {
    Fail(r, CString::Formatted("the dialog %s was shown, but the script expected %s", r.text.c_str(),
                               m_answers.front()->expect.c_str()));
    m_shown.push_back(r);
    return r.result;
  }
  Answer a;
  const bool taken = Take(r.kind, a, r, r.text);
  // The dialog's record comes before the prompts it opens while it runs.
  const size_t index = m_shown.size();
  // The record is reached by index from here on, because nested prompts append to m_shown and may
  // move its elements. Changes to the local r no longer reach the list.
  m_shown.push_back(r);
  if (!taken) return r.result;

  // Null for a modal dialog that is not a CDialog; such a dialog has no controls to drive and can
  // only be given a result.
  CDialog* model = dynamic_cast<CDialog*>(&dialog);
  int result = a.result;
  if (a.script) {
    if (!model) {
      Fail(m_shown[index], "the dialog " + r.text + " cannot be driven by steps (it is no dialog model)");
      return IDCANCEL;
    }
    // Create must come before the steps, since RunStep refuses actions on a dialog that is not
    // open.
    model->Create();
    r.caption = model->DialogCaption();
    Drive(*model, *a.script);
    if (model->IsOpen()) {
      Check(false, r.text, "still open after the last step of its script: cancelled");
      // The dialog is first closed the way a user would, which it may refuse; EndDialog then ends
      // it, so that GetResult below is read from a finished dialog.
      model->UserClose();
      if (model->IsOpen()) model->EndDialog(IDCANCEL);
    }
    result = model->GetResult();
  } else if (model) {
    // Members set by the test are shown, then the answer's button is pressed.
    model->Create();
    if (a.fill) {
      a.fill(dialog);
      // FALSE is the direction from members to controls; without this call the controls would
      // still show what they held before fill ran.
      model->UpdateData(FALSE);
    }
    // Only OK and Cancel are pressed as buttons. Another result, such as IDYES, goes straight to
    // EndDialog below.
    if (a.result == IDOK || a.result == IDCANCEL) model->UserPress(UINT(a.result));
    if (model->IsOpen()) {
      // A dialog that stays open after OK has rejected its input, so this is reported and the
      // result becomes IDCANCEL instead of the scripted IDOK.
      if (a.result == IDOK) Check(false, r.text, "refused OK: cancelled");
      model->EndDialog(a.result == IDOK ? IDCANCEL : a.result);
    }
    result = model->GetResult();
  } else {
    if (a.fill) a.fill(dialog);
    dialog.OnScriptedResult(a.result);
  }
  // The caption is read again at the end because it may have changed while the dialog ran.
  m_shown[index].caption = model ? model->DialogCaption() : r.caption;
  m_shown[index].result = result;
  return result;
}

// Reports a failure without marking a prompt record, unlike Fail. It returns ok so that callers
// can return or combine it directly.
bool ScriptedPrompter::Check(bool ok, const CString& dialogName, const CString& message) {
  if (ok) return true;
  if (m_onFailure) m_onFailure("dialog " + dialogName + ": " + message);
  return false;
}

bool ScriptedPrompter::Drive(CDialog& dialog, const DialogScript& script) {
  bool ok = true;
  const std::vector<DialogScript::Step>& steps = script.Steps();
  // RunStep stands before ok in the condition so that later steps still run after a failure. It
  // takes i by reference and moves it past the answers it has used.
  for (size_t i = 0; i < steps.size(); ++i) ok = RunStep(dialog, script, i) && ok;
  return ok;
}

namespace {

CString StepText(const DialogScript::Step& s) {
  using K = DialogScript::Step::Kind;
  switch (s.kind) {
    case K::SetText: return CString::Formatted("SetText(%u, \"%s\")", s.id, s.text.c_str());
    case K::SetCheck: return CString::Formatted("SetCheck(%u, %d)", s.id, s.value);
    case K::Select: return CString::Formatted("Select(%u, %d)", s.id, s.value);
    case K::SetCell: return CString::Formatted("SetCell(%u, %d, %d)", s.id, s.row, s.col);
    case K::Press: return CString::Formatted("Press(%u)", s.id);
    case K::DoubleClick: return CString::Formatted("DoubleClick(%u, %d)", s.id, s.value);
    case K::DoubleClickAt: return CString::Formatted("DoubleClickAt(%u, %d, %d)", s.id, s.col, s.row);
    case K::ShowPage: return CString::Formatted("ShowPage(%d)", s.value);
    case K::SelectItems: return CString::Formatted("SelectItems(%u, %zu items)", s.id, s.items.size());
    case K::ContextMenu: return CString::Formatted("ContextMenu(%u)", s.id);
    case K::Close: return "Close()";
    default: return "step";
  }
}

}  // namespace

// Runs one step: an action together with the answers that directly follow it, or a single check.
// On return i is the last step consumed.
bool ScriptedPrompter::RunStep(CDialog& dialog, const DialogScript& script, size_t& i) {
  using K = DialogScript::Step::Kind;
  const std::vector<DialogScript::Step>& steps = script.Steps();
  const DialogScript::Step& s = steps[i];
  const CString name = dialog.DialogName();
  // Answers behind an action are consumed with it, so one reached here has none directly before
  // it. In Press, ExpectMessage, ExpectText, ExpectFile the last is reported, because a check
  // separates it from the action.
  if (s.IsAnswer()) return Check(false, name, "an answer in the script without an action before it");

  if (s.IsAction()) {
    const CString what = StepText(s);
    // A modeless dialog can be open yet hidden, so it must also be visible to accept an action.
    if (!dialog.IsOpen() || (dialog.IsModeless() && !dialog.IsWindowVisible()))
      return Check(false, name, what + ": the dialog is closed");
    // The answers right after the action go first in the queue, marked so
    // that those it does not use are found afterwards.
    static int nextTag = 0;
    // The counter is shared by all dialogs and prompters. A nested dialog's actions therefore get
    // other tags than the outer action still in progress, and each clean-up removes only its own
    // answers.
    const int tag = ++nextTag;
    std::vector<std::unique_ptr<Answer>> front;
    size_t j = i + 1;
    for (; j < steps.size() && steps[j].IsAnswer(); ++j) {
      const DialogScript::Step& t = steps[j];
      auto a = std::make_unique<Answer>();
      a->tag = tag;
      // File and dialog answers carry 0 here. For a file that means the request's own filter
      // index; for a dialog the result comes from the nested script's run.
      a->result = t.value;
      switch (t.kind) {
        case K::AnswerMessage:
          a->kind = PromptRecord::Kind::MessageBox;
          a->expect = t.text;
          a->describe = "the message box with \"" + t.text + "\"";
          break;
        case K::AnswerDialog:
          a->kind = PromptRecord::Kind::Dialog;
          a->expect = t.nested->Name();
          a->script = t.nested;
          a->describe = "the dialog " + (t.nested->Name().IsEmpty() ? CString("(any)") : t.nested->Name());
          break;
        case K::AnswerFile:
        case K::CancelFile:
          a->kind = PromptRecord::Kind::FileDialog;
          a->path = t.text;
          a->cancel = t.kind == K::CancelFile;
          a->describe = "a file dialog";
          break;
        default:
          a->kind = PromptRecord::Kind::Menu;
          a->describe = "a context menu";
          break;
      }
      front.push_back(std::move(a));
    }
    // The answers must be queued before the action is carried out, because its prompts appear
    // during the call. They keep their order and go ahead of whatever was waiting, including
    // answers of an enclosing dialog.
    m_answers.insert(m_answers.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
    // The loop in Drive adds one and so continues at step j. For an action at 0 with two answers,
    // j is 3 and i becomes 2; without answers i keeps its value.
    i = j - 1;

    bool done = false;
    switch (s.kind) {
      case K::SetText: done = dialog.UserSetText(s.id, s.text); break;
      case K::SetCheck: done = dialog.UserSetCheck(s.id, s.value); break;
      case K::Select: done = dialog.UserSelect(s.id, s.value); break;
      case K::SetCell: done = dialog.UserSetCell(s.id, s.row, s.col, s.text); break;
      case K::Press: done = dialog.UserPress(s.id); break;
      case K::DoubleClick: done = dialog.UserDoubleClick(s.id, s.value); break;
      case K::DoubleClickAt:
        // The items hold the client width and height that DoubleClickAt stored, and col and row
        // hold x and y.
        done = s.items.size() == 2 && dialog.UserDoubleClickAt(s.id, CPoint(s.col, s.row), CSize(s.items[0], s.items[1]));
        break;
      case K::SelectItems: done = dialog.UserSelectItems(s.id, s.items, s.value); break;
      case K::ContextMenu: done = dialog.UserContextMenu(s.id); break;
      case K::ShowPage: {
        // A page that refuses to let go is the dialog's answer, not a fault
        // of the script (its message is answered, ExpectPage checks).
        auto* tabs = dynamic_cast<CTabPages*>(&dialog);
        if (tabs) {
          tabs->UserShowPage(s.value);
          done = tabs->GetPageDialog(s.value) != nullptr;
        }
        break;
      }
      // Counts as done even if the dialog refuses to close; a script checks the outcome with
      // ExpectOpen.
      case K::Close: dialog.UserClose(); done = true; break;
      default: break;
    }
    bool ok = true;
    if (!done)
      ok = Check(false, name, what + ": " + (s.kind == K::ShowPage ? CString("no such page, or no pages on tabs") : dialog.UserError()));
    // Answers the action did not use.
    for (auto it = m_answers.begin(); it != m_answers.end();) {
      // Answers with another tag belong to enclosing actions or to the prompter's own script and
      // stay queued.
      if ((*it)->tag == tag) {
        ok = Check(false, name, what + " did not show " + (*it)->describe);
        it = m_answers.erase(it);
      } else {
        ++it;
      }
    }
    return ok;
  }

  // Checks
  const ControlState* c = dialog.ControlOwner(s.id).Control(s.id);
  // Must be asked before c is used, as c is null for an unknown control. The focus, open, page and
  // Do steps work without a control and do not ask.
  auto need = [&](const char* what) {
    if (c) return true;
    Check(false, name, CString::Formatted("%s: no control %u", what, s.id));
    return false;
  };
  switch (s.kind) {
    case K::ExpectText:
      if (!need("ExpectText")) return false;
      return Check(c->text == s.text, name,
                   CString::Formatted("control %u shows \"%s\", expected \"%s\"", s.id, c->text.c_str(), s.text.c_str()));
    case K::ExpectChecked:
      if (!need("ExpectChecked")) return false;
      return Check(c->check == s.value, name,
                   CString::Formatted("control %u is checked %d, expected %d", s.id, c->check, s.value));
    case K::ExpectEnabled:
      if (!need("ExpectEnabled")) return false;
      return Check(c->enabled == (s.value != 0), name,
                   CString::Formatted("control %u is %s", s.id, c->enabled ? "enabled" : "disabled"));
    case K::ExpectVisible:
      if (!need("ExpectVisible")) return false;
      return Check(c->visible == (s.value != 0), name,
                   CString::Formatted("control %u is %s", s.id, c->visible ? "visible" : "hidden"));
    case K::ExpectSelection:
      if (!need("ExpectSelection")) return false;
      return Check(c->curSel == s.value, name,
                   CString::Formatted("control %u has selection %d, expected %d", s.id, c->curSel, s.value));
    case K::ExpectCell: {
      if (!need("ExpectCell")) return false;
      CString got;
      // Rows may differ in length, so the column is checked against its own row. A cell outside
      // the stored ones reads as empty and matches an expected empty text.
      if (s.row >= 0 && size_t(s.row) < c->cells.size() && s.col >= 0 && size_t(s.col) < c->cells[size_t(s.row)].size())
        got = c->cells[size_t(s.row)][size_t(s.col)];
      return Check(got == s.text, name,
                   CString::Formatted("cell (%d, %d) of %u holds \"%s\", expected \"%s\"", s.row, s.col, s.id,
                                      got.c_str(), s.text.c_str()));
    }
    case K::ExpectFocus: {
      const UINT focus = dialog.ControlOwner(s.id).GetFocusId();
      return Check(focus == s.id, name, CString::Formatted("the focus is on %u, expected %u", focus, s.id));
    }
    case K::ExpectOpen: {
      // For a modeless dialog being hidden counts as closed, the same rule as for actions above.
      const bool open = dialog.IsModeless() ? dialog.IsWindowVisible() : dialog.IsOpen();
      return Check(open == (s.value != 0), name, open ? "still open" : "closed");
    }
    case K::ExpectPage: {
      auto* tabs = dynamic_cast<CTabPages*>(&dialog);
      // A dialog without tab pages reports page -1.
      const int page = tabs ? tabs->GetActiveIndex() : -1;
      return Check(page == s.value, name, CString::Formatted("page %d is shown, expected %d", page, s.value));
    }
    case K::Do:
      // The step itself always succeeds; the function has to report its own findings.
      if (s.fn) s.fn(dialog);
      return true;
    default:
      return true;
  }
}

// ---------------------------------------------------------------- dialog scripts

DialogScript& DialogScript::Add(Step step) {
  m_steps.push_back(std::move(step));
  return *this;
}

namespace {
// Fills only the fields shared by most steps; builders that need row, col, items, nested or fn set
// them afterwards.
DialogScript::Step MakeStep(DialogScript::Step::Kind kind, UINT id = 0, int value = 0, CString text = CString()) {
  DialogScript::Step s;
  s.kind = kind;
  s.id = id;
  s.value = value;
  s.text = std::move(text);
  return s;
}
using SK = DialogScript::Step::Kind;
}  // namespace

DialogScript& DialogScript::SetText(UINT id, const CString& text) { return Add(MakeStep(SK::SetText, id, 0, text)); }
DialogScript& DialogScript::SetCheck(UINT id, int check) { return Add(MakeStep(SK::SetCheck, id, check)); }
DialogScript& DialogScript::Select(UINT id, int index) { return Add(MakeStep(SK::Select, id, index)); }
DialogScript& DialogScript::SetCell(UINT id, int row, int col, const CString& text) {
  Step s = MakeStep(SK::SetCell, id, 0, text);
  s.row = row;
  s.col = col;
  return Add(std::move(s));
}
DialogScript& DialogScript::Press(UINT id) { return Add(MakeStep(SK::Press, id)); }
DialogScript& DialogScript::DoubleClick(UINT id, int index) { return Add(MakeStep(SK::DoubleClick, id, index)); }
DialogScript& DialogScript::DoubleClickAt(UINT id, CPoint point, CSize client) {
  Step s = MakeStep(SK::DoubleClickAt, id);
  s.col = point.x;  // x
  s.row = point.y;  // y
  // Steps have no size field, so the client size travels in items. A point (12, 30) in a 200 by
  // 100 client area becomes col 12, row 30, items {200, 100}.
  s.items = {client.cx, client.cy};
  return Add(std::move(s));
}
DialogScript& DialogScript::ShowPage(int index) { return Add(MakeStep(SK::ShowPage, 0, index)); }
DialogScript& DialogScript::SelectItems(UINT id, std::vector<int> items, int focus) {
  // The focus index is kept in value, next to the list of selected items.
  Step s = MakeStep(SK::SelectItems, id, focus);
  s.items = std::move(items);
  return Add(std::move(s));
}
DialogScript& DialogScript::ContextMenu(UINT id) { return Add(MakeStep(SK::ContextMenu, id)); }
DialogScript& DialogScript::Close() { return Add(MakeStep(SK::Close)); }
// Despite its name this is an answer, as are ExpectDialog, ExpectFile, ExpectFileCancelled and
// ExpectMenu: it must directly follow the action that opens the prompt. The other Expect methods
// are checks that look at the dialog's state when their turn comes.
DialogScript& DialogScript::ExpectMessage(const CString& expectText, int answer) {
  return Add(MakeStep(SK::AnswerMessage, 0, answer, expectText));
}
DialogScript& DialogScript::ExpectDialog(DialogScript nested) {
  Step s = MakeStep(SK::AnswerDialog);
  // The nested script is held by a shared_ptr, so the queued answer refers to the same script
  // instead of copying its steps.
  s.nested = std::make_shared<DialogScript>(std::move(nested));
  return Add(std::move(s));
}
// An empty path is handled by FileDialog as no choice.
DialogScript& DialogScript::ExpectFile(const CString& path) { return Add(MakeStep(SK::AnswerFile, 0, 0, path)); }
DialogScript& DialogScript::ExpectFileCancelled() { return Add(MakeStep(SK::CancelFile)); }
DialogScript& DialogScript::ExpectMenu(UINT id) { return Add(MakeStep(SK::AnswerMenu, 0, int(id))); }
DialogScript& DialogScript::ExpectText(UINT id, const CString& text) { return Add(MakeStep(SK::ExpectText, id, 0, text)); }
DialogScript& DialogScript::ExpectChecked(UINT id, int check) { return Add(MakeStep(SK::ExpectChecked, id, check)); }
DialogScript& DialogScript::ExpectEnabled(UINT id, bool enabled) { return Add(MakeStep(SK::ExpectEnabled, id, enabled)); }
DialogScript& DialogScript::ExpectVisible(UINT id, bool visible) { return Add(MakeStep(SK::ExpectVisible, id, visible)); }
DialogScript& DialogScript::ExpectSelection(UINT id, int index) { return Add(MakeStep(SK::ExpectSelection, id, index)); }
DialogScript& DialogScript::ExpectCell(UINT id, int row, int col, const CString& text) {
  Step s = MakeStep(SK::ExpectCell, id, 0, text);
  s.row = row;
  s.col = col;
  return Add(std::move(s));
}
DialogScript& DialogScript::ExpectFocus(UINT id) { return Add(MakeStep(SK::ExpectFocus, id)); }
DialogScript& DialogScript::ExpectOpen(bool open) { return Add(MakeStep(SK::ExpectOpen, 0, open)); }
DialogScript& DialogScript::ExpectPage(int index) { return Add(MakeStep(SK::ExpectPage, 0, index)); }
DialogScript& DialogScript::Do(std::function<void(CDialog&)> fn) {
  Step s = MakeStep(SK::Do);
  s.fn = std::move(fn);
  return Add(std::move(s));
}

UINT ScriptedPrompter::TrackMenu(const PopupMenu& menu, CPoint) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::Menu;
  r.menu = menu.Items();
  // The first item's text stands in for a title and identifies the menu in failure messages.
  r.caption = menu.Items().empty() ? CString() : menu.Items().front().text;
  if (!m_answers.empty() && m_answers.front()->kind == r.kind) {
    const UINT id = UINT(m_answers.front()->result);
    // A command that is greyed, missing or inside a greyed submenu is refused before Take, so the
    // answer stays queued and the menu returns 0.
    if (id != 0 && !Choosable(menu.Items(), id)) {
      Fail(r, CString::Formatted("the scripted menu choice %u is not an enabled item of the menu", id));
      m_shown.push_back(r);
      return 0;
    }
  }
  Answer a;
  if (Take(r.kind, a, r, "starting with \"" + r.caption + "\"")) r.result = a.result;
  m_shown.push_back(r);
  return UINT(r.result);
}
