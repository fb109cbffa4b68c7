#include "slope/area/com131.h"

#include <algorithm>
#include <cmath>

#include "framework/commandregistry.h"
#include "framework/groupid.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com131dlg.h"
#include "slope/frames/framelists.h"

namespace {
const char* const kCaption = "防護網 付属品の追加";
const CommandRegistrar kRegistration({
    .number = 131,
    .className = "CCom131",
    .create = MakeCommand<CCom131>,
    .caption = kCaption,
    .itemId = 32952,
    .strings = {{CCom131::IDS_COM131_POSITION, "部材の設定を行い、部材を追加する位置をクリックしてください"},
                {CCom131::IDS_COM131_END, "部材を追加する終点をクリックしてください"}},
});

// A row whose length is a whole number of pitches up to this share of a
// pitch still gets its last part (the length comes out of a square root).
constexpr double kWholePitch = 1e-9;
}  // namespace

const char* const CCom131::kTooManyParts =
    "1 列に追加する部材が多すぎます（10000 個まで）。\n配置間隔を大きくするか、列を短くしてください。";

CCom131::CCom131() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_pDlg = nullptr;
  m_strGuide[0] = LoadResString(IDS_COM131_POSITION);
  m_strGuide[1] = LoadResString(IDS_COM131_END);
}

CCom131::~CCom131() {
  if (m_pDlg) {
    m_pDlg->DestroyWindow();
    delete m_pDlg;
    m_pDlg = nullptr;
  }
  if (m_pClosedDlg && m_pClosedDlg->IsCreated()) m_pClosedDlg->DestroyWindow();
  m_pClosedDlg.reset();
}

CString CCom131::GetComCaption() { return kCaption; }

void CCom131::GetGuideString(CString& guide) { guide = m_strGuide[std::clamp(GetCT(), 0, 5)]; }

int CCom131::GetEnBack() { return GetCT() == 1 ? 1 : 0; }

void CCom131::OnCommandChoice() {
  if (CObjManage* manage = GetManage()) manage->ResetSnapAll(1);
  CComBase::OnCommandChoice();
  m_bSelecting = 0;
  SetMouseType(CURSOR_DRAW);
  ShowCom131Dialog();
}

int CCom131::ShowCom131Dialog() {
  m_pDlg = new CCom131Dlg1();
  m_pDlg->SetCommand(this);
  m_pDlg->Create(nullptr);
  m_pDlg->ShowWindow(true);
  return 1;
}

// The repaint has wiped the preview; the holder sets the move state to 0
// and the next move draws it afresh.
void CCom131::DrawTemp(CDC*) {
  m_bShown = false;
  m_shownAt.clear();
}

void CCom131::OnCommandEnd() { EraseTmp(); }

// ---------------------------------------------------------------- the part lists

double CCom131::RowPitch() {
  IVuxView* view = FindActiveView();
  if (!view || !m_pDlg) return 0.0;
  const double scale = view->GetDrawingValue(DV_SCALE);
  const double spacing = m_pDlg->GetInterval();
  if (!(scale > 0.0) || !std::isfinite(spacing) || !(spacing > 0.0)) return 0.0;
  const double pitch = spacing * 1000.0 / scale;
  return std::isfinite(pitch) && pitch > 0.0 ? pitch : 0.0;
}

CCom131::Row CCom131::RowDistances(std::vector<double>& out) {
  out.clear();
  const double pitch = RowPitch();
  if (pitch <= 0.0) return Row::Empty;
  const double length = Hypot(m_RowPt[0], m_RowPt[1]);
  if (!std::isfinite(length)) return Row::Empty;
  // Counted in doubles first: a tiny pitch never becomes a huge count.
  const double pitches = std::floor(length / pitch + kWholePitch);
  if (!(pitches + 1.0 <= double(kMaxRowParts))) return Row::TooMany;
  const int n = int(pitches);
  const double start = m_pDlg->IsCentering() ? std::max(0.0, (length - n * pitch) / 2.0) : 0.0;
  out.reserve(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) out.push_back(i * pitch + start);
  return Row::Parts;
}

