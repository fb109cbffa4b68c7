#pragma once
// The selectors: the command-like objects that choose strokes while no
// command is current, or while the current command is in its selection phase.
// The view's command holder keeps one of each kind, indexed by the selection
// mode (GetSnapClassType):
//   0 CSnapStrokeOne      the stroke nearest the click, within 16 pixels
//   1 CSnapStrokeGroup    that stroke and every stroke of its group
//   2 CSnapStrokeArrow    the strokes a fence line of two clicks crosses
//   3 CSnapStrokeRect     the strokes a window of two clicks takes
//   4 CSnapStrokePolygon  the strokes a polygon fence takes (com04.h)
// The store does the selecting; a selector collects the geometry, draws the
// rubber band and raises the store's selection level by one per pick.
//
// Commands also use CSnapStrokeOne as a picking tool: create it, call the
// paper-point OnLButtonDown, take the returned stroke (or 0), delete it.
#include "framework/combase.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CStroke;

// Pick tolerance: a stroke is taken when its distance from the click, in
// device pixels, is below this (strictly).
constexpr double kPickPixels = 16.0;

class CSnapStroke : public CComBase {
 public:
  CSnapStroke();

  // Client points go through the view's transform to the paper handlers.
  unsigned long OnLButtonDown(CDC* dc, CPoint point) override;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  int GetSnapClassType() override;
  // Abandons a fence line, window or polygon that was started and not
  // finished (the selection mode changes); 1 when the kind has an area.
  virtual int InitPickupArea(CDC* dc);

  // The store's selection level.
  int GetSnapLev();
  void SetSnapLev(int level);

  // 1: only strokes on visible and editable layers (editing never takes a
  // stroke of a locked layer); 0: every visible layer.
  int m_nPickMode = 1;

 protected:
  // The stroke nearest p within the pick tolerance, or null.
  CStroke* PickNearest(const CDPoint& p);
};

class CSnapStrokeOne : public CSnapStroke {
 public:
  using CSnapStroke::OnLButtonDown;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  int GetSnapClassType() override;
  CDPoint m_ptPick;
};

class CSnapStrokeGroup : public CSnapStroke {
 public:
  using CSnapStroke::OnLButtonDown;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  int GetSnapClassType() override;
  CDPoint m_ptPick;
};

// Fence line and window: the first click starts the figure, the second ends
// it and selects; in between a rubber band follows the cursor.
class CSnapStrokeArea : public CSnapStroke {
 public:
  using CSnapStroke::OnLButtonDown;
  using CSnapStroke::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  int InitPickupArea(CDC* dc) override;

  CVect m_vect;        // start = first click, end = current corner
  int m_bPicking = 0;  // 1 between the first and the second click

 protected:
  virtual void DrawFigure(CDC* dc, const CViewInfo* view) = 0;
  // The figure from m_vect's start to `at` (which becomes m_vect's end).
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  // Asks the store; returns how many strokes it took.
  virtual int Select(CDC* dc, CObjManage* manage, int level) = 0;
};

class CSnapStrokeArrow : public CSnapStrokeArea {
 public:
  int GetSnapClassType() override;

 protected:
  void DrawFigure(CDC* dc, const CViewInfo* view) override;
  int Select(CDC* dc, CObjManage* manage, int level) override;
};

class CSnapStrokeRect : public CSnapStrokeArea {
 public:
  explicit CSnapStrokeRect(int mode = 1) : m_nRectMode(mode) {}
  int GetSnapClassType() override;
  int m_nRectMode;

 protected:
  void DrawFigure(CDC* dc, const CViewInfo* view) override;
  int Select(CDC* dc, CObjManage* manage, int level) override;
};
