#pragma once
#include <string>

namespace fuzz {
// Writes well-formed inputs of every target into <root>/<target>/seed_*.
void WriteSeeds(const std::string& root);
}  // namespace fuzz
