#pragma once
// Reading a DXF file back with ezdxf (Debian's python3-ezdxf for the system
// Python): one fact per line, a key followed by values.  Numbers go through
// repr, so nothing is rounded on the way.  Also how the exchange tests run
// an outside checker (ezdxf, LibreCAD, tiffinfo, Pillow) for its output.
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

// Runs a shell command line with its error output joined to its output;
// the exit code (-1 when it could not run or was ended by a signal).
int RunCommand(const std::string& command, std::string* output = nullptr);

struct ReadBack {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string output;
  // First line starting with key + " ", without the key.
  std::string Get(const std::string& key) const;
  std::vector<std::string> All(const std::string& key) const;
};

// Runs the reader on `file` (the script goes into `dir`).  Facts: "audit
// <errors> <fixes>", "acadver", "codepage", "insunits", header points,
// "ltype"/"ltdesc" per line type, "layer <name> <off> <colour> <linetype>",
// "layerplot <name> <plot>", "count <type> <n>" per model-space entity type,
// "blockcount <n>" (blocks other than the layouts'), "entity …" per entity,
// "text <hex>" per TEXT, "image <file> <pixels across> <pixels up> <width>
// <height>" per IMAGE.
ReadBack ReadWithEzdxf(const TempDir& dir, const std::string& file);

std::vector<double> Numbers(const std::string& text);
// The hex of a text's UTF-8 bytes, as the reader prints it.
std::string Hex(const std::string& s);
void ExpectNumbers(const std::string& what, const std::string& text, const std::vector<double>& expected);

}  // namespace testsupport
