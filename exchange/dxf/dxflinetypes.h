#pragma once
// The five line kinds of a drawing as DXF line types: names, descriptions
// and dash patterns, the same numbers at every scale and unit.
#include <vector>

#include "exchange/dxf/dxfwriter.h"

namespace dxf {

// The DXF name of line kind 0 … 4 (solid, dashed, dotted, dash-dot,
// dash-dot-dot); kinds outside that range are solid.
const char* LinetypeName(int kind);
// The five line types in kind order.
std::vector<Linetype> StandardLinetypes();

}  // namespace dxf