CMyObList* CCom131::CreateTmpListMulti() {
  IVuxView* view = FindActiveView();
  CStroke* part = m_pDlg ? m_pDlg->GetPart() : nullptr;
  std::vector<double> distances;
  if (!view || !part || RowDistances(distances) != Row::Parts) return nullptr;
  const int lineType = view->GetDrawingValue(DV_LINETYPE);
  auto* row = new CMyObList;
  for (double d : distances) {
    const CDPoint q = OnLineP(m_RowPt[0], m_RowPt[1], d);
    row->AddTail(part->Copy(CDPoint(-q.x, -q.y)));
  }
  // The row in the view's line type (none chosen yet: the part's own).
  if (lineType >= 0) row->ChangeProperty(PROP_LTYPE, lineType);
  m_pTempList = row;
  return row;
}

CMyObList* CCom131::CreateTmpList() {
  framelists::FreeList(m_pTempList);
  if (!m_pDlg) return nullptr;
  if (m_pDlg->IsMultiAdd() && GetCT() != 0) return CreateTmpListMulti();
  CStroke* part = m_pDlg->GetPart();
  if (!part) return nullptr;
  m_pTempList = new CMyObList;
  m_pTempList->AddTail(part->Clone());
  return m_pTempList;
}

// ---------------------------------------------------------------- the preview

void CCom131::DrawShown(CDC* dc) {
  IVuxView* view = FindActiveView();
  CViewInfo* vi = view ? view->GetViewInfo() : nullptr;
  if (!dc || !vi) return;
  CPen* oldPen = dc->SelectObject(view->GetPenObject(PEN_RUBBERBAND, 0));
  const int oldRop = dc->SetROP2(R2_XORPEN);
  if (m_shownPart)
    for (const CDPoint& at : m_shownAt) m_shownPart->Draw(dc, vi, at, DRAW_TEMP, 0);
  if (m_bShownLine) MyLine(dc, vi, m_shownLine[0], m_shownLine[1]);
  dc->SetROP2(oldRop);
  if (oldPen) dc->SelectObject(oldPen);
}

// A row of thousands of parts shows only those on the screen, each pixel
// once: parts that land on the pixel of the one before are not drawn again
// (drawn twice in XOR they would cancel out anyway).
void CCom131::KeepShownParts(const std::vector<double>& distances) {
  IVuxView* view = FindActiveView();
  CViewInfo* vi = view ? view->GetViewInfo() : nullptr;
  if (!vi || !m_shownPart) return;
  const CSize client = vi->GetClientSize();
  const CDPoint a = vi->ViewToPap(CPoint(0, 0)), b = vi->ViewToPap(CPoint(client.cx, client.cy));
  const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
  const bool extent = m_shownPart->SetMinMax() != FALSE;
  const CVect e = m_shownPart->GetMinMax();
  CPoint last;
  bool any = false;
  for (double d : distances) {
    const CDPoint q = OnLineP(m_RowPt[0], m_RowPt[1], d);
    if (extent && (q.x + e.end.x < left || q.x + e.start.x > right || q.y + e.end.y < bottom || q.y + e.start.y > top))
      continue;
    const CPoint pixel = vi->PapToView(q);
    if (any && pixel == last) continue;
    last = pixel;
    any = true;
    m_shownAt.push_back(q);
  }
}

void CCom131::ShowCapGuide(bool over) {
  if (over == m_bCapGuide) return;
  m_bCapGuide = over;
  CString guide;
  if (over) guide = kTooManyParts;
  else GetGuideString(guide);
  DispGuideString(guide);
}

void CCom131::ShowPreview(CDC* dc, const CDPoint& cursor) {
  m_shownAt.clear();
  m_bShownLine = false;
  CStroke* part = m_pDlg->GetPart();
  m_shownPart.reset(nullptr);
  if (part) {
    m_shownPart.reset(new CMyObList);
    m_shownPart->AddTail(part->Clone());
  }
  if (m_pDlg->IsMultiAdd() && GetCT() == 1) {
    m_RowPt[1] = cursor;
    std::vector<double> distances;
    const Row row = part ? RowDistances(distances) : Row::Empty;
    KeepShownParts(distances);
    m_bShownLine = true;
    m_shownLine[0] = m_RowPt[0];
    m_shownLine[1] = m_RowPt[1];
    ShowCapGuide(row == Row::TooMany);
  } else {
    if (part) m_shownAt.push_back(cursor);
    ShowCapGuide(false);
  }
  m_bShown = true;
  DrawShown(dc);
}

