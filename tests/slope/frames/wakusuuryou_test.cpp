/*
 * Checks the quantity sheet worked out from the dimensions of a slope frame. An input record
 * passes through CheckInputData, which refuses gaps and fills in what can be derived, and then
 * MakeSuuryouData, which writes formula, value, specification and notes into the sheet. The item
 * names must be set as well, since a row without a name does not count as shown. The texts are
 * compared character by character, blanks included, because the padding lines up the decimal
 * points.
 */
#include "slope/frames/wakusuuryou.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using T = CWakuSuuryouHyouData;

// Lo 100, N 12, 300 x 150 frames, every group off, lengths not separate.
WAKU_INPUTDATA Basic() {
  WAKU_INPUTDATA in;
  in.dLo = 100.0;
  in.nN = 12;
  in.nB = 300;
  in.nH = 150;
  return in;
}

// Every group and the correction factors on, lengths separate.
WAKU_INPUTDATA Full() {
  WAKU_INPUTDATA in;
  // dLo is left out on purpose: with separate lengths CheckInputData fills it in as 60 + 40 = 100.
  in.dLa = 60.0;
  in.dLb = 40.0;
  in.nN = 12;
  in.nB = 300;
  in.nH = 300;
  in.bFactor = 1;
  in.dK = 0.1;
  in.dKt = 0.05;
  in.dKm = 0.03;
  in.nRebarDia = 1;  // D13
  in.dWm = 0.995;
  in.nNm = 2;
  in.nMainAncDia = 3;  // D19
  in.nMainAncLen = 1500;
  in.nNa = 20;
  in.nSubAncDia = 1;
  in.nSubAncLen = 1000;
  in.nNb = 30;
  in.dAo = 500.0;
  in.dSlopeN = 1.5;
  in.dLf = 10.0;
  // Index 0 switches the mortar and index 3 the water cut; tests below turn these off one at a
  // time.
  for (int& g : in.bGroupOn) g = 1;
  return in;
}

// The record is taken by value because CheckInputData writes into it, and the caller's copy stays
// as it was.
T Calc(WAKU_INPUTDATA in, int separate, int digits) {
  T out;
  SetWakuItemNames(out);
  // Has to come before MakeSuuryouData, which works from the completed record, with dLo and
  // bSeparate filled in.
  EXPECT_EQ(CheckInputData(in, separate), 1);
  MakeSuuryouData(in, out, digits);
  return out;
}

std::string Formula(const T& t, int item) { return t.GetItem(item)->cFormula.str(); }
std::string Value(const T& t, int item) { return t.GetItem(item)->cValue.str(); }
std::string Spec(const T& t, int item) { return t.GetItem(item)->cSpec.str(); }

TEST(QuantitySheet, NewRecordShowsTheFirstFiveItems) {
  T t;
  // The flags of items 0 to 4 are on from the start, yet the count below is 0 until the names are
  // there.
  for (int i = 0; i < T::kItemCount; ++i) EXPECT_EQ(t.GetRowShow(i), i <= 4 ? 1 : 0) << i;
  EXPECT_EQ(t.GetNoteCount(), 0);
  EXPECT_EQ(t.GetShownRowCount(), 0);  // no names yet
}

