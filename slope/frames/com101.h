#pragma once
// Command 101 "のり枠作成（中心線）": slope frames from the centre lines the
// user picked.  The frame dialog asks for the width and the parts to build;
// then the beam outlines (the union of one beam per centre line, overhangs
// at crossings trimmed), and on request haunches, water-cut concrete lines,
// named anchors with auxiliary anchors, and grid-point marks (a group of
// their own) go into the drawing in one undo step, and the command ends.
//
// Its geometric members are public: the frames in an outline (command 102)
// derive from this class and reuse them, and the progress members, which
// stay empty here.  Lengths are paper millimetres throughout.
#include <memory>

#include "framework/combase.h"
#include "slope/frames/com101settings.h"

class CArc;
class CBoxIndex;
class CLine;
class CMyObList;
class CProgressDlg;

class CCom101 : public CComBase {
 public:
  enum : UINT { IDS_COM101_LINES = 33121, IDS_COM101_SIZE = 33122 };

  CCom101();
  ~CCom101() override;

  // The settings of the run (frame dialog and options).
  static CCom101Settings& Settings();

  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void SetSelectEnter() override;
  void GetGuideString(CString& guide) override;
  int IsEntryQuiq() override { return 0; }
  CString GetComCaption() override;

  // The construction after the frame dialog's OK, from the picked centre
  // lines (which it frees) and the settings, at 1:s: the frame outlines and
  // the optional parts in group maxGroupID + 1, the grid-point marks in the
  // group after it; null when the beams give no outline.
  CMyObList* BuildFrames(double s, int maxGroupID);

  // ---- the frame geometry (new lists of new strokes, owned by the caller)
  // Beam outlines CreateHari(width) of the polylines of the list; null for
  // a null list.
  CMyObList* MakePolyList(CMyObList* lines, double width);
  // CreateKado(haunch, outline, a, b) of the polylines of the list.
  CMyObList* MakeHantiList(CMyObList* list, double haunch, CLine* outline, double a, double b);
  // Anchor circles of `radius` at the crossings among the lines (points
  // closer than 0.1 to an earlier crossing left out), named after the centre
  // lines through them; null when there are no crossings.
  CMyObList* MakeAnchorMark(CMyObList* lines, double radius, int lineType);
  // Grid-point marks (circles of radius 2.0) at the same points, on `layer`.
  CMyObList* MakeSkelMark(CMyObList* lines, int lineType, int layer);
  // Takes out and deletes whatever is not a line.
  void LineFilter(CMyObList* list);
  // Takes out and deletes each polyline that a later one repeats point for
  // point in the same order (the reverse stays).
  void DelSameLine(CMyObList* list);
  // Cuts back ends that overhang a crossing by no more than the beam needs.
  void TrimLine(CMyObList* list, double width);
  // 1 when the piece of a line cut at `other` is an overhang to remove.
  int TrimLineCanDelete2(CLine* piece, CLine* other, double width);
  // Auxiliary anchors (circles of radius 0.25) dividing each span of the
  // horizontal lines between the vertical ones equally, closest above
  // 490 real mm (`scale` the drawing's denominator).
  CMyObList* MakeSubAnc(CMyObList* lines, int lineType, double scale);
  // Names the anchor after the named centre lines through its centre
  // ("A-B", ascending CP932 byte order).
  void SetArcName(CArc* arc);
  // Water-cut candidates: the parallels at `offset` of the lines that run
  // more across than up (those turned to run towards larger x first).
  CMyObList* MakeMizukiriTemp1(CMyObList* lines, double offset);
  // The parts of the candidates that lie in the frame openings.
  CMyObList* MakeMizukiriTemp2(CMyObList* candidates, CMyObList* frames);
  // The strokes of `list` cut at the closed polylines of `clip`: mode 0
  // keeps the pieces inside one of them, mode 1 those inside none.  With a
  // progress window the position runs from `from` to `to`; null when the
  // user cancelled there.
  CMyObList* MakeBoolListSpecial(CMyObList* list, CMyObList* clip, int from, int to, int mode);

 protected:
  CMyObList* m_pCenterLines = nullptr;  // copies of the picked strokes (owned)
  CProgressDlg* m_pProgress = nullptr;  // none here; the derived commands make one
  int m_nProgressPos = 0;
  unsigned char m_bBuilding = 0;  // set by the derived commands while they build

 private:
  int TrimTest(CLine* piece, double width, const CLine* beam);
  void DropCenterLines();
  std::unique_ptr<CBoxIndex> m_pNameIndex;  // the named centre lines, for SetArcName
  const CMyObList* m_pNameIndexOf = nullptr;
};
