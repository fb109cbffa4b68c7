#include "view/vuxwinview.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/settings/registry_settings.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/drawhelpers.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win/messages.h"
#include "framework/commandsset.h"
#include "framework/xydialog.h"
#include "view/viewcolors.h"

CVuxWinView* CVuxWinView::ActiveView() { return dynamic_cast<CVuxWinView*>(FindActiveView()); }

CVuxWinView::CVuxWinView(CVuxWinDoc* doc, QWidget* parent)
    : QWidget(parent), m_pDoc(doc), m_pCommands(std::make_unique<CCommandsSet>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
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
  m_viewInfo.SetClientSize(cx, cy);
  m_bNeedsDraw = true;
}

const QImage& CVuxWinView::ScreenImage() const { return *GetImage(m_dcScreen); }

void CVuxWinView::OnInitialUpdate() {
  m_pLayers = m_pDoc->GetLayerActivation();
  m_pDoc->BindViewInfo(&m_viewInfo);
  m_bInitialized = 1;
  Recalc(1);
  UpdateWndRgn();
  if (IMainFrame* f = FindMainFrame()) f->SyncToolbars(this, 0);
  SetViewCursorKind(CURSOR_SELECT);
  UpdateCursor();
}

void CVuxWinView::Recalc(int kind) {
  CSize client = m_dcScreen.GetImageSize();
  m_viewInfo.SetClientSize(client);
  if (kind == 1) m_viewInfo.InitZoom(client);
  else if (kind == 2) m_viewInfo.InitZoomAllField(client, m_pDoc->GetPaperArray());
}

void CVuxWinView::ZoomedByWindow() {
  m_bZoomed = 1;
  Recalc(0);
  UpdateWndRgn();
  Invalidate();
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
  Invalidate();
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
    int th = std::min((R - L) / 50, 12);
    int tw = std::min((R - L) / 4, 220);
    int d = th / 5;
    int top = T - th, bottom = T + 1, left = L, right = L + tw;
    CPoint tab[7] = {{left, bottom}, {right, bottom}, {right, top + d}, {right - d, top},
                     {left + d, top}, {left, top + d}, {left, bottom}};
    if (active) {
      dc->SelectObject(&solid);
      dc->SelectObject(&fill);
    }
    dc->Polygon(tab, 7);
    if (bottom - top > 10) {
      CString text = s->GetName() + "(" + s->GetSizeName() + ")";
      int chars = int(text.GetLength());
      if (chars * 5 > tw - 5) {
        int keep = tw / 5 > 3 ? tw / 5 - 4 : 0;
        text = text.Left(keep) + "…";
      }
      dc->SetTextColor(active ? ViewColors::BackColor() : ViewColors::GridColor());
      dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
      dc->TextOut(left + 5, bottom - 1, text);
    }
  }
  dc->SelectObject(oldFont);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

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
    CPen* old = dc->SelectObject(&pen);
    double x0 = s->GetX(), y0 = s->GetY();
    for (int k = 1; x0 + k * p.pitch < x0 + s->GetWidth(); ++k) {
      double x = x0 + k * p.pitch;
      dc->MoveTo(m_viewInfo.PapToView(x, y0 + s->GetHeight()));
      dc->LineTo(m_viewInfo.PapToView(x, y0));
    }
    for (int k = 1; y0 + k * p.pitch < y0 + s->GetHeight(); ++k) {
      double y = y0 + k * p.pitch;
      dc->MoveTo(m_viewInfo.PapToView(x0, y));
      dc->LineTo(m_viewInfo.PapToView(x0 + s->GetWidth(), y));
    }
    dc->SelectObject(old);
  }
}

void CVuxWinView::OnDraw() {
  m_bNeedsDraw = false;
  CStroke::bReverseColor = ViewColors::BlackRev();
  m_viewInfo.SetPaper(m_pDoc->GetActivePaper());
  Recalc(0);
  CDC* dc = &m_dcMem;
  dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
  CSize size = dc->GetImageSize();
  dc->FillSolidRect(0, 0, size.cx, size.cy, ViewColors::BackColor());
  DrawSheets(dc);
  DrawGrid(dc);
  if (m_bShowOriginMark) {
    CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
    CPen* old = dc->SelectObject(&pen);
    Symbol(dc, &m_viewInfo, *m_pDoc->GetCoordOriginPoint(), 3);
    dc->SelectObject(old);
  }
  CObjManage* manage = m_pDoc->GetObjManage();
  if (UpdateWndRgn() == 0) manage->Draw(dc, &m_viewInfo, CDPoint(0, 0));
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  m_dcScreen.BitBlt(0, 0, size.cx, size.cy, &m_dcMem, 0, 0, SRCCOPY);
  m_pCommands->DrawTemp(&m_dcScreen);
}

