/*
 * Places copies of a stored part on a turned grid inside a picked outline. The base class handles
 * the origin and adjusting clicks, while the direction click here runs the part browser and the
 * pitch dialog and then fills the part and edge lists. After that, mouse moves rebuild the
 * temporary list through SetTempData and redraw it. The first Enter leads on to the common angle;
 * the confirm after it rebuilds the list with the full parts and enters them in the drawing.
 * Cancelling either dialog goes through OnEntryStroke with the enough mark cleared, which resets
 * the command without placing anything.
 */
#include "slope/frames/com107.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/commandregistry.h"
#include "framework/loadpart.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "slope/frames/framelists.h"
#include "slope/state/runstate.h"

using framelists::FreeList;

ZOREK5_REGISTER_DIALOG(CCom107_Dlg);

namespace {
const CommandRegistrar kRegistration({
    .number = 107,
    .className = "CCom107",
    .create = MakeCommand<CCom107>,
    .caption = "独立板の配置",
    .itemId = 32900,
    .strings = {{33136, "独立板の範囲を示す直線を選択してください。"},
                {33137, "独立板の作図原点を指定してください。"},
                {33138, "独立板の角度の基準線を選択してください。"},
                {33139, "独立板の種類を選択してください。"},
                {33140, "独立板の位置と角度を調整してください。よければ「確定」"},
                {33141, "独立板の個々の角度を左ﾎﾞﾀﾝで指定、または「確定 Enter」してください。"},
                {33142, "独立板のピッチを設定してください。"}},
});

constexpr int kGuidePitch = 6;
const char* const kBadPitch = "ピッチには0より大きい値を入力してください。";
const char* const kTooMany = "独立板の数が多すぎます。\nﾋﾟｯﾁを大きくするか、範囲を小さくしてください。";

}  // namespace

// ---------------------------------------------------------------- pitch dialog (231)

CCom107_Dlg::CCom107_Dlg() : CDialog(IDD) {}

DialogTemplate CCom107_Dlg::Template() const {
  return DialogTemplate{"独立板の配置", 186, 76}
      .Static("部品名", 7, 9, 40, 8)
      .Edit(IDC_NAME, 50, 7, 129, 12, CS_READONLY)
      .Static("横ピッチ", 7, 27, 40, 8)
      .Edit(IDC_PITCH_H, 50, 25, 60, 12)
      .Static("mm", 114, 27, 14, 8)
      .Static("縦ピッチ", 7, 44, 40, 8)
      .Edit(IDC_PITCH_V, 50, 42, 60, 12)
      .Static("mm", 114, 44, 14, 8)
      .DefButton(IDOK, "OK", 72, 58, 50, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 129, 58, 50, 14);
}

// Cuts after the last separator of either kind, so "a\b/c.zrp" gives "c.zrp". A path without a
// separator comes back whole, and one ending in a separator gives an empty name.
CString CCom107_Dlg::PartName(const CString& path) {
  const std::string_view v = path.view();
  const size_t cut = v.find_last_of("\\/");
  return CString(std::string(cut == std::string_view::npos ? v : v.substr(cut + 1)));
}

BOOL CCom107_Dlg::OnInitDialog() {
  SetDlgItemText(IDC_NAME, PartName(m_strPath));
  return CDialog::OnInitDialog();
}

void CCom107_Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_PITCH_H, m_dPitchH);
  DDX_Text(pDX, IDC_PITCH_V, m_dPitchV);
}