TEST(QuantitySheet, FrameLengthWithTwoAndThreeDecimals) {
  const T t = Calc(Basic(), 0, 2);
  // The width is entered in millimetres and printed in metres: 100.00 - 0.300 × 12 = 96.40.
  EXPECT_EQ(Formula(t, T::ITEM_L), "L  ＝ Lo-b×N               ＝ 100.00-0.300×12");
  // The closing blank stands where a third decimal would be.
  EXPECT_EQ(Value(t, T::ITEM_L), "96.40 ");
  EXPECT_EQ(Formula(t, T::ITEM_LO), "Lo ＝ 100.00 m");
  EXPECT_EQ(Formula(t, T::ITEM_N), "N  ＝ 12 ヶ所");
  // A whole number gets four blanks, for the point and three decimals.
  EXPECT_EQ(Value(t, T::ITEM_N), "12    ");
  ASSERT_EQ(t.GetNoteCount(), 1);
  EXPECT_EQ(t.GetNote(0).str(), "枠幅 b＝0.300m、 枠高 h＝0.150m");
  // Every group off: items 2, 3 and 4 only.
  std::vector<int> shown;
  T copy = t;
  WAKU_SUURYOUITEM* item = nullptr;
  // GetShownRow takes a place among the shown rows and returns the item number there. Past the
  // last one it returns -1 and sets the pointer to null, which ends the loop.
  for (int k = 0; copy.GetShownRow(k, &item) >= 0; ++k) shown.push_back(copy.GetShownRow(k, &item));
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(copy.GetShownRow(3, &item), -1);
  EXPECT_EQ(item, nullptr);

  const T t3 = Calc(Basic(), 0, 3);
  // The digits apply to the lengths, 100.000 and 96.400; the width keeps its three decimals in
  // either case.
  EXPECT_EQ(Value(t3, T::ITEM_L), "96.400");
  EXPECT_EQ(Formula(t3, T::ITEM_L), "L  ＝ Lo-b×N               ＝ 100.000-0.300×12");
}

TEST(QuantitySheet, ValueFormatsLineUpOnTheDecimalPoint) {
  T t;
  struct Case {
    int col;
    double value;
    int digits;
    const char* text;
  };
  // The value column is padded to the width of three decimals, so 1.5 with one digit gets two
  // blanks, while 0 digits gives a bare "7". The formula column is not padded. The digits are held
  // between 0 and 10: 50 prints ten decimals and -4 none.
  const std::vector<Case> cases = {
      {T::COL_VALUE, 0.0, 2, "0.00 "},       {T::COL_VALUE, 1.5, 1, "1.5  "},
      {T::COL_VALUE, 1.25, 3, "1.250"},      {T::COL_VALUE, 7.0, 0, "7"},
      {T::COL_FORMULA, 1.5, 2, "1.50"},      {T::COL_VALUE, 1.0, 50, "1.0000000000"},
      {T::COL_VALUE, 2.0, -4, "2"},
  };
  for (const Case& c : cases) {
    t.SetItemValue(c.col, 0, c.value, c.digits);
    const std::string got = c.col == T::COL_VALUE ? Value(t, 0) : Formula(t, 0);
    EXPECT_EQ(got, c.text) << c.value << " with " << c.digits;
  }
  t.SetItemInt(T::COL_VALUE, 1, 7);
  EXPECT_EQ(Value(t, 1), "7    ");
  // The grade column ends up in cSpec, and a whole number is not padded there.
  t.SetItemInt(T::COL_GRADE, 1, 7);
  EXPECT_EQ(Spec(t, 1), "7");
  // Out-of-range columns, items and notes are ignored.
  t.SetItemText(6, 0, "x");
  t.SetItemText(1, 15, "x");
  t.SetNote(7, "x");
  EXPECT_EQ(t.GetNoteCount(), 0);
}

