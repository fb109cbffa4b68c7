#pragma once
// CObjManage: the stroke store of a drawing.  It owns the strokes, keeps the
// selection (marks with levels), group ids, a spatial index (an R-tree over
// the strokes' boxes) that answers picking, snapping and the visible list,
// and the undo record.
//
// Undo record.  Every change made through the store is recorded in the open
// step: strokes added, strokes erased (kept alive by the record, restored at
// their old places), strokes changed in place (a copy taken before the
// change).  CountOneUp closes the open step; an empty step is not recorded.
// One closed step is one undo step, whatever it holds.  Recording a change
// after an undo drops the steps that could have been redone.  At most
// nMaxUndoTimes steps are kept (the oldest go first; 0 keeps none).
// The counter calls of the command framework map onto this record:
//   GetSubOpCount   the number of undo steps kept;
//   ResetDelCount   closes the open step (the value is not needed);
//   DelUpperCount   drops the steps that could be redone;
//   AddOpCount      closes the open step, like CountOneUp;
//   AddUndoCount / SubUndoCount  count undone steps (GetUndoCount) only.
// OnUndo closes a pending open step first, so changes that no command closed
// (a paste) are undone together.
//
// Every change tells the owner (SetOnChange): the document marks itself
// modified for the changes that say so, views repaint the area given.
//
// Archive layout (our own; the strokes honour the archive's version):
//   int layout version (1), then the stroke list: framework count and each
//   stroke as an object with its class tag.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/parts.h"
#include "interfaces/vuxsub2/store/strokeindex.h"
#include "interfaces/win/object.h"
#include "interfaces/win/wintypes.h"

class CArchive;
class CDC;
class CLayerActivation;
class CLine;
class CLTypeArray;
class CPen;
class CStroke;
class CViewInfo;
class CStrokeIndex;
struct CStrokeIndexBox;

// Whether strokes of this one's kind can be picked and snapped to: the
// program-wide flag of its class (CLine::bAbleSnap …; parts and pictures
// follow CStroke::bAbleSnap).  The store's picking, snapping and selecting
// skip the kinds switched off.
BOOL IsAbleSnap(const CStroke* s);

// A change of the store as its owner sees it.
struct CStoreChange {
  enum Kind {
    ADD = 0,        // strokes added
    ERASE = 1,      // strokes erased
    MODIFY = 2,     // strokes changed (geometry or properties)
    UNDO = 3,       // a step undone
    REDO = 4,       // a step redone
    LOAD = 5,       // the whole content replaced by loading
    CLEAR = 6,      // every stroke deleted
    SELECTION = 7,  // the selection changed (not a modification)
  };
  Kind kind = ADD;
  bool modified = true;  // the drawing differs from before
  CVect area{9e20, 9e20, -9e20, -9e20};  // paper box to repaint (empty: unknown/none)
};

class CObjManage : public CObject, private CStrokeListObserver {
  DECLARE_SERIAL(CObjManage)

 public:
  static constexpr int LAYOUT_VERSION = 1;
  // Undo depth (profile key 24).
  static int nMaxUndoTimes;
  // Print magnification the strokes apply to printed sizes (1.0 on screen).
  static double printBai;
  // Largest group id; TidyGroupID renumbers before ids would pass it.
  static constexpr int MAX_GROUP_ID = 2147483647;

  CObjManage();
  ~CObjManage() override;
  CObjManage(const CObjManage&) = delete;
  CObjManage& operator=(const CObjManage&) = delete;

  // ---- owner ----
  void SetOnChange(std::function<void(const CStoreChange&)> f) { m_onChange = std::move(f); }
  // Grows with every change told (strokes, selection, visibility): a picture
  // made at one count shows the store as it is while the count stays.
  uint64_t GetChangeCount() const { return m_nChanges; }
  // Whoever keeps pointers to strokes of the store from one input event to
  // the next (a running command) registers a call that lets them go.  Undo,
  // redo and the erasing of a cut run the calls first (ReleaseBorrowers), so
  // nothing borrowed is used after such a change.  The store keeps only a
  // weak reference: a borrower that is gone is skipped.
  void AddBorrower(const std::shared_ptr<std::function<void()>>& release);
  void ReleaseBorrowers();
  // Layer table used for picking and snapping (not owned; also taken from
  // SetWndRgnList).  Null: every layer counts as visible and editable.
  void SetLayerActivation(CLayerActivation* layers) { m_pLayers = layers; }
  CLayerActivation* GetLayerActivation() const { return m_pLayers; }

