#pragma once
// Code page 932 at the file boundaries.  Conversion goes through iconv's
// "CP932" (not "SHIFT_JIS", which rejects "－" and "～").
#include <string>
#include <string_view>

#include "interfaces/win/cstring.h"

namespace cp932 {

// UTF-8 → CP932.  Returns false when a character has no CP932 form; `bad`
// then names the first such character (UTF-8) and `out` is left empty.  A
// kept byte (see Decode) has no form either where the byte after it would
// complete it into another character.
bool Encode(std::string_view utf8, std::string& out, std::string* bad = nullptr);

// CP932 → UTF-8.  Returns false on bytes that are not CP932.  Each such byte
// b is kept as the private-use character U+F700 + b (U+F780 … U+F7FF), which
// Encode writes back as the byte b: a broken string survives a read and a
// write unchanged.
bool Decode(std::string_view bytes, std::string& out);

// Convenience forms.
CString FromBytes(std::string_view bytes);  // lenient Decode
// UTF-16LE code units → UTF-8 (used by archives and metafiles).  Unpaired
// surrogates become U+FFFD.
std::string FromUtf16(const char16_t* units, size_t count);

// Appends the UTF-8 form of the code point `c`.
void AppendUtf8(std::string& out, char32_t c);

// Number of bytes the text takes in CP932 (characters without a CP932 form
// count 1 byte each; use Encode to refuse them).
int Length(std::string_view utf8);

// True when every character of the text has a CP932 form.
bool Representable(std::string_view utf8, std::string* bad = nullptr);

}  // namespace cp932

inline int Cp932Length(const CString& s) { return cp932::Length(s.view()); }
