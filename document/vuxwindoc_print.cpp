// The document's side of printing, of the clipboard picture and of inserted
// blocks: the print magnification, the print line types, the metafile of
// strokes and the merge of a block's line types.
#include <algorithm>
#include <cmath>

#include "settings/profile_values.h"
#include "document/strokepicture.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"

// The fixed choices return before the arguments are looked at, so UpdatePrintLineTypes can pass
// zeros. For the automatic choice the tighter direction wins: a 420 x 297 sheet on an area of 4200
// x 2970 gives 1.0 both ways, and the result is about 0.877.
double CVuxWinDoc::GetPrintScale(int width, int height) const {
  switch (m_nPrintBai) {
    case 1: return 1.0;
    case 2: return 0.7063020214030915;
    case 3: return 0.5;
    case 4: return 0.35315101070154575;
    default: break;
  }
  const CPaperSpec* sheet = m_pActivePaper;
  // Written as !(x > 0) so that a NaN sheet size is caught along with zero and negative ones
  // before the division.
  if (!sheet || width <= 0 || height <= 0 || !(sheet->GetWidth() > 0) || !(sheet->GetHeight() > 0)) return 1.0;
  return std::min(height / (sheet->GetHeight() * 10.0), width / (sheet->GetWidth() * 10.0)) / 1.140752;
}

void CVuxWinDoc::UpdatePrintLineTypes() {
  const CProfileValues& profile = AppProfileValues();
  const double f = m_nPrintBai == 0 ? 1.0 : GetPrintScale(0, 0);
  // Starting from a fresh copy keeps the factors below from piling up when this runs repeatedly.
  m_printLTypes.CopyFrom(m_ltypes);
  for (int i = 0; i < m_printLTypes.GetSize(); ++i) {
    CLineType2* lt = m_printLTypes.GetLtype(i);
    if (!lt) continue;
    const COLORREF c = profile.bMonochrome ? COLORREF(0) : lt->GetColor();
    lt->SetColor(c);
    lt->SetColor2(c);
    // For example, level 2, width 0.25 and the 50 % choice give 2 * 0.25 * 0.5 = 0.25.
    lt->SetLineWidth(profile.nBoldLine * lt->GetLineWidth() * f);
    // The dashes grow with the print magnification as the width does.
    double segments[CLineType2::MAX_SEGMENTS];
    for (int k = 0; k < CLineType2::MAX_SEGMENTS; ++k) segments[k] = lt->GetSegment(k) * f;
    lt->SetSegments(lt->GetSegCount(), segments);
    lt->ResetCache();
    lt->CreatePenDirect(1);
  }
}

std::string CVuxWinDoc::CopyAsMetafile(CStrokeList* strokes) {
  CStrokeList* list = strokes ? strokes : m_pObjManage->GetStrokeList();
  if (!list) return {};
  UpdatePrintLineTypes();
  return strokepicture::Metafile(*list, &m_printLTypes);
}

void CVuxWinDoc::MergeLineTypes(CLTypeArray* incoming) {
  m_ltypes.SetSequentialID();
  if (incoming) {
    for (int i = 0; i < incoming->GetSize(); ++i) {
      CLineType2* e = incoming->GetLtype(i);
      if (!e) continue;
      int found = -1;
      // The first equal entry wins, and entries appended earlier in this loop are searched too.
      for (int k = 0; k < m_ltypes.GetSize() && found < 0; ++k)
        if (const CLineType2* own = m_ltypes.GetLtype(k); own && *own == *e) found = k;
      if (found >= 0) {
        e->SetID(m_ltypes.GetLtype(found)->GetID());
        m_ltypes.GetLtype(found)->SetUsed(1);
      } else {
        // The size is taken before Add, so the id is the index the appended copy receives.
        e->SetID(m_ltypes.GetSize());
        auto* copy = new CLineType2(*e);
        copy->SetUsed(1);
        m_ltypes.Add(copy);
      }
    }
  }
  UpdatePrintLineTypes();
}
