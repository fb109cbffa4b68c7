#include "interfaces/win/prompter.h"

#include <cstdio>

// The Qt backend (prompter_qt.cpp).
PromptBackend& QtPrompterInstance();

namespace {

PromptBackend* g_installed = nullptr;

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
    default: return result == IDOK;
  }
}

// ---------------------------------------------------------------- menus

void PopupMenu::AppendMenu(UINT flags, UINT id, const CString& text) {
  MenuItem m;
  m.separator = (flags & MF_SEPARATOR) != 0;
  if (!m.separator) {
    m.id = id;
    m.text = text;
    m.greyed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    m.checked = (flags & MF_CHECKED) != 0;
  }
  m_items.push_back(std::move(m));
}

void PopupMenu::AppendSubmenu(const CString& text, const PopupMenu& submenu, UINT flags) {
  MenuItem m;
  m.text = text;
  m.greyed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  m.submenu = submenu.m_items;
  if (m.submenu.empty()) m.greyed = true;  // nothing to open
  m_items.push_back(std::move(m));
}

const MenuItem* PopupMenu::FindItem(UINT id) const { return FindIn(m_items, id); }

bool PopupMenu::EnableItem(UINT id, bool enable) {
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
  std::vector<std::pair<CString, CString>> out;
  const std::string& s = filter.str();
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t bar = s.find('|', pos);
    if (bar == std::string::npos) break;
    const std::string desc = s.substr(pos, bar - pos);
    if (desc.empty()) break;  // "||" ends the list
    size_t end = s.find('|', bar + 1);
    if (end == std::string::npos) end = s.size();
    out.emplace_back(CString(desc), CString(s.substr(bar + 1, end - bar - 1)));
    pos = end + 1;
  }
  return out;
}

CString ApplyDefaultExtension(const CString& path, const CString& defaultExt) {
  CString ext = defaultExt;
  ext.TrimLeft('.');
  if (path.IsEmpty() || ext.IsEmpty()) return path;
  const int slash = path.ReverseFind('/');
  const CString name = path.Mid(slash + 1);
  if (name.IsEmpty() || name.Find('.', 1) >= 0) return path;  // has an extension (a leading dot is a name)
  return path + "." + ext;
}

// ---------------------------------------------------------------- the prompter in use

PromptBackend& CurrentPrompter() { return g_installed ? *g_installed : QtPrompterInstance(); }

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
  if (!CurrentPrompter().FileDialog(request, chosen) || chosen.IsEmpty()) return false;
  // A file chosen to open is taken as it is (it exists under that name); a
  // name typed to save gets the default extension when it has none.
  path = request.open ? chosen : ApplyDefaultExtension(chosen, request.defaultExt);
  return true;
}

UINT TrackPopupMenu(const PopupMenu& menu, CPoint screenPos) {
  if (menu.IsEmpty()) return 0;
  return CurrentPrompter().TrackMenu(menu, screenPos);
}

int ModalDialog::DoModal() { return CurrentPrompter().RunDialog(*this); }

// ---------------------------------------------------------------- script

struct ScriptedPrompter::Answer {
  PromptRecord::Kind kind = PromptRecord::Kind::MessageBox;
  int result = 0;
  CString path;
  bool cancel = false;
  CString expect;
  std::function<void(ModalDialog&)> fill;
};

ScriptedPrompter::ScriptedPrompter()
    : m_onFailure([](const CString& message) { std::fprintf(stderr, "prompt script: %s\n", message.c_str()); }) {}

ScriptedPrompter::~ScriptedPrompter() = default;

ScriptedPrompter& ScriptedPrompter::AnswerMessageBox(int result, const CString& expectText) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::MessageBox;
  a->result = result;
  a->expect = expectText;
  m_answers.push_back(std::move(a));
  return *this;
}

ScriptedPrompter& ScriptedPrompter::AnswerFile(const CString& path) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::FileDialog;
  a->path = path;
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

ScriptedPrompter& ScriptedPrompter::AnswerMenu(UINT id) {
  auto a = std::make_unique<Answer>();
  a->kind = PromptRecord::Kind::Menu;
  a->result = int(id);
  m_answers.push_back(std::move(a));
  return *this;
}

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
  if (!m_answers.empty() && m_answers.front()->kind == r.kind) {
    const Answer& front = *m_answers.front();
    if (!front.expect.IsEmpty() && text.Find(front.expect.c_str()) < 0) {
      Fail(r, CString::Formatted("the message box %s was shown, but the script expected one with \"%s\"",
                                 what.c_str(), front.expect.c_str()));
      m_shown.push_back(r);
      return r.result;
    }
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
  if (Take(r.kind, a, r, CString(request.open ? "(open) " : "(save) ") + request.title) && !a.cancel) {
    path = a.path;
    r.path = a.path;
    chosen = !a.path.IsEmpty();
  }
  r.result = chosen ? 1 : 0;
  m_shown.push_back(r);
  return chosen;
}

int ScriptedPrompter::RunDialog(ModalDialog& dialog) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::Dialog;
  r.caption = dialog.DialogCaption();
  r.text = dialog.DialogName();
  r.result = IDCANCEL;
  if (!m_answers.empty() && m_answers.front()->kind == r.kind && !m_answers.front()->expect.IsEmpty() &&
      m_answers.front()->expect != r.text) {
    Fail(r, CString::Formatted("the dialog %s was shown, but the script expected %s", r.text.c_str(),
                               m_answers.front()->expect.c_str()));
    m_shown.push_back(r);
    return r.result;
  }
  Answer a;
  if (Take(r.kind, a, r, r.text)) {
    if (a.fill) a.fill(dialog);
    dialog.OnScriptedResult(a.result);
    r.result = a.result;
  }
  m_shown.push_back(r);
  return r.result;
}

UINT ScriptedPrompter::TrackMenu(const PopupMenu& menu, CPoint) {
  PromptRecord r;
  r.kind = PromptRecord::Kind::Menu;
  r.menu = menu.Items();
  r.caption = menu.Items().empty() ? CString() : menu.Items().front().text;
  if (!m_answers.empty() && m_answers.front()->kind == r.kind) {
    const UINT id = UINT(m_answers.front()->result);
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