// UpdateData overwrites both members before their range is checked, so the earlier pitches are
// kept aside and put back when one is refused. Testing for "not above 0" also refuses a NaN.
void CCom107_Dlg::OnOK() {
  const double h = m_dPitchH, v = m_dPitchV;
  if (!UpdateData(TRUE)) return;
  // The grid walks by the pitches: 0 or less would never end.
  for (auto [id, value] : {std::pair{UINT(IDC_PITCH_H), m_dPitchH}, {UINT(IDC_PITCH_V), m_dPitchV}})
    if (!(value > 0.0)) {
      m_dPitchH = h;
      m_dPitchV = v;
      Refuse(kBadPitch, id);
      return;
    }
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- the command

CString& CCom107::cPathName() { return SlopeRun().frames.cPathName; }
double& CCom107::fMagnification() { return SlopeRun().frames.fMagnification; }

CCom107::CCom107() {
  for (UINT i = 0; i < 7; ++i) m_strGuide[i] = LoadResString(IDS_COM107_FIRST + i);
}

CCom107::~CCom107() {
  FreeList(m_pPartList);
  FreeList(m_pEdgeList);
}

CString CCom107::GetComCaption() { return "独立板の配置"; }

// Counter 6 shows the own-angle text again, because entry 6 of the array belongs to the pitch
// dialog and is shown by index there.
void CCom107::GetGuideString(CString& guide) { guide = m_strGuide[std::clamp(GetCT(), 0, 5)]; }

void CCom107::OnCommandChoice() {
  if (CObjManage* manage = GetManage()) manage->ResetSnapAll(1);
  CComBase::OnCommandChoice();
}

CMyObList* CCom107::CreatePartsEdge(CMyObList* list) {
  if (!list) return nullptr;
  // The corners start inside out. If no stroke has an extent they stay that way, the test below
  // fails and the caller gets an empty list, not null.
  CDPoint lo(9e20, 9e20), hi(-9e20, -9e20);
  for (CStroke* s : list->Items()) {
    CDPoint a, b;
    if (!s->GetMinMax(a, b)) continue;
    lo = CDPoint(std::min(lo.x, a.x), std::min(lo.y, a.y));
    hi = CDPoint(std::max(hi.x, b.x), std::max(hi.y, b.y));
  }
  auto* out = new CMyObList;
  if (lo.x <= hi.x && lo.y <= hi.y) {
    auto* edge = new CLine({CDPoint(lo.x, lo.y), CDPoint(hi.x, lo.y), CDPoint(hi.x, hi.y), CDPoint(lo.x, hi.y),
                            CDPoint(lo.x, lo.y)});
    SetViewProperty(*edge);
    out->AddTail(edge);
  }
  return out;
}

void CCom107::SetTempData(double angle, CDPoint offset) { MakeBlock(angle, offset, 1, 0); }

// Works in the grid's own frame: the outline is turned by -angle about P, so rows and columns run
// parallel to the axes, and the finished list is turned back by angle at the end. A plate with its
// own turn of 15 in a grid at 30 therefore ends up at 45.
void CCom107::MakeBlock(double angle, CDPoint offset, int preview, int g) {
  const CDPoint P = m_Origin + offset;
  if (!m_pTempList)
    m_pTempList = new CMyObList;
  else
    m_pTempList->DeleteAll();
  CMyObList* source = preview ? m_pEdgeList : m_pPartList;
  if (!m_pOutline || !source) return;
  CLine R(*m_pOutline);
  R.Rot(P, -angle);
  // With nudge and frame width 0 the base point is P itself, so one row and one column pass
  // exactly through the origin.
  const FrameGrid grid = MakeFrameGrid(*m_pOutline, P, angle, 0.0, 0.0, m_dPitchV, m_dPitchH);
  std::unique_ptr<CMyObList> T(source->Copy(CDPoint()));
  if (m_dIndAngle != 0.0) T->Rot(CDPoint(), m_dIndAngle);
  for (const FrameGridLine& row : grid.rows)
    for (const FrameGridLine& col : grid.cols) {
      // Only the grid point is tested against the outline, so a plate near the border may reach
      // beyond it.
      if (!R.PolyRgn(CDPoint(col.at, row.at))) continue;
      // The number goes on the template before it is copied, so the strokes of one plate share a
      // group and the next plate gets the next number.
      if (!preview) T->SetGroupID(g++);
      std::unique_ptr<CMyObList> placed(T->Copy(CDPoint(-col.at, -row.at)));
      m_pTempList->AddTailList(placed.get(), 0);
      // The temporary list now owns these strokes. The holder must let go of them before it
      // deletes its list object.
      placed->RemoveAll();
    }
  if (preview && m_pPartList) {
    std::unique_ptr<CMyObList> whole(m_pPartList->Copy(CDPoint(-P.x, -P.y)));
    whole->Rot(P, m_dIndAngle);
    m_pTempList->AddTailList(whole.get(), 0);
    whole->RemoveAll();
  }
  m_pTempList->Rot(P, angle);
  // The holder deletes only the list object, so the template's strokes have to be deleted here.
  T->DeleteAll();
}

// Drawn in XOR mode, so a second call with the same end point erases the line. Callers must erase
// it before they change m_RubberEnd or m_Origin.
void CCom107::DrawRubber(CDC* dc) {
  IVuxView* view = FindActiveView();
  if (!dc || !view) return;
  const int rop = BeginXor(dc);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc->SelectObject(&red);
  MyLine(dc, view->GetViewInfo(), m_Origin, m_RubberEnd);
  dc->SelectObject(old);
  EndXor(dc, rop);
}

void CCom107::DrawTemp(CDC* dc) {
  CCom102::DrawTemp(dc);
  if (GetCT() == CT_OWN_ANGLE && m_bRubberShown) DrawRubber(dc);
}

unsigned long CCom107::OnLButtonDown(CDC* dc, CDPoint pt) {
  IVuxView* view = FindActiveView();
  switch (GetCT()) {
    case CT_ORIGIN:
    case CT_ADJUST:
      return CCom102::OnLButtonDown(dc, pt);
    case CT_DIRECTION: {
      ReSetEnough();
      if (!m_pOutline || !view) break;
      TakeReferenceSide(dc, pt);
      DispGuideString(m_strGuide[CT_PLATES]);
      CLoadPart browser(view, "独立板の選択", "zrp", cPathName());
      browser.SetScale(fMagnification());
      if (browser.DoModal() != IDOK) {
        // The enough mark was cleared above, so this call places nothing and takes the command
        // back to its start.
        OnEntryStroke();
        break;
      }
      const CString chosen = browser.GetSelectFilePath(-1);
      const int s = view->GetDrawingValue(DV_SCALE) > 0 ? view->GetDrawingValue(DV_SCALE) : 1;
      m_dFrameAngle = AngleOf(m_RefSeg);
      bool ok = false;
      // Only the pitch dialog repeats when the grid is too large. The pitches are stored before
      // that test, so it reopens with the values just typed.
      for (;;) {
        DispGuideString(m_strGuide[kGuidePitch]);
        CCom107_Dlg dlg;
        dlg.m_strPath = chosen;
        dlg.m_dPitchH = SlopeRun().frames.platePitchH;
        dlg.m_dPitchV = SlopeRun().frames.platePitchV;
        if (dlg.DoModal() != IDOK) break;
        SlopeRun().frames.platePitchH = dlg.m_dPitchH;
        SlopeRun().frames.platePitchV = dlg.m_dPitchV;
        // The member names are crossed against the dialog's: MakeFrameGrid spaces columns by its
        // vp and rows by its hp. A horizontal pitch of 3000 at scale 100 becomes a column step of
        // 30 in m_dPitchV.
        m_dPitchV = dlg.m_dPitchH / s;  // the x step
        m_dPitchH = dlg.m_dPitchV / s;  // the y step
        if (!MakeFrameGrid(*m_pOutline, m_Origin, m_dFrameAngle, 0.0, 0.0, m_dPitchV, m_dPitchH).tooLarge) {
          ok = true;
          break;
        }
        AfxMessageBox(kTooMany, MB_OK | MB_ICONEXCLAMATION);
      }
      if (!ok) {
        OnEntryStroke();
        break;
      }
      AddCT();
      // The path and scale are remembered only once both dialogs have been accepted, so a cancel
      // keeps the earlier ones.
      cPathName() = chosen;
      fMagnification() = browser.GetScale();
      FreeList(m_pPartList);
      FreeList(m_pEdgeList);
      m_pPartList = browser.CreateParts(view);
      if (!m_pPartList) {  // the browser told why
        OnEntryStroke();
        break;
      }
      m_pEdgeList = CreatePartsEdge(m_pPartList);
      StartAdjusting(dc);
      break;
    }
    case CT_OWN_ANGLE: {
      ReSetEnough();
      if (dc) {
        if (m_bRubberShown) DrawRubber(dc);
        DrawFigure(dc);
      }
      m_bRubberShown = false;
      // The own angle is measured from the frame direction because MakeBlock adds that direction
      // to everything at the end. A click at 75 with the frame at 30 stores 45.
      m_dIndAngle = MyAtan(m_Origin, pt) - m_dFrameAngle;
      SetTempData(m_dFrameAngle, CDPoint());
      if (dc) DrawFigure(dc);
      AddCT();
      // The mark must be set before the confirm command is sent, since OnEntryStroke places plates
      // only when it is set.
      SetEnough();
      if (view) view->SendCommand(ID_ENTRY_CONFIRM);
      break;
    }
    default:
      ReSetEnough();
      break;
  }
  return 0;
}

void CCom107::OnMouseMove(CDC* dc, CDPoint pt) {
  IVuxView* view = FindActiveView();
  if (!view || !view->GetViewInfo() || !dc) return;
  if (GetCT() == CT_DIRECTION) {
    CCom102::OnMouseMove(dc, pt);
    return;
  }
  if (GetCT() == CT_ADJUST && m_bDragging) {
    m_dDragAngle = MyAtan(m_Origin, pt);
    m_dIndAngle = 0.0;
    // The old figure is drawn again to erase it, which must happen before SetTempData replaces the
    // strokes it was drawn from.
    DrawFigure(dc);
    m_DragPoint = CDPoint(pt.x, pt.y);
    if (m_dlgMove.GetMode() == CCom102_Dlg2::MODE_MOVE) {
      const CDPoint d = m_DragPoint - m_StartPoint;
      SetTempData(m_dFrameAngle, d);
      m_ShowOrigin = m_Origin + d;
    } else {
      SetTempData(m_dFrameAngle + m_dDragAngle - m_dStartAngle, CDPoint());
    }
    DrawFigure(dc);
    return;
  }
  if (GetCT() == CT_OWN_ANGLE) {
    // The rubber line is erased only if it is on screen; drawing it otherwise would leave a stray
    // line. m_RubberEnd still holds the old end here.
    if (m_bRubberShown) DrawRubber(dc);
    DrawFigure(dc);
    m_dIndAngle = MyAtan(m_Origin, pt) - m_dFrameAngle;
    SetTempData(m_dFrameAngle, CDPoint());
    DrawFigure(dc);
    m_RubberEnd = CDPoint(pt.x, pt.y);
    DrawRubber(dc);
    m_bRubberShown = true;
  }
}

CStroke* CCom107::OnEntryStroke() {
  IVuxView* view = FindActiveView();
  CDC* dc = view ? view->GetClientDC() : nullptr;
  CViewInfo* vi = view ? view->GetViewInfo() : nullptr;
  auto done = [&]() -> CStroke* {
    if (dc) view->ReleaseClientDC(dc);
    return nullptr;
  };
  // Enter while adjusting: on to the plates' own angle.
  if (GetCT() == CT_ADJUST && GetEnough()) {
    if (m_dlgMove.IsCreated()) m_dlgMove.DestroyWindow();
    SetMoveStat(MOVE_NONE);
    SetCT(CT_OWN_ANGLE);
    m_bAutoSet = 1;
    MoveShiftOrign(&m_Origin);
    m_bRubberShown = false;
    return done();
  }
  // The temporary figures go.
  if (dc && GetCT() >= CT_DIRECTION) DrawTemp(dc);
  // Cleared only after DrawTemp, which needs the flag to erase the rubber line along with the
  // figures.
  m_bRubberShown = false;
  if (m_dlgMove.IsCreated()) m_dlgMove.DestroyWindow();
  const bool place = GetEnough() && (GetCT() == CT_OWN_ANGLE || GetCT() == CT_PLACED) && m_pPartList;
  if (dc) PSETmode(dc);
  if (place) {
    CObjManage* manage = GetManage();
    // Replaces the preview with the full plates, numbered after the highest group in use: if that
    // is 12, the first plate becomes group 13.
    MakeBlock(m_dFrameAngle, CDPoint(), 0, (manage ? manage->GetMaxGroupID() : 0) + 1);
    if (dc) m_pTempList->Draw(dc, vi, CDPoint(), 0, 0);
  }
  if (dc && m_pSelectList) m_pSelectList->Draw(dc, vi, CDPoint(), 0, 0);
  if (place && view) {
    view->EntryStrokeList(m_pTempList, 0);
    // The strokes have been handed to the drawing, so the list forgets them without deleting them.
    m_pTempList->RemoveAll();
    OnEntryStrokeAfter();
  }
  SetCT(0);
  PostSetCommand(0);
  return done();
}
