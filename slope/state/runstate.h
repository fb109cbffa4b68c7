#pragma once
// The slope library's state of one run, one object per subsystem: its
// settings, its data, the name of its file and whether its data are unsaved.
// Nothing of it lives in a static: one provider hands out the current run
// state.  The program installs one at start; each test installs a fresh one,
// so that no test sees what another left behind.
//
// Nothing here points into a drawing: what a subsystem draws is resolved in
// the drawing that receives it (line types by their profile strings, the
// store and tables through the view in hand).
//
// The classes of the commands hand out their parts under their defined
// names: CCom100::Run() / Settings(), CCom101::Settings(), CCom102::Settings(),
// CCom103::Settings(), CCom106::m_inputData() / m_Suuryouhyoudata(),
// CCom107::cPathName(),
// CCom120::Run(), CCom130Setting::ProfileStrings(), AreaEngine().
#include <map>
#include <memory>

#include "interfaces/win/cstring.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anctype.h"
#include "slope/area/areatext.h"
#include "slope/area/com100.h"
#include "slope/area/com130setting.h"
#include "slope/area/netsuuryou.h"
#include "slope/area/triblock.h"
#include "slope/frames/com101settings.h"
#include "slope/frames/com102settings.h"
#include "slope/frames/com103.h"
#include "slope/frames/labelsequence.h"
#include "slope/frames/wakusuuryou.h"

// Slope frames (commands 101-107).
class CCom105_Dlg2;

struct SlopeFramesRun {
  CCom101Settings centreFrames;              // frames from centre lines (command 101)
  CCom102Settings outlineFrames;             // frames in an outline (command 102)
  CCom103Settings balloon;                   // frame-length balloons (command 103)
  CLabelSequence balloonLabels;              // … the sequence naming the balloons
  CString lastBalloonLabel;                  // … the label it gave last
  int balloonLabelCount = 0;                 // … labels of the balloons under construction
  CString cPathName = "独立板\\Rzt\\";  // the part browser of command 107
  double fMagnification = 1.0;          // … its scale factor
  double platePitchH = 3000.0;          // command 107: 横ピッチ, real mm
  double platePitchV = 3000.0;          // command 107: 縦ピッチ, real mm
  // The quantity sheet of command 106: the input last confirmed (or stored
  // by the frame-quantity command since) and the table made from it.
  WAKU_INPUTDATA m_inputData;
  // Frame quantities (command 105): the one quantity dialog (made at first
  // use), the mode the command and the dialog share, the add-table flag and
  // the decimals of the collected total.
  std::shared_ptr<CCom105_Dlg2> quantityDialog;
  int com105Mode = 0;
  int com105AddTable = 1;
  int com105MaxDecimals = 0;
  CWakuSuuryouHyouData m_Suuryouhyoudata;
};

// Ground anchors (command 120 and its dialog).
struct SlopeAnchorsRun {
  CAncArray m_anchor;      // the anchor grid
  CAncTypeArray m_ancType; // the anchor types
  CAncSettei m_ancSettei;  // settings (also kept in the settings store)
  CString m_strName = "無題";  // title of the anchor file last read or written (no extension)
  int unsaved = 0;         // the grid or types differ from the file
  int dlgNo = 0;           // the dialog's page to open (0 to 3)
  int m_bAllDan = 1;       // "全段出力": every tier is output
  int m_stDan = 0;         // first tier to output
  int m_edDan = 0;         // last tier to output
  // The check sheet's own choice of tiers (dialog 202), kept apart from the above.
  int checkAllDan = 1;     // "全段出力"
  int checkStDan = 0;      // first tier
  int checkEdDan = 0;      // last tier
};

// Slope areas (commands 100 and 108).
struct SlopeAreaRun {
  CCom100Settings settings;
  CBlockArray trBlockArray;  // the slope-face site
  CAreaEngine engine;        // the area engine's rounding and totals
  CString m_FileName;        // the site file last read or written: its name
  CString m_FilePath;        // … and its full path
  int unsaved = 0;           // the site differs from the file
  // The input dialog's "展開図を図面へ追加" and "求積表を図面へ追加" between
  // uses of command 100.
  int addDevelopmentDrawing = 1;
  int addAreaTable = 1;
};

// Contour map (command 121): the last choices of its dialog, kept for the
// run and not saved (CCom121::m_data_pathname() … hand them out).
struct ContourMapRun {
  CString m_data_pathname;     // data file of the last run
  int m_val_id = 0;            // chosen item (data column m_val_id + 1)
  double m_contur_pitch = 10.0;  // contour interval
  double m_vmin = 0.0;         // value range of the colour scale
  double m_vmax = 0.0;
  COLORREF m_color[8] = {};    // colour stops, 0 at the minimum, 7 at the maximum
  // The surface-estimation tool and the folder of its files; empty: the
  // installed tool ("Quorvin" beside the program) and a private folder made
  // for each run.  Set by tests and benchmarks only.
  CString toolPath;
  CString workFolder;
};

// The part dialog of command 131 (197) and its pages: what they show again
// at the next opening in the same run.
struct NetPartAddRun {
  int tab = 0;  // 0 ropes, 1 accessories
  // The rope page: its kind (0-4), and per kind the grade's position in the
  // list and the length in metres; the horizontal main rope's origin.
  int ropeKind = 0;
  int ropeGrade[5] = {0, 0, 0, 0, 0};
  double ropeLength[5] = {10.0, 10.0, 10.0, 10.0, 10.0};
  double ropeOrigin = 0.0;
  // The accessory page in add mode: its kind (0-8), and per kind the
  // positions in its grade, direction (↑ → ←) and size (大 中 小) lists.
  int partKind = 0;
  int partGrade[kNetPartKinds] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  int partDirection[kNetPartKinds] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  int partSize[kNetPartKinds] = {1, 1, 1, 1, 1, 1, 1, 1, 0};
};

// Rockfall nets (commands 130-132).
struct RockfallNetRun {
  CCom130ProfileStrings profile;
  CCom130Tables tables;          // the working tables the strings are read into
  CNetPartsCatalogue catalogue;  // the part files per accessory kind
  CString partsFolder;           // a part folder set for the run (empty: the usual places)
  std::map<CString, CString> partsOnDisk;  // catalogue name → the file's own name where they differ (CP932 names)
  CCom130Setting settings;       // the program-wide net settings
  // The net quantity table of the run (theNetSuuryouHyou): the tally
  // command's rows and the quantity settings of command 130.
  CNetSuuryouHyou quantities;
  int accessoryTab = 0;  // the tab last chosen in the accessory settings (dialog 242)
  NetPartAddRun partAdd;  // the part dialog of command 131
  // Copies of the strokes the tally command counted last (theNetSuuryouList),
  // counted again by its "再計算"; null before the first tally of the run.
  std::shared_ptr<CMyObList> talliedStrokes;
};

struct SlopeRunState {
  SlopeFramesRun frames;
  SlopeAnchorsRun anchors;
  SlopeAreaRun area;
  ContourMapRun contour;
  RockfallNetRun nets;
};

// The current run state.  Until one is installed a fresh one is made on
// first use (console tools and fuzz targets need no set-up).
SlopeRunState& SlopeRun();
// Makes `state` current; the one before is destroyed.  Null installs a fresh
// one.
void InstallSlopeRunState(std::unique_ptr<SlopeRunState> state = nullptr);
