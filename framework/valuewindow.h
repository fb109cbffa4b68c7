#pragma once
// A command's value window (CSizeInput1, dialog 180) and the view: the
// window's parent is the active drawing view, which takes a typed value as
// WM_INPUTPARAM, converts it to paper millimetres by its unit and hands it to
// the command holder's receiver (OnInputParam).
//
//   m_pSizeInput = new CSizeInput1("長さ");
//   m_pSizeInput->Create(CSizeInput1::IDD, ViewInputTarget());   // hidden
//   …
//   double v = length;  SendCursorValue(m_pSizeInput, v, scale);  // WM_SETCURSORVALUE
#include "interfaces/vuxsub2/widgets/sizeinput.h"

// The parent side of a value window: the value is posted to the active view,
// so it reaches the command after the window's own handler has returned (a
// command that ends or hides its window on a value never does so inside the
// window's handler).
CSizeInput1::InputTarget ViewInputTarget();

// WM_SETCURSORVALUE: the value at the cursor (paper mm with the drawing's
// scale denominator, or 0 for values that are no lengths).  Nothing without a window.
void SendCursorValue(CSizeInput1* window, double value, int scale);
