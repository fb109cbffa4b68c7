#pragma once
// CComBase: the base of every interactive command.  The view's command
// holder drives it through the virtual operations below, in a fixed order;
// the command reaches the view only through FindActiveView() (it never keeps
// a pointer to its view).
//
// Rubber-band protocol (m_nMoveStat, MoveStat), followed by every command;
// temporary figures are drawn in XOR, so drawing one twice removes it:
//   MOVE_NONE  nothing drawn: the next move stores the point, draws, MOVE_DRAWN;
//   MOVE_DRAWN drawn at m_CurPoint: a move draws again there (erase), stores, draws;
//   MOVE_ERASE drawn and to be erased: a move draws again there and nothing new.
// MoveRubberBand runs one move of it with the command's DrawRubberBand.
//
// Strokes: m_pStroke is the stroke under construction; it belongs to the
// command (and is freed with it) until HandOverStroke gives it to the
// document.  m_pPicked names a stroke of the document that the command works
// on; it is borrowed and never freed by the command.
#include <memory>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CDC;
class CStroke;
class CLine;
class CObjManage;
class CSizeInput1;

class CComBase {
 public:
  CComBase();
  virtual ~CComBase();
  CComBase(const CComBase&) = delete;
  CComBase& operator=(const CComBase&) = delete;

  // Virtual operations, in slot order.
  virtual unsigned long OnLButtonDown(CDC* dc, CPoint point);
  virtual unsigned long OnLButtonDown(CDC* dc, CDPoint point);
  virtual void OnMouseMove(CDC* dc, CPoint point);
  virtual void OnMouseMove(CDC* dc, CDPoint point);
  virtual void OnLButtonUp(CDC* dc, CPoint point);
  virtual void OnLButtonUp(CDC* dc, CDPoint point);
  virtual void OnContextMenu(IVuxView* owner, CPoint screenPoint);
  virtual CStroke* OnEntryStroke();
  virtual void OnBackPoint();
  virtual void DrawTemp(CDC* dc);
  virtual void OnCommandChoice();
  virtual void OnCommandEnd();
  virtual int IsSetCounter();
  virtual int GetSnapClassType();
  virtual void OnInputParam(double value);
  virtual int GetEnBack();
  virtual void SetSelectEnter();
  virtual void GetGuideString(CString& guide);
  virtual int IsEntryQuiq();
  virtual CString GetComCaption();
  virtual int IsEndTrue();

  // Flags that the view reads.
  int IsEnAutoSet() const { return m_bAutoSet; }
  int IsEnPreConv() const { return m_bPreConv; }
  int MemorizePoint() const { return m_bMemorize; }

  MoveStat GetMoveStat() const { return m_nMoveStat; }
  void SetMoveStat(MoveStat stat) { m_nMoveStat = stat; }
  int GetEnough() const { return m_bEnough; }
  void SetEnough() { m_bEnough = 1; }
  void ReSetEnough() { m_bEnough = 0; }

  // The document's stroke store (owned by the document), or null without a view.
  CObjManage* GetManage();
  // Hand-over of the finished figure (the drawing commands' Enter).  Without
  // a stroke under construction: null at once.  Otherwise the base
  // OnEntryStroke (erases the rubber band, posts the layer dialog refresh,
  // click counter 0); then, when m_bEnough is 1, m_pStroke goes to the
  // document (WM_ENTRYSTROKE), is drawn for good and the step is closed
  // (OnEntryStrokeAfter); otherwise the figure is discarded.  Returns the
  // handed-over stroke (now the document's) or null.
  CStroke* HandOverStroke();
  // The second half of the hand-over, for a command that erases its figure
  // itself (base OnEntryStroke already run): hands m_pStroke to the document
  // when m_bEnough is 1, else discards it.
  CStroke* EntryFinishedStroke();
  // Before the base OnEntryStroke erases the temporary figure by one move in
  // MOVE_ERASE: when none is drawn (a repaint came after the last move), one
  // move at m_CurPoint draws it, so that the erasing leaves nothing behind.
  void EnsureRubberBandDrawn();
  // After the finished stroke went to the view: clears m_bEnough, takes
  // m_pStroke, counts one undo step, ends the command when m_bContinue is 0.
  CStroke* OnEntryStrokeAfter();
  void MoveShiftOrign(CDPoint* point);
  // A new two-point line; the caller owns it.
  CLine* CreateOneLine(double x1, double y1, double x2, double y2);
  void DispGuideString(const CString& text);
  // Sets the views' cursor kind; the previous kind (CURSOR_ARROW without a view).
  int SetMouseType(CursorKind kind);

