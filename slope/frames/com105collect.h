#pragma once
// Frame quantities read from picked strokes: the circles that mark grid
// points, main anchors and auxiliary anchors, and the frame lengths written
// in balloon leaders (leader text: the length, on a second line the
// bracketed length; balloon text: the frame's label).  The frame-quantity
// dialog and command 105 call these.
//
// Numbers are read as the C library reads them in the C locale (atof,
// atoi); label lengths and byte order are those of the labels' CP932 bytes.
#include <vector>

#include "interfaces/win/cstring.h"

class CMyObList;
class CPulloutBalloon;

namespace frameqty {

// First line of the leader text into `length`, the second (if any) into
// `kakko`; further lines are ignored.  CR LF, LF and CR each end a line.
void SplitLeaderText(const CPulloutBalloon* leader, CString& length, CString& kakko);
void SplitLines(const CString& text, CString& first, CString& second);

// The first run of the characters "0123456789.+-" in the text (empty when
// none): "L=12.5" gives "12.5".
CString ExtractNumber(const CString& text);

// Decimals needed to write the text's value: "12.50" 1, "12.345" 3, "12" 0,
// a text whose value is 0 (such as "L=12.5") 0.
int CountDecimals(const CString& text);

// A text angle (radians) counts as vertical between π/4 and 3π/4 or
// between 5π/4 and 7π/4 (of its absolute value).
bool IsVerticalAngle(double angle);

// Puts the leaders in label order (their balloon texts): numbers (both
// labels 1 or more) by value; otherwise labels of the same CP932 length by
// their place in the iroha order when both are found there, else by their
// bytes.  Labels of different lengths that are not both numbers keep their
// order.  The result equals the pairwise exchange over i < j in list order
// (which is not a strict weak ordering, so no library sort is used); the
// keys are taken once per leader.
void OrderByLabel(std::vector<CPulloutBalloon*>& leaders);

// What a selection holds.
struct CFrameCollection {
  int nCircle = 0;     // arcs
  int nGridPoint = 0;  // full circles of radius 2.0
  int nMainAnc = 0;    // full circles of the main-anchor radius (± 0.001)
  int nSubAnc = 0;     // full circles of radius 0.25 (± 0.001)
  int nLeader = 0;     // pull-out strokes
  int nRows = 0;       // balloon leaders with a positive length or bracketed length
  std::vector<CPulloutBalloon*> aLeader;  // those leaders in label order (into the selection)
  double dLengthSum = 0.0;
  double dKakkoSum = 0.0;
  int nMaxDecimals = 0;  // decimals of the total length
  int nRegist = 0;       // proposal: 1 vertical frames (most leader texts vertical), 0 horizontal
};

// Collects from the selection.  `scale` is the drawing's scale denominator,
// `anchorDiameter` the main anchors' diameter in real millimetres; the main
// anchor radius on paper is anchorDiameter / scale / 2.  A circle may count
// as several kinds at once (at 1:50 with 200 a grid-point mark is also a
// main anchor).
CFrameCollection CollectFrames(const CMyObList& selection, double scale, double anchorDiameter);

}  // namespace frameqty
