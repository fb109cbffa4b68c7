#pragma once
// The storage of an embedded object as a drawing keeps it: its cached
// picture ("\x02OlePres000") of a clipboard format (8 a bitmap, 14 an
// enhanced metafile) with its extent in HIMETRIC.
#include <cstdint>
#include <string>

#include "interfaces/win/compound_file.h"

namespace testsupport {

CompoundEntry OleObject(uint32_t format, const std::string& data, int32_t widthHimetric = 2540,
                        int32_t heightHimetric = 2540);

}  // namespace testsupport
