#pragma once
// CCrossHatch (dialog 172 "斜線ハッチ"): the settings of a cross hatch —
// line angle, first and second spacing and one of four styles, with a
// picture of the chosen style.  The second spacing is for double lines
// only and can be edited with that style alone.
#include <memory>

#include "interfaces/win/dialog.h"

class CCrossHatch;

// The style picture beside the radio buttons.
class CCrossHatchPicture : public CSubclassedControl {
 public:
  explicit CCrossHatchPicture(CCrossHatch& owner) : m_owner(owner) {}
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

 private:
  CCrossHatch& m_owner;
};

class CCrossHatch : public CDialog {
 public:
  enum : UINT {
    IDD = 172,
    IDC_PICTURE = 1080,
    IDC_ANGLE = 1081,
    IDC_PITCH1 = 1082,
    IDC_PITCH2 = 1083,
    IDC_NORMAL = 1084,
    IDC_DOUBLE = 1085,
    IDC_RECT = 1086,
    IDC_DIAMOND = 1008,
  };
  // Style number to pattern name ("_NORMAL_CROSS" for anything but 1 to 3)
  // and to the picture shown (173 to 176).
  static const char* PatternName(int style);
  static int PictureId(int style);

  CCrossHatch();
  ~CCrossHatch() override;
  DialogTemplate Template() const override;

  double m_dAngle = 45.0;
  double m_dPitch1 = 2.0;
  double m_dPitch2 = 0.0;
  int m_nStyle = 0;

  // The picture now shown (173 to 176).
  int GetPicture() const { return m_nPicture; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  int CheckedStyle() const;
  void ApplyStyle();

  int m_nPicture = 173;
  std::unique_ptr<CCrossHatchPicture> m_picture;
};