  // ---- strokes ----
  CMyObList* GetStrokeList() { return &m_list; }
  int GetCount() const { return m_list.GetCount(); }
  // Takes the stroke (recorded as added); returns its index, -1 for null or
  // a stroke already in the store.  The flag is kept for the callers.
  int AddTail(CStroke* s, int flag = 0);
  // Takes every stroke of the list.  The list keeps naming them (callers draw
  // the strokes they handed over, then delete the list object only).
  void AddTailList(CStrokeList* list, int flag = 0);
  // Takes the strokes of a drawing read from another format into a new
  // drawing as Serialize takes those of its file: in their order, with one
  // packed build of the index and no undo step (there is nothing to go back
  // to); the owner is told of a load that modified the drawing.  A store
  // that already holds strokes or steps takes them as AddTailList does.
  // Null strokes are dropped, a stroke named twice is taken once.
  void TakeLoadedStrokes(std::vector<CStroke*> strokes);
  // Erases the selected strokes (recorded; undo brings them back, still
  // selected).  bInvalidate 1: the owner is told the area to repaint; the
  // other two values are kept for the callers.  The selection level becomes 0.
  // Returns the number of strokes erased.
  int EraseSnapedStroke(int bInvalidate = 1, int bCut = 0, int bKeep = 0);
  // Erases the given strokes of the store (others are ignored).
  int EraseStrokes(const std::vector<CStroke*>& strokes);
  // In-place change of a stroke of the store: BeginChange records a copy
  // (once per stroke and step), EndChange updates the index and tells the owner.
  void BeginChange(CStroke* s);
  void EndChange(CStroke* s);
  // The same for many strokes changed in one operation (a layer renumbered
  // throughout the drawing): one record, one index update, one notice.
  void BeginChanges(const std::vector<CStroke*>& strokes);
  void EndChanges(const std::vector<CStroke*>& strokes);
  // Replaces a stroke of the store by another (recorded as one erase and one add).
  BOOL ReplaceStroke(CStroke* oldStroke, CStroke* newStroke);
  // Deletes every stroke and the undo record.
  void RemoveAllStrokes();

  // ---- selection ----
  // 1 while strokes are selected.
  int IsSnaped();
  int GetSnapLev() const { return m_nSnapLev; }
  // Sets the level (selectors store level + 1 after marking strokes themselves).
  void SetSnapLev(int level);
  // Nearest stroke to p: the point on it goes to `near`, the distance to
  // `dist`.  mode 0: strokes on visible layers, 1: on visible and editable
  // layers.  `filter` (9 entries by stroke type 0..8, nonzero admits) limits
  // the types; a filter admits no types 9..11.  The flag is kept for the
  // callers.  Null when there is no stroke.
  CStroke* GetSnapedStroke(const CDPoint& p, CDPoint& near, double& dist, int mode = 1, int flag = 1,
                           const int* filter = nullptr);
  // The selected strokes in store order (still the store's).
  std::vector<CStroke*> GetSnapedList();
  // Selects, at `level`, the strokes that the fence segment crosses.
  // Returns the number of strokes newly selected.  With bDraw 1 and a DC they
  // are drawn highlighted through the view last given to SetWndRgnList/Draw.
  int SetSnapArrow(CDC* pDC, int level, const CVect& fence, int bDraw = 1);
  // Window selection (corners in any order).  mode 0: strokes with a defining
  // point inside, those points captured; 1: strokes wholly inside; 2: strokes
  // inside or crossing the window.
  int SetSnapRect(CDC* pDC, int level, const CVect& window, int mode = 1, int bDraw = 1);
  // Polygon fence (the points as entered, closed implicitly; fewer than three
  // points select nothing).  Modes as for SetSnapRect.
  int SetSnapPolygon(CDC* pDC, int level, const CLine* polygon, int mode = 1, int bDraw = 1);
  // Selects the strokes with one of the entity names at `level` (0: the next
  // level); returns the number selected.
  int SetSnapFromName(const std::vector<CString>& names, int level = 0);
  int SetSnapFromName(const CString& name, int level = 0);
  // Clears the whole selection (and the captured points); level 0.
  void ResetSnapAll(int bRedraw = 1);
  // Takes back the last selection level.
  void ResetSnapOnece(int bRedraw = 1);
  // Keeps only the selected strokes of one type; returns how many stay.
  int ResetSnapByType(int type, int a = 1, int b = 1);
  // New list of copies of the selected strokes moved by minus `offset`, with
  // their captured points (bCapture 1) or without; the caller owns it.
  CMyObList* MakeGroupFromSnap(const CDPoint& offset, int bCapture = 1);

