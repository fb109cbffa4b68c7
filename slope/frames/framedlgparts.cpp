/*
 * Builds, reads and fills the line-type and layer combos for the frame dialogs.
 */
#include "slope/frames/framedlgparts.h"

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/widgets/ltypecombo.h"

namespace framedlg {

const char* const kWidths[6] = {"150", "200", "300", "400", "500", "600"};

void AttachLTypeCombos(CDialog& dlg, CLTypeArray* table, std::initializer_list<LTypePick> picks) {
  for (const LTypePick& p : picks) {
    // The combo is a reference to the dialog's own pointer, which must be null or hold a combo
    // made with new.
    delete p.combo;
    p.combo = new CLTypeCombo;
    p.combo->SubclassDlgItem(p.id, &dlg);
    p.combo->SetComboItems(table);
    p.combo->SetLineType(p.lineType);
  }
}

void StoreLineType(int& setting, const CLTypeCombo* combo) {
  // -1 is a valid line type, so -2 stands for a missing combo and leaves the setting alone.
  const int lineType = combo ? combo->GetLineType() : -2;
  if (lineType >= -1) setting = lineType;
}

void FillLayerCombo(CDialog& dlg, UINT id, CLayerActivation* layers, int selected) {
  dlg.ResetContent(id);
  for (int i = 0; i < CLayerActivation::LAYER_COUNT; ++i) {
    const CLayer* layer = layers ? layers->GetLayer(i) : nullptr;
    dlg.AddString(id, CString::Formatted("%d [ %s ]", i + 1, layer ? layer->GetName().c_str() : ""));
  }
  dlg.SetCurSel(id, selected);
}

}  // namespace framedlg