TEST(QuantitySheet, EveryGroupWithCorrectionFactors) {
  const T t = Calc(Full(), 1, 2);
  EXPECT_EQ(Formula(t, T::ITEM_LA), "La ＝ 60.00 m");
  EXPECT_EQ(Value(t, T::ITEM_LA), "60.00 ");
  EXPECT_EQ(Formula(t, T::ITEM_LB), "Lb ＝ 40.00 m");
  EXPECT_EQ(Formula(t, T::ITEM_LO), "Lo ＝ La+Lb                 ＝ 60.00+40.00");
  EXPECT_EQ(Value(t, T::ITEM_LO), "100.00 ");

  EXPECT_EQ(Formula(t, T::ITEM_MORTAR), "V  ＝ b×h×L×(1+K)        ＝ 0.300×0.300×96.40×(1+0.100)");
  // 0.3 × 0.3 × 96.40 × 1.1 = 9.5436. Volume keeps three decimals even though two were asked for.
  EXPECT_EQ(Value(t, T::ITEM_MORTAR), "9.544");
  EXPECT_EQ(Spec(t, T::ITEM_MORTAR), "f'ck＝18N/mm2");
  EXPECT_EQ(Formula(t, T::ITEM_FORM), "Lt ＝ L×(1+Kt)             ＝ 96.40×(1+0.050)");
  EXPECT_EQ(Value(t, T::ITEM_FORM), "101.22 ");
  EXPECT_EQ(Spec(t, T::ITEM_FORM), "300×300用");
  // The bars are reckoned on the full length Lo, not on L as mortar and form are: 100 × 2 × 2 ×
  // 0.995 × 1.03 = 409.94.
  EXPECT_EQ(Formula(t, T::ITEM_REBAR), "W  ＝ Lo×Nm×2×Wm×(1+Km) ＝ 100.00×2×2×0.995×(1+0.030)");
  EXPECT_EQ(Value(t, T::ITEM_REBAR), "409.94 ");
  EXPECT_EQ(Spec(t, T::ITEM_REBAR), "D13-2×2段");

  EXPECT_EQ(Formula(t, T::ITEM_MAINANC), "Na ＝ 20 本");
  EXPECT_EQ(Value(t, T::ITEM_MAINANC), "20    ");
  EXPECT_EQ(Spec(t, T::ITEM_MAINANC), "D19-1500");
  EXPECT_EQ(Formula(t, T::ITEM_SUBANC), "Nb ＝ 30 本");
  EXPECT_EQ(Spec(t, T::ITEM_SUBANC), "D13-1000");

  EXPECT_EQ(Formula(t, T::ITEM_LW), "Lw ＝ L-La-Lf               ＝ 96.40-60.00-10.00 ");
  EXPECT_EQ(Value(t, T::ITEM_LW), "26.40 ");
  EXPECT_EQ(Formula(t, T::ITEM_HW), "hw ＝ n×h                  ＝ 1.50×0.300");
  EXPECT_EQ(Value(t, T::ITEM_HW), "0.450");
  EXPECT_EQ(Formula(t, T::ITEM_MIZUKIRI), "Vw ＝ hw×h/2×Lw           ＝ 0.450×0.300/2×26.40");
  // 0.45 × 0.3 / 2 × 26.40 = 1.782, shown with two decimals unlike the mortar volume.
  EXPECT_EQ(Value(t, T::ITEM_MIZUKIRI), "1.78 ");
  EXPECT_EQ(Spec(t, T::ITEM_MIZUKIRI), "18-8-25");

  EXPECT_EQ(Formula(t, T::ITEM_AO), "Ao ＝ 500.00 m2");
  EXPECT_EQ(Formula(t, T::ITEM_AREA), "A  ＝ Ao-L×b-Lw×hw        ＝ 500.00-96.40×0.300-26.40×0.450");
  // 500 - 28.92 - 11.88 = 459.20, the frame's own area and the water cut taken off.
  EXPECT_EQ(Value(t, T::ITEM_AREA), "459.20 ");

  // The order is fixed. The K, Kt and Km notes depend on the factors, and the last two on the
  // water cut, which is why only the first two remain in the next test.
  const std::vector<std::string> notes = {
      "枠幅 b＝0.300m、 枠高 h＝0.300m",
      "主鉄筋(D13) 単位質量 Wm＝0.995kg/m、 片側本数 Nm＝2本",
      "吹付モルタルのはね返り、凹凸部、混合損失等の補正係数 K＝0.100",
      "型枠の凹凸部、変形部、端部等の補正係数 Kt＝0.050",
      "主鉄筋の重ね継ぎ手、凹凸部、端部切損等の補正係数 Km＝0.030",
      "のり面勾配 1:n＝1:1.50",
      "水切りコンクリートを計上しない横枠延長 (控除延長) Lf＝10.00m",
  };
  ASSERT_EQ(t.GetNoteCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.GetNote(i).str(), notes[size_t(i)]) << i;
  EXPECT_EQ(t.GetShownRowCount(), 15);
  EXPECT_EQ(t.GetShownBasicRowCount(), 8);
}

