/*
 * Holds one static set of settings and enters the address of each field, along with those of the
 * printer defaults, in the profile table under numeric keys. Reading the profile therefore changes
 * the very objects that AppProfileValues and AppPrinterDefaults return. Registration runs once, on
 * first access or while the program's static objects are initialised, whichever comes first.
 */
#include "settings/profile_values.h"

#include "interfaces/vuxsub2/base/paper.h"
#include "settings/printer_defaults.h"
#include "interfaces/win/profile_binding.h"

CProfileValues& AppProfileValues() {
  static CProfileValues v;
  RegisterAppProfileKeys();
  return v;
}

void RegisterAppProfileKeys() {
  static bool done = false;
  if (done) return;
  // Set before AppProfileValues is called below, because that function calls back here; set any
  // later, the two would call each other without end.
  done = true;
  CProfileValues& v = AppProfileValues();
  CPrinterDefaults& p = AppPrinterDefaults();
  using namespace profile;
  // The number after the variable is the key's line in the written file.
  Register("zorek5", {
      IntKey(10, &v.nPaperSize, 1).Range(0, PAPER_SIZE_COUNT - 1),
      DoubleKey(11, &v.dPaperWidth, 2).Range(1.0, 1.0e6),
      DoubleKey(12, &v.dPaperHeight, 3).Range(1.0, 1.0e6),
      DoubleKey(13, &v.dPaperMargin, 4).Range(0.0, 1.0e6),
      IntKey(14, &v.bMonochrome, 5),
      IntKey(15, &v.nPrintScale, 6).Range(0, 4),
      IntKey(27, &v.nBoldLine, 7),
      ShortKey(16, &p.dmOrientation, 8),
      ShortKey(17, &p.dmPaperSize, 9),
      ShortKey(18, &p.dmPaperLength, 10),
      ShortKey(19, &p.dmPaperWidth, 11),
      IntKey(20, &v.nCoordDlgLeft, 12),
      IntKey(21, &v.nCoordDlgTop, 13),
      IntKey(22, &v.nFilterDlgLeft, 14),
      IntKey(23, &v.nFilterDlgTop, 15),
      IntKey(24, &v.nUndoDepth, 16).EmptyGives(10).Min(1),
      IntKey(25, &v.nViewRectCount, 17).EmptyGives(50).Min(1),
      IntKey(26, &v.nLocusPoints, 18).EmptyGives(5).Min(1),
      IntKey(28, &v.bAutoSave, 19).EmptyGives(1),
      IntKey(29, &v.nAutoSaveMinutes, 20).EmptyGives(10).Min(1),
      IntKey(30, &v.nOptionsPage3Value6, 21).EmptyGives(0),
      TextKey(133, &v.strPartFolder, 117),
      TextKey(134, &v.strHatchFolder, 118),
  });
}

namespace {
// Registration at load time when this file is linked.
const bool s_registered = (RegisterAppProfileKeys(), true);
}  // namespace
