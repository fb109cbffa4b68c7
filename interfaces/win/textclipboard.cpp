/*
 * Reads and writes the clipboard text through an installed pair of functions, where an empty
 * reader or writer falls back on its own to a string kept in the process, which is not copied over
 * when functions are installed.
 */
#include "interfaces/win/textclipboard.h"

namespace {

struct TextClipboard {
  std::function<CString()> get;
  std::function<void(const CString&)> set;
  CString inside;  // without a system clipboard
};

TextClipboard& Clipboard() {
  static TextClipboard clipboard;
  return clipboard;
}

}  // namespace

CString GetClipboardText() {
  TextClipboard& c = Clipboard();
  return c.get ? c.get() : c.inside;
}

void SetClipboardText(const CString& text) {
  TextClipboard& c = Clipboard();
  if (c.set) c.set(text);
  else c.inside = text;
}

void SetTextClipboard(std::function<CString()> get, std::function<void(const CString&)> set) {
  TextClipboard& c = Clipboard();
  c.get = std::move(get);
  c.set = std::move(set);
}
