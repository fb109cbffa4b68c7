/*
 * Keeps an owned list of scale entries and converts between a denominator and its caption text.
 * Captions and searches use the denominator cut to a whole number, while the entry keeps the exact
 * value. Parsing typed text reports failure as 0, which cannot be mistaken for a result because
 * accepted values are positive.
 */
#include "interfaces/vuxsub2/base/scalelist.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "interfaces/win/numtext.h"

int CCombo1Array::Add(CCombo1Info* info) {
  if (!info) return -1;
  m_items.push_back(info);
  return GetSize() - 1;
}

int CCombo1Array::AddScale(double scale) {
  return Add(new CCombo1Info(TranseCaption(scale), 1, scale));
}

void CCombo1Array::RemoveAll() {
  for (CCombo1Info* p : m_items) delete p;
  m_items.clear();
  m_nCurrent = 0;
}

int CCombo1Array::FindScale(double scale) const {
  if (!std::isfinite(scale)) return -1;
  const long long want = (long long)std::trunc(scale);
  for (int i = 0; i < GetSize(); ++i) {
    const double s = m_items[size_t(i)]->GetScale();
    // Searching for 100.7 finds an entry of 100.2, as both are cut to 100; the first such entry
    // wins.
    if (std::isfinite(s) && (long long)std::trunc(s) == want) return i;
  }
  return -1;
}

CString CCombo1Array::GetCaption(int i) const {
  const CCombo1Info* p = GetAt(i);
  return p ? p->GetCaption() : CString();
}

double CCombo1Array::GetCurrentScale() const {
  const CCombo1Info* p = GetAt(m_nCurrent);
  return p ? p->GetScale() : 100.0;
}

CString CCombo1Array::TranseCaption(double scale) {
  // A value that is not finite gets the caption "1:0".
  long long n = std::isfinite(scale) ? (long long)std::trunc(scale) : 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "1:%lld", n);
  return CString(buf);
}

double CCombo1Array::TranseCaption2(const CString& caption) {
  std::string s = caption.GetString();
  auto trim = [](std::string& t) {
    size_t a = t.find_first_not_of(" \t\r\n");
    size_t b = t.find_last_not_of(" \t\r\n");
    t = (a == std::string::npos) ? std::string() : t.substr(a, b - a + 1);
  };
  trim(s);
  // Full-width colon and solidus typed in Japanese input mode count too.
  for (const char* sep : {":", "/", "：", "／"}) {
    // Separators are tried in list order, not by their place in the text, and only the first kind
    // found is used. For "1 / 50" the head trims to "1" and the rest to "50", giving 50; "2:50"
    // gives 0.
    size_t k = s.find(sep);
    if (k != std::string::npos) {
      std::string head = s.substr(0, k);
      trim(head);
      if (head != "1") return 0.0;
      // The full-width separators take more than one byte, so the skip uses the separator's own
      // length.
      s = s.substr(k + std::string(sep).size());
      trim(s);
      break;
    }
  }
  if (s.empty()) return 0.0;
  double v = 0.0;
  if (!numtext::Parse(s, v) || !std::isfinite(v) || v <= 0.0) return 0.0;
  return v;
}
