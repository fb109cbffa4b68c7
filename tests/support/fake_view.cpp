/*
 * Lets tests drive commands over an off-screen picture. Input in paper millimetres becomes client
 * pixels and goes to the command holder, which works on the view it was given. A command number
 * travels from the bench to the frame's toggle, then to the active view and on to the holder.
 * Calls posted on the way wait in the pump until the bench runs it.
 */
#include "tests/support/fake_view.h"

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

namespace testsupport {

// ---- FakeMainFrame ----

void FakeMainFrame::SetCommand(int number) {
  int previous = command;
  // With 0 stored, choosing 5 hands the view (5, 0); choosing 5 again takes the else branch and
  // hands it (0, 5). The stored number changes before the view is told, so whoever asks the frame
  // meanwhile reads the new one.
  if (number != 0 && number != previous) {
    command = number;
  } else {
    command = 0;
    cursorKind = CURSOR_SELECT;
  }
  if (IVuxView* view = FindActiveView()) view->SetCommand(command, previous);
  CommandState(command != 0 ? 1 : 0);
}

int FakeMainFrame::SetCursorKind(int kind) {
  int previous = cursorKind;
  cursorKind = kind;
  cursorKinds.push_back(kind);
  return previous;
}

// ---- FakeView ----

FakeView::FakeView(int width, int height)
    : m_rubberPen(PS_SOLID, 1, kBackground ^ kLineColor), m_holder(std::make_unique<CCommandsSet>()) {
  // Centre and zoom put paper (x, y) on client (x, height − y): with height 600, paper y 1 is the
  // bottom pixel row 599 and y 0 lies just below the picture.
  m_screen.CreateImage(width, height, kBackground);
  m_viewInfo.SetClientSize(width, height);
  m_viewInfo.SetZoomFactor(1.0);
  m_viewInfo.SetCenter(CDPoint(width / 2.0, height / 2.0));
  for (int w = 0; w < 4; ++w) m_selectionPens[w].CreatePen(PS_SOLID, w + 1, RGB(255, 0, 0));
  // One continuous line type, drawn white on the black picture.
  m_ltypes.Add(new CLineType2(CString("実線"), 0, 1, kLineColor, kLineColor));
  m_viewInfo.SetLTypeArrays(&m_ltypes);
  m_viewInfo.SetOriginPoints(&originPoint, &originValue);
  m_store.SetLayerActivation(&m_layers);
  m_holder->SetView(this);
}

// The holder was given this view's address, so it goes while the store, layers and picture still
// exist.
FakeView::~FakeView() { m_holder.reset(); }

CStroke* FakeView::StrokeAt(int i) { return m_store.GetStrokeList()->GetAt(i); }

CLine* FakeView::LineAt(int i) { return dynamic_cast<CLine*>(StrokeAt(i)); }

void FakeView::Click(double x, double y) {
  CPoint p = ToClient(x, y);
  m_holder->OnMouseMove(p);
  m_holder->OnLButtonDown(p);
  m_holder->OnLButtonUp(p);
}

void FakeView::RightClick(double x, double y) {
  // Putting the returned kind back at the end also undoes a kind the handler itself set.
  int previous = SetMouseType(MOUSETYPE_SET, CURSOR_ARROW);
  m_holder->OnRButtonDown(this, ToClient(x, y));
  SetMouseType(MOUSETYPE_SET, previous);
}

void FakeView::Paint() {
  CSize size = m_screen.GetImageSize();
  // GetClientDC lends out this same picture, so a drawing mode set through it is still in force
  // here and has to be put back before the strokes are drawn.
  m_screen.SetROP2(R2_COPYPEN);
  m_screen.FillSolidRect(0, 0, size.cx, size.cy, kBackground);
  m_screen.SetBkMode(TRANSPARENT);
  m_store.SetWndRgnList(nullptr, &m_layers, &m_viewInfo);
  m_store.Draw(&m_screen, &m_viewInfo);
  m_holder->DrawTemp(&m_screen);
}

int FakeView::LitPixelCount() const {
  CSize size = m_screen.GetImageSize();
  int lit = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (m_screen.GetPixel(x, y) != kBackground) ++lit;
  return lit;
}

std::vector<COLORREF> FakeView::Pixels() const {
  CSize size = m_screen.GetImageSize();
  std::vector<COLORREF> pixels;
  pixels.reserve(size_t(size.cx) * size_t(size.cy));
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels.push_back(m_screen.GetPixel(x, y));
  return pixels;
}

CPen* FakeView::GetPenObject(PenKind kind, int lineType) {
  penRequests.push_back({kind, lineType});
  switch (kind) {
    case PEN_LINETYPE: {
      CLineType2* lt = m_ltypes.GetLtype(lineType);
      return lt ? lt->GetPen() : nullptr;
    }
    case PEN_RUBBERBAND:
      return &m_rubberPen;
    case PEN_SELECTION: {
      CLineType2* lt = m_ltypes.GetLtype(lineType);
      // Width 3 gives index 2, the pen 3 wide; a missing line type or pen, or a width outside 2 to
      // 4, gives index 0.
      int w = lt && lt->GetPen() ? lt->GetPen()->GetWidth() : 1;
      return &m_selectionPens[(w >= 2 && w <= 4) ? w - 1 : 0];
    }
    default:
      return nullptr;
  }
}

int FakeView::GetDrawingValue(DrawingValue which) {
  switch (which) {
    case DV_LINETYPE: return m_curLineType;
    case DV_LAYER: return m_layers.GetActive();
    case DV_SCALE: return m_scale;
    default: return 0;
  }
}

void FakeView::EntryStrokeList(CMyObList* list, int flag) {
  entryCursorKinds.push_back(GetViewCursorKind());
  m_store.AddTailList(list, flag);
}

int FakeView::SetMouseType(MouseTypeOp op, int kind) {
  if (op == MOUSETYPE_QUERY) return GetViewCursorKind();
  return SetViewCursorKind(kind);
}

void FakeView::DispGuideString(const char* text) {
  dispGuides.push_back(CString(text));
  SetGuidePaneText(CString(text));
}

// Acts within the caller's own call, unlike posted calls, which wait for the pump; ids without a
// case are just recorded.
void FakeView::SendCommand(UINT id) {
  sentCommands.push_back(id);
  switch (id) {
    case ID_ERASE_SELECTION: m_store.EraseSnapedStroke(1, 1, 0); break;
    case ID_REFRESH_TEMPDRAW: m_holder->OnMouseMove(CPoint(0, 0)); break;
    case ID_ENTRY_CONFIRM: m_holder->OnEntry(); break;
    case ID_RESET_SNAPALL: m_store.ResetSnapAll(1); break;
    case ID_OPERATION_END: m_holder->OnEscape(); break;
    case ID_BACK_POINT: m_holder->OnBackPoint(); break;
    case ID_RESET_SNAPONE: m_store.ResetSnapOnece(1); break;
    case ID_COMMAND_REPEAT:
      // This passes the frame's toggle, so repeating the number that is already running ends it.
      if (IMainFrame* frame = FindMainFrame()) frame->SetCommand(m_holder->GetLastCommand());
      break;
    default: break;
  }
}

// ---- CommandBench ----

CommandBench::CommandBench(int width, int height) : view(width, height) {
  ViewLinks links;
  links.activeView = [this]() -> IVuxView* { return &view; };
  links.mainFrame = [this]() -> IMainFrame* { return &frame; };
  links.post = [this](std::function<void()> call) { pump.Post(std::move(call)); };
  SetViewLinks(std::move(links));
}

CommandBench::~CommandBench() {
  // Waiting calls and links can refer to the bench's members, so both are dropped before those are
  // destroyed.
  pump.Clear();
  SetViewLinks({});
}

int FakeMainFrame::KeyInPoint(const char* text, UnitMode unit) {
  // A null text is recorded as an empty one but handed to the view as null.
  keyIns.push_back(CString(text ? text : ""));
  keyInUnits.push_back(unit);
  IVuxView* view = FindActiveView();
  return view ? view->KeyInPoint(text, unit) : 0;
}

void CommandBench::Choose(int number) {
  frame.SetCommand(number);
  Pump();
}

}  // namespace testsupport