void CCom131::OnMouseMove(CDC* dc, CDPoint point) {
  IVuxView* view = FindActiveView();
  if (!view) return;
  // The modeless dialog would otherwise keep the keys.
  view->TakeKeyboardFocus();
  if (!view->GetViewInfo() || !m_pDlg) return;
  if (GetCT() == 0) m_RowPt[1] = m_RowPt[0];
  // Whatever the state, what is on the screen goes first.
  if (m_bShown) DrawShown(dc);
  m_bShown = false;
  if (GetMoveStat() == MOVE_ERASE) {
    m_shownAt.clear();
  } else {
    ShowPreview(dc, point);
    SetMoveStat(MOVE_DRAWN);
  }
  m_LastMouse = point;
  m_RowPt[std::clamp(GetCT(), 0, 1)] = point;
  if (GetCT() == 0) m_RowPt[1] = m_RowPt[0];
}

void CCom131::EraseTmp() {
  if (!m_bShown) {
    if (GetMoveStat() == MOVE_DRAWN) SetMoveStat(MOVE_NONE);
    return;
  }
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  if (!dc) return;
  DrawShown(dc);
  m_bShown = false;
  m_shownAt.clear();
  SetMoveStat(MOVE_NONE);
  view->ReleaseClientDC(dc);
}

// ---------------------------------------------------------------- placement

unsigned long CCom131::OnLButtonDown(CDC*, CDPoint point) {
  IVuxView* view = FindActiveView();
  ReSetEnough();
  m_bCapGuide = false;  // the holder shows the guide text after the click
  EraseTmp();
  SetMoveStat(MOVE_NONE);
  const int b = std::clamp(GetCT(), 0, 1);
  m_RowPt[b] = point;
  if (!view || !m_pDlg || !m_pDlg->GetPart()) return 0;
  const bool multi = m_pDlg->IsMultiAdd() != 0;
  if (multi && b == 1) {
    std::vector<double> distances;
    if (RowDistances(distances) == Row::TooMany) {
      AfxMessageBox(kTooManyParts, MB_OK | MB_ICONEXCLAMATION);
      return 0;
    }
  }
  CMyObList* list = CreateTmpList();
  if (!list || list->IsEmpty()) return 0;
  if (multi && b == 0) {
    SetCT(1);
    m_RowPt[1] = point;
    return 0;
  }
  CObjManage* store = GetManage();
  if (!store) return 0;
  if (multi) {
    list->SetGroupID(NewGroupID(store));
  } else {
    list->Offset(CDPoint(-point.x, -point.y), 1);
  }
  SetCT(0);
  // The preview keeps its list: the drawing takes a copy.
  std::unique_ptr<CMyObList> copy(list->Copy(CDPoint()));
  HandOverStrokes(*view, *copy);
  store->CountOneUp();
  return 0;
}

void CCom131::OnBackPoint() {
  EraseTmp();
  SetCT(0);
  m_RowPt[1] = m_RowPt[0];
  // The guide asks for a first point again.
  m_bCapGuide = false;
  CString guide;
  GetGuideString(guide);
  DispGuideString(guide);
}

CStroke* CCom131::OnEntryStroke() {
  EraseTmp();
  ShowCapGuide(false);
  if (m_pDlg) {
    // Called from the dialog's own OK or close handler too: the window goes
    // now, the object only with the command, after that handler.
    m_pDlg->DestroyWindow();
    m_pClosedDlg.reset(m_pDlg);
    m_pDlg = nullptr;
  }
  CComBase::OnEntryStroke();
  PostSetCommand(0);
  return nullptr;
}
