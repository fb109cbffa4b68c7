#pragma once
// Scale list of a drawing: entries "1:N" with their denominator, and the
// current entry.
#include <vector>

#include "interfaces/win/cstring.h"

class CCombo1Info {
 public:
  CCombo1Info() = default;
  CCombo1Info(const CString& caption, int num, double scale) : m_strCaption(caption), m_nNum(num), m_dScale(scale) {}
  const CString& GetCaption() const { return m_strCaption; }
  int GetNum() const { return m_nNum; }
  double GetScale() const { return m_dScale; }

  CString m_strCaption;
  int m_nNum = 1;
  double m_dScale = 100.0;
};

class CCombo1Array {
 public:
  CCombo1Array() = default;
  ~CCombo1Array() { RemoveAll(); }
  CCombo1Array(const CCombo1Array&) = delete;
  CCombo1Array& operator=(const CCombo1Array&) = delete;

  int GetSize() const { return int(m_items.size()); }
  CCombo1Info* GetAt(int i) const { return (i >= 0 && i < GetSize()) ? m_items[size_t(i)] : nullptr; }
  CCombo1Info* GetCombo1Info(int i) const { return GetAt(i); }
  // Appends (takes ownership); returns the index.
  int Add(CCombo1Info* info);
  // Appends "1:%d" of the denominator truncated to an integer; returns the index.
  int AddScale(double scale);
  void RemoveAll();

  // Index of the entry whose denominator truncated to an integer equals the
  // given one truncated; -1 when none.
  int FindScale(double scale) const;
  // Caption of entry i (empty outside the list).
  CString GetCaption(int i) const;

  int GetCurrent() const { return m_nCurrent; }
  void SetCurrent(int i) { m_nCurrent = i; }
  // Denominator of the current entry (100 when there is none).
  double GetCurrentScale() const;

  // Caption for a denominator: "1:%d" of the value truncated.
  static CString TranseCaption(double scale);
  // Denominator typed as "1:N", "1/N" or "N" (blanks allowed); 0 when the
  // text is not such a positive number.
  static double TranseCaption2(const CString& caption);

 private:
  std::vector<CCombo1Info*> m_items;
  int m_nCurrent = 0;
};
