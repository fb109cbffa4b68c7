/*
 * Runs a text dialog first and then takes two base points that fix where the survey line goes.
 * OnCommandChoice builds a leader, lets the dialog edit it and keeps the accepted values in the
 * statics for the next run of the command; without an accepted leader in m_pLeader, clicks do
 * nothing. The two clicks give the direction, SetP3P4 derives the ends of the line, and
 * OnEntryStroke writes them into that same leader and enters it.
 */
#include "commands/annotate/com58.h"

#include "commands/annotate/pulloutdlg.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 58,
    .className = "CCom58",
    .create = MakeCommand<CCom58>,
    .caption = "測線追加",
    .itemId = 32904,
    .strings = {{IDS_COM58_BASE1, "測線の基準点 １ を指定してください。"},
                {IDS_COM58_BASE2, "測線の基準点 ２ を指定してください。"},
                {IDS_COM58_TEXT, "表示する文字を入力してください。"}},
});
}  // namespace

double CCom58::hanare = 5.0;
double CCom58::length = 25.0;
CString CCom58::s_strLabel = "NO.0 +0.00";
double CCom58::s_dWidth = 5.0;
double CCom58::s_dHeight = 5.0;
double CCom58::s_dSpace = 0.0;
CString CCom58::s_strFont = CText::GetCurFontname();
int CCom58::s_nCharSet = -1;

CCom58::CCom58() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bContinue = 0;
  m_strGuide[0] = LoadResString(IDS_COM58_BASE1);
  m_strGuide[1] = LoadResString(IDS_COM58_BASE2);
  m_strGuide[2] = LoadResString(IDS_COM58_TEXT);
}

CCom58::~CCom58() = default;

void CCom58::OnCommandChoice() {
  CComBase::OnCommandChoice();
  // The dialog works on a leader of the remembered length (our leaders keep
  // their line as it is when the text is laid out), so the length it gives
  // back is the remembered one.
  std::unique_ptr<CLine> line(CreateOneLine(0, 0, 0, length > 0 ? length : 10));
  auto leader = std::make_unique<CPulloutLine>(line.get(), nullptr);
  CText* t = leader->GetText();
  t->SetWidth(s_dWidth);
  t->SetHeight(s_dHeight);
  t->SetSpace(s_dSpace);
  t->SetFontName(s_strFont);
  t->SetCharSet(s_nCharSet);
  leader->SetPulloutStr(s_strLabel);
  CSetPulloutTextDlg dlg(leader.get());
  dlg.SetShowOffset(1);
  dlg.SetCaption("測線の文字設定");
  dlg.m_dOffset = hanare;
  DispGuideString(m_strGuide[2]);
  // On cancel the statics keep their old values, and m_pLeader is not filled.
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  s_strLabel = t->GetString();
  hanare = dlg.m_dOffset;
  s_dWidth = t->GetWidth();
  s_dHeight = t->GetHeight();
  s_dSpace = t->GetSpace();
  s_strFont = t->GetFontName();
  s_nCharSet = t->GetCharSet();
  const CLine* l = leader->GetLine();
  if (l->GetSize() >= 2) length = Hypot(*l->GetPt(0), *l->GetPt(1));
  // Moved last, since the lines above still read through leader.
  m_pLeader = std::move(leader);
}

// Both ends are measured from base point 1 along the base line: bases (0,0) and (0,100) with gap 5
// and length 25 give (0,105) and (0,130).
void CCom58::SetP3P4(double gap, double len) {
  const double d = Hypot(m_ptBase1, m_ptBase2);
  m_ptStart = OnLineP(m_ptBase1, m_ptBase2, d + gap);
  m_ptEnd = OnLineP(m_ptBase1, m_ptBase2, d + gap + len);
}

void CCom58::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  // The preview stores the cursor as base point 2, which SetP3P4 reads.
  m_ptBase2 = at;
  SetP3P4(hanare, length);
  CViewInfo* vi = view->GetViewInfo();
  CPen* old = dc->SelectObject(view->GetPenObject(PEN_RUBBERBAND, 0));
  MyLine(dc, vi, m_ptBase1, m_ptBase2);
  MyLine(dc, vi, m_ptStart, m_ptEnd);
  if (old) dc->SelectObject(old);
}

unsigned long CCom58::OnLButtonDown(CDC* dc, CDPoint point) {
  if (!m_pLeader) return 0;
  const CDPoint p(point.x, point.y);
  if (m_nCT == 0) {
    m_nMoveStat = MOVE_NONE;
    ReSetEnough();
    m_ptBase1 = p;
    // A provisional second point 10 away, as two equal points would give SetP3P4 no direction.
    m_ptBase2 = CDPoint(p.x, p.y + 10);
    SetP3P4(hanare, length);
    m_CurPoint = m_ptBase2;
    m_nCT = 1;
    return 0;
  }
  if (m_nCT == 1) {
    if (p == m_ptBase1) return 0;
    ChangeRubberBand(dc, p, [] {});
    m_ptBase2 = p;
    m_nCT = 2;
    SetEnough();
    if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  }
  return 0;
}

void CCom58::OnMouseMove(CDC* dc, CDPoint point) {
  if (!dc || m_nCT == 0) return;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
}

CStroke* CCom58::OnEntryStroke() {
  if (m_nCT > 0) EnsureRubberBandDrawn();
  // Read before the base call, so the choice below doesn't depend on what that call does to the
  // flag.
  const bool enough = m_bEnough != 0;
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  IVuxView* view = FindActiveView();
  // Cancelled or incomplete: the leader is dropped and the command is left.
  if (!enough || !m_pLeader || !view) {
    m_pLeader.reset();
    ReSetEnough();
    PostSetCommand(0);
    return nullptr;
  }
  SetP3P4(hanare, length);
  CLine* l = m_pLeader->GetLine();
  // The line the dialog worked on gets its real ends here; the text is set again after that, on
  // the final line.
  l->SetSize(2);
  l->SetPoint(0, m_ptStart);
  l->SetPoint(1, m_ptEnd);
  m_pLeader->SetPulloutStr(m_pLeader->GetText()->GetString());
  length = Hypot(*l->GetPt(0), *l->GetPt(1));
  m_pLeader->GetMarkPoint()->SetMarkType(0);
  SetViewProperty(*m_pLeader);
  // Ownership passes to m_pStroke, leaving m_pLeader null.
  m_pStroke = std::move(m_pLeader);
  SetEnough();
  return EntryFinishedStroke();
}

void CCom58::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT < 2 ? m_nCT : 2]; }

CString CCom58::GetComCaption() { return CString(FindCommand(58)->caption); }
