/*
 * Builds the list of fonts offered in dialogs and finds a combo item from a stored font name.
 * Build fills m_entries, and FillCombo copies them in the same order, so Get can take a combo
 * index. FindPrefix and SelectPrefix read the combo's own texts instead of m_entries, so the combo
 * must be filled first.
 */
#include "interfaces/vuxsub2/widgets/fontlist.h"

#include <algorithm>
#include <cctype>

#include "interfaces/win/dc.h"
#include "interfaces/win/dialog.h"

const char* const CFontList::kDefaultFace = "ＭＳ ゴシック";

void CFontList::Build(const CString& firstName) { Build(firstName, EnumOutlineFontFamilies()); }

void CFontList::Build(const CString& firstName, const std::vector<FontFamilyInfo>& families) {
  m_entries.clear();
  m_entries.push_back({firstName, -1});
  for (const FontFamilyInfo& f : families) {
    // Entry 0 counts towards the limit, so at most 299 families are taken from the list.
    if (int(m_entries.size()) >= kMaxEntries) break;
    m_entries.push_back({f.faceName, f.charSet});
  }
}

const CFontList::Entry* CFontList::Get(int index) const {
  if (index < 0 || index >= int(m_entries.size())) return nullptr;
  return &m_entries[size_t(index)];
}

void CFontList::FillCombo(CDialog& dlg, UINT id) const {
  dlg.ResetContent(id);
  for (const Entry& e : m_entries) dlg.AddString(id, e.name.IsEmpty() ? CString(kDefaultFace) : e.name);
  dlg.SetCurSel(id, -1);
}

int CFontList::FindPrefix(const CDialog& dlg, UINT id, const CString& name) {
  if (name.IsEmpty()) return -1;
  const int n = dlg.GetCount(id);
  for (int k = 0; k < n; ++k) {
    // With three items the order of search is 1, 2, 0.
    const int i = (k + 1) % n;
    const CString item = dlg.GetLBText(id, i);
    const std::string_view head = item.view().substr(0, name.view().size());
    // An item shorter than the name yields a shorter head; without the size test it could match as
    // a mere beginning of the name.
    const bool same = head.size() == name.view().size() &&
                      std::equal(head.begin(), head.end(), name.view().begin(), [](char a, char b) {
                        // tolower is undefined for negative values, which bytes of Japanese text
                        // can be where char is signed.
                        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
    if (same) return i;
  }
  return -1;
}

int CFontList::SelectPrefix(CDialog& dlg, UINT id, const CString& name) {
  const int found = FindPrefix(dlg, id, name);
  if (found >= 0) dlg.SetCurSel(id, found);
  return found;
}

CString CFontList::DrawingFace(const CString& name) { return CFont::MapFaceName(name); }
