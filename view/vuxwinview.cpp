#include "view/vuxwinview.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>

#include "settings/registry_settings.h"
#include "document/cntritem.h"
#include "document/vuxwindoc.h"
#include "exchange/emfstrokes/emfconvert.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/store/parts.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"
#include "framework/commandsset.h"
#include "framework/xydialog.h"
#include "view/viewcolors.h"
#include "view/inputwatch.h"
#include "view/viewcursors.h"
#include "view/viewrules.h"

CVuxWinView* CVuxWinView::ActiveView() { return dynamic_cast<CVuxWinView*>(FindActiveView()); }

CVuxWinView::CVuxWinView(CVuxWinDoc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_pCommands(std::make_unique<CCommandsSet>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  m_pCommands->SetView(this);
  m_pDoc->AddView(this);
  m_pDoc->BindViewInfo(&m_viewInfo);
  m_viewInfo.SetZoomFactor(1.0);
  m_viewInfo.SetCenter(CDPoint(0, 0));
  SetClientSize(std::max(width(), 1), std::max(height(), 1));
}

CVuxWinView::~CVuxWinView() {
  m_pCommands.reset();
  m_pDoc->RemoveView(this);
}

void CVuxWinView::SetClientSize(int cx, int cy) {
  cx = std::max(cx, 1);
  cy = std::max(cy, 1);
  m_dcMem.CreateImage(cx, cy, ViewColors::BackColor());
  m_dcScreen.CreateImage(cx, cy, ViewColors::BackColor());
  // Read only once a finished picture is saved in it (m_bHasSaved).
  m_dcSaved.CreateImageUnset(cx, cy);
  m_bHasSaved = false;
  m_viewInfo.SetClientSize(cx, cy);
  m_bNeedsDraw = true;
}

const QImage& CVuxWinView::ScreenImage() const { return *GetImage(m_dcScreen); }

void CVuxWinView::OnInitialUpdate() {
  m_pLayers = m_pDoc->GetLayerActivation();
  m_pDoc->BindViewInfo(&m_viewInfo);
  m_viewInfo.SetPaper(m_pDoc->GetActivePaper());
  m_bInitialized = 1;
  Recalc(1);
  m_pDoc->GetObjManage()->SetWndRgnList(nullptr, m_pLayers, &m_viewInfo);
  if (IMainFrame* f = FindMainFrame()) f->SyncToolbars(this, 0);
  SetViewCursorKind(CURSOR_SELECT);
  UpdateCursor();
}

void CVuxWinView::Recalc(int kind) {
  CSize client = m_dcScreen.GetImageSize();
  m_viewInfo.SetClientSize(client);
  if (kind == 1) m_viewInfo.InitZoom(client);
  else if (kind == 2) m_viewInfo.InitZoomAllField(client, m_pDoc->GetPaperArray());
  m_ptScrollRange = m_viewInfo.GetScrollRanges();
}

void CVuxWinView::UpdateScrollBars() {
  m_ptScrollPos = m_viewInfo.GetScrollPosition();
  if (onScrollPos) onScrollPos(m_ptScrollPos);
  Invalidate();
}

void CVuxWinView::ScrollHorz(UINT code, int pos) {
  const CDPoint r = m_viewInfo.GetScrollRanges();
  double dx = 0;
  switch (code) {
    case SB_LINELEFT: dx = -r.x * 0.25; break;
    case SB_LINERIGHT: dx = r.x * 0.25; break;
    case SB_PAGELEFT: dx = -r.x * 0.5; break;
    case SB_PAGERIGHT: dx = r.x * 0.5; break;
    case SB_THUMBPOSITION: m_viewInfo.SetScrollPosition(pos, -99999); return;
    case SB_ENDSCROLL: Recalc(0); UpdateScrollBars(); return;
    default: return;
  }
  releaseMouse();
  CDPoint c = m_viewInfo.GetCenter();
  m_viewInfo.SetCenter(CDPoint(c.x + dx, c.y));
  Recalc(0);
  UpdateScrollBars();
}

void CVuxWinView::ScrollVert(UINT code, int pos) {
  const CDPoint r = m_viewInfo.GetScrollRanges();
  double dy = 0;
  switch (code) {
    // Paper y grows upward: up on the bar is up on the paper.
    case SB_LINEUP: dy = r.y * 0.25; break;
    case SB_LINEDOWN: dy = -r.y * 0.25; break;
    case SB_PAGEUP: dy = r.y * 0.5; break;
    case SB_PAGEDOWN: dy = -r.y * 0.5; break;
    case SB_THUMBPOSITION: m_viewInfo.SetScrollPosition(-99999, pos); return;
    case SB_ENDSCROLL: Recalc(0); UpdateScrollBars(); return;
    default: return;
  }
  releaseMouse();
  CDPoint c = m_viewInfo.GetCenter();
  m_viewInfo.SetCenter(CDPoint(c.x, c.y + dy));
  Recalc(0);
  UpdateScrollBars();
}

void CVuxWinView::ZoomedByWindow() {
  m_bZoomed = 1;
  Recalc(0);
  m_pDoc->GetObjManage()->SetWndRgnList(nullptr, m_pLayers, &m_viewInfo);
  UpdateScrollBars();
}

void CVuxWinView::ZoomOut() {
  m_viewInfo.SetZoomFactor(m_viewInfo.GetZoomFactor() / 2.0);
  m_bZoomed = 1;
  Recalc(0);
  Invalidate();
}

void CVuxWinView::ZoomReset() {
  Recalc(1);
  m_bZoomed = 0;
  m_ptScrollPos = CPoint(0, 0);
  if (onScrollPos) onScrollPos(m_ptScrollPos);
  Invalidate();
}

void CVuxWinView::ZoomResetAll() {
  Recalc(2);
  m_bZoomed = 0;
  m_ptScrollPos = CPoint(0, 0);
  if (onScrollPos) onScrollPos(m_ptScrollPos);
  Invalidate();
}

void CVuxWinView::ZoomModelArea() {
  CMyObList* strokes = m_pDoc->GetObjManage()->GetStrokeList();
  strokes->SetMinMax();
  m_viewInfo.ZoomModelArea(strokes->GetMinMax());
  Invalidate();
}

bool CVuxWinView::OnViewCommand(UINT id) {
  switch (id) {
    case ID_VIEW_ZOOMWINDOW:
      m_pCommands->StartZoom(1);
      UpdateCursor();
      return true;
    case ID_VIEW_ZOOMOUT: ZoomOut(); return true;
    case ID_VIEW_REDRAW: Invalidate(); return true;
    case ID_VIEW_ZOOMRESET: ZoomReset(); return true;
    case ID_VIEW_FITALL: ZoomResetAll(); return true;
    case ID_VIEW_MODELAREA: ZoomModelArea(); return true;
    case ID_VIEW_SHOWVERTEX:
      CStroke::SetShowVertex(!CStroke::IsShowVertex());
      Invalidate();
      return true;
    case ID_VIEW_PROPERTY: return true;
    case ID_OLE_DELETE: OnDeleteItem(); return true;
    case ID_OLE_CONVERT: OnConvertToCadElements(); return true;
    default: return false;
  }
}

bool CVuxWinView::IsViewCommandChecked(UINT id) const {
  if (id == ID_VIEW_ZOOMWINDOW) return m_pCommands->IsZoomActive() != 0;
  if (id == ID_VIEW_SHOWVERTEX) return CStroke::IsShowVertex() != 0;
  return false;
}

// ---- painting ----

void CVuxWinView::DrawSheets(CDC* dc) {
  CUserFieldArray* sheets = m_pDoc->GetPaperArray();
  CPen dotted(PS_DOT, 1, ViewColors::GridColor());
  CPen solid(PS_SOLID, 1, ViewColors::GridColor());
  CBrush fill(ViewColors::GridColor());
  CFont font;
  font.CreateFont(10, 5, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "");
  CPen* oldPen = dc->SelectObject(&dotted);
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  CFont* oldFont = dc->SelectObject(&font);
  for (int i = 0; i < sheets->GetSize(); ++i) {
    const CPaperSpec* s = sheets->GetAt(i);
    bool active = s == m_pDoc->GetActivePaper();
    CPoint a = m_viewInfo.PapToView(s->GetX(), s->GetY());
    CPoint b = m_viewInfo.PapToView(s->GetX() + s->GetWidth(), s->GetY() + s->GetHeight());
    int L = std::min(a.x, b.x), R = std::max(a.x, b.x), T = std::min(a.y, b.y), B = std::max(a.y, b.y);
    dc->SelectObject(&dotted);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(L, T, R, B);
    if (active) dc->Rectangle(L + 1, T + 1, R - 1, B - 1);
    // Name tab on the top edge at the left.
    const viewrules::SheetTab tab = viewrules::ComputeSheetTab(L, R, T);
    const int d = tab.chamfer;
    const int top = tab.rect.top, bottom = tab.rect.bottom, left = tab.rect.left, right = tab.rect.right;
    CPoint poly[7] = {{left, bottom}, {right, bottom}, {right, top + d}, {right - d, top},
                      {left + d, top}, {left, top + d}, {left, bottom}};
    if (active) {
      dc->SelectObject(&solid);
      dc->SelectObject(&fill);
    }
    dc->Polygon(poly, 7);
    if (tab.hasText) {
      const CString text = viewrules::FitTabText(s->GetName() + "(" + s->GetSizeName() + ")", tab.width);
      dc->SetTextColor(active ? ViewColors::BackColor() : ViewColors::GridColor());
      dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
      dc->TextOut(left + 5, bottom - 1, text);
    }
  }
  dc->SelectObject(oldFont);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

namespace {

// The dotted pen of one pixel: dots of kDotOn pixels every kDotPeriod.
constexpr long long kDotPeriod = 6, kDotOn = 3;
// Where the painter cuts a line that starts before the picture's first
// pixel: its dashes would start again there.
constexpr long long kPainterCut = -1;

// A dotted line of the grid from a to b along one axis (a before b), its
// dots where they fall when the line is drawn from a whole, wherever the
// picture's edge cuts it: the line starts a whole number of periods after
// a, at the picture's edge, and the dot the edge cuts is drawn alone.
// `solid` is a solid pen of the dotted pen's colour.
void DottedAxisLine(CDC* dc, CPoint a, CPoint b, CPen* solid) {
  const bool alongX = a.y == b.y;
  const long long from = alongX ? a.x : a.y, to = alongX ? b.x : b.y;
  if ((!alongX && a.x != b.x) || from >= kPainterCut || to <= from) {
    dc->MoveTo(a);
    dc->LineTo(b);
    return;
  }
  auto at = [&](long long v) { return alongX ? CPoint(int(v), a.y) : CPoint(a.x, int(v)); };
  const long long start = from + (kPainterCut - from + kDotPeriod - 1) / kDotPeriod * kDotPeriod;
  if (start < to) {
    dc->MoveTo(at(start));
    dc->LineTo(b);
  }
  const long long dot = start - kDotPeriod, dotEnd = std::min(dot + kDotOn, to);
  if (dotEnd > kPainterCut + 1) {
    CPen* dotted = dc->SelectObject(solid);
    dc->MoveTo(at(dot));
    dc->LineTo(at(dotEnd));
    dc->SelectObject(dotted);
  }
}

}  // namespace

void CVuxWinView::DrawGrid(CDC* dc) {
  const CPaperSpec* s = m_pDoc->GetActivePaper();
  if (!s) return;
  struct Pass { double pitch; int mode; int style; } passes[2] = {
      {m_dSubGrid, ViewColors::SubGridMode(), PS_DOT}, {m_dMainGrid, ViewColors::MainGridMode(), PS_SOLID}};
  for (const Pass& p : passes) {
    if (!ViewColors::GridPassShown(p.mode) || !(p.pitch > 0)) continue;
    // Too dense to tell apart: skip instead of drawing millions of lines.
    if (m_viewInfo.PapToViewLength(p.pitch) < 3.0) continue;
    CPen pen(p.style, 1, ViewColors::GridColor());
    CPen solid(PS_SOLID, 1, ViewColors::GridColor());
    CPen* old = dc->SelectObject(&pen);
    // The dots keep their places on the sheet wherever the picture's edge
    // cuts a line, so that a picture moved by a pan is the one a full
    // paint gives at the new place.
    auto line = [&](CPoint a, CPoint b) {
      if (p.style == PS_DOT) {
        DottedAxisLine(dc, a, b, &solid);
      } else {
        dc->MoveTo(a);
        dc->LineTo(b);
      }
    };
    double x0 = s->GetX(), y0 = s->GetY();
    for (int k = 1; x0 + k * p.pitch < x0 + s->GetWidth(); ++k) {
      double x = x0 + k * p.pitch;
      line(m_viewInfo.PapToView(x, y0 + s->GetHeight()), m_viewInfo.PapToView(x, y0));
    }
    for (int k = 1; y0 + k * p.pitch < y0 + s->GetHeight(); ++k) {
      double y = y0 + k * p.pitch;
      line(m_viewInfo.PapToView(x0, y), m_viewInfo.PapToView(x0 + s->GetWidth(), y));
    }
    dc->SelectObject(old);
  }
}

void CVuxWinView::DrawRuler(CDC* dc) {
  if (!ViewColors::ShowRuler()) return;
  m_viewInfo.SetScale(GetDrawingValue(DV_SCALE));
  static CFont* fonts = [] {
    static CFont f[2];
    f[0].CreateFont(16, 8, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    f[1].CreateFont(16, 8, 900, 900, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック");
    return f;
  }();
  const CSize client = m_dcScreen.GetImageSize();
  const int W = client.cx, H = client.cy;
  const int cx = H / 8, cy = H - H / 8 - 1;
  CPen pen(PS_SOLID, 1, ViewColors::GridColor());
  CPen* oldPen = dc->SelectObject(&pen);
  CFont* oldFont = dc->SelectObject(&fonts[0]);
  const COLORREF oldColor = dc->SetTextColor(ViewColors::GridColor());
  const UINT oldAlign = dc->SetTextAlign(TA_BOTTOM | TA_RIGHT);
  dc->MoveTo(cx, 0);
  dc->LineTo(cx, H);
  dc->MoveTo(0, cy);
  dc->LineTo(W, cy);
  const CDPoint A = m_viewInfo.ViewToReal(CPoint(cx, cy));
  const CDPoint Z = m_viewInfo.ViewToReal(CPoint(W, 0));
  const viewrules::RulerStep rs = viewrules::ComputeRulerStep(Z.y - A.y);
  if (rs.ok) {
    char label[64];
    auto text = [&](double v) {
      std::snprintf(label, sizeof label, "%.*f", rs.decimals, v);
      return CString(label);
    };
    int n = 0;
    for (double v = std::trunc(A.y / rs.step) * rs.step; v < Z.y && n < viewrules::kMaxRulerTicks; v += rs.step, ++n) {
      const int row = m_viewInfo.PapToView(m_viewInfo.RealToPap(0.0, v)).y;
      dc->MoveTo(cx - 20, row);
      dc->LineTo(cx, row);
      dc->TextOut(cx - 20, row, text(v));
    }
    dc->SelectObject(&fonts[1]);
    n = 0;
    for (double u = std::trunc(A.x / rs.step) * rs.step; u < Z.x && n < viewrules::kMaxRulerTicks; u += rs.step, ++n) {
      const int col = m_viewInfo.PapToView(m_viewInfo.RealToPap(u, 0.0)).x;
      dc->MoveTo(col, cy);
      dc->LineTo(col, cy + 20);
      dc->TextOut(col, cy + 20, text(u));
    }
  }
  dc->SetTextAlign(oldAlign);
  dc->SetTextColor(oldColor);
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
}

void CVuxWinView::DrawOriginMark(CDC* dc) {
  const CDPoint origin = *m_pDoc->GetCoordOriginPoint();
  const CDPoint value = *m_pDoc->GetCoordOriginValue();
  CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
  Symbol(dc, &m_viewInfo, origin, 3);
  // The real coordinates of the origin, 6 paper mm high: x turned by 90
  // degrees above the mark, y to its left.
  const int h = std::max(1, int(std::lround(m_viewInfo.PapToViewLength(6.0))));
  char text[64];
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 255, 0));
  const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_BASELINE);
  for (int axis = 0; axis < 2; ++axis) {
    CFont font;
    const int esc = axis == 0 ? 900 : 0;
    font.CreateFont(-h, std::max(1, h / 2), esc, esc, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "");
    CFont* oldFont = dc->SelectObject(&font);
    std::snprintf(text, sizeof text, "%+.0fM", axis == 0 ? value.x : value.y);
    const CPoint at = axis == 0 ? m_viewInfo.PapToView(origin.x + 3, origin.y - 6)
                                : m_viewInfo.PapToView(origin.x - 6, origin.y - 3);
    dc->TextOut(at.x, at.y, CString(text));
    dc->SelectObject(oldFont);
  }
  dc->SetTextAlign(oldAlign);
  dc->SetTextColor(oldColor);
  if (oldBrush) dc->SelectObject(static_cast<CBrush*>(oldBrush));
  dc->SelectObject(oldPen);
}

void CVuxWinView::DrawItems(CDC* dc) {
  if (!m_pLayers || !m_pLayers->GetOleVisible() || m_pDoc->GetItems().empty()) return;
  // A paint asked for while the items draw themselves waits.
  m_bDrawingItems = 1;
  const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
  const int dcType = m_viewInfo.GetDCType();
  for (const auto& item : m_pDoc->GetItems()) {
    m_viewInfo.SetDCType(dcType);
    const CRect rect = item->GetViewRect(m_viewInfo);
    item->m_rect = rect;
    item->Draw(dc, rect);
    if (!m_bPrinting) DrawTracker(dc, item.get(), rect);
  }
  dc->SetTextAlign(oldAlign);
  m_bDrawingItems = 0;
}

void CVuxWinView::DrawTracker(CDC* dc, const CVuxWinCntrItem* item, const CRect& rect) {
  CRect r = rect;
  r.NormalizeRect();
  CPen pen(item->GetItemType() == CVuxWinCntrItem::OT_LINK ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  const CPoint frame[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                          {r.left, r.top}};
  dc->Polyline(frame, 5);
  dc->SelectObject(oldPen);
  if (item != m_pSelection) return;
  // The resize handles, inside the rectangle.
  const int h = kTrackerHandle;
  const int xs[] = {r.left, (r.left + r.right - h) / 2, r.right - h};
  const int ys[] = {r.top, (r.top + r.bottom - h) / 2, r.bottom - h};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != 1 || j != 1) dc->FillSolidRect(CRect(xs[i], ys[j], xs[i] + h, ys[j] + h), RGB(0, 0, 0));
}

CVuxWinCntrItem* CVuxWinView::GetSelection() {
  // An item the document no longer holds (deleted in another view, a
  // drawing read anew) is no selection.
  if (m_pSelection && std::none_of(m_pDoc->GetItems().begin(), m_pDoc->GetItems().end(),
                                   [this](const auto& p) { return p.get() == m_pSelection; }))
    m_pSelection = nullptr;
  return m_pSelection;
}

void CVuxWinView::SetSelection(CVuxWinCntrItem* item) {
  if (item == GetSelection()) return;
  m_pSelection = item;
  Invalidate();
}

CVuxWinCntrItem* CVuxWinView::HitTestItems(CPoint client) {
  CVuxWinCntrItem* hit = nullptr;
  for (const auto& item : m_pDoc->GetItems()) {
    CRect r = item->GetViewRect(m_viewInfo);
    r.NormalizeRect();
    if (r.PtInRect(client)) hit = item.get();
  }
  return hit;
}

int CVuxWinView::HandleAt(const CRect& rect, CPoint p) const {
  CRect r = rect;
  r.NormalizeRect();
  const int h = kTrackerHandle;
  const int xs[] = {r.left, (r.left + r.right - h) / 2, r.right - h};
  const int ys[] = {r.top, (r.top + r.bottom - h) / 2, r.bottom - h};
  // Handle numbers clockwise from the top-left corner.
  const int order[3][3] = {{0, 7, 6}, {1, -1, 5}, {2, 3, 4}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (order[i][j] >= 0 && CRect(xs[i], ys[j], xs[i] + h, ys[j] + h).PtInRect(p)) return order[i][j];
  return kDragMove;
}

bool CVuxWinView::ItemLButtonDown(CPoint client) {
  if (!m_pLayers || !m_pLayers->GetOleVisible() || !m_pLayers->GetOleEditable() || !m_pCommands->IsIdle())
    return false;
  CVuxWinCntrItem* hit = HitTestItems(client);
  const bool wasSelected = hit && hit == GetSelection();
  SetSelection(hit);
  if (!hit) return false;
  m_rcItemDragStart = hit->GetViewRect(m_viewInfo);
  m_rcItemDragStart.NormalizeRect();
  m_rcItemTracker = m_rcItemDragStart;
  m_ptItemDragStart = client;
  // The handles belong to the selected item only.
  m_nItemDrag = wasSelected ? HandleAt(m_rcItemDragStart, client) : kDragMove;
  return true;
}

void CVuxWinView::ItemMouseMove(CPoint client) {
  if (m_nItemDrag == kDragNone) return;
  const int dx = client.x - m_ptItemDragStart.x, dy = client.y - m_ptItemDragStart.y;
  CRect r = m_rcItemDragStart;
  switch (m_nItemDrag) {
    case kDragMove: r.OffsetRect(dx, dy); break;
    case 0: r.left += dx; r.top += dy; break;
    case 1: r.top += dy; break;
    case 2: r.right += dx; r.top += dy; break;
    case 3: r.right += dx; break;
    case 4: r.right += dx; r.bottom += dy; break;
    case 5: r.bottom += dy; break;
    case 6: r.left += dx; r.bottom += dy; break;
    case 7: r.left += dx; break;
    default: break;
  }
  r.NormalizeRect();
  m_rcItemTracker = r;
  update();
}

void CVuxWinView::ItemLButtonUp(CPoint client) {
  if (m_nItemDrag == kDragNone) return;
  ItemMouseMove(client);
  m_nItemDrag = kDragNone;
  CVuxWinCntrItem* item = GetSelection();
  if (item && m_rcItemTracker != m_rcItemDragStart && !m_rcItemTracker.IsRectEmpty())
    item->OnChangeItemPosition(m_rcItemTracker, m_viewInfo);
  update();
}

void CVuxWinView::OnDeleteItem() {
  CVuxWinCntrItem* item = GetSelection();
  if (!item) return;
  m_pSelection = nullptr;
  m_pDoc->DeleteItem(item);
}

void CVuxWinView::ItemPopup(CPoint screen) {
  PopupMenu object;
  // Opening and editing need the object's own program, which is not on
  // this system; the conversion reads the picture the object keeps.
  object.AppendMenu(MF_STRING | MF_GRAYED, ID_OLE_EDIT, "編集");
  object.AppendMenu(MF_STRING | MF_GRAYED, ID_OLE_OPEN, "開く");
  object.AppendSeparator();
  object.AppendMenu(MF_STRING, ID_OLE_CONVERT, "CAD要素に変換");
  PopupMenu menu;
  menu.AppendSubmenu("ｵﾌﾞｼﾞｪｸﾄ編集", object);
  menu.AppendSeparator();
  menu.AppendMenu(MF_STRING | MF_GRAYED, ID_EDIT_CUT, "切り取り(&T)\tCtrl+X");
  menu.AppendMenu(MF_STRING | MF_GRAYED, ID_EDIT_COPY, "ｺﾋﾟｰ(&C)\tCtrl+C");
  menu.AppendMenu(MF_STRING | MF_GRAYED, ID_EDIT_PASTE, "貼り付け(&P)\tCtrl+V");
  menu.AppendSeparator();
  menu.AppendMenu(MF_STRING, ID_OLE_DELETE, "ｵﾌﾞｼﾞｪｸﾄの削除\tShift+Delete");
  const UINT chosen = TrackPopupMenu(menu, screen);
  if (chosen == ID_OLE_DELETE) OnDeleteItem();
  if (chosen == ID_OLE_CONVERT) OnConvertToCadElements();
}

void CVuxWinView::OnConvertToCadElements() {
  CVuxWinCntrItem* item = GetSelection();
  if (!item) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  ConvertItemToStrokes(*m_pDoc, *item, [this] { OnDeleteItem(); });
  QGuiApplication::restoreOverrideCursor();
  Invalidate();
}

void CVuxWinView::QuickPreview() {
  if (!m_bHasSaved) return;
  QImage* screen = GetImage(m_dcScreen);
  const QImage* saved = GetImage(m_dcSaved);
  if (!screen || !saved) return;
  double x1, y1, x2, y2;
  m_viewInfo.PapToViewD(m_ptSavedMin, x1, y1);
  m_viewInfo.PapToViewD(m_ptSavedMax, x2, y2);
  const QRectF target(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
  // Nothing moved: the picture goes back as it is, without scaling.
  if (std::abs(target.left()) < 0.5 && std::abs(target.top()) < 0.5 &&
      std::abs(target.width() - saved->width()) < 0.5 && std::abs(target.height() - saved->height()) < 0.5) {
    m_dcScreen.BitBlt(0, 0, saved->width(), saved->height(), &m_dcSaved, 0, 0, SRCCOPY);
    return;
  }
  QPainter p(screen);
  const QColor back(GetRValue(ViewColors::BackColor()), GetGValue(ViewColors::BackColor()),
                    GetBValue(ViewColors::BackColor()));
  QRegion outside(screen->rect());
  if (target.isValid() && target.width() < 1e6 && target.height() < 1e6) {
    outside -= QRegion(target.toAlignedRect());
    p.setClipRegion(outside);
    p.fillRect(screen->rect(), back);
    p.setClipping(false);
    p.drawImage(target, *saved, QRectF(saved->rect()));
  } else {
    p.fillRect(screen->rect(), back);
  }
}

void CVuxWinView::OnDraw() {
  m_bNeedsDraw = false;
  CObjManage* manage = m_pDoc->GetObjManage();
  // A clipboard copy is being made or the items are being drawn: not now.
  if ((manage->GetRgnList()->CanStop() && manage->CanClose() != 1) || m_bDrawingItems) return;
  CStroke::bReverseColor = ViewColors::BlackRev();
  m_viewInfo.SetPaper(m_pDoc->GetActivePaper());
  Recalc(0);
  m_viewInfo.SetDCType(CViewInfo::DC_SCREEN);
  m_bPrinting = 0;
  m_bInterrupted = false;

  // The previous picture at its new place and scale while the new one is built.
  QuickPreview();
  DrawRuler(&m_dcScreen);

  CDC* dc = &m_dcMem;
  dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  CObjManage::printBai = 1.0;
  manage->SetStop(1);
  CSize size = dc->GetImageSize();
  const uint64_t changes = manage->GetChangeCount();
  // A pan at the same scale: the finished picture moves, only what it leaves
  // uncovered is drawn (DrawMoved).
  int dx = 0, dy = 0;
  const bool movedOnly = PictureMovedOnly(dx, dy);
  if (!movedOnly) DrawUnderStrokes(dc);

  // The paint stops early when the user moves the pointer, turns the wheel
  // or presses a key meanwhile: the user is scrolling or zooming on, and the
  // next paint starts from there (view/inputwatch.h).
  auto previous = CMyObList::StopRequested;
  CMyObList::StopRequested = stopRequested ? stopRequested : PaintStopCheck(kStopAskEvery);
  int stopped = UpdateWndRgn();
  if (!stopped) stopped = movedOnly ? DrawMoved(dc, dx, dy) : DrawVisibleList(dc);
  CMyObList::StopRequested = previous;
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  if (stopped) {
    manage->SetStop(0);
    m_bInterrupted = true;
    // Finish once the pointer rests (the saved picture stays what it was).
    QTimer::singleShot(0, this, [this] {
      m_bNeedsDraw = true;
      update();
    });
    return;
  }
  m_dcScreen.BitBlt(0, 0, size.cx, size.cy, &m_dcMem, 0, 0, SRCCOPY);
  DrawRuler(&m_dcScreen);
  m_ptSavedMin = m_viewInfo.ViewToPap(CPoint(0, 0));
  m_ptSavedMax = m_viewInfo.ViewToPap(CPoint(size.cx, size.cy));
  m_ptSavedCorner = m_viewInfo.ViewToPap(CPoint(size.cx, 0));
  // The finished picture is saved as it stands, not copied: the next paint
  // draws over the whole of the picture it leaves in m_dcMem (DrawUnderStrokes,
  // or DrawMoved over what it does not draw anew).
  SwapImages(m_dcSaved, m_dcMem);
  m_bHasSaved = true;
  m_bMovedByPan = false;
  m_nSavedChanges = changes;
  m_pCommands->DrawTemp(&m_dcScreen);
}

void CVuxWinView::DrawUnderStrokes(CDC* dc) {
  const CSize size = dc->GetImageSize();
  dc->FillSolidRect(0, 0, size.cx, size.cy, ViewColors::BackColor());
  DrawSheets(dc);
  DrawGrid(dc);
  DrawItems(dc);
  if (m_bShowOriginMark) DrawOriginMark(dc);
}

bool CVuxWinView::PictureMovedOnly(int& dx, int& dy) const {
  if (!m_bMovedByPan || !m_bHasSaved || m_nSavedChanges != m_pDoc->GetObjManage()->GetChangeCount()) return false;
  const CSize size = m_dcMem.GetImageSize();
  if (m_dcSaved.GetImageSize() != size) return false;
  // The saved picture's corners, where they come now: the same picture
  // when they moved by the same whole pixels.
  double x0, y0, x1, y1, x2, y2;
  m_viewInfo.PapToViewD(m_ptSavedMin, x0, y0);
  m_viewInfo.PapToViewD(m_ptSavedMax, x1, y1);
  m_viewInfo.PapToViewD(m_ptSavedCorner, x2, y2);
  const double fx = std::round(x0), fy = std::round(y0);
  constexpr double kEps = 1e-3;
  const bool same = std::abs(x0 - fx) < kEps && std::abs(y0 - fy) < kEps && std::abs(x1 - (fx + size.cx)) < kEps &&
                    std::abs(y1 - (fy + size.cy)) < kEps && std::abs(x2 - (fx + size.cx)) < kEps &&
                    std::abs(y2 - fy) < kEps;
  if (!same || std::abs(fx) >= size.cx || std::abs(fy) >= size.cy) return false;
  dx = int(fx);
  dy = int(fy);
  return true;
}

namespace {

// Pixels of the picture in square tiles, some of them marked; answers
// whether a rectangle meets a marked tile.
class TileMask {
 public:
  static constexpr int kTile = 16;
  TileMask(int w, int h) : m_w(w), m_h(h), m_cols((w + kTile - 1) / kTile), m_rows((h + kTile - 1) / kTile) {
    m_marked.assign(size_t(m_cols) * size_t(m_rows), 0);
  }
  // Marks the tiles of the pixels [l, r) x [t, b), cut to the picture.
  void Mark(double l, double t, double r, double b) {
    int c0, r0, c1, r1;
    if (!Tiles(l, t, r, b, c0, r0, c1, r1)) return;
    for (int y = r0; y < r1; ++y)
      std::fill_n(m_marked.begin() + ptrdiff_t(y) * m_cols + c0, c1 - c0, uint8_t(1));
  }
  void MarkAll() { Mark(0, 0, m_w, m_h); }
  // Once every tile is marked: makes the sums Meets reads.
  void Finish() {
    const size_t W = size_t(m_cols) + 1;
    m_sums.assign(W * (size_t(m_rows) + 1), 0);
    for (int y = 0; y < m_rows; ++y)
      for (int x = 0; x < m_cols; ++x)
        m_sums[size_t(y + 1) * W + x + 1] = m_sums[size_t(y) * W + x + 1] + m_sums[size_t(y + 1) * W + x] -
                                            m_sums[size_t(y) * W + x] + m_marked[size_t(y) * m_cols + x];
  }
  // Whether [l, r) x [t, b) meets a marked tile (after Finish).
  bool Meets(double l, double t, double r, double b) const {
    int c0, r0, c1, r1;
    if (!Tiles(l, t, r, b, c0, r0, c1, r1)) return false;
    const size_t W = size_t(m_cols) + 1;
    return m_sums[size_t(r1) * W + c1] - m_sums[size_t(r0) * W + c1] - m_sums[size_t(r1) * W + c0] +
               m_sums[size_t(r0) * W + c0] > 0;
  }
  bool Marked(int col, int row) const { return m_marked[size_t(row) * m_cols + col] != 0; }
  int Cols() const { return m_cols; }
  int Rows() const { return m_rows; }

 private:
  bool Tiles(double l, double t, double r, double b, int& c0, int& r0, int& c1, int& r1) const {
    l = std::max(l, 0.0);
    t = std::max(t, 0.0);
    r = std::min(r, double(m_w));
    b = std::min(b, double(m_h));
    if (!(l < r && t < b)) return false;
    c0 = int(l) / kTile;
    r0 = int(t) / kTile;
    c1 = (int(std::ceil(r)) + kTile - 1) / kTile;
    r1 = (int(std::ceil(b)) + kTile - 1) / kTile;
    return true;
  }
  int m_w, m_h, m_cols, m_rows;
  std::vector<uint8_t> m_marked;
  std::vector<int> m_sums;
};

}  // namespace

int CVuxWinView::DrawMoved(CDC* dc, int dx, int dy) {
  const CSize size = dc->GetImageSize();
  const int w = size.cx, h = size.cy;
  // What the saved picture moved can not show as a full paint here shows
  // it is drawn anew: the strips it leaves uncovered, and wherever a
  // stroke, a sheet or an item meets the edges of the saved picture or of
  // this one (the painter cuts a line at the picture's edge and starts its
  // dashes again there; a cut line's pixels may also fall otherwise).  The
  // grid's dots keep their places on the sheet (DrawGrid).
  TileMask redraw(w, h);
  if (dx > 0) redraw.Mark(0, 0, dx, h);
  if (dx < 0) redraw.Mark(w + dx, 0, w, h);
  if (dy > 0) redraw.Mark(0, 0, w, dy);
  if (dy < 0) redraw.Mark(0, h + dy, w, h);
  // Whole within both pictures (the saved one at its new place), with a
  // pixel to spare for the painter's cut.
  auto whole = [&](double l, double t, double r, double b) {
    return l >= std::max(0, dx) + 1 && t >= std::max(0, dy) + 1 && r <= std::min(w, w + dx) - 1 &&
           b <= std::min(h, h + dy) - 1;
  };
  auto markIfCut = [&](double l, double t, double r, double b) {
    if (!whole(l, t, r, b)) redraw.Mark(l, t, r, b);
  };
  if (m_bShowOriginMark) redraw.MarkAll();
  CUserFieldArray* sheets = m_pDoc->GetPaperArray();
  for (int i = 0; i < sheets->GetSize(); ++i) {
    const CPaperSpec* sh = sheets->GetAt(i);
    const CPoint a = m_viewInfo.PapToView(sh->GetX(), sh->GetY());
    const CPoint b = m_viewInfo.PapToView(sh->GetX() + sh->GetWidth(), sh->GetY() + sh->GetHeight());
    const double L = std::min(a.x, b.x), R = std::max(a.x, b.x), T = std::min(a.y, b.y), B = std::max(a.y, b.y);
    const viewrules::SheetTab tab = viewrules::ComputeSheetTab(int(L), int(R), int(T));
    constexpr double m = 3;
    const double top = std::min<double>(T, tab.rect.top), left = std::min<double>(L, tab.rect.left);
    const double right = std::max<double>(R, tab.rect.right);
    if (whole(left - m, top - m, right + m, B + m)) continue;
    // The frame's four sides and the name tab.
    redraw.Mark(L - m, T - m, R + m, T + m);
    redraw.Mark(L - m, B - m, R + m, B + m);
    redraw.Mark(L - m, T - m, L + m, B + m);
    redraw.Mark(R - m, T - m, R + m, B + m);
    redraw.Mark(tab.rect.left - m, tab.rect.top - m, tab.rect.right + m, tab.rect.bottom + m);
  }
  if (m_pLayers && m_pLayers->GetOleVisible())
    for (const auto& item : m_pDoc->GetItems()) {
      CRect r = item->GetViewRect(m_viewInfo);
      r.NormalizeRect();
      markIfCut(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
    }
  // Where each visible stroke can draw, found in parts on several threads.
  const std::vector<CStroke*>& visible = m_pDoc->GetObjManage()->GetRgnList()->Items();
  struct Box {
    float l, t, r, b;  // cut to the picture and a pixel round it (float holds those exactly)
    bool cut;          // meets the edge of either picture
  };
  std::vector<Box> boxes(visible.size());
  const size_t parts = storeparts::PartsFor(visible.size());
  std::vector<char> unknown(parts, 0);
  storeparts::InParts(visible.size(), parts, [&](size_t k, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      double l, t, r, b;
      if (!bandpaint::ReachRect(*visible[i], m_viewInfo, l, t, r, b)) {
        // Where it draws is not known: everywhere.
        l = t = -1;
        r = w + 1;
        b = h + 1;
        unknown[k] = 1;
      }
      l = std::max(l, -1.0);
      t = std::max(t, -1.0);
      r = std::min(r, double(w) + 1);
      b = std::min(b, double(h) + 1);
      boxes[i] = {float(l), float(t), float(r), float(b), l < r && t < b && !whole(l, t, r, b)};
    }
  });
  if (std::find(unknown.begin(), unknown.end(), 1) != unknown.end()) redraw.MarkAll();
  for (const Box& box : boxes)
    if (box.cut) redraw.Mark(box.l, box.t, box.r, box.b);
  // Every stroke that can reach a tile drawn anew, in store order, on a
  // picture of the full size drawn as a full paint draws it.
  redraw.Finish();
  std::vector<std::vector<CStroke*>> reachingParts(parts);
  storeparts::InParts(visible.size(), parts, [&](size_t k, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (redraw.Meets(boxes[i].l, boxes[i].t, boxes[i].r, boxes[i].b)) reachingParts[k].push_back(visible[i]);
  });
  std::vector<CStroke*> reaching;
  for (const auto& part : reachingParts) reaching.insert(reaching.end(), part.begin(), part.end());
  CDC* strip = &m_dcStrip;
  if (strip->GetImageSize() != size) strip->CreateImage(w, h, ViewColors::BackColor());
  strip->SetBkMode(TRANSPARENT);
  CPen* oldPen = static_cast<CPen*>(strip->SelectStockObject(BLACK_PEN));
  CBrush* oldBrush = static_cast<CBrush*>(strip->SelectStockObject(NULL_BRUSH));
  DrawUnderStrokes(strip);
  const int stopped = DrawStrokes(strip, reaching);
  strip->SelectObject(oldBrush);
  strip->SelectObject(oldPen);
  if (stopped) return 1;
  dc->BitBlt(dx, dy, w, h, &m_dcSaved, 0, 0, SRCCOPY);
  // The tiles drawn anew, a run of them along each row at a time.
  const int T = TileMask::kTile;
  for (int row = 0; row < redraw.Rows(); ++row)
    for (int col = 0; col < redraw.Cols();) {
      if (!redraw.Marked(col, row)) {
        ++col;
        continue;
      }
      int end = col;
      while (end < redraw.Cols() && redraw.Marked(end, row)) ++end;
      const int x0 = col * T, y0 = row * T, x1 = std::min(end * T, w), y1 = std::min(y0 + T, h);
      dc->BitBlt(x0, y0, x1 - x0, y1 - y0, &m_dcStrip, x0, y0, SRCCOPY);
      col = end;
    }
  return 0;
}

int CVuxWinView::DrawStrokes(CDC* dc, const std::vector<CStroke*>& strokes) {
  const bool canStop = m_pDoc->GetObjManage()->GetRgnList()->CanStop();
  const std::function<bool()> stop = canStop ? CMyObList::StopRequested : std::function<bool()>();
  // A long list goes to several threads, each drawing a band of the picture.
  const int threads = m_nPaintThreads > 0 ? m_nPaintThreads : bandpaint::DefaultThreads();
  if (strokes.size() >= kBandPaintMin && threads > 1) {
    const bandpaint::Result r =
        bandpaint::Paint(*dc, m_viewInfo, strokes, threads, stop, CMyObList::ViewRectCount);
    if (r != bandpaint::kDeclined) return r == bandpaint::kStopped ? 1 : 0;
  }
  const int every = std::max(CMyObList::ViewRectCount, 1);
  int n = 0;
  // Each stroke selects its own pen: the one selected before the first
  // comes back once at the end.
  CPen* first = nullptr;
  bool drawn = false;
  int stopped = 0;
  for (CStroke* s : strokes) {
    if (stop && ++n % every == 0 && stop()) {
      stopped = 1;
      break;
    }
    CPen* old = CObjManage::DrawStrokeKeepingPen(dc, &m_viewInfo, s);
    if (!drawn) first = old;
    drawn = true;
  }
  if (first) dc->SelectObject(first);
  return stopped;
}

int CVuxWinView::DrawVisibleList(CDC* dc) { return DrawStrokes(dc, m_pDoc->GetObjManage()->GetRgnList()->Items()); }

// ZOREK5_PAINT_LOG=<file>: every finished picture put on the screen appends
// a line "full <monotonic ns> <x> <y> <width> <height>" (the view's place on
// the screen), every showing of the picture as it stands (strokes drawn
// straight onto it, a selection) a line "shown …" and every paint stopped
// before it finished a line "stopped …" of the same form, so that a
// benchmark can time the program as a user waits for it.  Nothing is
// written without the variable.
static void LogPicture(const QWidget& view, const char* kind) {
  static const char* const path = std::getenv("ZOREK5_PAINT_LOG");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    const QPoint at = view.mapToGlobal(QPoint(0, 0));
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count();
    std::fprintf(f, "%s %lld %d %d %d %d\n", kind, static_cast<long long>(ns), at.x(), at.y(), view.width(),
                 view.height());
    std::fclose(f);
  }
}

void CVuxWinView::paintEvent(QPaintEvent*) {
  const bool drew = m_bNeedsDraw;
  if (m_bNeedsDraw) OnDraw();
  QPainter painter(this);
  painter.drawImage(0, 0, ScreenImage());
  LogPicture(*this, !drew ? "shown" : m_bInterrupted ? "stopped" : "full");
  if (IsTrackingItem()) {
    // Where the item goes while it is moved or resized.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_rcItemTracker.left, m_rcItemTracker.top, m_rcItemTracker.Width() - 1,
                     m_rcItemTracker.Height() - 1);
  }
}

void CVuxWinView::resizeEvent(QResizeEvent*) {
  SetClientSize(width(), height());
  if (m_bInitialized && !m_bZoomed) Recalc(1);
}

// ---- input ----

namespace {
CPoint ClientPoint(const QPointF& p) { return CPoint(int(std::floor(p.x())), int(std::floor(p.y()))); }
}  // namespace

void CVuxWinView::mousePressEvent(QMouseEvent* e) {
  CPoint p = ClientPoint(e->position());
  if (e->button() == Qt::LeftButton) {
    if (ItemLButtonDown(p)) return;
    m_pCommands->OnLButtonDown(p);
  } else if (e->button() == Qt::RightButton && GetSelection()) {
    const QPoint g = mapToGlobal(QPoint(p.x, p.y));
    ItemPopup(CPoint(g.x(), g.y()));
  } else if (e->button() == Qt::RightButton) {
    int old = SetViewCursorKind(CURSOR_ARROW);
    QPoint g = mapToGlobal(QPoint(p.x, p.y));
    m_pCommands->OnRButtonDown(this, CPoint(g.x(), g.y()));
    SetViewCursorKind(old);
  } else if (e->button() == Qt::MiddleButton) {
    OnMButtonDown(p);
  }
}

void CVuxWinView::OnMButtonDown(CPoint client) {
  if (auto c = viewcursors::Make(CURSOR_HAND_MOVE, 0)) setCursor(*c);
  m_nShownCursor = CURSOR_HAND_MOVE;
  m_bPanning = 1;
  m_ptPanStart = client;
  m_ptPanCentre = m_viewInfo.GetCenter();
  grabMouse();
}

void CVuxWinView::OnMButtonUp() {
  m_bPanning = 0;
  // Each picture of the pan is the one a full paint gives there (DrawMoved):
  // nothing is painted again when it ends; a move not painted yet still
  // is, as a pan.
  releaseMouse();
  m_nShownCursor = -1;
  UpdateCursor();
}

void CVuxWinView::mouseMoveEvent(QMouseEvent* e) {
  if (IsTrackingItem()) {
    ItemMouseMove(ClientPoint(e->position()));
    return;
  }
  OnMouseMove(ClientPoint(e->position()));
}

void CVuxWinView::OnMouseMove(CPoint p) {
  if (!FindMainFrame()) return;
  if (m_bPanning) {
    // The paper point grabbed stays under the cursor.
    const CDPoint start = m_viewInfo.ViewToPap(m_ptPanStart);
    const CDPoint now = m_viewInfo.ViewToPap(p);
    m_viewInfo.SetCenter(m_ptPanCentre + (start - now));
    // Only the place changes: the picture painted so far still holds.
    m_bMovingOnly = true;
    UpdateScrollBars();
    m_bMovingOnly = false;
    m_bMovedByPan = true;
    return;
  }
  if (FindActiveView() != this) return;
  const CDPoint at = m_pCommands->OnMouseMove(p);
  if (IMainFrame* frame = FindMainFrame()) frame->ShowCursorPoint(this, at);
  UpdateCursor();
}

void CVuxWinView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) {
    OnMButtonUp();
  } else if (e->button() == Qt::LeftButton) {
    if (IsTrackingItem()) {
      ItemLButtonUp(ClientPoint(e->position()));
      return;
    }
    m_pCommands->OnLButtonUp(ClientPoint(e->position()));
  }
}

