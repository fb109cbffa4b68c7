#pragma once
// Command 131 "防護網 付属品の追加": ropes and accessories added to a drawn
// rockfall net, one at a click or in rows.  The part is chosen in the
// modeless dialog CCom131Dlg1 (com131dlg.h), which stays open beside the
// drawing and is read afresh at every mouse move and click.
//
//   single mode  every click places one copy of the part, its origin on
//                the click (the part keeps its own line type);
//   row mode     the first click fixes P0, the second places copies along
//                P0 → click at the dialog's spacing (metres, so the pitch
//                on paper is spacing · 1000 / scale), n + 1 copies for a
//                row of n pitches, optionally centred on the row; the row
//                takes the view's current line type and one new group.
// Every click that places parts is one undo step.  Ctrl+W drops P0.  Enter,
// Esc and the dialog's OK or close box end the command; so does another
// command.
//
// A row never has more than kMaxRowParts parts: a spacing that tiny against
// the row is refused with a message (the preview shows the row's line only).
//
// Click counter: 0 no point fixed, 1 P0 of a row fixed (also when the user
// switches to single mode then: the next click places one part).
//
// The dialog: created when the command starts; when the user closes it (OK
// or the close box) it posts OnEntryStroke, whose work may still run inside
// a dialog step: its window goes at once and the object itself only with
// the command, after that step has returned.  A mouse move over the drawing
// gives the view the keyboard focus back from the dialog.
#include <memory>
#include <vector>

#include "slope/frames/com102.h"
#include "slope/frames/framelists.h"

class CCom131Dlg1;
class CMyObList;

class CCom131 : public CCom102 {
 public:
  enum : UINT { IDS_COM131_POSITION = 61450, IDS_COM131_END = 61451 };
  // The most parts one row may have.
  static constexpr int kMaxRowParts = 10000;
  static const char* const kTooManyParts;

  CCom131();
  ~CCom131() override;

  using CComBase::OnLButtonDown;
  using CComBase::OnLButtonUp;
  using CComBase::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnBackPoint() override;
  void DrawTemp(CDC* dc) override;
  void OnCommandChoice() override;
  void OnCommandEnd() override;
  int GetEnBack() override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  int IsEntryQuiq() override { return 0; }

  // Creates the dialog as a window of its own and shows it; 1.
  int ShowCom131Dialog();
  // The temporary list (m_pTempList) built again for the dialog's part:
  // the row P0 → P1 in row mode once P0 is fixed, else one copy of the part
  // at its own coordinates.  Null without a part (or for a row that is
  // empty or over the limit).
  CMyObList* CreateTmpList();
  // The row P0 → P1 (see above); null when it is empty or over the limit.
  CMyObList* CreateTmpListMulti();
  // Takes the preview off the view when one is shown (the dialog calls it
  // when the mouse comes over it).
  void EraseTmp();

  // The open dialog; null once the command has ended itself.
  CCom131Dlg1* GetDialog() const { return m_pDlg; }

 private:
  // The distances from P0 of the parts of the row P0 → P1 (paper mm).
  enum class Row { Parts, Empty, TooMany };
  Row RowDistances(std::vector<double>& out);
  // The pitch of the row on paper (mm); 0 when there is none.
  double RowPitch();
  // What is on the screen: the part drawn at each point, and the row's line.
  void DrawShown(CDC* dc);
  // The points of the row's parts that the preview draws.
  void KeepShownParts(const std::vector<double>& distances);
  // Builds the preview for the cursor and draws it.
  void ShowPreview(CDC* dc, const CDPoint& cursor);
  void ShowCapGuide(bool over);

  CCom131Dlg1* m_pDlg = nullptr;               // owned, open
  std::unique_ptr<CCom131Dlg1> m_pClosedDlg;   // window gone; goes with the command
  CDPoint m_LastMouse;
  CDPoint m_RowPt[2];

  // The preview on the screen (drawn in XOR: drawn again, it is gone).
  framelists::OwnedList m_shownPart;  // a copy of the part at its own coordinates
  std::vector<CDPoint> m_shownAt;          // where it is drawn
  bool m_bShown = false;
  bool m_bShownLine = false;
  CDPoint m_shownLine[2];
  bool m_bCapGuide = false;  // the guide pane tells that the row is over the limit
};
