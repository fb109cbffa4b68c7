#pragma once
// What the frame dialogs of commands 101 and 102 share: the list of frame
// widths, the line-type combos (the first entry stands for -1) and the
// combo of the 256 layers.
#include <initializer_list>

#include "interfaces/win/dialog.h"

class CLTypeArray;
class CLayerActivation;
class CLTypeCombo;

namespace framedlg {

extern const char* const kWidths[6];  // "150" … "600"

// One line-type combo: created with new over control `id` (an earlier one
// is deleted), filled from the table and set to `lineType`.
struct LTypePick {
  CLTypeCombo*& combo;
  UINT id;
  int lineType;
};
void AttachLTypeCombos(CDialog& dlg, CLTypeArray* table, std::initializer_list<LTypePick> picks);
// The combo's line type into `setting` (unchanged when nothing is chosen).
void StoreLineType(int& setting, const CLTypeCombo* combo);
// The layers as "%d [ %s ]" (number from 1, the layer's name), `selected`
// chosen.
void FillLayerCombo(CDialog& dlg, UINT id, CLayerActivation* layers, int selected);

}  // namespace framedlg
