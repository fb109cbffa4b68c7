/*
 * Keeps one fixed table of line types, indexed by line kind, and answers from it both the name of
 * a kind and the full list, so the two agree on order.
 */
#include "exchange/dxf/dxflinetypes.h"

namespace dxf {

namespace {
struct Kind {
  const char* name;
  const char* description;  // "･" is the half-width middle dot (one CP932 byte)
  std::vector<double> dashes;
  // The sum of the dashes without their signs, a minus marking a gap: 31.5 + 6.3 + 6.3 + 6.3 =
  // 50.4 for DASHDOT.
  double length;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"CONTINUOUS", "Continuous", {}, 0},
      {"DASHED", "- - - - - - - - - - - - - - - - - - - - -", {10.5, -2.1}, 12.6},
      {"DOT", "･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･ ･", {4, -4}, 8},
      {"DASHDOT", "- ･ - ･ - ･ - ･ - ･ - ･ - ･ - ･ - ･ - ･ -", {31.5, -6.3, 6.3, -6.3}, 50.4},
      {"DIVIDE", "- ･･ - ･･ - ･･ - ･･ - ･･ - ･･ - ･･ - ･･ -", {29, -5.8, 5.8, -5.8, 5.8, -5.8}, 58},
  };
  return kinds;
}
}  // namespace

const char* LinetypeName(int kind) {
  const auto& k = Kinds();
  return (kind >= 0 && kind < int(k.size())) ? k[size_t(kind)].name : k[0].name;
}

std::vector<Linetype> StandardLinetypes() {
  std::vector<Linetype> out;
  for (const Kind& k : Kinds()) out.push_back({k.name, k.description, k.dashes, k.length});
  return out;
}

}  // namespace dxf
