/*
 * Turns numbers into text and back without consulting the process locale. The to_chars and
 * from_chars calls are locale-free by definition, and Atof gets the same effect by giving strtod_l
 * a C locale. The Parse overloads are strict: the whole trimmed text must be used up, and the
 * output variable keeps its old value on failure. Atof and Atoi instead take a leading number and
 * ignore what follows.
 */
#include "interfaces/win/numtext.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace numtext {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// A leading '+' is allowed once; from_chars itself takes only '-'.
bool DropPlus(std::string_view& s) {
  if (s.empty() || s.front() != '+') return true;
  s.remove_prefix(1);
  // "+5" leaves "5", but "+-5" must be refused here, because from_chars would accept the remaining
  // "-5".
  return s.empty() || s.front() != '-';
}

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

}  // namespace

std::string ToText(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string ToFixed(double v, int decimals) {
  // The longest fixed text is a sign, 309 digits, a point and 15 decimals, 326 characters in all,
  // so it fits.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals < 0 ? 0 : decimals > 15 ? 15 : decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : ToText(v);
}

std::string ToText(long long v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool Parse(std::string_view text, double& v) {
  text = TrimBlanks(text);
  if (!DropPlus(text) || text.empty()) return false;
  double d = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), d);
  // from_chars stops quietly at "mm" in "1.5mm", so the end pointer is compared; it also accepts
  // "inf" and "nan", which isfinite turns away.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(d)) return false;
  v = d;
  return true;
}

bool Parse(std::string_view text, long long& v) {
  text = TrimBlanks(text);
  if (!DropPlus(text) || text.empty()) return false;
  long long n = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  v = n;
  return true;
}

bool Parse(std::string_view text, int& v) {
  long long n = 0;
  if (!Parse(text, n) || n < INT_MIN || n > INT_MAX) return false;
  v = int(n);
  return true;
}

double Atof(std::string_view text) {
  // strtod in the C locale is atof's own rule (signs, exponents, underflow
  // to 0, overflow to infinity), whatever locale the process runs in.
  const std::string copy(text);
  return strtod_l(copy.c_str(), nullptr, CLocale());
}

int Atoi(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  bool neg = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    neg = text.front() == '-';
    text.remove_prefix(1);
  }
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    // Stopping here keeps n far from overflow: "99999999999" ends at 9999999999 and is clamped to
    // INT_MAX below. The bound is one above INT_MAX so that "-2147483648" is still read exactly.
    if (n > (long long)INT_MAX + 1) break;
  }
  if (neg) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return int(n);
}

}  // namespace numtext
