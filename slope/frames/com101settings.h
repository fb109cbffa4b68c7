#pragma once
// The settings of the frames from centre lines (command 101): the frame
// dialog and its options.  They last for the run and are not saved; they
// live in the slope-frame run state (slope/state/runstate.h), which a test
// gets fresh, and CCom101::Settings() hands them out.
#include "interfaces/win/cstring.h"

struct CCom101Settings {
  // Frame dialog (229)
  CString frameWidth = "300";  // real mm, as typed (read with atof)
  int anchorOn = 0;            // アンカー点
  int haunchOn = 0;            // ハンチフレーム
  int skelMarkOn = 0;          // 格子点マークを作成
  int mizukiriOn = 0;          // 水切りコンクリート線
  // Options (232)
  double anchorDiameter = 200.0;  // real mm, 10 … 1000
  int subAnchorOn = 0;            // 補助アンカーあり
  double haunchSize = 141.0;      // real mm
  double mizukiriHeight = 200.0;  // real mm, 0.1 … 9999
  int anchorLType = 1;            // -1: the line type the mark is made with
  int mizukiriLType = 1;
  int markLayer = 15;  // 0-based layer index
  int markLType = 6;

  static constexpr double kDiameterMin = 10.0, kDiameterMax = 1000.0;
  static constexpr double kHeightMin = 0.1, kHeightMax = 9999.0;
};
