/*
 * Turns the input record of a slope-frame work into table rows and notes, writing each quantity
 * beside a formula text that shows the numbers behind it. CheckInputData has to pass first,
 * because it stores bSeparate, fills dLo for separate lengths and rejects missing values that
 * MakeSuuryouData would otherwise calculate with. The net length L, found from the total length
 * and the grid points, then feeds mortar, formwork, water-cut concrete and inner area. Rows sit at
 * fixed indexes and count as shown when bShow is 1 and a name is set, so SetWakuItemNames is
 * needed before rows are counted or fetched.
 */
#include "slope/frames/wakusuuryou.h"

#include "interfaces/vuxsub2/base/geom.h"

using slope::HasValue;

namespace {

// The position in this table is the index kept in nRebarDia, nMainAncDia and nSubAncDia, so
// reordering it would change the meaning of existing records.
const char* const kBarNames[kWakuBarCount] = {"D10", "D13", "D16", "D19", "D22", "D25",
                                               "D29", "D32", "D35", "D38", "D41", "D51"};

// Names and units are both indexed by the Item enum; the three orders must stay the same.
const char* const kItemNames[CWakuSuuryouHyouData::kItemCount] = {
    "縦枠長", "横枠長", "総枠長", "格子点数", "のり枠長", "のり面全体面積", "水切りコンクリート延長",
    "水切りコンクリート高さ", "吹付モルタル", "型枠", "主鉄筋", "主アンカー", "補助アンカー", "枠内面積",
    "水切りコンクリート"};
const char* const kItemUnits[CWakuSuuryouHyouData::kItemCount] = {
    "m", "m", "m", "ヶ所", "m", "m2", "m", "m", "m3", "m", "kg", "本", "本", "m2", "m3"};

// Decimal counts come from a setting; keep them to what a format can hold.
int BoundDigits(int digits) { return digits < 0 ? 0 : (digits > 10 ? 10 : digits); }

bool ValidItem(int item) { return item >= 0 && item < CWakuSuuryouHyouData::kItemCount; }

bool ValidBar(int index) { return index >= 0 && index < kWakuBarCount; }

// Rounds half up to k decimals.
double Round(double v, int k) { return Marume45(v, -k, 1, 0); }

}  // namespace

const char* WakuBarName(int index) { return ValidBar(index) ? kBarNames[index] : ""; }

const char* WakuItemName(int item) { return ValidItem(item) ? kItemNames[item] : ""; }
const char* WakuItemUnit(int item) { return ValidItem(item) ? kItemUnits[item] : ""; }

void SetWakuItemNames(CWakuSuuryouHyouData& data) {
  for (int i = 0; i < CWakuSuuryouHyouData::kItemCount; ++i) {
    data.SetItemText(CWakuSuuryouHyouData::COL_NAME, i, kItemNames[i]);
    data.SetItemText(CWakuSuuryouHyouData::COL_UNIT, i, kItemUnits[i]);
  }
}

CWakuSuuryouHyouData::CWakuSuuryouHyouData() {
  // The five length and grid-point rows start shown; the rest stay hidden until MakeSuuryouData
  // switches their group on. Without a name none of them counts yet.
  for (int i = 0; i < kItemCount; ++i) m_items[size_t(i)].bShow = i <= ITEM_L ? 1 : 0;
}

void CWakuSuuryouHyouData::SetRowShow(int item, int show) {
  // The value is stored as given, but the counts and GetShownRow take exactly 1 as shown.
  if (ValidItem(item)) m_items[size_t(item)].bShow = show;
}

int CWakuSuuryouHyouData::GetRowShow(int item) const {
  return ValidItem(item) ? m_items[size_t(item)].bShow : 0;
}

void CWakuSuuryouHyouData::SetItemText(int col, int item, const CString& text) {
  // An item outside the table is ignored, as is an unknown column below, so the callers need no
  // check of their own.
  if (!ValidItem(item)) return;
  WAKU_SUURYOUITEM& it = m_items[size_t(item)];
  switch (col) {
    case COL_NAME: it.cName = text; break;
    case COL_GRADE: it.cSpec = text; break;
    case COL_FORMULA: it.cFormula = text; break;
    case COL_UNIT: it.cUnit = text; break;
    case COL_VALUE: it.cValue = text; break;
    default: break;
  }
}

