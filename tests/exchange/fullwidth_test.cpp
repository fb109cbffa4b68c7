// Half-width characters of older drawings' texts to their full-width forms,
// checked against ICU's Halfwidth-Fullwidth transform on a table of every
// character the conversion touches, alone and followed by the voiced marks.
#include <gtest/gtest.h>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/fullwidth.h"

namespace {

std::string Utf8(char32_t c) {
  std::string s;
  icu::UnicodeString(UChar32(c)).toUTF8String(s);
  return s;
}

class HalfToFullWidthVsIcu : public ::testing::Test {
 protected:
  void SetUp() override {
    UErrorCode status = U_ZERO_ERROR;
    m_icu.reset(icu::Transliterator::createInstance("Halfwidth-Fullwidth", UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status) && m_icu);
  }
  // ICU's result, with the two choices of ours that keep texts writable in
  // code page 932: a voiced mark that combines with nothing is the spacing
  // mark, and ヷ ヺ (which code page 932 lacks) stay two characters.
  std::string Icu(const std::string& in) const {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(in);
    m_icu->transliterate(s);
    s.findAndReplace(icu::UnicodeString(UChar32(0x3099)), icu::UnicodeString(UChar32(0x309B)));
    s.findAndReplace(icu::UnicodeString(UChar32(0x309A)), icu::UnicodeString(UChar32(0x309C)));
    s.findAndReplace(icu::UnicodeString(UChar32(0x30F7)), icu::UnicodeString(u"ワ゛"));
    s.findAndReplace(icu::UnicodeString(UChar32(0x30FA)), icu::UnicodeString(u"ヲ゛"));
    std::string out;
    s.toUTF8String(out);
    return out;
  }
  std::unique_ptr<icu::Transliterator> m_icu;
};

TEST_F(HalfToFullWidthVsIcu, EveryHalfWidthCharacterAloneAndWithTheVoicedMarks) {
  std::vector<char32_t> table;
  for (char32_t c = 0x20; c <= 0x7E; ++c) table.push_back(c);
  for (char32_t c = 0xFF61; c <= 0xFF9F; ++c) table.push_back(c);
  for (char32_t c = 0xFFE8; c <= 0xFFEE; ++c) table.push_back(c);
  for (char32_t c : {0xA2, 0xA3, 0xA5, 0xA6, 0xAC, 0xAF, 0x20A9}) table.push_back(c);
  int checked = 0;
  for (char32_t c : table) {
    const std::string alone = Utf8(c);
    EXPECT_EQ(HalfToFullWidth(alone), Icu(alone)) << std::hex << unsigned(c);
    for (char32_t mark : {0xFF9E, 0xFF9F}) {
      const std::string pair = alone + Utf8(mark);
      EXPECT_EQ(HalfToFullWidth(pair), Icu(pair)) << std::hex << unsigned(c) << " " << unsigned(mark);
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
}

TEST(HalfToFullWidth, TextsAndWhatPassesUnchanged) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"ｶﾞｷﾞﾊﾟｳﾞ A~\\", "ガギパヴ　Ａ～＼"}, Case{"ﾜﾞｦﾞﾞﾟ", "ワ゛ヲ゛゛゜"},
                        Case{"法面 ＡＢＣ ○", "法面　ＡＢＣ　○"}, Case{"", ""}, Case{"ｰﾞ", "ー゛"}})
    EXPECT_EQ(HalfToFullWidth(std::string(c.in)), std::string(c.out)) << c.in;
  // Bytes that are not UTF-8 (a broken CP932 text kept byte for byte) pass.
  const std::string broken = std::string("\xEF\xBD") + "A" + "\x80";
  EXPECT_EQ(HalfToFullWidth(broken), std::string("\xEF\xBD") + "Ａ" + "\x80");
}

}  // namespace
