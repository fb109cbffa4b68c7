#include "tests/support/ole_object.h"

namespace testsupport {

namespace {
std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
}  // namespace

CompoundEntry OleObject(uint32_t format, const std::string& data, int32_t widthHimetric, int32_t heightHimetric) {
  // Clipboard format, a target device of its size field only, aspect
  // (content), index, advise flags, reserved, extent, size and the picture.
  const std::string pres = U32(0xFFFFFFFFu) + U32(format) + U32(4) + U32(1) + U32(0xFFFFFFFFu) + U32(2) + U32(0) +
                           U32(uint32_t(widthHimetric)) + U32(uint32_t(heightHimetric)) +
                           U32(uint32_t(data.size())) + data;
  CompoundEntry e;
  e.isStorage = true;
  e.SetStream("\x02OlePres000", pres);
  return e;
}

}  // namespace testsupport
