#pragma once
// The settings of the frames in an outline (command 102): its frame dialog
// and options.  They last for the run and are not saved; they live in the
// slope-frame run state (slope/state/runstate.h), which a test gets fresh,
// and CCom102::Settings() hands them out.
#include "interfaces/win/cstring.h"

struct CCom102Settings {
  // Frame dialog (144)
  CString frameWidth = "300";  // real mm, as typed (read with atof)
  double pitchV = 1500.0;      // 縦フレームのピッチ: real mm between vertical frames
  double pitchH = 1500.0;      // 横フレームのピッチ: real mm between horizontal frames
  int anchorOn = 0;            // アンカー点
  int haunchOn = 0;            // ハンチフレーム
  int mizukiriOn = 0;          // 水切りコンクリート線
  int centreLineOn = 0;        // フレームの中心線を作成
  // Options (143), stored by their own OK
  int anchorLType = 1;            // -1: the line type the mark is made with
  double anchorDiameter = 200.0;  // real mm
  int placement = 0;              // 0 every grid point, 1 staggered
  int subAnchorOn = 0;            // 補助アンカーあり
  int subAnchorPerSpan = 2;       // １スパン当たり … 本
  double haunchSize = 141.0;      // real mm
  int mizukiriLType = 1;
  double mizukiriHeight = 200.0;  // real mm
  int centreLayer = 15;           // 0-based layer index
  int centreLType = 6;

  static constexpr double kPitchMin = 500.0, kPitchMax = 5000.0;
  static constexpr double kDiameterMin = 10.0, kDiameterMax = 1000.0;
  static constexpr int kPerSpanMin = 1, kPerSpanMax = 10;
  static constexpr double kHeightMin = 0.1, kHeightMax = 9999.0;
};
