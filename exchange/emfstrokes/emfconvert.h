#pragma once
// Turning an embedded object into strokes (the view's "CAD要素に変換"): the
// picture the object keeps (an enhanced metafile) is written into a private
// working folder with its header's frame set to the item's rectangle,
// (0, 0, W, H) in 0.01 mm, and its bounds in the units of its drawing
// records, so that the record file's unit scales the records onto the item;
// vanlisk (beside the program) lists it into the record file, whose strokes
// land on the item as one new group in one undo step; then the user is
// asked whether the object goes.
//
// Objects that only draw themselves live (no metafile kept) cannot be
// converted here.
#include <functional>
#include <string>
#include <string_view>

#include "interfaces/win/cstring.h"

class CVuxWinCntrItem;
class CVuxWinDoc;

// The metafile to list: `emf` with its frame (0, 0, width, height) and its
// bounds in the units of its records (the device bounds taken back through
// the window and viewport of an anisotropic or isotropic mapping set before
// the first drawing record).  False for what is no metafile, a damaged one,
// or a mapping this conversion cannot follow (a fixed metric mapping, a
// mirrored one).
bool PrepareItemMetafile(std::string_view emf, int width, int height, std::string& out);

// Runs the conversion of `item` in `doc`: messages in Japanese on every
// failure; `deleteItem` runs when the user answers Yes to deleting the
// object.  True when strokes were added.
bool ConvertItemToStrokes(CVuxWinDoc& doc, const CVuxWinCntrItem& item, const std::function<void()>& deleteItem);

// vanlisk's program file: beside the program unless set (tests); and the
// time it may take before it is ended (60 s unless set).
void SetVanliskProgram(const CString& path);
CString VanliskProgram();
void SetVanliskTimeoutMs(int ms);