TEST(QuantitySheet, WithoutFactorsOrWaterCutTheShortFormulasAreUsed) {
  WAKU_INPUTDATA in = Full();
  in.bFactor = 0;
  in.bGroupOn[3] = 0;
  const T t = Calc(in, 1, 2);
  EXPECT_EQ(Formula(t, T::ITEM_MORTAR), "V  ＝ b×h×L               ＝ 0.300×0.300×96.40");
  EXPECT_EQ(Formula(t, T::ITEM_FORM), "Lt ＝ L                     ＝ 96.40");
  EXPECT_EQ(Formula(t, T::ITEM_REBAR), "W  ＝ Lo×Nm×2×Wm         ＝ 100.00×2×2×0.995");
  EXPECT_EQ(Formula(t, T::ITEM_AREA), "A  ＝ Ao-L×b               ＝ 500.00-96.40×0.300");
  // Without the water cut only the frame area comes off: 500 - 28.92 = 471.08.
  EXPECT_EQ(Value(t, T::ITEM_AREA), "471.08 ");
  EXPECT_EQ(t.GetRowShow(T::ITEM_LW), 0);
  EXPECT_EQ(t.GetRowShow(T::ITEM_MIZUKIRI), 0);
  EXPECT_EQ(t.GetNoteCount(), 2);
}

TEST(QuantitySheet, LengthsNotSeparateKeepOldTextsHidden) {
  // The same sheet is filled twice, to see what the second run leaves from the first.
  T t = Calc(Full(), 1, 2);
  WAKU_INPUTDATA in = Basic();
  in.dLa = 60.0;  // left by an earlier input
  EXPECT_EQ(CheckInputData(in, 0), 1);
  MakeSuuryouData(in, t, 2);
  EXPECT_EQ(t.GetRowShow(T::ITEM_LA), 0);
  EXPECT_EQ(t.GetRowShow(T::ITEM_LB), 0);
  // The old text is still in the item; only the row flag hides it. A reader of the sheet must go
  // by the flag and not by whether there is text.
  EXPECT_EQ(Formula(t, T::ITEM_LA), "La ＝ 60.00 m");
  EXPECT_EQ(t.GetShownRowCount(), 3);
}

TEST(QuantitySheet, WaterCutLengthInBothInputModes) {
  // L = 100 - 12 x 0.3 = 96.40; Lw = L - La - Lf = 96.40 - 60 - 10 = 26.40.
  struct Case {
    const char* name;
    int separate;
    double La, Lb, Lo;
  };
  const Case cases[] = {
      {"separate lengths", 1, 60.0, 40.0, slope::NOVALUE},
      {"total only, La still held", 0, 60.0, slope::NOVALUE, 100.0},
      {"total only, La from Lo - Lb", 0, slope::NOVALUE, 40.0, 100.0},
  };
  // All three records lead to La = 60: given, still held from before, or as 100 - 40. Hence one
  // expected formula and value.
  for (const Case& c : cases) {
    WAKU_INPUTDATA in = Full();
    in.dLa = c.La;
    in.dLb = c.Lb;
    in.dLo = c.Lo;
    const T t = Calc(in, c.separate, 2);
    EXPECT_EQ(Formula(t, T::ITEM_LW), "Lw ＝ L-La-Lf               ＝ 96.40-60.00-10.00 ") << c.name;
    EXPECT_EQ(Value(t, T::ITEM_LW), "26.40 ") << c.name;
    // La is used for Lw in each mode, but has a row of its own only when the lengths are entered
    // separately.
    EXPECT_EQ(t.GetRowShow(T::ITEM_LA), c.separate) << c.name;
  }
  // Separate lengths without La are refused; so is the total alone when
  // nothing in the record gives La.
  WAKU_INPUTDATA in = Full();
  in.dLa = slope::NOVALUE;
  EXPECT_EQ(CheckInputData(in, 1), 0);
  in.dLb = slope::NOVALUE;
  // Lo is supplied so that the refusal can only come from La, which can't be had as Lo - Lb
  // either.
  in.dLo = 100.0;
  EXPECT_EQ(CheckInputData(in, 0), 0);
}

