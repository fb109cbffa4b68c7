#pragma once
// The typed form of the private view messages.  Commands, dialogs and the
// part browser reach the drawing view (and through it the document) and the
// main frame only through these two interfaces: one method per message,
// named after it.  The message numbers themselves are kept in
// interfaces/win/messages.h for the places that still need the number.
//
// "Send" is a direct call on the interface.  "Post" queues the call to run
// after the current input event (PostToMainFrame); a command that ends itself
// is therefore never deleted while its own handler runs.
#include <cstddef>
#include <functional>
#include <vector>

#include "framework/viewenums.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CDC;
class CPen;
class CStroke;
class CMyObList;
class CObjManage;
class CViewInfo;
class CLayerActivation;
class CLTypeArray;
class CBlock;
class CCom105table;
class CPaperSpec;

// The drawing view as commands see it.
class IVuxView {
 public:
  virtual ~IVuxView() = default;

  // WM_SNAPMODECHANGED
  virtual void SnapModeChanged(CoordMode newMode, CoordMode prevMode) = 0;
  // WM_SETCOMMAND (to the view): the command holder's factory.
  virtual void SetCommand(int newNumber, int prevNumber) = 0;
  // WM_KEYINPOINT: 1 accepted, 0 rejected.
  virtual int KeyInPoint(const char* text, UnitMode unitMode) = 0;
  // WM_SETCURLTYPE (1-based number) and WM_SETACTIVELAYER
  virtual void SetCurLType(int number) = 0;
  virtual void SetActiveLayer(int layer) = 0;
  // WM_GETPENOBJECT
  virtual CPen* GetPenObject(PenKind kind, int lineType) = 0;
  // WM_GETVIEWINFO
  virtual CViewInfo* GetViewInfo() = 0;
  // WM_GETDRAWINGVALUE
  virtual int GetDrawingValue(DrawingValue which) = 0;
  // WM_GETLAYERACTIVATION
  virtual CLayerActivation* GetLayerActivation() = 0;
  // WM_UPDATEWNDRGN
  virtual int UpdateWndRgn() = 0;
  // WM_GETOBJMANAGE
  virtual CObjManage* GetObjManage() = 0;
  // WM_ENTRYSTROKE: the store takes the stroke; returns its list position.
  virtual long EntryStroke(CStroke* stroke, int flag) = 0;
  // WM_ENTRYSTROKELIST: the strokes move into the store; the list stays the sender's.
  virtual void EntryStrokeList(CMyObList* list, int flag) = 0;
  // WM_SETMOUSETYPE: MOUSETYPE_SET sets the cursor kind and returns the
  // previous one; MOUSETYPE_QUERY returns the current kind.
  virtual int SetMouseType(MouseTypeOp op, int kind) = 0;
  // WM_INPUTPARAM
  virtual void InputParam(const double* value, UnitMode unitMode) = 0;
  // WM_MOVESHIFTORIGIN
  virtual void MoveShiftOrigin(const CDPoint* point) = 0;
  // WM_SHOWORIGINMARK
  virtual int ShowOriginMark(int show) = 0;
  // WM_GETSELECTSTATE: 1 while a command is current.
  virtual int GetSelectState() = 0;
  // WM_DISPGUIDESTRING
  virtual void DispGuideString(const char* text) = 0;
  // WM_SETBLOCKPART
  virtual void SetBlockPart(CBlock* block) = 0;
  // WM_GETSIZELTYPEL, WM_GETSIZELTYPEM, WM_SETSIZELTYPES
  virtual int GetSizeLTypeL() = 0;
  virtual int GetSizeLTypeM() = 0;
  virtual void SetSizeLTypes(int first, int second) = 0;
  // WM_GETLTYPEARRAY
  virtual CLTypeArray* GetLTypeArray() = 0;
  // WM_GETREPEATNAME: the caption of the last command, or null.
  virtual const char* GetRepeatName() = 0;
  // WM_GETARCHIVEVERSION, WM_SETARCHIVEVERSION
  virtual int GetArchiveVersion() = 0;
  virtual void SetArchiveVersion(const char* header) = 0;
  // WM_GETQUANTITYTABLE
  virtual CCom105table* GetQuantityTable() = 0;
  // The active paper sheet of the view's document (null when none).
  virtual CPaperSpec* GetActivePaper() = 0;
  // WM_GETREALORIGIN
  virtual CDPoint* GetRealOrigin() = 0;

  // WM_COMMAND with one of the view's command ids (ID_ENTRY_CONFIRM …).
  virtual void SendCommand(UINT id) = 0;

  // A device context on the view's window (the client DC of the framework):
  // what is drawn there shows at once and is wiped by the next repaint.
  virtual CDC* GetClientDC() = 0;
  virtual void ReleaseClientDC(CDC* dc) = 0;
  // Invalidate the whole view (a repaint follows after the current event).
  virtual void Invalidate() = 0;

  // What the command holder asks of its view beyond the messages.
  // The main and sub grid pitches (paper mm).
  virtual void GetGridPitch(double& mainPitch, double& subPitch) const = 0;
  // Shift is held (Shift snapping).
  virtual bool IsShiftDown() const = 0;
  // The zoom window has set a new factor and centre in the view's transform.
  virtual void ZoomedByWindow() = 0;
  // Takes the keyboard focus back from a modeless dialog of the running
  // command, so that Enter, Esc and the command keys reach the view again.
  virtual void TakeKeyboardFocus() {}
};