void CVuxWinView::wheelEvent(QWheelEvent* e) {
  OnMouseWheel(e->angleDelta().y(), ClientPoint(e->position()));
  e->accept();
}

void CVuxWinView::OnMouseWheel(int delta, CPoint client) {
  if (delta == 0) return;
  m_viewInfo.Zoom(viewrules::WheelZoomFactor(delta), CPoint(client.x + 4, client.y + 4));
  m_bZoomed = 1;
  Invalidate();
}

bool CVuxWinView::OnArrowKey(int key) {
  switch (key) {
    case Qt::Key_Left: ScrollHorz(SB_LINELEFT, 0); break;
    case Qt::Key_Right: ScrollHorz(SB_LINERIGHT, 0); break;
    case Qt::Key_Up: ScrollVert(SB_LINEUP, 0); break;
    case Qt::Key_Down: ScrollVert(SB_LINEDOWN, 0); break;
    default: return false;
  }
  Invalidate();
  return true;
}

void CVuxWinView::keyPressEvent(QKeyEvent* e) {
  if (!OnArrowKey(e->key())) QWidget::keyPressEvent(e);
}

void CVuxWinView::focusInEvent(QFocusEvent* e) {
  IMainFrame* f = FindMainFrame();
  if (f && FindActiveView() != this) f->SyncToolbars(this, 0);
  m_bFocused = 1;
  if (f) f->ViewFocused(this);
  QWidget::focusInEvent(e);
}