  // ---- groups ----
  int GetMaxGroupID();
  // The strokes of the store with the group id (not 0), in store order.
  std::vector<CStroke*> GetGroupMembers(int id);
  // Renumbers the group ids 1, 2, … in order of first appearance (strokes
  // kept by the undo record included); returns the new largest id.
  int TidyGroupID();

  // ---- snapping ----
  // The `count` strokes nearest p by their locus, nearest first (equal
  // distances in store order), among the strokes of the visible list (on a
  // visible layer, box meeting the visible rectangle) whose layer is enabled,
  // whose kind can be picked and whose type `filter` admits (9 entries by
  // type 0..8; types 9..11 are never admitted; null admits all).  Answered
  // by the spatial index: only strokes near p are looked at.
  struct NearStroke {
    CStroke* stroke;
    double dist;
    CDPoint near;
  };
  std::vector<NearStroke> GetNearVisibleStrokes(const CDPoint& p, int count, const int* filter = nullptr);
  // Nearest defining point of a stroke on an enabled layer: written into q;
  // 1 when found, 0 when there is none.
  int GetOldPoint(CDPoint& q);
  // Point on the nearest figure by kind: 0 nearest point on it, 1 nearer end
  // of the nearest segment, 2 middle of the nearest segment (or of the
  // figure), 3 centre of the nearest circle, arc or ellipse.  1 when found.
  int GetOnlinePoint(CDPoint& q, int kind);

  // ---- visible list and drawing ----
  // Rebuilds the list of strokes whose box meets `rect` (null: the whole
  // drawing) on visible layers, in store order.  The rebuild runs on the
  // index and is not interrupted: it returns 0 (1 is reserved for an
  // interrupted rebuild).
  int SetWndRgnList(const CVect* rect, CLayerActivation* layers, CViewInfo* view);
  int SetWndRgnList(const CVect& rect, CLayerActivation* layers, CViewInfo* view) {
    return SetWndRgnList(&rect, layers, view);
  }
  CMyObList* GetRgnList() { return &m_rgn; }
  // Draws the visible list (selected strokes highlighted).  1 when interrupted.
  int Draw(CDC* pDC, CViewInfo* pView, const CDPoint& offset = CDPoint());
  // One stroke of the visible list as Draw draws it (highlighted when
  // selected, with its line type's pen, shifted back by the offset).
  static void DrawStroke(CDC* pDC, CViewInfo* pView, CStroke* s, const CDPoint& offset = CDPoint());
  // The same, leaving the stroke's pen selected: a loop over many strokes
  // puts the pen back once at its end (each stroke selects its own).
  // Returns the pen selected before.
  static CPen* DrawStrokeKeepingPen(CDC* pDC, CViewInfo* pView, CStroke* s, const CDPoint& offset = CDPoint());
  void SetStop(int on) { m_rgn.SetStop(on); }
  int CanClose() const { return m_bCanClose; }
  void SetCanClose(int on) { m_bCanClose = on; }

  // ---- spatial queries ----
  // Strokes whose index box meets the box (start = min, end = max), store order.
  std::vector<CStroke*> QueryBox(const CVect& box);
  // Rebuilds the index from the list (after outside changes).
  // keysInSlots: strokes of the list outside the index carry their keys in
  // their slots (IndexInsertMany); else they get the next keys.
  void RebuildIndex(bool keysInSlots = false);

