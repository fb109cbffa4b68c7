#pragma once
// Half-width characters to their full-width forms, for texts that come from
// older drawings where half-width characters stood for full-width ones.
//
// ASCII (the blank becomes the ideographic space U+3000, the others
// U+FF01 … U+FF5E), the half-width katakana and punctuation (U+FF61 …
// U+FF9F; a kana followed by a half-width voiced or semi-voiced mark becomes
// the one voiced kana, ｶﾞ → ガ, ｳﾞ → ヴ, ﾊﾟ → パ), the half-width forms
// U+FFE8 … U+FFEE and the signs ¢ £ ¬ ¯ ¦ ¥ ₩ become what the Unicode
// half-width/full-width mapping gives them.  Two choices keep every result
// writable in code page 932: a voiced mark that combines with nothing
// becomes the spacing mark ゛ (゜), and ﾜﾞ and ｦﾞ stay two characters (ワ゛,
// ヲ゛).  Every other character, and bytes that are not UTF-8, pass
// unchanged.
#include <string>
#include <string_view>


std::string HalfToFullWidth(std::string_view utf8);
