/*
 * Collects the clicks of a leader in m_pLine, shows the fixed part plus a segment to the cursor,
 * and turns the line into a text leader on entry. The first click creates the line and later ones
 * append to it; from the second click on the figure counts as enough. OnEntryStroke then takes the
 * leader from the virtual MakeLeader, so a derived command can supply another kind of leader while
 * the clicking stays the same.
 */
#include "commands/annotate/com34.h"

#include "commands/annotate/pulloutdlg.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/win/dc.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 34,
    .className = "CCom34",
    .create = MakeCommand<CCom34>,
    .caption = "引出し線",
    .itemId = 32864,
    .strings = {{IDS_PULLOUT_TIP, "引出し線の先端の位置を指定してください。"},
                {IDS_PULLOUT_BEND, "引出し線の折れ点を指定してください。"},
                {IDS_PULLOUT_TEXT, "引出し線の文字を入力してください。"}},
});
}  // namespace

CString CCom34::s_strLastText = "ここに文字を入力します";

CCom34::CCom34() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bContinue = 0;
  m_strGuide[0] = LoadResString(IDS_PULLOUT_TIP);
  m_strGuide[1] = LoadResString(IDS_PULLOUT_BEND);
  m_strGuide[2] = LoadResString(IDS_PULLOUT_TEXT);
}

CCom34::~CCom34() = default;

void CCom34::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pLine || m_pLine->GetSize() == 0) return;
  CViewInfo* vi = view->GetViewInfo();
  CPen* old = m_pLine->SelectPen(dc, DRAW_TEMP, vi);
  // With a single point there is no fixed segment yet, only the one from that point to the cursor.
  if (m_pLine->GetSize() >= 2) m_pLine->Draw(dc, vi, DRAW_TEMP);
  MyLine(dc, vi, *m_pLine->GetLastPoint(), at);
  if (old) dc->SelectObject(old);
}

unsigned long CCom34::OnLButtonDown(CDC* dc, CDPoint point) {
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    m_pLine = std::make_unique<CLine>();
    SetViewProperty(*m_pLine);
    m_nMoveStat = MOVE_NONE;
    ReSetEnough();
  }
  ChangeRubberBand(dc, p, [&] {
    // The point is added inside the callback because DrawRubberBand draws from the last point of
    // m_pLine.
    m_pLine->AddPt(p);
    AddCT();
  });
  // Two points, the tip and one bend, are the least a leader needs; further clicks only add bends.
  if (m_nCT >= 2) SetEnough();
  return 0;
}

void CCom34::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || !m_pLine || m_pLine->GetSize() == 0) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

void CCom34::DrawTemp(CDC* dc) { CComBase::DrawTemp(dc); }

CStroke* CCom34::MakeLeader(const CLine& line) {
  auto leader = std::make_unique<CPulloutLine>(&line, nullptr);
  SetViewProperty(*leader);
  // The last text is put in before the dialog is created. The dialog edits the leader itself,
  // which is why the new text is read back from it after OK.
  leader->GetText()->SetString(s_strLastText);
  leader->SetPulloutStr(s_strLastText);
  CSetPulloutTextDlg dlg(leader.get());
  // On Cancel the unique_ptr frees the leader and s_strLastText keeps its earlier value.
  if (dlg.DoModal() != IDOK) return nullptr;
  s_strLastText = leader->GetText()->GetString();
  return leader.release();
}

CStroke* CCom34::OnEntryStroke() {
  if (!m_pLine) {
    // Nothing clicked yet: only the end of the step.
    CComBase::OnEntryStroke();
    OnEntryStrokeAfter();
    return nullptr;
  }
  // The line must still exist here, as DrawRubberBand draws nothing without m_pLine; it is
  // released only further down.
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  IVuxView* view = FindActiveView();
  // Too few points or no view drops the line and ends the command without opening the dialog.
  if (!m_bEnough || !view) {
    m_pLine.reset();
    ReSetEnough();
    PostSetCommand(0);
    return nullptr;
  }
  DispGuideString(m_strGuide[2]);
  std::unique_ptr<CStroke> leader(MakeLeader(*m_pLine));
  m_pLine.reset();
  if (!leader) {
    ReSetEnough();
    PostSetCommand(0);
    return nullptr;
  }
  m_pStroke = std::move(leader);
  return EntryFinishedStroke();
}

// The third text is not chosen here; OnEntryStroke shows it itself just before the dialog.
void CCom34::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom34::GetComCaption() { return CString(FindCommand(34)->caption); }
