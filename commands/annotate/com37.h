#pragma once
// Command 37: arc-length dimension of a picked arc.  The first click picks
// the arc, the second sets the radius at which the dimension is drawn.  The
// command stays current.
#include "commands/annotate/pickedsize.h"

class CSizeArc;

enum : UINT {
  IDS_COM37_PICK = 33073,
  IDS_COM37_POSITION = 33074,
};

class CCom37 : public CComPickedSize {
 public:
  CCom37();
  ~CCom37() override;

  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  bool Build(CStroke* picked, const CDPoint& p) override;
  CSizeArc* Size() const;
};
