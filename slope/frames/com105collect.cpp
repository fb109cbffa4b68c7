/*
 * Turns picked strokes into counts, length sums and an ordered list of leaders. CollectFrames
 * walks the selection once, sorting circles by radius and reading lengths out of balloon leaders
 * with the text helpers, then has OrderByLabel arrange the leaders it kept. The returned leader
 * pointers refer to strokes of the selection, so the selection must outlive the result.
 */
#include "slope/frames/com105collect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/numtext.h"

namespace frameqty {
namespace {

constexpr const char* kNumberChars = "0123456789.+-";
constexpr const char* kIroha =
    "いろはにほへとちりぬるをわかよたれそつねならむうゐのおくやまけふこえてあさきゆめみしゑひもせすん"
    "イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケフコエテアサキユメミシヱヒモセスン";

// The label keys of one leader, taken once.
struct LabelKey {
  bool hasLabel = false;
  int number = 0;        // atoi
  long kana = -1;        // place in the iroha text, -1 when not found
  int length = 0;        // CP932 bytes
  std::string bytes;     // CP932 bytes (UTF-8 bytes when not representable)
};

LabelKey KeyOf(const CPulloutBalloon* b) {
  LabelKey k;
  if (!b) return k;
  const CString& label = b->GetText2()->GetString();
  k.hasLabel = true;
  k.number = numtext::Atoi(label.view());
  static const std::string iroha(kIroha);
  const std::string_view v = label.view();
  const size_t at = iroha.find(v);
  // The place is a byte offset: "い" gives 0 and "ろ" gives 3. Hiragana stand first in the text, so
  // they sort before katakana. A label of several characters is found only if it occurs there as
  // an unbroken run.
  k.kana = at == std::string::npos ? -1 : long(at);
  k.length = Cp932Length(label);
  if (!cp932::Encode(v, k.bytes)) k.bytes.assign(v);
  return k;
}

// Whether B (now at j, after A at i) goes before A.
bool Exchange(const LabelKey& a, const LabelKey& b) {
  // Numbers are compared by value whatever their length, so "9" goes before "10". A label that
  // reads as 0 or less falls through to the rules below.
  if (a.number >= 1 && b.number >= 1) return b.number < a.number;
  if (a.length != b.length) return false;
  if (a.kana >= 0 && b.kana >= 0) return b.kana < a.kana;
  return b.bytes < a.bytes;
}

}  // namespace

void SplitLines(const CString& text, CString& first, CString& second) {
  first.Empty();
  second.Empty();
  const std::string_view v = text.view();
  std::string parts[2];
  int line = 0;
  for (size_t i = 0; i < v.size() && line < 2; ++i) {
    const char c = v[i];
    if (c == '\r' || c == '\n') {
      // CR LF is skipped as a pair; counted separately, it would leave the second line empty.
      if (c == '\r' && i + 1 < v.size() && v[i + 1] == '\n') ++i;
      ++line;
      continue;
    }
    parts[line].push_back(c);
  }
  first = CString(parts[0]);
  second = CString(parts[1]);
}

void SplitLeaderText(const CPulloutBalloon* leader, CString& length, CString& kakko) {
  if (!leader) {
    length.Empty();
    kakko.Empty();
    return;
  }
  SplitLines(leader->GetText()->GetString(), length, kakko);
}

CString ExtractNumber(const CString& text) {
  const int at = text.FindOneOf(kNumberChars);
  if (at < 0) return CString();
  return text.Mid(at).SpanIncluding(kNumberChars);
}

int CountDecimals(const CString& text) {
  const double x = numtext::Atof(text.view());
  CString t = text;
  t.Trim();
  const int p = t.Find('.');
  if (p < 0 || x == 0.0) return 0;
  const int len = t.GetLength();
  // Lengthens the text one decimal at a time until it reads as the full value. For "12.50", p is 2
  // and the first try, "12.5", already equals 12.5, so the result is 1.
  for (int i = 1; i <= len - p - 1; ++i)
    if (numtext::Atof(t.Left(p + i + 1).view()) == x) return i;
  return 0;
}

bool IsVerticalAngle(double angle) {
  const double a = std::fabs(angle);
  return (0.7853981635 < a && a < 2.3561944905) || (3.9269908175 < a && a < 5.4977871445);
}

void OrderByLabel(std::vector<CPulloutBalloon*>& leaders) {
  const size_t n = leaders.size();
  std::vector<LabelKey> keys;
  keys.reserve(n);
  for (CPulloutBalloon* b : leaders) keys.push_back(KeyOf(b));
  for (size_t i = 0; i + 1 < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (!keys[i].hasLabel || !keys[j].hasLabel) continue;
      if (!Exchange(keys[i], keys[j])) continue;
      // Keys and leaders are swapped together, so keys[i] goes on describing leaders[i].
      std::swap(keys[i], keys[j]);
      std::swap(leaders[i], leaders[j]);
    }
  }
}

CFrameCollection CollectFrames(const CMyObList& selection, double scale, double anchorDiameter) {
  CFrameCollection c;
  // A scale of 0 gives radius 0 instead of a division by zero.
  const double r = scale != 0.0 ? anchorDiameter / scale / 2.0 : 0.0;
  int vertical = 0;
  for (CStroke* s : selection.Items()) {
    const int type = s->GetStrokeType();
    if (type == STROKE_ARC) {
      ++c.nCircle;
      const auto* arc = static_cast<const CArc*>(s);
      if (!arc->IsPolygon()) continue;
      const double rad = arc->GetRad();
      if (rad == 2.0) ++c.nGridPoint;
      if (std::fabs(rad - r) < 0.001) ++c.nMainAnc;
      if (std::fabs(rad - 0.25) < 0.001) ++c.nSubAnc;
    } else if (type == STROKE_PULLOUT) {
      ++c.nLeader;
      const auto* line = static_cast<const CPulloutLine*>(s);
      if (line->GetPulloutType() != 3) continue;
      auto* b = static_cast<CPulloutBalloon*>(s);
      if (IsVerticalAngle(b->GetText()->GetAngle())) ++vertical;
      CString length, kakko;
      SplitLeaderText(b, length, kakko);
      const double l = numtext::Atof(ExtractNumber(length).view());
      const double k = numtext::Atof(ExtractNumber(kakko).view());
      if (l > 0.0) {
        c.dLengthSum += l;
        // Takes the whole leader text, not the extracted number: "L=12.5" adds 12.5 to the sum but
        // no decimals.
        c.nMaxDecimals = std::max(c.nMaxDecimals, CountDecimals(b->GetText()->GetString()));
      }
      if (k > 0.0) c.dKakkoSum += k;
      if (l > 0.0 || k > 0.0) {
        ++c.nRows;
        c.aLeader.push_back(b);
      }
    }
  }
  OrderByLabel(c.aLeader);
  // Integer division, and a tie stays horizontal: with 4 rows it takes 3 vertical texts, with 5
  // rows also 3.
  c.nRegist = vertical > c.nRows / 2 ? 1 : 0;
  return c;
}

}  // namespace frameqty