// The main frame as views, commands and dialogs see it.
class IMainFrame {
 public:
  virtual ~IMainFrame() = default;
  // WM_SETCOMMAND (to the frame): toggles the program-wide command number.
  virtual void SetCommand(int number) = 0;
  // WM_SYNCTOOLBARS
  virtual void SyncToolbars(IVuxView* view, int scaleOnly) = 0;
  // WM_SETCURRENTVIEW
  virtual void SetCurrentView(IVuxView* view) = 0;
  // WM_GETSELECTMODE
  virtual SelectMode GetSelectMode() = 0;
  // The program-wide modes the frame keeps: the current command number, the
  // coordinate mode and the cursor kind that the views show.
  virtual int GetCommandNumber() = 0;
  virtual CoordMode GetSnapMode() = 0;
  virtual int GetCursorKind() = 0;
  // SetViewCursorKind: stores the kind, returns the previous one.
  virtual int SetCursorKind(int kind) = 0;
  // WM_COMMANDSTATE
  virtual void CommandState(int running) = 0;
  // WM_SETSLOPEDIRTY, WM_SETANCHORDIRTY
  virtual void SetSlopeDirty(int dirty) = 0;
  virtual void SetAnchorDirty(int dirty) = 0;
  // WM_LAYERCHANGED, WM_REFRESHLAYERDLG
  virtual void LayerChanged(IVuxView* view, int layer) = 0;
  virtual void RefreshLayerDlg() = 0;
  // WM_KEYINPOINT and WM_SHOWORIGINMARK, forwarded to the active view.
  virtual int KeyInPoint(const char* text, UnitMode unitMode) = 0;
  virtual int ShowOriginMark(int show) = 0;
  // The status bar's guide pane (SetGuidePaneText).
  virtual void SetGuidePaneText(const CString& text) = 0;
  // The item number of the point tool bar's current entry (the kind of
  // on-line snapping), or -1 when the bar gives none.
  virtual int GetPointComboInfo() = 0;
  // The cursor moved in a view to a (snapped) paper point: the coordinate
  // window's read-out follows it.
  virtual void ShowCursorPoint(IVuxView* view, const CDPoint& point) = 0;
  // A view gained the focus: the coordinate window's relative modes measure
  // from that view's last input point from now on.
  virtual void ViewFocused(IVuxView* /*view*/) {}
};

// Where commands find the view and the frame.  The program installs the
// providers; tests install their own.
struct ViewLinks {
  // The view inside the topmost drawing window (null when none is open).
  std::function<IVuxView*()> activeView;
  // Else the first view of the first document (null when there is none).
  std::function<IVuxView*()> firstView;
  std::function<IMainFrame*()> mainFrame;
  // Runs a call after the current event (the framework's PostMessage).
  std::function<void(std::function<void()>)> post;
};
void SetViewLinks(ViewLinks links);
const ViewLinks& GetViewLinks();

// The view inside the topmost drawing window, or null.
IVuxView* FindActiveChildView();
// The view that commands talk to: FindActiveChildView, else the first view
// of the first document; null when there is none.
IVuxView* FindActiveView();
IMainFrame* FindMainFrame();
// Shows strokes that have just come into the view's drawing (where its
// picture has none of them) as a repaint would show them: a few are drawn at once onto the
// view's picture, each in its own state (selected ones highlighted); from
// kShownByRepaint on, the view is repainted instead (a repaint paints many
// strokes in bands on several threads, where drawing them here takes one).
inline constexpr size_t kShownByRepaint = 20000;
void ShowStrokes(IVuxView* view, const std::vector<CStroke*>& strokes);
// Shows the strokes a selection has just taken (`taken` of them, as the
// store's selector counted) as a repaint shows them: by a repaint (drawing
// them highlighted over their picture would leave the edges of a pen wider
// than the highlight's).  Returns `taken`.
int ShowSelected(IVuxView* view, int taken);
// Hands the strokes of a finished list to the view's drawing and shows them
// (ShowStrokes); the list is left empty, its strokes the drawing's.  The
// undo step is the caller's.
void HandOverStrokes(IVuxView& view, CMyObList& list);
// Gives a new stroke the line type, layer and scale of the view it is drawn
// in (what GetDrawingValue reports); without a view the first line type,
// layer 0 and 1:100.
void SetViewProperty(CStroke& stroke, IVuxView* view);
// The same with the view that commands talk to (FindActiveView).
void SetViewProperty(CStroke& stroke);
// Posts a call to run after the current event.
void PostToMainFrame(std::function<void()> call);
// Posts WM_SETCOMMAND (n, 0) to the main frame.
void PostSetCommand(int number);
// Program-wide guide pane text (status bar pane 1); nothing without a frame.
void SetGuidePaneText(const CString& text);
// The program-wide modes through the main frame; without a frame the
// defaults (no command, free coordinates, single-stroke selection).
int GetCommandNumber();
CoordMode GetSnapMode();
SelectMode GetSelectMode();
// Stores the program-wide cursor kind; returns the previous kind (the
// drawing cursor without a frame).
int SetViewCursorKind(int kind);
int GetViewCursorKind();
