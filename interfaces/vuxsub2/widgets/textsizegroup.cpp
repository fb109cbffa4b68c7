/*
 * Lays out the three size rows, exchanges their numbers with the dialog's data and attaches their
 * spins. The same TextSizeIds must go to all three functions, since the ids are what ties a field
 * to its spin.
 */
#include "interfaces/vuxsub2/widgets/textsizegroup.h"

DialogTemplate& AddTextSizeGroup(DialogTemplate& t, const TextSizeIds& ids, int x, int y, const CString& title) {
  t.Group(title, x, y, kTextSizeGroupWidth, kTextSizeGroupHeight);
  const struct {
    const char* label;
    UINT edit, spin;
  } rows[] = {{"高さ", ids.height, ids.spinHeight}, {"幅", ids.width, ids.spinWidth}, {"間隔", ids.spacing, ids.spinSpacing}};
  for (int i = 0; i < 3; ++i) {
    // With y = 64 the rows start at 76, 94 and 112, and the last ends at 124, inside the box's
    // lower edge at 130.
    const int rowY = y + 12 + 18 * i;
    t.Static(rows[i].label, x + 7, rowY + 2, 24, 8)
        .Edit(rows[i].edit, x + 33, rowY, 50, 12)
        .Custom(rows[i].spin, x + 83, rowY, 10, 12)
        .Static("mm", x + 97, rowY + 2, 16, 8);
  }
  return t;
}

void DDX_TextSize(CDataExchange* pDX, const TextSizeIds& ids, double& height, double& width, double& spacing) {
  DDX_Text(pDX, ids.height, height);
  DDV_MinMaxDouble(pDX, height, 0.1, 9999);
  DDX_Text(pDX, ids.width, width);
  DDV_MinMaxDouble(pDX, width, 0.1, 9999);
  DDX_Text(pDX, ids.spacing, spacing);
  DDV_MinMaxDouble(pDX, spacing, 0, 9999);
}

void CTextSizeSpins::Attach(CDialog& dialog, const TextSizeIds& ids, std::function<void(UINT spinId, int delta)> step) {
  const std::pair<CSpinButtonCtrl*, UINT> spins[] = {
      {&m_height, ids.spinHeight}, {&m_width, ids.spinWidth}, {&m_spacing, ids.spinSpacing}};
  for (const auto& [spin, id] : spins) {
    spin->SubclassDlgItem(id, &dialog);
    // Each spin holds its own copy of `step`, which therefore outlives this call; returning true
    // keeps the spin from moving its own position.
    spin->OnDeltaPos = [step, id = id](int delta) {
      if (step) step(id, delta);
      return true;
    };
  }
}