void CWakuSuuryouHyouData::SetItemValue(int col, int item, double value, int digits) {
  const int d = BoundDigits(digits);
  const char* trail = "";
  // "12.3  ", "12.34 " and "12.345" all come out six characters long.
  if (col == COL_VALUE) trail = d == 1 ? "  " : (d == 2 ? " " : "");
  CString s;
  s.Format("%.*f%s", d, value, trail);
  SetItemText(col, item, s);
}

void CWakuSuuryouHyouData::SetItemInt(int col, int item, int value) {
  CString s;
  // The four blanks stand in for a point and three decimals: "12    " is as long as "12.345".
  s.Format(col == COL_VALUE ? "%d    " : "%d", value);
  SetItemText(col, item, s);
}

void CWakuSuuryouHyouData::ClearNotes() {
  for (CString& n : m_notes) n.Empty();
}

void CWakuSuuryouHyouData::SetNote(int index, const CString& text) {
  if (index >= 0 && index < kNoteCount) m_notes[size_t(index)] = text;
}

CString CWakuSuuryouHyouData::GetNote(int index) const {
  if (index >= 0 && index < kNoteCount) return m_notes[size_t(index)];
  return CString();
}

int CWakuSuuryouHyouData::GetShownRowCount() const {
  int n = 0;
  for (const auto& it : m_items)
    if (it.bShow == 1 && !it.cName.IsEmpty()) ++n;
  return n;
}

int CWakuSuuryouHyouData::GetShownBasicRowCount() const {
  int n = 0;
  // The bound relies on the enum keeping the length and area rows ahead of ITEM_MORTAR.
  for (int i = 0; i <= ITEM_HW; ++i)
    if (m_items[size_t(i)].bShow == 1 && !m_items[size_t(i)].cName.IsEmpty()) ++n;
  return n;
}

int CWakuSuuryouHyouData::GetNoteCount() const {
  int n = 0;
  // Empty notes are skipped wherever they stand. MakeSuuryouData fills the notes from index 0
  // without gaps, so after it the count is also the index after the last note.
  for (const CString& s : m_notes)
    if (!s.IsEmpty()) ++n;
  return n;
}

int CWakuSuuryouHyouData::GetShownRow(int k, WAKU_SUURYOUITEM** item) {
  int seen = 0;
  for (int i = 0; i < kItemCount; ++i) {
    WAKU_SUURYOUITEM& it = m_items[size_t(i)];
    // The same test as in GetShownRowCount, so each k from 0 to that count less 1 finds a row.
    // With La and Lb hidden and the names set, k = 0 gives index 2, the total length. A negative k
    // matches nothing and ends in -1.
    if (it.bShow != 1 || it.cName.IsEmpty()) continue;
    if (seen == k) {
      // The pointer leads into m_items itself: writing through it changes the table, and it must
      // not outlive this object.
      if (item) *item = &it;
      return i;
    }
    ++seen;
  }
  if (item) *item = nullptr;
  return -1;
}

const WAKU_SUURYOUITEM* CWakuSuuryouHyouData::GetItem(int item) const {
  return ValidItem(item) ? &m_items[size_t(item)] : nullptr;
}

int WaterCutLa(const WAKU_INPUTDATA& in, double& La) {
  if (HasValue(in.dLa)) {
    La = in.dLa;
    return 1;
  }
  // With Lo = 100 and Lb = 40 this gives La = 60. Separate lengths are left out, since there Lo is
  // itself the sum of La and Lb. When 0 is returned La is left untouched.
  if (in.bSeparate != 1 && HasValue(in.dLo) && HasValue(in.dLb)) {
    La = in.dLo - in.dLb;
    return 1;
  }
  return 0;
}

int CheckInputData(WAKU_INPUTDATA& in, int bSeparate) {
  // Stored before the checks because WaterCutLa, called further down, reads it from the record.
  in.bSeparate = bSeparate;
  if (in.bSeparate == 1) {
    if (!HasValue(in.dLa) || !HasValue(in.dLb)) return 0;
    // The sum stays in the record even when a later check returns 0.
    in.dLo = in.dLa + in.dLb;
  } else if (!HasValue(in.dLo)) {
    return 0;
  }
  // These are needed whichever groups are chosen. The test is for presence, not range, so a zero
  // passes.
  if (!HasValue(in.nN) || !HasValue(in.nB) || !HasValue(in.nH)) return 0;
  if (in.bGroupOn[0] == 1) {
    if (!ValidBar(in.nRebarDia) || !HasValue(in.dWm) || !HasValue(in.nNm)) return 0;
    // The correction factors are demanded as a set of three, and only when they are to be applied.
    if (in.bFactor == 1 && (!HasValue(in.dK) || !HasValue(in.dKt) || !HasValue(in.dKm))) return 0;
  }
  if (in.bGroupOn[1] == 1) {
    if (!ValidBar(in.nMainAncDia) || !ValidBar(in.nSubAncDia)) return 0;
    if (!HasValue(in.nMainAncLen) || !HasValue(in.nNa) || !HasValue(in.nSubAncLen) || !HasValue(in.nNb))
      return 0;
  }
  if (in.bGroupOn[2] == 1 && !HasValue(in.dAo)) return 0;
  if (in.bGroupOn[3] == 1) {
    // The slope angle is not required, as the calculation works from the gradient n.
    if (!HasValue(in.dSlopeN) || !HasValue(in.dLf)) return 0;
    // The water-cut length is L - La - Lf.  With separate lengths La was
    // checked above; with the total only it comes from what the record holds.
    double La;
    if (!WaterCutLa(in, La)) return 0;
  }
  return 1;
}

