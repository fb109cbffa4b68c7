#pragma once
// The pages of the object property sheet for texts (CStrokePropertyPage5),
// dimensions (CStrokePropertyPage6) and leaders (CStrokePropertyPage9).
#include "app/dialogs/stkpropertypage.h"

class CLTypeArray;

// Page 110 "文字": texts.
class CStrokePropertyPage5 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 110, IDC_COUNT = 1110 };
  CStrokePropertyPage5() : CStkPropertyPage(IDD, 5) {}
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
};

// Page 111 "寸法": dimensions.
class CStrokePropertyPage6 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 111, IDC_COUNT = 1144 };
  CStrokePropertyPage6() : CStkPropertyPage(IDD, 7) {}
  void SetLTypeArray(CLTypeArray* table) { m_pLTypes = table; }
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CLTypeArray* m_pLTypes = nullptr;
};

// Page 188 "引出": leaders.
class CStrokePropertyPage9 : public CStkPropertyPage {
 public:
  enum : UINT { IDD = 188, IDC_COUNT = 1145 };
  CStrokePropertyPage9() : CStkPropertyPage(IDD, 6) {}
  void SetLTypeArray(CLTypeArray* table) { m_pLTypes = table; }
  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CLTypeArray* m_pLTypes = nullptr;
};
