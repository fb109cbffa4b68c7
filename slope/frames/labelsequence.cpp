/*
 * Builds the label of item n by arithmetic from a stored start value: a decimal sum, letters
 * counted in base 26, or a cyclic walk through a kana alphabet. GetLabel reads the fields without
 * changing them, while Advance writes a plain label back as the new start, and SetStart stores a
 * trimmed text, may move it on by one and ends with Normalize. Kana positions come from SplitChars
 * and FindRun, which compare whole UTF-8 characters, so one index fits both the hiragana and the
 * katakana table.
 */
#include "slope/frames/labelsequence.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/win/numtext.h"

namespace {

// Both iroha tables hold the same kana in the same order. GetLabel may find an index in one and
// read the kana from the other, so they must change together.
const char kIrohaHira[] =
    "いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめみしゑひもせすん";
const char kIrohaKata[] =
    "イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセスン";
// The gojuon tables serve Normalize as the check of m_strStartGojuon; no label is taken from them.
const char kGojuonHira[] =
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん";
const char kGojuonKata[] =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";

// Splits UTF-8 text into characters.  A byte that does not start a complete
// sequence stands alone, so nothing is lost and every piece is compared whole.
std::vector<std::string> SplitChars(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 1;
    if (b >= 0xF0 && b < 0xF8) n = 4;
    else if (b >= 0xE0) n = 3;
    else if (b >= 0xC0) n = 2;
    // A sequence that would run past the end counts as a single byte, which also keeps s[i + k]
    // below inside the text.
    if (b >= 0xF8 || i + n > s.size()) n = 1;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        n = 1;
        break;
      }
    }
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Character index of the first occurrence of `text` (as a run of characters)
// in `alphabet`, or -1.  An empty text is not found.
int FindRun(const CString& alphabet, const CString& text) {
  const auto a = SplitChars(alphabet.view());
  const auto t = SplitChars(text.view());
  if (t.empty() || t.size() > a.size()) return -1;
  for (size_t i = 0; i + t.size() <= a.size(); ++i) {
    size_t k = 0;
    while (k < t.size() && a[i + k] == t[k]) ++k;
    if (k == t.size()) return int(i);
  }
  return -1;
}

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Letter labels: item k counted from "A" is one letter below 26 and two
// letters from 26 on (AA = 26, AZ = 51, BA = 52, ZZ = 701).  Past ZZ the
// labels go on with three letters and more (AAA = 702), in the same
// counting where the two-letter labels left off.
CString LetterLabel(int64_t k) {
  std::string s;
  // The 1 added here and taken off again for each digit makes A a real digit, not a leading zero:
  // k = 26 gives v = 27, then A with 1 left, then A, so "AA". k must not be negative.
  uint64_t v = static_cast<uint64_t>(k) + 1;
  while (v > 0) {
    --v;
    s.insert(s.begin(), char('A' + v % 26));
    v /= 26;
  }
  return CString(s);
}

}  // namespace

CLabelSequence::CLabelSequence()
    : m_nStartNumber(1), m_nStyle(1), m_bLowerCase(0), m_bKatakana(0), m_nExtraFlag(0) {
  Reset(-1);
}

void CLabelSequence::Reset(int flags) {
  m_strIrohaHira = kIrohaHira;
  m_strIrohaKata = kIrohaKata;
  m_strGojuonHira = kGojuonHira;
  m_strGojuonKata = kGojuonKata;
  if (flags & RESET_STARTS) {
    m_nStartNumber = 1;
    m_strStartLetter = "A";
    m_strStartGojuon = "あ";
    m_strStartIroha = "い";
  }
  // Must run before the style is reset below, so that it restores the start of the style in force
  // until now. With -1 every start has already been restored above.
  if (flags != -1 && (flags & RESET_CURRENT_START)) {
    switch (m_nStyle) {
      case 1: m_nStartNumber = 1; break;
      case 2: m_strStartLetter = "A"; break;
      case 3: m_strStartIroha = "い"; break;
      default: break;
    }
  }
  if (flags & RESET_STYLE) {
    m_nStyle = 1;
    m_bLowerCase = 0;
    m_bKatakana = 0;
    m_nExtraFlag = 0;
  }
  if (flags != -1 && (flags & RESET_CURRENT_VARIANT)) {
    if (m_nStyle == 2) m_bLowerCase = 0;
    else if (m_nStyle == 3) m_bKatakana = 0;
  }
}

