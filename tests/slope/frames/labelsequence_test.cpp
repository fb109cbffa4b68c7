/*
 * Pins down how a CLabelSequence turns a style, a stored start and an item offset into a label.
 * Style 1 counts numbers, 2 letters and 3 kana. GetLabel reads the stored fields as they are and
 * answers "*" when it can't count from them, while Normalize, SetStart, Advance and Reset rewrite
 * those fields. The tests therefore set fields directly, call one of these, and look at both the
 * stored start and the labels that follow from it.
 */
#include "slope/frames/labelsequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CLabelSequence Letters(const char* start) {
  CLabelSequence s;
  s.m_nStyle = 2;
  s.m_strStartLetter = start;
  return s;
}

CLabelSequence Kana(const char* start) {
  CLabelSequence s;
  s.m_nStyle = 3;
  s.m_strStartIroha = start;
  return s;
}

// n is an offset from the start, so 0 gives the label of the start itself.
std::string Label(const CLabelSequence& s, int n, bool variant = false) { return s.GetLabel(n, variant).str(); }

TEST(LabelSequence, NewSequenceHasDefaultsAndCountsFromOne) {
  CLabelSequence s;
  EXPECT_EQ(s.m_nStyle, 1);
  EXPECT_EQ(s.m_nStartNumber, 1);
  EXPECT_EQ(s.m_strStartLetter.str(), "A");
  EXPECT_EQ(s.m_strStartIroha.str(), "い");
  EXPECT_EQ(s.m_strStartGojuon.str(), "あ");
  EXPECT_EQ(Label(s, 0), "1");
  EXPECT_EQ(Label(s, 1), "2");
  EXPECT_EQ(Label(s, 2), "3");
  // One before the start 1 would be 0, and the answer is "*" rather than "0".
  EXPECT_EQ(Label(s, -1), "*");
}

