#pragma once
// The XML files read by the anchor-design program TALVEN: the transfer file
// of the anchor material and the per-type quantities, and the system file
// of the anchor settings.  Both are written with libxml2's text writer,
// declared Shift_JIS and made of code page 932 bytes, each written whole
// through a temporary file (a failed write leaves the old file as it was).
// Their schema is data/talven.xsd.
#include <string>

#include "interfaces/win/cstring.h"

class CAncArray;
class CAncTypeArray;
class CAncSettei;

namespace talven {

// The bytes of the transfer file: the common material of `grid` and one
// SURYOU_LIST per row of `types` (the total row is not written).
std::string TransferXml(const CAncArray& grid, const CAncTypeArray& types);
// The bytes of the system file.
std::string SystemXml(const CAncSettei& settei);

// Writes `bytes` to `path` whole; false with the reason in `error`.
bool WriteXmlFile(const CString& path, const std::string& bytes, CString* error);

// Validates the file at `path` against the schema at `xsdPath`; false with
// libxml2's messages in `errors`.
bool ValidateXmlFile(const CString& path, const CString& xsdPath, std::string* errors = nullptr);

// `v` with `decimals` decimals, whatever the locale ("1.500").
std::string Fixed(double v, int decimals);

// The file of `name` in `folder` (a separator is added when missing).
CString InFolder(const CString& folder, const char* name);

}  // namespace talven