  // ---- undo ----
  void CountOneUp();
  void DelUpperCount();
  void ResetDelCount(int n);
  int GetSubOpCount() const { return int(m_undo.size()); }
  void AddOpCount() { CountOneUp(); }
  void AddUndoCount() { ++m_nUndoCount; }
  void SubUndoCount() { --m_nUndoCount; }
  int GetUndoCount() const { return m_nUndoCount; }
  // 1 when a step was undone / redone.
  int OnUndo();
  int OnRedo();
  int CanUndo() const;
  int CanRedo() const;
  // Forgets every step (the open one included); the strokes stay as they are.
  void ClearUndoList();
  // Sets nMaxUndoTimes (negative values give 0) and trims the record.
  void SetMaxUndoTimes(int n);
  int GetRedoSteps() const { return int(m_redo.size()); }
  bool HasOpenStep() const;
  // A change of the drawing made outside the store (its coordinate origin,
  // its layer table), already done: recorded in the open step with the calls
  // that take it back and make it again, so that it is undone and redone
  // with the step's strokes.  The owner is told of a modification.
  void RecordAction(std::function<void()> undo, std::function<void()> redo);
  // A change of data the drawing keeps beside its strokes (saved with it,
  // not undone): the owner is told of a modification, nothing is recorded.
  void TellModified();

  // ---- tables ----
  // Marks every line type of the table that a stroke uses (others cleared).
  void UsedLineType(CLTypeArray* table);

  void Serialize(CArchive& ar) override;

 private:
  // Indexes the list just put in place as a load: one packed build, the
  // selection, groups and repaint area worked out again.
  void IndexLoadedList();
  struct Op;
  struct Step;

  void OnListChange(Change kind, size_t first, size_t count) override;

  // Index upkeep.
  void IndexInsert(CStroke* s, uint64_t seq);
  void IndexRemove(CStroke* s);
  // Whether a batch of n strokes in or out of the index is one rebuild of
  // it rather than n single changes (a large share of the drawing).
  bool IndexBulk(size_t n) const;
  // The index after strokes left the list (already out of it): one rebuild
  // for a large batch, else one removal each.
  void IndexRemoveMany(const std::vector<CStroke*>& strokes);
  // The same for strokes put (back) into the list with their order keys.
  void IndexInsertMany(const std::vector<CStroke*>& strokes, const std::vector<uint64_t>& seqs);
  bool InStore(const CStroke* s) const;
  // Whether a query box shows much of the drawing (an eighth of the index's
  // bounds or more): its strokes are found by a pass over the list then.
  bool ShowsMuch(const CIndexBox& q) const;
  uint64_t SeqOf(const CStroke* s) const;
  void EnsureIndex();

  // Undo upkeep.
  Step& OpenStep();
  void DropRedo();
  void TrimUndo();
  void FreeStep(Step& step, bool done);
  void ApplyUndo(Step& step);
  void ApplyRedo(Step& step);
  void SwapModified(Op& op, Step& step, CVect& area);
  void FinishReplay(CStoreChange::Kind kind, const CVect& area);
  // Takes an erase's strokes out of the list again (its redo).
  void RemoveAtPositions(Op& op);
  // Puts erased strokes back at their places; `index`: their index as the
  // erase of everything kept it (put back as it was when it can be).
  void InsertAtPositions(const std::vector<size_t>& positions, const std::vector<CStroke*>& strokes,
                         const std::vector<uint64_t>& seqs, std::shared_ptr<CStrokeIndex::Whole> index = nullptr);
  // An erase of every stroke keeps the index whole in its record, when it
  // can (CStrokeIndex::TakeWhole); the index is left empty then.
  void TakeWholeIndex(Op& op);
  void RemoveTail(const std::vector<CStroke*>& strokes);
  // After changed strokes and their copies swap places: every record but
  // `skip` that named a key of `to` names its value (the step being applied
  // included).
  void RepointRecord(const std::unordered_map<CStroke*, CStroke*>& to, const Op* skip, Step* current);

