/*
 * Three property pages show how many objects of their kind are selected: the template holds one
 * empty label, and OnInitDialog fills it from m_nStrokeCount once the base page is initialised.
 * They differ only in title, control id and the noun passed to ShowSelectionCount.
 */
#include "app/dialogs/annotpropertypages.h"

DialogTemplate CStrokePropertyPage5::Template() const {
  return DialogTemplate("文字", 300, 150).Label(IDC_COUNT, "", 7, 7, 216, 8);
}

BOOL CStrokePropertyPage5::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "文字図形", m_nStrokeCount);
  return TRUE;
}

DialogTemplate CStrokePropertyPage6::Template() const {
  return DialogTemplate("寸法", 300, 150).Label(IDC_COUNT, "", 7, 7, 216, 8);
}

BOOL CStrokePropertyPage6::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "寸法図形", m_nStrokeCount);
  return TRUE;
}

DialogTemplate CStrokePropertyPage9::Template() const {
  return DialogTemplate("引出", 300, 150).Label(IDC_COUNT, "", 7, 7, 216, 8);
}

BOOL CStrokePropertyPage9::OnInitDialog() {
  CStkPropertyPage::OnInitDialog();
  ShowSelectionCount(IDC_COUNT, "引出/矢印線図形", m_nStrokeCount);
  return TRUE;
}