void CLabelSequence::Normalize() {
  if (m_nStyle < 1 || m_nStyle > 3) m_nStyle = 1;
  m_strStartLetter.MakeUpper();
  if (!IsUpperLetter(m_strStartLetter[0])) m_strStartLetter = "A";
  if (FindRun(m_strGojuonHira, m_strStartGojuon) < 0 && FindRun(m_strGojuonKata, m_strStartGojuon) < 0)
    m_strStartGojuon = "あ";
  if (FindRun(m_strIrohaHira, m_strStartIroha) < 0 && FindRun(m_strIrohaKata, m_strStartIroha) < 0)
    m_strStartIroha = "い";
}

CString CLabelSequence::GetLabel(int n, bool bVariant) const {
  if (n < 0) return CString("*");
  switch (m_nStyle) {
    case 1: {
      CString s;
      // Summed in 64 bits, so a start near INT_MAX cannot overflow.
      s.Format("%lld", static_cast<long long>(m_nStartNumber) + n);
      return s;
    }
    case 2: {
      // Only the first letter of the start value counts.
      CString up = m_strStartLetter;
      up.MakeUpper();
      if (up.IsEmpty() || !IsUpperLetter(up[0])) return CString("*");
      // Start "Y" (24) and n = 3 give 27, which is "AB".
      CString s = LetterLabel(static_cast<int64_t>(n) + (up[0] - 'A'));
      if (bVariant && m_bLowerCase) s.MakeLower();
      return s;
    }
    case 3: {
      int p = FindRun(m_strIrohaHira, m_strStartIroha);
      if (p < 0) p = FindRun(m_strIrohaKata, m_strStartIroha);
      if (p < 0) return CString("*");
      const auto hira = SplitChars(m_strIrohaHira.view());
      const auto kata = SplitChars(m_strIrohaKata.view());
      // The alphabets are public fields, so an empty one is possible and would make the modulus
      // below zero.
      if (hira.empty()) return CString("*");
      // From "ん" (47) with n = 1 the sum 48 wraps to 0, "い".
      const size_t q = static_cast<size_t>((static_cast<int64_t>(p) + n) % static_cast<int64_t>(hira.size()));
      if (bVariant && m_bKatakana && q < kata.size()) return CString(kata[q]);
      return CString(hira[q]);
    }
    default:
      return CString("*");
  }
}

void CLabelSequence::Advance(int n) {
  if (n > 0) {
    // Taken without the variant, so the stored start stays upper case or hiragana. An unusable
    // start yields "*" here, which the closing Normalize replaces with "A" or "い".
    const CString label = GetLabel(n, false);
    switch (m_nStyle) {
      case 1: {
        const long long v = static_cast<long long>(m_nStartNumber) + n;
        m_nStartNumber = v > INT_MAX ? INT_MAX : int(v);
        break;
      }
      case 2: m_strStartLetter = label; break;
      case 3: m_strStartIroha = label; break;
      default: break;
    }
  }
  Normalize();
}

bool CLabelSequence::IsValidLabel(const CString& text) {
  if (m_nStyle < 1 || m_nStyle > 3) m_nStyle = 1;
  CString t = text;
  t.Trim();
  if (t.IsEmpty()) return false;
  switch (m_nStyle) {
    case 1:
      for (int i = 0; i < t.GetLength(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
      return true;
    case 2: {
      t.MakeUpper();
      // Stars part the letters ("A*B*C*"), so a single letter is found but "AB" is not.
      CString starred;
      for (char c = 'A'; c <= 'Z'; ++c) {
        starred += c;
        starred += '*';
      }
      return starred.Find(t.c_str()) >= 0;
    }
    default:
      return FindRun(m_strIrohaHira, t) >= 0 || FindRun(m_strIrohaKata, t) >= 0;
  }
}

void CLabelSequence::SetStart(const CString& text, bool bAdvanceOne) {
  CString t = text;
  t.Trim();
  switch (m_nStyle) {
    case 1: {
      const int v = numtext::Atoi(t.view());
      // Zero or a negative result leaves the old start number in place.
      if (v > 0) m_nStartNumber = v;
      break;
    }
    case 2: m_strStartLetter = t; break;
    case 3: m_strStartIroha = t; break;
    default: break;
  }
  // Typed "C" becomes "D" here.
  if (bAdvanceOne) Advance(1);
  Normalize();
}