void MakeSuuryouData(const WAKU_INPUTDATA& in, CWakuSuuryouHyouData& out, int digits) {
  using T = CWakuSuuryouHyouData;
  const int d = BoundDigits(digits);
  // Notes take consecutive indexes in the order they are added. The most there can be is one for
  // the frame size, one for the bars, three for the factors and two for the water cut, which just
  // fills kNoteCount; SetNote would drop an eighth.
  int note = 0;
  auto addNote = [&](const CString& s) { out.SetNote(note++, s); };

  // 1. Notes cleared; the two separate lengths shown only when typed.
  out.ClearNotes();
  out.SetRowShow(T::ITEM_LA, in.bSeparate);
  out.SetRowShow(T::ITEM_LB, in.bSeparate);

  // 2. Lengths.
  double Lo;
  // Gives the same sum that CheckInputData stored in dLo, here from the two parts that the formula
  // text also prints.
  if (in.bSeparate == 1) {
    Lo = in.dLa + in.dLb;
    out.SetItemText(T::COL_FORMULA, T::ITEM_LA, CString::Formatted("La ＝ %.*f m", d, in.dLa));
    out.SetItemValue(T::COL_VALUE, T::ITEM_LA, in.dLa, d);
    out.SetItemText(T::COL_FORMULA, T::ITEM_LB, CString::Formatted("Lb ＝ %.*f m", d, in.dLb));
    out.SetItemValue(T::COL_VALUE, T::ITEM_LB, in.dLb, d);
    out.SetItemText(T::COL_FORMULA, T::ITEM_LO,
                    CString::Formatted("Lo ＝ La+Lb                 ＝ %.*f+%.*f", d, in.dLa, d, in.dLb));
  } else {
    Lo = in.dLo;
    out.SetItemText(T::COL_FORMULA, T::ITEM_LO, CString::Formatted("Lo ＝ %.*f m", d, Lo));
  }
  out.SetItemValue(T::COL_VALUE, T::ITEM_LO, Lo, d);

  // 3. Frame width and height in metres.
  const double b = Round(in.nB / 1000.0, 3);
  const double h = Round(in.nH / 1000.0, 3);
  addNote(CString::Formatted("枠幅 b＝%.3fm、 枠高 h＝%.3fm", b, h));

  // 4. Grid points.
  const int N = in.nN;
  out.SetItemText(T::COL_FORMULA, T::ITEM_N, CString::Formatted("N  ＝ %d ヶ所", N));
  out.SetItemInt(T::COL_VALUE, T::ITEM_N, N);

  // 5. Frame length without the crossings.
  const double L = Round(Lo - N * b, 2);
  out.SetItemText(T::COL_FORMULA, T::ITEM_L,
                  CString::Formatted("L  ＝ Lo-b×N               ＝ %.*f-%.3f×%d", d, Lo, b, N));
  out.SetItemValue(T::COL_VALUE, T::ITEM_L, L, d);

  // 6. Correction factors.
  const bool factors = in.bFactor == 1 && HasValue(in.dK) && HasValue(in.dKt) && HasValue(in.dKm);
  const double K = factors ? in.dK : 0.0;
  const double Kt = factors ? in.dKt : 0.0;
  const double Km = factors ? in.dKm : 0.0;

  // 7. Sprayed mortar, formwork, main bars.
  if (in.bGroupOn[0] == 1) {
    const CString bar = WakuBarName(in.nRebarDia);
    // With b = h = 0.3, L = 97 and K = 0.1 this is 9.603 m3; without factors it is 8.73.
    const double V = Round(b * h * L * (1 + K), 3);
    out.SetItemText(T::COL_FORMULA, T::ITEM_MORTAR,
                    factors ? CString::Formatted("V  ＝ b×h×L×(1+K)        ＝ %.3f×%.3f×%.2f×(1+%.3f)", b, h, L, K)
                            : CString::Formatted("V  ＝ b×h×L               ＝ %.3f×%.3f×%.2f", b, h, L));
    out.SetItemValue(T::COL_VALUE, T::ITEM_MORTAR, V, 3);
    out.SetItemText(T::COL_GRADE, T::ITEM_MORTAR, in.cMortarSpec);
    out.SetRowShow(T::ITEM_MORTAR, 1);

    // L = 97 and Kt = 0.05 give 101.85 m.
    const double Lt = Round((1 + Kt) * L, 2);
    out.SetItemText(T::COL_FORMULA, T::ITEM_FORM,
                    factors ? CString::Formatted("Lt ＝ L×(1+Kt)             ＝ %.2f×(1+%.3f)", L, Kt)
                            : CString::Formatted("Lt ＝ L                     ＝ %.2f", L));
    out.SetItemValue(T::COL_VALUE, T::ITEM_FORM, Lt, 2);
    out.SetItemText(T::COL_GRADE, T::ITEM_FORM, CString::Formatted("%d×%d用", in.nB, in.nH));
    out.SetRowShow(T::ITEM_FORM, 1);

    const int Nm = in.nNm;
    // Works from Lo, not L, so the crossings are included in the bar length. Nm counts the bars of
    // one side, hence the 2: Lo = 100, Nm = 2 and Wm = 0.995 without a factor give 398 kg.
    const double W = Round(Nm * Lo * 2 * in.dWm * (1 + Km), 2);
    out.SetItemText(
        T::COL_FORMULA, T::ITEM_REBAR,
        factors ? CString::Formatted("W  ＝ Lo×Nm×2×Wm×(1+Km) ＝ %.2f×%d×2×%.3f×(1+%.3f)", Lo, Nm, in.dWm, Km)
                : CString::Formatted("W  ＝ Lo×Nm×2×Wm         ＝ %.2f×%d×2×%.3f", Lo, Nm, in.dWm));
    out.SetItemValue(T::COL_VALUE, T::ITEM_REBAR, W, 2);
    out.SetItemText(T::COL_GRADE, T::ITEM_REBAR, bar + CString::Formatted("-%d×2段", Nm));
    out.SetRowShow(T::ITEM_REBAR, 1);

    addNote(CString("主鉄筋(") + bar +
            CString::Formatted(") 単位質量 Wm＝%.3fkg/m、 片側本数 Nm＝%d本", in.dWm, Nm));
    if (factors) {
      addNote(CString::Formatted("吹付モルタルのはね返り、凹凸部、混合損失等の補正係数 K＝%.3f", K));
      addNote(CString::Formatted("型枠の凹凸部、変形部、端部等の補正係数 Kt＝%.3f", Kt));
      addNote(CString::Formatted("主鉄筋の重ね継ぎ手、凹凸部、端部切損等の補正係数 Km＝%.3f", Km));
    }
  } else {
    // Hiding leaves the texts of an earlier calculation in the items; bShow = 0 keeps them out of
    // the counts and of GetShownRow.
    out.SetRowShow(T::ITEM_MORTAR, 0);
    out.SetRowShow(T::ITEM_FORM, 0);
    out.SetRowShow(T::ITEM_REBAR, 0);
  }

  // 8. Main and auxiliary anchors.
  if (in.bGroupOn[1] == 1) {
    // The anchor counts go into the table as typed. The grade joins the bar name and the length in
    // mm, as in "D19-1000".
    out.SetItemText(T::COL_FORMULA, T::ITEM_MAINANC, CString::Formatted("Na ＝ %d 本", in.nNa));
    out.SetItemInt(T::COL_VALUE, T::ITEM_MAINANC, in.nNa);
    out.SetItemText(T::COL_GRADE, T::ITEM_MAINANC,
                    CString(WakuBarName(in.nMainAncDia)) + CString::Formatted("-%d", in.nMainAncLen));
    out.SetRowShow(T::ITEM_MAINANC, 1);
    out.SetItemText(T::COL_FORMULA, T::ITEM_SUBANC, CString::Formatted("Nb ＝ %d 本", in.nNb));
    out.SetItemInt(T::COL_VALUE, T::ITEM_SUBANC, in.nNb);
    out.SetItemText(T::COL_GRADE, T::ITEM_SUBANC,
                    CString(WakuBarName(in.nSubAncDia)) + CString::Formatted("-%d", in.nSubAncLen));
    out.SetRowShow(T::ITEM_SUBANC, 1);
  } else {
    out.SetRowShow(T::ITEM_MAINANC, 0);
    out.SetRowShow(T::ITEM_SUBANC, 0);
  }

  // 9. Water-cut concrete.
  double Lw = 0.0;
  double hw = 0.0;
  if (in.bGroupOn[3] == 1) {
    double La = 0.0;
    // The result is not tested here because CheckInputData has already refused a record from which
    // La cannot be found.
    WaterCutLa(in, La);
    // L = 97, La = 60 and Lf = 2 give Lw = 35.
    Lw = Round(L - La - in.dLf, d);
    out.SetItemText(T::COL_FORMULA, T::ITEM_LW,
                    CString::Formatted("Lw ＝ L-La-Lf               ＝ %.*f-%.*f-%.*f ", d, L, d, La, d, in.dLf));
    out.SetItemValue(T::COL_VALUE, T::ITEM_LW, Lw, d);
    out.SetRowShow(T::ITEM_LW, 1);

    // The gradient n times the frame height in metres: n = 0.5 and h = 0.3 give 0.15.
    hw = Round(in.dSlopeN * h, 3);
    out.SetItemText(T::COL_FORMULA, T::ITEM_HW,
                    CString::Formatted("hw ＝ n×h                  ＝ %.2f×%.3f", in.dSlopeN, h));
    out.SetItemValue(T::COL_VALUE, T::ITEM_HW, hw, 3);
    out.SetRowShow(T::ITEM_HW, 1);

    // A triangular section, hw by h, times the length: 0.15 × 0.3 / 2 × 35 = 0.7875, shown as 0.79
    // with two decimals. It uses the rounded hw and Lw, the same values the formula text is built
    // from.
    const double Vw = hw * h / 2 * Lw;
    out.SetItemText(T::COL_FORMULA, T::ITEM_MIZUKIRI,
                    CString::Formatted("Vw ＝ hw×h/2×Lw           ＝ %.3f×%.3f/2×%.*f", hw, h, d, Lw));
    out.SetItemValue(T::COL_VALUE, T::ITEM_MIZUKIRI, Vw, d);
    out.SetItemText(T::COL_GRADE, T::ITEM_MIZUKIRI, in.cMizukiriSpec);
    out.SetRowShow(T::ITEM_MIZUKIRI, 1);

    addNote(CString::Formatted("のり面勾配 1:n＝1:%.2f", in.dSlopeN));
    addNote(CString::Formatted("水切りコンクリートを計上しない横枠延長 (控除延長) Lf＝%.*fm", d, in.dLf));
  } else {
    out.SetRowShow(T::ITEM_LW, 0);
    out.SetRowShow(T::ITEM_HW, 0);
    out.SetRowShow(T::ITEM_MIZUKIRI, 0);
  }

  // 10. Area inside the frames.
  if (in.bGroupOn[2] == 1) {
    // Ao = 500, L = 97, b = 0.3, Lw = 35 and hw = 0.15 give 500 - 29.1 - 5.25 = 465.65 m2.
    const double A = Round(in.dAo - L * b - Lw * hw, d);
    out.SetItemText(T::COL_FORMULA, T::ITEM_AO, CString::Formatted("Ao ＝ %.*f m2", d, in.dAo));
    out.SetItemValue(T::COL_VALUE, T::ITEM_AO, in.dAo, d);
    out.SetRowShow(T::ITEM_AO, 1);
    // The text is chosen by the flag that also decides whether Lw and hw differ from their zero
    // start, so the printed terms match the sum.
    out.SetItemText(
        T::COL_FORMULA, T::ITEM_AREA,
        in.bGroupOn[3] == 1
            ? CString::Formatted("A  ＝ Ao-L×b-Lw×hw        ＝ %.*f-%.*f×%.3f-%.*f×%.3f", d, in.dAo, d, L, b, d, Lw, hw)
            : CString::Formatted("A  ＝ Ao-L×b               ＝ %.*f-%.*f×%.3f", d, in.dAo, d, L, b));
    out.SetItemValue(T::COL_VALUE, T::ITEM_AREA, A, d);
    out.SetRowShow(T::ITEM_AREA, 1);
  } else {
    out.SetRowShow(T::ITEM_AO, 0);
    out.SetRowShow(T::ITEM_AREA, 0);
  }
}
