#pragma once
// Helpers of the rockfall-net part catalogue (CCom130Setting's catalogue
// members are declared in com130setting.h) and the part files shipped with
// the program in data/RocknetParts.
#include <string>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

class CBlock;

namespace netparts {

// The active layer of the view that commands talk to (0 without one).
int ActiveLayer();
// The accessory word of a kind ("クロスクリップ" …; "" outside 0-8).
const char* AccessoryWord(int kind);
// The point of a part chosen by base-point flags from its extent lo..hi:
// x left / centre / right, y bottom / centre / top.  With centreIsOrigin the
// centre choices give `origin` instead; no choice gives `origin`.
CDPoint BasePoint(const CDPoint& lo, const CDPoint& hi, unsigned flags, bool centreIsOrigin, const CDPoint& origin);
// Places the block anew: the point `base` of the part as it draws now goes
// to `pos`, the part turned by `angle` radians about it and magnified by
// `size`.
void Place(CBlock& block, const CDPoint& base, const CDPoint& pos, double angle, double size);
// The extent of the block as it draws; false when it has none.
bool Extent(const CBlock& block, CDPoint& lo, CDPoint& hi);

// The part files shipped with the program: file name and bytes, made with
// the program's own part-file writer.
struct ShippedPart {
  CString name;
  std::string bytes;
};
std::vector<ShippedPart> ShippedParts();

}  // namespace netparts
