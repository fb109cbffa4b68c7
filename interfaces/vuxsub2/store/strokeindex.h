#pragma once
// Spatial index of a store's strokes.  The strokes of a load (BulkLoad) go
// into a packed tree of our own (sixteen bytes a stroke: its pointer and a
// coarse copy of its box); strokes inserted later go into an R-tree
// (Boost.Geometry) beside it.  Neither holds exact boxes of its own: each
// indexed stroke keeps its entry in its own slot
// (CStroke::IndexBox and the stamp and order key beside it): the stamp of
// the index holding it, its order key and the box it went in with, rounded
// outward to floats, so that it can be found and taken out without a table
// of its own.  Answers are exact all the same: where a rounded box leaves a
// doubt, the stroke's exact box decides.  A stroke is in one index at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CStroke;
struct CStrokeIndexBox;

struct CIndexBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class CStrokeIndex {
 public:
  struct Item {
    CIndexBox box;
    CStroke* stroke = nullptr;
    uint64_t seq = 0;
  };

  CStrokeIndex();
  // A stamp no index uses nor will use: a batch of strokes not indexed may
  // claim their slots with it (their slots are not any index's then).
  static uint32_t FreshStamp();
  ~CStrokeIndex();
  CStrokeIndex(const CStrokeIndex&) = delete;
  CStrokeIndex& operator=(const CStrokeIndex&) = delete;

  // Box of a stroke: its extent together with its defining points; strokes
  // without a finite extent get a point box at (0, 0).
  static CIndexBox BoxOf(const CStroke* s);

  void Clear();
  // Replaces the content by the items (packed build).
  void BulkLoad(std::vector<Item> items);
  // The same for strokes in their order: each gets its box (BoxOf) and the
  // order key after `seq`, which is left at the last key given.
  // With `boxes` (room for as many as strokes): when every stroke went in
  // (no null entry, none named twice), boxes[i] is the box strokes[i]'s
  // slot took and true is returned; false otherwise (boxes then hold
  // nothing of use).
  bool BulkLoad(const std::vector<CStroke*>& strokes, uint64_t& seq, CStrokeIndexBox* boxes = nullptr);
  // The same with the order keys given: seqs[i] for strokes[i], seqs as long
  // as strokes (a rebuild after many strokes came or went, every key kept).  Null entries and
  // strokes met again are left out.  Boxes and slots are worked out in parts
  // on several threads.
  bool BulkLoadKeyed(const std::vector<CStroke*>& strokes, const std::vector<uint64_t>& seqs,
                     CStrokeIndexBox* boxes = nullptr);
  // Grows with every change of the index (a stroke in or out, a build, a
  // clear, a build taken out or put back): while it stays, every slot of
  // an indexed stroke is as it was and no stroke came or went.
  uint64_t Generation() const;
  // Whether a stroke whose slot keeps the box `slot` answers a query box,
  // as Answers tells for an indexed stroke (`slot` read ahead of time).
  static bool SlotAnswers(const CStroke* s, const CStrokeIndexBox& slot, const CIndexBox& box);
  // The index as one packed build handed out whole, to be put back later
  // (an erase of everything and its undo).
  class Whole;
  // When the index is one packed build holding every stroke it indexes
  // (none taken out or added one by one since): hands it out and leaves the
  // index empty.  Null, and nothing changed, otherwise.
  std::shared_ptr<Whole> TakeWhole();
  // Puts back into an empty index what TakeWhole handed out, when `strokes`
  // are its strokes with their slots as they were then (order keys and boxes
  // unchanged); true then, `whole` emptied.  False otherwise, the index
  // left empty (a slot the attempt met bears no stamp of the index any more).
  bool PutBackWhole(Whole& whole, const std::vector<CStroke*>& strokes);
  void Insert(CStroke* s, uint64_t seq);
  // False when the stroke is not indexed.
  bool Remove(const CStroke* s);
  bool Contains(const CStroke* s) const;
  // Whether a slot bearing this stamp is the index's (Contains reads the
  // stroke's stamp; this takes one read already).
  bool HoldsStamp(uint32_t stamp) const;
  // Order key of an indexed stroke (0 when absent).
  uint64_t Seq(const CStroke* s) const;
  size_t Size() const;
  // A box holding everything indexed (after removals it may be larger than
  // needed); false when the index is empty.
  bool Bounds(CIndexBox& out) const;

  // Items whose box meets the query box (their box as the index keeps it,
  // rounded outward).
  void Query(const CIndexBox& box, std::vector<Item>& out) const;
  // Whether Query(box) would answer the stroke: asked of every stroke of a
  // list in turn, it gives the same answer without walking the tree, which
  // is cheaper when the box holds most of the drawing.
  bool Answers(const CStroke* s, const CIndexBox& box) const;
  // Items in order of their box's distance from (x, y); the visitor gets the
  // item (with its exact box) and that distance (at most the exact box's
  // distance) and returns false to stop.
  void Nearest(double x, double y, const std::function<bool(const Item&, double)>& visit) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};
