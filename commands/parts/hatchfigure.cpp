/*
 * Turns the outline the user has entered into a hatch stroke and hands it to the drawing. The
 * figure is erased from the screen first, then checked, closed and given the view's properties;
 * the finished hatch goes into m_pStroke before EntryFinishedStroke runs.
 */
#include "commands/parts/hatchfigure.h"

#include <memory>

#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"

CStroke* CHatchFigure::EntryHatch(const CString& pattern, double angleOrScale, double pitch1, double pitch2,
                                  const CString& failed) {
  m_bContinue = 0;
  CLine* outline = Figure();
  if (!outline) return nullptr;
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  EraseFigure(dc);
  CComBase::OnEntryStroke();
  if (dc) {
    PSETmode(dc);
    // Released ahead of the point check, so the early returns below cannot leave the DC held.
    view->ReleaseClientDC(dc);
  }
  if (!(m_bEnough && outline->GetSize() >= 3 && view)) {
    m_pStroke.reset();
    m_bEnough = 0;
    return nullptr;
  }
  // Repeating the first point closes the figure: a triangle entered with three points goes on with
  // four.
  outline->AddPt(*outline->GetPt(0));
  // The current line type, layer and scale, as every new stroke.
  SetViewProperty(*outline);
  auto hatch = std::make_unique<CHatch>();
  if (!hatch->Create(outline, pattern, angleOrScale, pitch1, pitch2)) {
    m_pStroke.reset();
    m_bEnough = 0;
    AfxMessageBox(failed, MB_OK | MB_ICONEXCLAMATION);
    PostSetCommand(0);
    return nullptr;
  }
  hatch->SetShowEdge(0);
  m_pStroke = std::move(hatch);
  return EntryFinishedStroke();
}