TEST(LabelSequence, LetterTableFromA) {
  const CLabelSequence s = Letters("A");
  // There is no zero digit: 26 one-letter labels take offsets 0 to 25, 676 two-letter ones 26 to
  // 701, and 17576 three-letter ones 702 to 18277.
  const std::vector<std::pair<int, std::string>> table = {
      {0, "A"},  {25, "Z"},  {26, "AA"},  {27, "AB"},  {51, "AZ"},
      {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {703, "AAB"}, {18277, "ZZZ"}};
  for (const auto& [n, label] : table) EXPECT_EQ(Label(s, n), label) << "item " << n;
  // A later start letter shifts the whole table.
  EXPECT_EQ(Label(Letters("C"), 24), "AA");
  // Z stands at 25, and 25 + 676 = 701, the last two-letter label.
  EXPECT_EQ(Label(Letters("Z"), 676), "ZZ");
}

TEST(LabelSequence, LetterVariantOnlyWhenAskedFor) {
  CLabelSequence s = Letters("A");
  s.m_bLowerCase = 1;
  // The flag alone changes nothing; the caller has to ask for the variant as well.
  EXPECT_EQ(Label(s, 26, true), "aa");
  EXPECT_EQ(Label(s, 26, false), "AA");
}

TEST(LabelSequence, OnlyTheFirstLetterOfTheStartCounts) {
  // Moved on past Z, the stored label is two letters and the sequence goes
  // on from its first letter, so drawings number their balloons A, B, ...
  CLabelSequence s = Letters("Y");
  // Y stands at 24, and 24 + 3 = 27 is AB in the table above.
  s.Advance(3);
  EXPECT_EQ(s.m_strStartLetter.str(), "AB");
  EXPECT_EQ(Label(s, 0), "A");
  EXPECT_EQ(Label(s, 1), "B");
  EXPECT_EQ(Label(s, 26), "AA");
  // Counted from the A of "AB", two further is C, not AD.
  s.Advance(2);
  EXPECT_EQ(s.m_strStartLetter.str(), "C");
  // A start typed as several letters (not accepted by IsValidLabel, but
  // stored by the editing grid) counts from its first letter too.
  CLabelSequence typed = Letters("dz");
  typed.Normalize();
  // Normalize makes the letters capital but does not cut the text down to one letter.
  EXPECT_EQ(typed.m_strStartLetter.str(), "DZ");
  EXPECT_EQ(Label(typed, 0), "D");
  EXPECT_EQ(Label(typed, 1), "E");
  // Not normalised, a start without a letter first gives "*".
  EXPECT_EQ(Label(Letters("1A"), 0), "*");
  EXPECT_EQ(Label(Letters(""), 0), "*");
}

TEST(LabelSequence, KanaTable) {
  EXPECT_EQ(Label(Kana("い"), 47), "ん");
  // The 48 kana take offsets 0 to 47; after that the order starts again instead of growing to two
  // characters as the letters do.
  EXPECT_EQ(Label(Kana("い"), 48), "い");
  EXPECT_EQ(Label(Kana("ん"), 1), "い");
  // あ is the 36th kana of the iroha order.
  const CLabelSequence a = Kana("あ");
  EXPECT_EQ(Label(a, 0), "あ");
  EXPECT_EQ(Label(a, 1), "さ");
  EXPECT_EQ(Label(a, 2), "き");
  // A run of consecutive kana counts from its first.
  EXPECT_EQ(Label(Kana("ろは"), 0), "ろ");
}

TEST(LabelSequence, KatakanaVariantAndKatakanaStart) {
  CLabelSequence s = Kana("い");
  s.m_bKatakana = 1;
  EXPECT_EQ(Label(s, 1, true), "ロ");
  EXPECT_EQ(Label(s, 1, false), "ろ");
  // A katakana start is found at the place of its hiragana, and the labels come out in hiragana
  // unless the variant is asked for.
  const CLabelSequence kata = Kana("ア");
  EXPECT_EQ(Label(kata, 0), "あ");
  EXPECT_EQ(Label(kata, 1), "さ");
}

TEST(LabelSequence, KanaAdvanceStoresHiragana) {
  CLabelSequence s = Kana("い");
  s.m_bKatakana = 1;
  s.Advance(2);
  // Two on from い is は; the katakana flag affects the labels shown, not the start stored.
  EXPECT_EQ(s.m_strStartIroha.str(), "は");
}

TEST(LabelSequence, InvalidKanaStartGivesStarUntilNormalized) {
  CLabelSequence s = Kana("x");
  EXPECT_EQ(Label(s, 0), "*");
  s.Normalize();
  EXPECT_EQ(s.m_strStartIroha.str(), "い");
  EXPECT_EQ(Label(s, 0), "い");
}

TEST(LabelSequence, Normalize) {
  CLabelSequence s;
  s.m_nStyle = 7;
  s.m_strStartLetter = "b2";
  s.m_strStartGojuon = "z";
  s.Normalize();
  EXPECT_EQ(s.m_nStyle, 1);
  // A start that begins with a letter keeps its tail, here the 2; only one without a leading
  // letter, such as "9" below, falls back to "A".
  EXPECT_EQ(s.m_strStartLetter.str(), "B2");
  EXPECT_EQ(s.m_strStartGojuon.str(), "あ");
  s.m_nStyle = 2;
  EXPECT_EQ(Label(s, 0), "B");
  EXPECT_EQ(Label(s, 1), "C");
  s.m_strStartLetter = "9";
  s.Normalize();
  EXPECT_EQ(s.m_strStartLetter.str(), "A");
}

TEST(LabelSequence, SetStart) {
  CLabelSequence s;
  // "0" leaves the start at 1, although IsValidLabel accepts that text.
  s.SetStart("0", false);
  EXPECT_EQ(s.m_nStartNumber, 1);
  // The blanks are ignored, and true takes the label after the given one: 12 becomes 13.
  s.SetStart(" 12 ", true);
  EXPECT_EQ(s.m_nStartNumber, 13);
  s.m_nStyle = 2;
  s.SetStart("c", false);
  EXPECT_EQ(s.m_strStartLetter.str(), "C");
  s.m_nStyle = 3;
  s.SetStart("ろ", true);
  EXPECT_EQ(s.m_strStartIroha.str(), "は");
}

TEST(LabelSequence, IsValidLabel) {
  struct Case {
    int style;
    const char* text;
    bool valid;
  };
  // Several kana pass only as a run in iroha order: "いろ" does, "あい" does not, since さ follows あ.
  const std::vector<Case> cases = {
      {1, "0", true},      {1, "007", true},   {1, " 12 ", true}, {1, "-1", false},  {1, "", false},
      {1, "1a", false},    {2, "a", true},     {2, "A*", true},   {2, "A*B", true},  {2, "AB", false},
      {2, "zz", false},    {2, "Z*", true},    {2, "A1", false},   {2, "  ", false},  {3, "い", true},   {3, "ロ", true},
      {3, "いろ", true},   {3, "あい", false}, {3, "A", false},
  };
  for (const Case& c : cases) {
    CLabelSequence s;
    s.m_nStyle = c.style;
    EXPECT_EQ(s.IsValidLabel(c.text), c.valid) << "style " << c.style << " text '" << c.text << "'";
  }
  CLabelSequence bad;
  bad.m_nStyle = 9;
  // The check changes the object: the unknown style 9 becomes 1 first, and "5" is then judged as a
  // number.
  EXPECT_TRUE(bad.IsValidLabel("5"));
  EXPECT_EQ(bad.m_nStyle, 1);
}

TEST(LabelSequence, ResetBits) {
  CLabelSequence s;
  s.m_nStyle = 3;
  s.m_strStartIroha = "ろ";
  s.m_strStartGojuon = "か";
  s.m_bKatakana = 1;
  s.m_bLowerCase = 1;
  // Only the start of the style in force is reset, so with style 3 the gojuon start stays か.
  s.Reset(CLabelSequence::RESET_CURRENT_START);
  EXPECT_EQ(s.m_strStartIroha.str(), "い");
  EXPECT_EQ(s.m_strStartGojuon.str(), "か");
  s.Reset(CLabelSequence::RESET_CURRENT_VARIANT);
  EXPECT_EQ(s.m_bKatakana, 0);
  EXPECT_EQ(s.m_bLowerCase, 1);
  s.m_nExtraFlag = 5;
  s.Reset(CLabelSequence::RESET_STYLE);
  EXPECT_EQ(s.m_nStyle, 1);
  EXPECT_EQ(s.m_bLowerCase, 0);
  EXPECT_EQ(s.m_nExtraFlag, 0);
}

TEST(LabelSequence, CopyTakesEveryField) {
  CLabelSequence s = Kana("ゑ");
  s.m_bKatakana = 1;
  s.m_nExtraFlag = 3;
  const CLabelSequence c = s;
  EXPECT_EQ(c.m_strStartIroha.str(), "ゑ");
  EXPECT_EQ(c.m_nExtraFlag, 3);
  // ひ follows ゑ, so ヒ appears only if both the start and the katakana flag were copied.
  EXPECT_EQ(Label(c, 1, true), "ヒ");
}

}  // namespace
