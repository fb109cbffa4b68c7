#pragma once
// Command 29: arrow lines whose first segment stands at right angles to the
// picked line or arc (command 35 otherwise).  The first click picks the
// start stroke among the selected ones; while the bend point follows the
// cursor, the start slides along that stroke to the foot of the cursor.
#include <memory>

#include "commands/annotate/com35.h"

enum : UINT {
  IDS_COM29_SELECT = 33055,
  IDS_COM29_START = 33056,
  IDS_COM29_BEND = 33057,
};

class CCom29 : public CCom35 {
 public:
  CCom29();
  ~CCom29() override;

  using CCom35::OnLButtonDown;
  using CCom35::OnMouseMove;
  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;
  CDPoint GetStartIronPoint(CDPoint* point) override;

  // The selected line or arc nearest `point`: a copy of the arc, or the
  // picked segment of the line (owned by the caller); null when none.
  CStroke* GetStartIron(CDPoint* point);

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;

  std::unique_ptr<CStroke> m_pStartStroke;
};
