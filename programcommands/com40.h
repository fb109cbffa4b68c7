#pragma once
// Command 40 "文字追加": one text.  The text dialog sets it up, the first
// click places it (its frame follows the cursor until then), a second click
// turns it toward the cursor when "マウスで角度指定" was chosen.  The next
// text of the run starts with the last settings.
#include <memory>

#include "framework/combase.h"
#include "interfaces/vuxsub2/strokes/textparams.h"

class CText;

enum : UINT {
  IDS_COM40_SET = 33094,
  IDS_COM40_PLACE = 33095,
  IDS_COM40_ANGLE = 33096,
};

class CCom40 : public CComBase {
 public:
  CCom40();
  ~CCom40() override;

  unsigned long OnLButtonDown(CDC* dc, CDPoint point) override;
  void OnMouseMove(CDC* dc, CDPoint point) override;
  CStroke* OnEntryStroke() override;
  void OnCommandChoice() override;
  void DrawTemp(CDC* dc) override;
  void GetGuideString(CString& guide) override;
  CString GetComCaption() override;

  // The text settings of the run.
  static TEXTPARAMS& TextParams();
  // The text being placed (null before the dialog's OK and after the hand-over).
  CText* Text() const { return m_pText.get(); }

 private:
  void DrawBand(CDC* dc);
  void EraseBand();
  void Finish();

  std::unique_ptr<CText> m_pText;  // owned until the store takes it
  int m_bMouseAngle = 0;
  int m_band = 0;  // 1 while the text's frame is drawn (XOR)
  bool m_bHandingOver = false;  // the base's hand-over step runs: moves draw nothing
};