  // Selection upkeep.
  void RefreshSelection();
  void SelectStroke(CStroke* s, int level, CDC* pDC, int bDraw);
  // Selects the strokes of `met` that can be picked, are not selected yet
  // and `take` admits (see objmanage.cpp); returns how many.
  template <class Take>
  int SelectInParts(const std::vector<CStroke*>& met, int level, CDC* pDC, int bDraw, Take take);
  void DropFromSelectionAndRgn(const std::vector<CStroke*>& removed);
  // The same for the strokes marked by the caller's set (see objmanage.cpp).
  void DropMarkedFromSelectionAndRgn();
  // Erases without a notice; `area` gets what the erased strokes covered.
  int EraseStrokes(const std::vector<CStroke*>& strokes, CVect& area);
  bool LayerVisible(int layer) const;
  bool LayerEnabled(int layer) const;
  bool Pickable(const CStroke* s, int mode) const;

  void Tell(CStoreChange::Kind kind, bool modified, const CVect& area);
  uint64_t m_nChanges = 0;
  static void AddBox(CVect& box, const CStroke* s);
  // The same for many strokes, in parts on several threads; strokes of the
  // store add the box their index slot keeps (rounded outward, with their
  // defining points).
  void AddBoxes(CVect& box, const std::vector<CStroke*>& strokes) const;
  // The same when the strokes may be every stroke of the store: then the
  // index's bounds are taken instead of each box.
  void AddBoxesMaybeAll(CVect& box, const std::vector<CStroke*>& strokes) const;
  // One stroke's box as AddBoxes adds it.
  void AddSlotBox(CVect& box, const CStroke* s) const;

  CMyObList m_list;
  CMyObList m_rgn;
  std::unique_ptr<CStrokeIndex> m_index;
  uint64_t m_nextSeq = 0;
  bool m_bIndexDirty = false;
  std::vector<uint64_t> m_seqScratch;  // RebuildIndex's keys, kept for the next one

  // The boxes of the list's strokes in its order, as their index slots keep
  // them: a view showing most of the drawing gets its visible list from
  // them without reading a stroke (a million strokes lie scattered over the
  // heap).  They hold while the index's generation is m_rowsGen and there
  // is one per stroke of the list: then every stroke of the list is
  // indexed, its slot keeps m_rows[i], and the order keys grow along the
  // list.  Index builds over the list fill them; adding at the tail and
  // erasing a few keep them; other changes leave them to be read again from
  // the slots by the next visible list that wants them (RowsReady).
  static constexpr uint64_t kNoRows = ~uint64_t(0);
  storeparts::PlainArray<CStrokeIndexBox> m_rows;
  uint64_t m_rowsGen = kNoRows;
  uint64_t m_rowsRefused = kNoRows;  // generation at which they could not be had
  storeparts::PlainArray<uint8_t> m_rowMarks;  // a pass over the rows marks what it meets here
  bool RowsHold() const;
  // Whether the rows hold, read again from the slots when they do not (and
  // can be had): false leaves the visible list to the strokes themselves.
  bool RowsReady();
  // After the index took the strokes of the list from `had` on (appended at
  // its tail) and nothing else: their rows follow those held before.
  void AppendRows(size_t had);
  // The rows made by an index build over the whole list.
  void RowsBuilt(bool plain) { m_rowsGen = plain ? m_index->Generation() : kNoRows; }

  // Selection.
  std::vector<CStroke*> m_selected;
  std::vector<CStroke*> m_pending;  // added since the last look at their marks
  bool m_bSelDirty = false;
  int m_nSnapLev = 0;

  // Groups.
  int m_nMaxGroup = 0;
  bool m_bGroupDirty = true;

  // Visible list.
  CVect m_rgnRect{9e20, 9e20, -9e20, -9e20};
  bool m_bRgnAll = true;
  CViewInfo* m_pView = nullptr;
  CLayerActivation* m_pLayers = nullptr;
  int m_bCanClose = 1;

  // Undo.
  std::unique_ptr<Step> m_open;
  std::vector<std::unique_ptr<Step>> m_undo;  // oldest first
  std::vector<std::unique_ptr<Step>> m_redo;  // next to redo last
  int m_nUndoCount = 0;
  bool m_bReplaying = false;  // list changes made by undo/redo themselves

  std::function<void(const CStoreChange&)> m_onChange;
  std::vector<std::weak_ptr<std::function<void()>>> m_borrowers;
};
