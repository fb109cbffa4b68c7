#include <gtest/gtest.h>

#include <string>

#include "interfaces/win/cp932.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

TEST(Cp932, RoundTripOfTheCharactersThatDifferBetweenCodecs) {
  struct Case { const char* text; std::string bytes; };
  const Case cases[] = {
      {"－", Bytes({0x81, 0x7C})},                // full-width hyphen-minus: refused by plain Shift_JIS
      {"～", Bytes({0x81, 0x60})},                // full-width tilde
      {"ﾌｧｲﾙ", Bytes({0xCC, 0xA7, 0xB2, 0xD9})},  // half-width katakana, one byte each
      {"髙", Bytes({0xFB, 0xFC})},                // vendor extension
      {"用紙設定-1", Bytes({0x97, 0x70, 0x8E, 0x86, 0x90, 0xDD, 0x92, 0xE8, '-', '1'})},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string encoded, bad = "untouched";
    ASSERT_TRUE(cp932::Encode(c.text, encoded, &bad));
    EXPECT_EQ(encoded, c.bytes);
    std::string decoded;
    ASSERT_TRUE(cp932::Decode(encoded, decoded));
    EXPECT_EQ(decoded, c.text);
    EXPECT_EQ(cp932::Length(c.text), int(c.bytes.size()));
    EXPECT_TRUE(cp932::Representable(c.text));
  }
}

TEST(Cp932, CharactersOutsideAreReportedNotReplaced) {
  struct Case { const char* text; const char* bad; int length; };
  const Case cases[] = {
      {"図面😀", "😀", 5},
      {"café", "é", 4},
      {"a¦b", "¦", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out = "stale", bad;
    EXPECT_FALSE(cp932::Encode(c.text, out, &bad));
    EXPECT_EQ(bad, c.bad);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(cp932::Representable(c.text));
    EXPECT_EQ(cp932::Length(c.text), c.length);  // one byte for each character without a form
  }
}

TEST(Cp932, BytesThatAreNotCp932SurviveARoundTrip) {
  // 0x81 0x20 is a lead byte without a valid trail; a lone lead byte ends
  // the text (a character cut in half); 0x80 and 0xFF are no characters.
  struct Case { std::string bytes; std::string text; };
  const Case cases[] = {
      {Bytes({'A', 0x81, 0x20, 'B', 0x97}), "A\uF781 B\uF797"},
      {Bytes({0x80, 0xFF, 0x97, 0x70}), "\uF780\uF7FF用"},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_FALSE(cp932::Decode(c.bytes, text));  // reported
    EXPECT_EQ(text, c.text);
    std::string back;
    ASSERT_TRUE(cp932::Encode(text, back));
    EXPECT_EQ(back, c.bytes);
    EXPECT_EQ(cp932::Length(text), int(c.bytes.size()));
  }
  EXPECT_EQ(cp932::FromBytes(Bytes({0x97, 0x70})), CString("用"));
  // Other private-use characters are not raw bytes, nor are those of bytes
  // that read alone as a character (half-width katakana): they are refused,
  // never written as a byte that reads back as other text.
  for (const char* other : {"\uF700", "\uF741", "\uF7A1", "\uF7D7", "\uF7DF"}) {
    SCOPED_TRACE(other);
    std::string out, bad;
    EXPECT_FALSE(cp932::Encode(std::string("ｱ") + other, out, &bad));
    EXPECT_EQ(bad, other);
    EXPECT_FALSE(cp932::Representable(other));
  }
  // The bytes next to them that Decode keeps are still raw bytes.
  for (const char* raw : {"\uF7A0", "\uF7E0"}) {
    SCOPED_TRACE(raw);
    std::string out, back;
    ASSERT_TRUE(cp932::Encode(raw, out));
    EXPECT_EQ(out.size(), 1u);
    cp932::Decode(out, back);
    EXPECT_EQ(back, raw);
  }
}

TEST(Cp932, AKeptLeadByteNeverMergesWithTheTextAfterIt) {
  // A half character (lead byte 0x81) joined to more text: written as it
  // is, 0x81 and the next byte would come back as one other character.
  struct Case { std::string text; bool merges; };
  const Case cases[] = {
      {"\uF781@", true},         // 0x81 0x40 would read as "　"
      {"\uF781\uF781", true},    // 0x81 0x81 would read as "＝"
      {"A\uF781あ", true},        // 0x81 0x82 …
      {"\uF781 B", false},        // 0x81 0x20 is no character: reads back as written
      {"\uF780@", false},         // 0x80 is no lead byte
      {"B\uF781", false},         // at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string bytes, bad;
    if (c.merges) {
      EXPECT_FALSE(cp932::Encode(c.text, bytes, &bad));
      EXPECT_EQ(bad, "\uF781");
      EXPECT_TRUE(bytes.empty());
      continue;
    }
    ASSERT_TRUE(cp932::Encode(c.text, bytes, &bad));
    std::string back;
    cp932::Decode(bytes, back);
    EXPECT_EQ(back, c.text);
  }
}

TEST(Cp932, AKeptByteBeforeACharacterOfTwoCodesReadsBackByteForByte) {
  // 0xEE 0xEE is no character, so the first 0xEE is kept; 0xEE 0xE7 is a
  // character of the NEC row whose preferred code (IBM row) would merge
  // with the kept byte.  The save writes the other code.
  const std::string cases[] = {
      std::string("\xEE\xEE\xE7", 3),
      std::string("a\xEE\xEE\xE7z", 5),
      std::string("\xEE\xEE\xEE\xEE\xE7", 5),
  };
  for (const std::string& bytes : cases) {
    std::string text, again, back;
    EXPECT_FALSE(cp932::Decode(bytes, text));
    ASSERT_TRUE(cp932::Encode(text, again));
    cp932::Decode(again, back);
    EXPECT_EQ(back, text);
    EXPECT_EQ(again, bytes);
  }
}

TEST(Cp932, Utf16UnitsBecomeUtf8) {
  const char16_t pair[] = {u'図', 0xD83D, 0xDE00, 0xD800, u'x'};
  EXPECT_EQ(cp932::FromUtf16(pair, 5), "図😀\xEF\xBF\xBDx");
}

TEST(Cp932, LengthHelperCountsCp932Bytes) {
  EXPECT_EQ(Cp932Length(CString("用紙ﾌｧｲﾙ")), 8);
  EXPECT_EQ(Cp932Length(CString("abc")), 3);
}

}  // namespace