void CVuxWinView::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  m_bFocused = 0;
  if (IMainFrame* f = FindMainFrame()) f->SetCurrentView(this);
}

void CVuxWinView::DropFiles(const std::vector<CString>& paths, CPoint client) {
  if (paths.empty()) return;
  const CString& path = paths.front();
  if (viewrules::IsDroppedPicture(path)) {
    if (!m_pCommands->InsertImage(path, m_viewInfo.ViewToPap(client))) {
      CString text;
      text.Format("画像ファイルを読み込めません。\n%s", path.c_str());
      AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    Invalidate();
  } else if (onDropOther) {
    onDropOther(path);
  }
}

void CVuxWinView::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

std::vector<CString> CVuxWinView::DroppedPaths(const QMimeData& mime) {
  std::vector<CString> paths;
  for (const QUrl& url : mime.urls())
    if (url.isLocalFile()) paths.emplace_back(url.toLocalFile().toUtf8().toStdString());
  return paths;
}

void CVuxWinView::dropEvent(QDropEvent* e) {
  DropFiles(DroppedPaths(*e->mimeData()), ClientPoint(e->position()));
  e->acceptProposedAction();
}

void CVuxWinView::UpdateCursor() {
  if (m_bPanning) return;
  const int rev = ViewColors::BlackRev();
  const int kind = GetViewCursorKind();
  if (kind == m_nShownCursor && rev == m_nCursorSet) return;
  auto cursor = viewcursors::Make(kind, rev);
  if (!cursor) return;  // kind 5 and unknown kinds leave the cursor as it is
  setCursor(*cursor);
  m_nShownCursor = kind;
  m_nCursorSet = rev;
}

// ---- IVuxView ----

void CVuxWinView::SnapModeChanged(CoordMode newMode, CoordMode prevMode) {
  m_pCommands->ResetPointOffset();
  if (newMode != prevMode && ViewColors::GridFollowsSnapMode() && (newMode == COORD_GRID || prevMode == COORD_GRID))
    Invalidate();
}

void CVuxWinView::SetCommand(int newNumber, int prevNumber) { m_pCommands->SetCommand(newNumber, prevNumber); }

int CVuxWinView::KeyInPoint(const char* text, UnitMode unitMode) {
  // The vertical ratio is the coordinate dialog's (1 until the user sets another).
  return m_pCommands->KeyInPoint(text, unitMode, *m_pDoc->GetCoordOriginPoint(), *m_pDoc->GetCoordOriginValue(),
                                 CXYDialog::GetRatio());
}

void CVuxWinView::SetCurLType(int number) { m_nCurLineType = number - 1; }

void CVuxWinView::SetActiveLayer(int layer) {
  if (!m_pLayers) return;
  int prev = m_pLayers->GetActive();
  m_pLayers->SetActive(layer);
  if (!m_pLayers->IsVisible(layer) || !m_pLayers->IsVisible(prev)) Invalidate();
}

CPen* CVuxWinView::GetPenObject(PenKind kind, int lineType) {
  switch (kind) {
    case PEN_LINETYPE: {
      CLTypeArray* table = m_viewInfo.IsScreen() ? m_pDoc->GetLTypeArray() : m_pDoc->GetPrintLTypeArray();
      CLineType2* lt = table->GetLtype(lineType);
      if (!lt) return nullptr;
      return (m_viewInfo.IsScreen() && ViewColors::BlackRev()) ? lt->GetRevPen() : lt->GetPen();
    }
    case PEN_RUBBERBAND:
      return const_cast<CPen*>(&TempDrawPen());
    case PEN_SELECTION: {
      CLineType2* lt = m_pDoc->GetLTypeArray()->GetLtype(lineType);
      int w = lt && lt->GetPen() ? lt->GetPen()->GetWidth() : 1;
      return const_cast<CPen*>(&SnapPen((w == 4 || w == 3 || w == 2) ? w : 1));
    }
    default:
      return nullptr;
  }
}

int CVuxWinView::GetDrawingValue(DrawingValue which) {
  switch (which) {
    case DV_LINETYPE: return m_nCurLineType;
    case DV_LAYER: return m_pLayers ? m_pLayers->GetActive() : 0;
    case DV_SCALE: return int(m_pDoc->GetScaleList()->GetCurrentScale());
    default: return 0;
  }
}

int CVuxWinView::UpdateWndRgn() {
  CSize size = m_dcScreen.GetImageSize();
  CDPoint bl = m_viewInfo.ViewToPap(CPoint(0, size.cy));
  CDPoint tr = m_viewInfo.ViewToPap(CPoint(size.cx, 0));
  return m_pDoc->GetObjManage()->SetWndRgnList(CVect(bl, tr), m_pLayers, &m_viewInfo);
}

CObjManage* CVuxWinView::GetObjManage() { return m_pDoc->GetObjManage(); }

long CVuxWinView::EntryStroke(CStroke* stroke, int flag) { return m_pDoc->GetObjManage()->AddTail(stroke, flag); }

void CVuxWinView::EntryStrokeList(CMyObList* list, int flag) { m_pDoc->GetObjManage()->AddTailList(list, flag); }

int CVuxWinView::SetMouseType(MouseTypeOp op, int kind) {
  if (op == MOUSETYPE_QUERY) return GetViewCursorKind();
  int prev = SetViewCursorKind(kind);
  UpdateCursor();
  return prev;
}

void CVuxWinView::InputParam(const double* value, UnitMode unitMode) {
  if (!value) return;
  double s = GetDrawingValue(DV_SCALE);
  if (s == 0) s = 1;
  double v = *value;
  switch (unitMode) {
    case UNIT_REAL_MM: v = v / s; break;
    case UNIT_REAL_M: v = v / s * 1000.0; break;
    case UNIT_PAPER_M: v = v * 1000.0; break;
    default: break;
  }
  m_pCommands->InputParam(v);
}

void CVuxWinView::MoveShiftOrigin(const CDPoint* point) {
  if (point) m_pCommands->SetLastPoint(*point);
}

int CVuxWinView::ShowOriginMark(int show) {
  m_bShowOriginMark = show;
  Invalidate();
  return 1;
}

int CVuxWinView::GetSelectState() { return m_pCommands->GetCurrent() ? 1 : 0; }

void CVuxWinView::DispGuideString(const char* text) { SetGuidePaneText(CString(text)); }

// The dimension line types are kept for the run by name and resolved in this
// view's drawing each time.
int CVuxWinView::GetSizeLTypeL() { return m_pDoc ? m_pDoc->ResolveDimensionLineTypes().first : 0; }
int CVuxWinView::GetSizeLTypeM() { return m_pDoc ? m_pDoc->ResolveDimensionLineTypes().second : 0; }
void CVuxWinView::SetSizeLTypes(int first, int second) {
  if (m_pDoc) m_pDoc->SetDimensionLineTypes(first, second);
}

CLTypeArray* CVuxWinView::GetLTypeArray() {
  return m_viewInfo.IsScreen() ? m_pDoc->GetLTypeArray() : m_pDoc->GetPrintLTypeArray();
}

const char* CVuxWinView::GetRepeatName() { return m_pCommands->GetRepeatName(); }

int CVuxWinView::GetArchiveVersion() { return CVuxWinDoc::GetFileVersion(); }

void CVuxWinView::SetArchiveVersion(const char* header) { m_pDoc->SetHeaderText(CString(header)); }

CCom105table* CVuxWinView::GetQuantityTable() { return m_pDoc->GetQuantityTable(); }

CPaperSpec* CVuxWinView::GetActivePaper() { return m_pDoc ? m_pDoc->GetActivePaper() : nullptr; }

CDPoint* CVuxWinView::GetRealOrigin() { return m_pDoc->GetCoordOriginValue(); }

void CVuxWinView::SendCommand(UINT id) {
  CObjManage* manage = m_pDoc->GetObjManage();
  switch (id) {
    case ID_ERASE_SELECTION: manage->EraseSnapedStroke(1, 1, 0); break;
    case ID_REFRESH_TEMPDRAW: m_pCommands->OnMouseMove(CPoint(0, 0)); break;
    case ID_UPDATE_SCALELIST:
      m_pDoc->RebuildScaleList();
      if (IMainFrame* f = FindMainFrame()) f->SyncToolbars(this, 0);
      break;
    case ID_ENTRY_CONFIRM: m_pCommands->OnEntry(); break;
    case ID_RESET_SNAPALL: manage->ResetSnapAll(1); break;
    case ID_PASTE_STROKES: OnPasteStrokes(); break;
    case ID_OPERATION_END: m_pCommands->OnEscape(); break;
    case ID_BACK_POINT: m_pCommands->OnBackPoint(); break;
    case ID_RESET_SNAPONE: manage->ResetSnapOnece(1); break;
    case ID_STROKE_PROPERTY: OnStrokeProperty(); break;
    case ID_SIZE_SETTINGS: OnSizeSettings(); break;
    case ID_COMMAND_REPEAT: {
      int last = m_pCommands->GetLastCommand();
      if (IMainFrame* f = FindMainFrame()) f->SetCommand(last);
      break;
    }
    default: OnViewCommand(id); break;
  }
}

CDC* CVuxWinView::GetClientDC() {
  CStroke::bReverseColor = ViewColors::BlackRev();
  if (m_nClientDCDepth++ == 0) m_nSavedDC = m_dcScreen.SaveDC();
  return &m_dcScreen;
}

void CVuxWinView::ReleaseClientDC(CDC*) {
  if (m_nClientDCDepth > 0 && --m_nClientDCDepth == 0) m_dcScreen.RestoreDC(m_nSavedDC);
  update();
}

bool CVuxWinView::IsShiftDown() const {
  return bool(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

void CVuxWinView::Invalidate() {
  m_bNeedsDraw = true;
  if (!m_bMovingOnly) m_bMovedByPan = false;
  update();
}

void CVuxWinView::TakeKeyboardFocus() {
  if (hasFocus()) return;
  // A modeless dialog keeps its place above the main window when that is
  // activated again.
  if (QWidget* top = window(); top && !top->isActiveWindow()) top->activateWindow();
  setFocus(Qt::OtherFocusReason);
}
