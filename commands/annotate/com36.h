#pragma once
// Command 36: chained dimension along a picked line.  The first click picks
// the line, the second places the dimension line parallel to it through the
// click.  The command stays current.
#include <memory>

#include "commands/annotate/pickedsize.h"
#include "interfaces/vuxsub2/base/dpoint.h"

class CLine;
class CSizeJntLine;

enum : UINT {
  IDS_COM36_PICK = 33071,
  IDS_COM36_POSITION = 33072,
};

class CCom36 : public CComPickedSize {
 public:
  CCom36();
  ~CCom36() override;

  CString GetComCaption() override;

 protected:
  void DrawRubberBand(CDC* dc, const CDPoint& at) override;
  bool Build(CStroke* picked, const CDPoint& p) override;
  void Forget() override;
  CSizeJntLine* Size() const;

  // A copy of the picked line (the drawing may change while the command runs).
  std::unique_ptr<CLine> m_pLine;
  // The straight segment of the line nearest the pick (none when not straight).
  std::unique_ptr<CVect> m_pSeg;
};