TEST(QuantitySheet, InputCheck) {
  struct Case {
    const char* name;
    void (*change)(WAKU_INPUTDATA&);
    int separate;
    int expected;
  };
  // Each case changes a complete record, so a refusal points to that change. The check asks
  // whether a value is there and whether a bar index is in the list, not whether a number makes
  // sense: N = 0 and a negative Wm pass.
  const std::vector<Case> cases = {
      {"complete", [](WAKU_INPUTDATA&) {}, 1, 1},
      {"La missing", [](WAKU_INPUTDATA& i) { i.dLa = slope::NOVALUE; }, 1, 0},
      {"Lo missing, not separate", [](WAKU_INPUTDATA& i) { i.dLo = slope::NOVALUE; }, 0, 0},
      {"N missing", [](WAKU_INPUTDATA& i) { i.nN = slope::NOVALUE_INT; }, 1, 0},
      {"K missing with factors", [](WAKU_INPUTDATA& i) { i.dK = slope::NOVALUE; }, 1, 0},
      {"K missing, mortar group off",
       [](WAKU_INPUTDATA& i) {
         i.dK = slope::NOVALUE;
         // A missing factor matters only while its group is on.
         i.bGroupOn[0] = 0;
       },
       1, 1},
      {"no bar", [](WAKU_INPUTDATA& i) { i.nRebarDia = -1; }, 1, 0},
      {"bar index past the list", [](WAKU_INPUTDATA& i) { i.nRebarDia = 12; }, 1, 0},
      {"anchor bar missing", [](WAKU_INPUTDATA& i) { i.nSubAncDia = -1; }, 1, 0},
      {"Nb missing", [](WAKU_INPUTDATA& i) { i.nNb = slope::NOVALUE_INT; }, 1, 0},
      {"Ao missing", [](WAKU_INPUTDATA& i) { i.dAo = slope::NOVALUE; }, 1, 0},
      {"Lf missing", [](WAKU_INPUTDATA& i) { i.dLf = slope::NOVALUE; }, 1, 0},
      {"water cut, total only, La from Lo - Lb",
       [](WAKU_INPUTDATA& i) {
         i.dLa = slope::NOVALUE;
         i.dLo = 100.0;
       },
       0, 1},
      {"water cut, total only, nothing gives La",
       [](WAKU_INPUTDATA& i) {
         i.dLa = slope::NOVALUE;
         i.dLb = slope::NOVALUE;
         i.dLo = 100.0;
       },
       0, 0},
      {"total only, no La, water cut off",
       [](WAKU_INPUTDATA& i) {
         i.dLa = i.dLb = slope::NOVALUE;
         i.dLo = 100.0;
         i.bGroupOn[3] = 0;
       },
       0, 1},
      {"zero and negative numbers pass", [](WAKU_INPUTDATA& i) { i.nN = 0; i.dWm = -1.0; }, 1, 1},
  };
  for (const Case& c : cases) {
    WAKU_INPUTDATA in = Full();
    c.change(in);
    EXPECT_EQ(CheckInputData(in, c.separate), c.expected) << c.name;
    // The mode is stored in the record even when the check refuses it.
    EXPECT_EQ(in.bSeparate, c.separate) << c.name;
  }
  WAKU_INPUTDATA in = Full();
  ASSERT_EQ(CheckInputData(in, 1), 1);
  // Full() leaves dLo unset; the check has written La + Lb into it.
  EXPECT_DOUBLE_EQ(in.dLo, 100.0);
}

}  // namespace
