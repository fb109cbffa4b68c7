#pragma once
// CSizeInput1: the value window (dialog 180 "値の入力").  A small modeless
// window in which the user types a length, a radius or an angle while a
// command runs.  The command owns it: it creates it hidden with its view as
// parent, shows it when it wants a value, sends it the value at the cursor on
// mouse moves (WM_SETCURSORVALUE: SetCursorValue), and receives a typed value
// through the view (WM_INPUTPARAM with the value and the unit).
//
// Units (combo 1003), as the coordinate dialog's: 0 "原寸 mm", 1 "原寸 M",
// 2 "図上 mm", 3 "図上 M".  A value at the cursor comes in paper millimetres
// with the drawing's scale denominator and is shown in the chosen unit; with
// scale 0 (an angle) it is shown as it is.  A typed value is sent in the
// chosen unit; while the unit combo is disabled (angles) it is sent as unit 2,
// which the view takes as it is.
#include <functional>
#include <memory>

#include "interfaces/win/dialog.h"

class CSizeInput1 : public CDialog {
 public:
  enum : UINT { IDD = 180, IDC_VALUE = 1001, IDC_VALCAPTION = 1002, IDC_UNIT = 1003 };
  static const char* const kUnitText[4];

  // Where a typed value goes: the parent view's WM_INPUTPARAM (the address of
  // the value, valid during the call, and the unit).  The parent must not
  // destroy the window during the call; the framework posts it on.
  using InputTarget = std::function<void(const double* value, int unit)>;

  explicit CSizeInput1(const CString& valueCaption = "値");
  ~CSizeInput1() override;

  // Creates the window from template 180 (no other), hidden.
  BOOL Create(UINT templateId, InputTarget parent);

  // The label before the value ("長さ", "半径", "開始角度" …).
  void SetValCaption(const CString& caption);
  CString GetValCaption() const { return m_strValCaption; }
  // Enables the unit combo (lengths) or disables it (angles, counts).
  void EnableCombo(BOOL enable);
  // 1 (the default): the window hides itself once a value is sent; 0: it
  // stays shown for the next value.
  void ReaveClose(BOOL close);
  // Puts a value into the field as the user's start, selected, with the focus.
  void SetFocusValue(double value);
  // The value to start from: a paper length with its scale shown in the unit
  // (scale 0: as it is); unit 0-3 also chooses the unit, -1 keeps it.
  void SetDefault(double value, int scale, int unit);
  // WM_SETCURSORVALUE: the value at the cursor (paper mm with the scale, or
  // as it is with scale 0).  Shown in the field unless the user has started
  // typing there.
  void SetCursorValue(const double* value, int scale);

  // The last value sent and its unit.
  double GetValue() const { return m_dValue; }
  int GetTanni() const { return m_nSentUnit; }
  // The unit chosen in the combo.
  int GetUnit() const { return m_nUnit; }

 protected:
  DialogTemplate Template() const override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void ShowNumber(double shown);
  double Shown(double value, int scale) const;

  CString m_strValCaption;
  InputTarget m_parent;
  int m_nUnit = 0;
  int m_nSentUnit = 0;
  double m_dValue = 0.0;
  BOOL m_bCombo = TRUE;
  BOOL m_bReaveClose = TRUE;
  bool m_bTyped = false;  // the user typed since the last value went out
  // The last value at the cursor, to show it again in another unit.
  bool m_bHasCursor = false;
  double m_dCursor = 0.0;
  int m_nCursorScale = 0;
};