void CVuxWinView::paintEvent(QPaintEvent*) {
  if (m_bNeedsDraw) OnDraw();
  QPainter painter(this);
  painter.drawImage(0, 0, ScreenImage());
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
    m_pCommands->OnLButtonDown(p);
  } else if (e->button() == Qt::RightButton) {
    int old = SetViewCursorKind(CURSOR_ARROW);
    QPoint g = mapToGlobal(QPoint(p.x, p.y));
    m_pCommands->OnRButtonDown(this, CPoint(g.x(), g.y()));
    SetViewCursorKind(old);
  } else if (e->button() == Qt::MiddleButton) {
    m_bPanning = true;
    m_ptPanStart = p;
    m_ptPanCentre = m_viewInfo.GetCenter();
  }
}

void CVuxWinView::mouseMoveEvent(QMouseEvent* e) {
  CPoint p = ClientPoint(e->position());
  if (m_bPanning) {
    CDPoint start = m_viewInfo.ViewToPap(m_ptPanStart);
    CDPoint now = m_viewInfo.ViewToPap(p);
    m_viewInfo.SetCenter(m_ptPanCentre + (start - now));
    // Keep the grabbed point under the cursor: the start is re-measured from
    // the original centre.
    m_ptPanCentre = m_viewInfo.GetCenter();
    m_ptPanStart = p;
    Invalidate();
    return;
  }
  const CDPoint at = m_pCommands->OnMouseMove(p);
  if (IMainFrame* frame = FindMainFrame()) frame->ShowCursorPoint(this, at);
  UpdateCursor();
}

void CVuxWinView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) {
    m_bPanning = false;
  } else if (e->button() == Qt::LeftButton) {
    m_pCommands->OnLButtonUp(ClientPoint(e->position()));
  }
}

void CVuxWinView::wheelEvent(QWheelEvent* e) {
  double delta = e->angleDelta().y();
  double factor = delta * 0.001 + 1.008;
  CPoint fixed = ClientPoint(e->position());
  m_viewInfo.Zoom(factor, CPoint(fixed.x + 4, fixed.y + 4));
  m_bZoomed = 1;
  Invalidate();
}

void CVuxWinView::keyPressEvent(QKeyEvent* e) {
  CDPoint r = m_viewInfo.GetScrollRanges();
  CDPoint c = m_viewInfo.GetCenter();
  switch (e->key()) {
    case Qt::Key_Left: c.x -= r.x * 0.25; break;
    case Qt::Key_Right: c.x += r.x * 0.25; break;
    case Qt::Key_Up: c.y += r.y * 0.25; break;
    case Qt::Key_Down: c.y -= r.y * 0.25; break;
    default: QWidget::keyPressEvent(e); return;
  }
  m_viewInfo.SetCenter(c);
  Recalc(0);
  Invalidate();
}

void CVuxWinView::focusInEvent(QFocusEvent* e) {
  if (IMainFrame* f = FindMainFrame()) f->SyncToolbars(this, 0);
  QWidget::focusInEvent(e);
}

void CVuxWinView::UpdateCursor() {
  switch (GetViewCursorKind()) {
    case CURSOR_DRAW: case CURSOR_SNAPHIT: setCursor(Qt::CrossCursor); break;
    case CURSOR_ZOOM: setCursor(Qt::SizeAllCursor); break;
    case CURSOR_ARROW: setCursor(Qt::ArrowCursor); break;
    case CURSOR_SELECT: setCursor(Qt::PointingHandCursor); break;
    case CURSOR_HAND_TURN: case CURSOR_HAND_MOVE: setCursor(Qt::OpenHandCursor); break;
    default: break;
  }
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

void CVuxWinView::SetBlockPart(CBlock*) {}

int CVuxWinView::GetSizeLTypeL() { return CSizeObj::defSizeLTypeL; }
int CVuxWinView::GetSizeLTypeM() { return CSizeObj::defSizeLTypeM; }
void CVuxWinView::SetSizeLTypes(int first, int second) {
  CSizeObj::defSizeLTypeL = first;
  CSizeObj::defSizeLTypeM = second;
}

CLTypeArray* CVuxWinView::GetLTypeArray() {
  return m_viewInfo.IsScreen() ? m_pDoc->GetLTypeArray() : m_pDoc->GetPrintLTypeArray();
}

const char* CVuxWinView::GetRepeatName() { return m_pCommands->GetRepeatName(); }

int CVuxWinView::GetArchiveVersion() { return CVuxWinDoc::GetFileVersion(); }

void CVuxWinView::SetArchiveVersion(const char* header) { m_pDoc->SetHeaderText(CString(header)); }

CCom105table* CVuxWinView::GetQuantityTable() { return m_pDoc->GetQuantityTable(); }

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
    case ID_OPERATION_END: m_pCommands->OnEscape(); break;
    case ID_BACK_POINT: m_pCommands->OnBackPoint(); break;
    case ID_RESET_SNAPONE: manage->ResetSnapOnece(1); break;
    case ID_COMMAND_REPEAT: {
      int last = m_pCommands->GetLastCommand();
      if (IMainFrame* f = FindMainFrame()) f->SetCommand(last);
      break;
    }
    default: break;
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
  update();
}
