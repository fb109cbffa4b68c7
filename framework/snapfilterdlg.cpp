/*
 * Shows the pick flags of the stroke classes as check boxes and writes changes back to the flags
 * at once. One index ties the flag, the caption, the member and the control id together, so the
 * two tables and the ids must keep the same order. Data runs from flags to members to boxes when
 * the window is shown, and the other way on a click.
 */
#include "framework/snapfilterdlg.h"

#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

// The class flag of each check box, in the order of the ids.
BOOL* Flag(int i) {
  static BOOL* const flags[CSnapFilterDlg::kCount] = {
      &CText::bAbleSnap,   &CLine::bAbleSnap,         &CArc::bAbleSnap,      &CEllipse::bAbleSnap,
      &CSpline::bAbleSnap, &CHatch::bAbleSnap,        &CSizeObj::bAbleSnap,  &CPulloutLine::bAbleSnap,
      &CPointMark::bAbleSnap, &CStroke::bAbleSnap};
  return flags[i];
}

const char* const kText[CSnapFilterDlg::kCount] = {"文字", "直線", "円",   "楕円",  "曲線",
                                                   "ﾊｯﾁﾝｸﾞ", "寸法", "引出", "点ﾏｰｶ", "部品"};

}  // namespace

CSnapFilterDlg::CSnapFilterDlg() : CDialog(IDD) {}

BOOL CSnapFilterDlg::Create() { return CreateModeless(); }

DialogTemplate CSnapFilterDlg::Template() const {
  DialogTemplate t("選択限定", 110, 104);
  // Fills two columns row by row: i = 5 gives column 1 and row 2, so x = 57 and y = 35.
  for (int i = 0; i < kCount; ++i)
    t.Check(IDC_TEXT + UINT(i), kText[i], 7 + (i % 2) * 50, 7 + (i / 2) * 14, 48, 10);
  t.Button(IDC_ALLON, "ON", 7, 83, 45, 14).Button(IDC_ALLOFF, "OFF", 57, 83, 45, 14);
  return t;
}

void CSnapFilterDlg::DoDataExchange(CDataExchange* pDX) {
  for (int i = 0; i < kCount; ++i) DDX_Check(pDX, IDC_TEXT + UINT(i), m_nFlag[i]);
}

void CSnapFilterDlg::LoadFlags() {
  for (int i = 0; i < kCount; ++i) m_nFlag[i] = *Flag(i) ? 1 : 0;
}

void CSnapFilterDlg::StoreFlags() const {
  for (int i = 0; i < kCount; ++i) *Flag(i) = m_nFlag[i] ? TRUE : FALSE;
}

// Reads the flags anew at each showing, so the boxes match changes made while the window was
// hidden.
void CSnapFilterDlg::OnShowWindow(BOOL show) {
  if (!show) return;
  LoadFlags();
  UpdateData(FALSE);
}

bool CSnapFilterDlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  if (id >= IDC_TEXT && id < IDC_TEXT + UINT(kCount)) {
    // The members must be read from the boxes first, as StoreFlags writes out the members.
    UpdateData(TRUE);
    StoreFlags();
    return true;
  }
  if (id == IDC_ALLON || id == IDC_ALLOFF) {
    for (int& f : m_nFlag) f = id == IDC_ALLON ? 1 : 0;
    // Here the members are the source, so they are pushed to the boxes instead of read from them.
    UpdateData(FALSE);
    StoreFlags();
    return true;
  }
  return false;
}

ZOREK5_REGISTER_DIALOG(CSnapFilterDlg);
