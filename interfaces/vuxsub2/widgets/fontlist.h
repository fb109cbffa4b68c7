#pragma once
// The font list of the text, dimension and leader dialogs: entry 0 is the
// program's default face (kept by name in drawings and settings, character
// set -1), then the installed scalable families in the system's order, at
// most kMaxEntries in all.  A combo filled from it has one item per entry,
// never sorted, so the item index is the entry index.
//
// The default face "ＭＳ ゴシック" is not installed here: texts that name it
// (or name nothing) are drawn with the installed Japanese gothic font
// (DrawingFace), while the name itself stays in files and settings.
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/fontenum.h"

class CDialog;

class CFontList {
 public:
  static constexpr int kMaxEntries = 300;
  static const char* const kDefaultFace;  // "ＭＳ ゴシック"

  struct Entry {
    CString name;
    int charSet = -1;  // -1: the default font
  };

  // Entry 0 named `firstName` (the text page keeps it empty: the default
  // font by no name), then the installed families (EnumOutlineFontFamilies).
  void Build(const CString& firstName = kDefaultFace);
  // The same from a given family list (tests, other font sources).
  void Build(const CString& firstName, const std::vector<FontFamilyInfo>& families);

  int GetCount() const { return int(m_entries.size()); }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Entry `index`; null when out of range.
  const Entry* Get(int index) const;

  // Fills combo `id` of `dlg` with one item per entry; an entry without a
  // name reads as the default face.  The selection is cleared.
  void FillCombo(CDialog& dlg, UINT id) const;
  // The combo's item for a stored font name, searched as the platform's
  // CB_SELECTSTRING from item 0 does: the first item that begins with
  // `name` (Latin letters in either case), from item 1 on and wrapping to
  // item 0.  -1 when none does or the name is empty.
  static int FindPrefix(const CDialog& dlg, UINT id, const CString& name);
  // Selects FindPrefix's item (nothing when it is -1); returns it.
  static int SelectPrefix(CDialog& dlg, UINT id, const CString& name);

  // The installed family a stored face name is drawn with.
  static CString DrawingFace(const CString& name);

 private:
  std::vector<Entry> m_entries;
};