 protected:
  int GetCT() const { return m_nCT; }
  void SetCT(int n) { m_nCT = n; }
  void AddCT() { ++m_nCT; }
  void DecCT() { if (m_nCT > 0) --m_nCT; }

  // Converts a typed length to paper millimetres (unit modes 0 real mm,
  // 1 real m, 3 paper m; others unchanged).  Scale 0.0 means the drawing's scale.
  double ConvertCoordinate(double x, int kind, double scale);
  // One mouse move of the rubber-band protocol at `point` (XOR mode and the
  // pen are the caller's).
  void MoveRubberBand(CDC* dc, const CDPoint& point);
  // A click that changes the temporary figure: in XOR, the figure drawn for
  // m_CurPoint is taken off (when drawn), `change` runs, and the figure of
  // the new state is drawn for `at` (MOVE_DRAWN from then on).  Without a DC
  // only `change` runs.
  template <class Change>
  void ChangeRubberBand(CDC* dc, const CDPoint& at, Change change) {
    if (!dc) {
      change();
      m_CurPoint = at;
      m_nMoveStat = MOVE_NONE;
      return;
    }
    const int oldRop = BeginXor(dc);
    if (m_nMoveStat != MOVE_NONE) DrawRubberBand(dc, m_CurPoint);
    change();
    m_CurPoint = at;
    DrawRubberBand(dc, m_CurPoint);
    m_nMoveStat = MOVE_DRAWN;
    EndXor(dc, oldRop);
  }
  int BeginXor(CDC* dc);
  void EndXor(CDC* dc, int oldRop);
  // Draws the command's temporary figure for the point `at` in the DC's
  // current mode; drawn twice at the same point it is gone.  Base: nothing.
  virtual void DrawRubberBand(CDC* dc, const CDPoint& at);
  // Pick filter by stroke type code (indexes 1 to 8).
  void SetSnapFilter(const int filter[9]);
  void GetSnapFilter(int filter[9]);

 protected:
  // Starts the figure under construction (the command owns it from here on):
  // no rubber band drawn yet, not enough points yet.
  template <class Figure>
  Figure* StartFigure() {
    auto figure = std::make_unique<Figure>();
    Figure* started = figure.get();
    m_pStroke = std::move(figure);
    m_nMoveStat = MOVE_NONE;
    m_bEnough = 0;
    return started;
  }

 public:
  CDPoint m_CurPoint;
  int m_bAutoSet;
  int m_bPreConv;
  int m_bMemorize;
  int m_bSelected;
  CSizeInput1* m_pSizeInput;
  CString m_strGuide[10];
  std::unique_ptr<CStroke> m_pStroke;  // owned: the stroke under construction
  CStroke* m_pPicked;                  // borrowed: a stroke of the document
  int m_nCT;
  MoveStat m_nMoveStat;
  int m_bEnough;
  int m_bContinue;
  int m_bSelecting;
  int m_bPointInput;
};

// The wait cursor for the life of the object: a long step (copying or
// placing the selection) shows CURSOR_WAIT in the views, and the kind shown
// before comes back at the end unless the step chose another kind itself.
class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

 private:
  int m_nPrevious = -1;
};

