#pragma once
// The text-size group of the dialogs that make texts: the rows 高さ, 幅 and
// 間隔, each a number field in millimetres with its spin button and "mm",
// 18 dialog units apart, in a group box.  One template fragment lays it out,
// one exchange helper reads and checks the three numbers, and one holder
// attaches the three spins; the dialog keeps its own control ids and its
// own spin steps.
//
//   DialogTemplate Template() const override {
//     DialogTemplate t("…", 236, 150);
//     AddTextSizeGroup(t, kSizeIds, 7, 64);      // group "サイズ" at (7, 64), 120 × 66
//     return t.DefButton(IDOK, "OK", …);
//   }
//   void DoDataExchange(CDataExchange* pDX) override {
//     DDX_TextSize(pDX, kSizeIds, m_dHeight, m_dWidth, m_dSpace);
//   }
//   BOOL OnInitDialog() override {
//     m_spins.Attach(*this, kSizeIds, [this](UINT spin, int delta) { OnSpinDelta(spin, delta); });
//     …
//   }
#include <functional>

#include "interfaces/vuxsub2/widgets/spinbutton.h"
#include "interfaces/win/dialog.h"

// The ids of one dialog's text-size controls.
struct TextSizeIds {
  UINT height, width, spacing;              // the number fields
  UINT spinHeight, spinWidth, spinSpacing;  // their spins
};

// The group's size in dialog units.
constexpr int kTextSizeGroupWidth = 120;
constexpr int kTextSizeGroupHeight = 66;

// Adds the group with its top-left corner at (x, y): the box titled `title`,
// then per row a label, the field (50 units), its spin (10) and "mm".
DialogTemplate& AddTextSizeGroup(DialogTemplate& t, const TextSizeIds& ids, int x, int y,
                                 const CString& title = "サイズ");

// Exchanges the three numbers, in the order height, width, spacing: height
// and width from 0.1 to 9999 mm, spacing from 0 to 9999 mm.  The first field
// refused keeps the focus, with the range's message.
void DDX_TextSize(CDataExchange* pDX, const TextSizeIds& ids, double& height, double& width, double& spacing);

// The three spins of the group, each reporting its steps (the spin's id, > 0
// up, otherwise down) to `step`; the dialog steps its field itself.
class CTextSizeSpins {
 public:
  void Attach(CDialog& dialog, const TextSizeIds& ids, std::function<void(UINT spinId, int delta)> step);

 private:
  CSpinButtonCtrl m_height, m_width, m_spacing;
};
