/*
 * Finds the view and the main frame through installed provider functions and wraps the calls that
 * commands make on them. One shared ViewLinks holds the providers; until SetViewLinks fills it,
 * lookups give null and the wrappers do nothing or return defaults. Nothing found is cached, so
 * each call sees the view or frame that is current at that moment.
 */
#include "framework/viewlink.h"

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/post_queue.h"

namespace {
// A function-local static is built on first use, so the links are ready even for code that runs
// during static initialisation.
ViewLinks& Links() {
  static ViewLinks links;
  return links;
}
}  // namespace

void SetViewLinks(ViewLinks links) { Links() = std::move(links); }

const ViewLinks& GetViewLinks() { return Links(); }

// An empty std::function throws when called, hence the test before the call; the other lookups do
// the same.
IVuxView* FindActiveChildView() { return Links().activeView ? Links().activeView() : nullptr; }

IVuxView* FindActiveView() {
  if (IVuxView* view = FindActiveChildView()) return view;
  return Links().firstView ? Links().firstView() : nullptr;
}

IMainFrame* FindMainFrame() { return Links().mainFrame ? Links().mainFrame() : nullptr; }

void ShowStrokes(IVuxView* view, const std::vector<CStroke*>& strokes) {
  if (!view || strokes.empty()) return;
  // 19999 strokes are still drawn here one by one; 20000 go to the repaint.
  if (strokes.size() >= kShownByRepaint) {
    view->Invalidate();
    return;
  }
  CDC* dc = view->GetClientDC();
  if (!dc) return;
  dc->SetBkMode(TRANSPARENT);
  CPen* first = nullptr;
  bool drawn = false;
  for (CStroke* s : strokes) {
    CPen* old = CObjManage::DrawStrokeKeepingPen(dc, view->GetViewInfo(), s);
    // Only the first result is kept, as the pen the DC held on entry; later ones belong to strokes
    // drawn before. The separate flag keeps a null first result from being replaced by a later
    // pen.
    if (!drawn) first = old;
    drawn = true;
  }
  // The entry pen goes back before the release, so the DC is not returned with a stroke's pen
  // selected.
  if (first) dc->SelectObject(first);
  view->ReleaseClientDC(dc);
}

int ShowSelected(IVuxView* view, int taken) {
  // The strokes are on the picture already, drawn with their line type's
  // pen; the highlight pen is one pixel wide, so that drawing them again
  // highlighted would leave the wider pen's edges beside them.  The view is
  // painted again (in bands on several threads) instead.
  if (taken > 0 && view) view->Invalidate();
  return taken;
}

// The order matters: the store takes the strokes first, ShowStrokes then still reads them from the
// list, and only after that is the list emptied.
void HandOverStrokes(IVuxView& view, CMyObList& list) {
  view.EntryStrokeList(&list, 0);
  ShowStrokes(&view, list.Items());
  list.RemoveAll();
}

void SetViewProperty(CStroke& stroke, IVuxView* view) {
  if (!view) {
    stroke.SetProperties(0, 0, CStroke::DEFAULT_SCALE);
    return;
  }
  stroke.SetProperties(view->GetDrawingValue(DV_LINETYPE), view->GetDrawingValue(DV_LAYER),
                       view->GetDrawingValue(DV_SCALE));
}

void SetViewProperty(CStroke& stroke) { SetViewProperty(stroke, FindActiveView()); }

void PostToMainFrame(std::function<void()> call) {
  if (Links().post) Links().post(std::move(call));
  else PostCall(std::move(call));
}

void PostSetCommand(int number) {
  PostToMainFrame([number] {
    // The frame is looked up when the call runs, not when it is posted, so a frame gone in between
    // is simply skipped.
    if (IMainFrame* frame = FindMainFrame()) frame->SetCommand(number);
  });
}

void SetGuidePaneText(const CString& text) {
  if (IMainFrame* frame = FindMainFrame()) frame->SetGuidePaneText(text);
}

int GetCommandNumber() {
  IMainFrame* frame = FindMainFrame();
  return frame ? frame->GetCommandNumber() : 0;
}

CoordMode GetSnapMode() {
  IMainFrame* frame = FindMainFrame();
  return frame ? frame->GetSnapMode() : COORD_FREE;
}

SelectMode GetSelectMode() {
  IMainFrame* frame = FindMainFrame();
  return frame ? frame->GetSelectMode() : SELECT_ONE;
}

// Passing the returned kind back in later restores the earlier cursor. Without a frame the kind is
// not stored.
int SetViewCursorKind(int kind) {
  IMainFrame* frame = FindMainFrame();
  return frame ? frame->SetCursorKind(kind) : CURSOR_DRAW;
}

int GetViewCursorKind() {
  IMainFrame* frame = FindMainFrame();
  return frame ? frame->GetCursorKind() : CURSOR_DRAW;
}
