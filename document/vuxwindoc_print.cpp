// The document's side of printing: the print magnification and the print
// line types.
#include <algorithm>
#include <cmath>

#include "app/settings/profile_values.h"
#include "document/vuxwindoc.h"

double CVuxWinDoc::GetPrintScale(int width, int height) const {
  switch (m_nPrintBai) {
    case 1: return 1.0;
    case 2: return 0.7063020214030915;
    case 3: return 0.5;
    case 4: return 0.35315101070154575;
    default: break;
  }
  const CPaperSpec* sheet = m_pActivePaper;
  if (!sheet || width <= 0 || height <= 0 || !(sheet->GetWidth() > 0) || !(sheet->GetHeight() > 0)) return 1.0;
  return std::min(height / (sheet->GetHeight() * 10.0), width / (sheet->GetWidth() * 10.0)) / 1.140752;
}

int CVuxWinDoc::GetMonochromePrint() { return AppProfileValues().bMonochrome; }

int CVuxWinDoc::GetBoldLevel() { return AppProfileValues().nBoldLine; }

void CVuxWinDoc::UpdatePrintLineTypes() {
  const double f = m_nPrintBai == 0 ? 1.0 : GetPrintScale(0, 0);
  const int level = std::clamp(GetBoldLevel(), 0, 4);
  const bool mono = GetMonochromePrint() != 0;
  m_printLTypes.CopyFrom(m_ltypes);
  for (int i = 0; i < m_printLTypes.GetSize(); ++i) {
    CLineType2* lt = m_printLTypes.GetLtype(i);
    if (!lt) continue;
    const COLORREF c = mono ? RGB(0, 0, 0) : lt->GetColor();
    lt->SetColor(c);
    lt->SetColor2(c);
    lt->SetLineWidth(level * lt->GetLineWidth() * f);
    lt->ResetCache();
    lt->CreatePenDirect(1);
  }
}
