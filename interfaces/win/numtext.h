#pragma once
// Numbers in files and on the clipboard: always the C locale.
#include <string>
#include <string_view>

namespace numtext {

// Shortest text that reads back to the same double ("1.5", "0.1", "1e+300").
std::string ToText(double v);
std::string ToText(long long v);
// "%.nf": `decimals` places (0 to 15); as ToText when the number needs more room.
std::string ToFixed(double v, int decimals);

// Whole-text parse (surrounding blanks allowed).  False on anything else.
bool Parse(std::string_view text, double& v);
bool Parse(std::string_view text, int& v);
bool Parse(std::string_view text, long long& v);

// The C library's atof/atoi rule in the C locale: the longest leading number
// after blanks, 0 when there is none.
double Atof(std::string_view text);
int Atoi(std::string_view text);

}  // namespace numtext
