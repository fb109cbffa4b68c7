#pragma once
// The STEP AP202 form of an SXF drawing (".p21"): the feature model of
// sxffile.h laid out as ASSOCIATIVE_DRAUGHTING instances of an ISO 10303-21
// file (exchange/step/step21.h), and read back from one.
//
// Which instances each feature becomes is the table kAp202Mapping (in
// sxfap202.cpp, printed by Ap202MappingTable()); styles, colours, curve
// fonts, widths, text fonts and the units are written once and referred to.
#include <string>
#include <vector>

#include "exchange/sxf/sxffile.h"

namespace sxf {

// The AP202 form.
const Form& Ap202Form();

// Every entity name (upper case) the form writes.
const std::vector<std::string>& Ap202EntityNames();

// The mapping table as text: one line per feature, "feature: instances".
std::string Ap202MappingTable();

}  // namespace sxf
