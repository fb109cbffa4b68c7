#pragma once
// Slope-area drawing command (command 100): its settings, which last for the
// run and are kept in the settings profile.  The command itself joins this
// class when it is built.
#include "interfaces/win/cstring.h"

class CBlockArray;
class CLTypeArray;

class CCom100 {
 public:
  // The slope-face site of the run (defined with the site classes).
  static CBlockArray trBlockArray;
  // The site file last read or written: its name (offered the next time)
  // and its full path.
  static CString m_FileName;
  static CString m_FilePath;

  // Drawing of the slope blocks
  static double defZuTextH;     // text height
  static double defZuTextW;     // text width
  static double defBangouSize;  // figure-number mark size
  static int defKakkoOn1;       // bracketed values in the drawing
  static int defKakkoDisp1;     // … written in parentheses
  static int defKakkoPos;       // position of the bracketed value
  // Area table
  static double defCellH;       // row height
  static double defCellW;       // column width
  static double defStrH;        // text height
  static double defStrW;        // text width
  static int defKakkoOn2;       // bracketed columns
  static int defKakkoDisp2;     // bracketed values in parentheses
  static int defKakkoDisp3;     // bracket position
  static int defCellTytle;      // fourth column title
  static int defHyouTytleOn;    // table title shown
  static int defMaxRow;         // rows of one table page
  static CString defFont;       // font of the texts
  static int defCharSet;        // its character set
  // Line types of the output (indexes; -1 = the layer's line type) and the
  // same as line-type profile strings
  static int defLType1, defLType2, defLType3, defLType4, defLType5, defLType6;
  static CString defLTypeStr1, defLTypeStr2, defLTypeStr3, defLTypeStr4, defLTypeStr5, defLTypeStr6;
  // Layers of the output
  static int defLayerNum1, defLayerNum2, defLayerNum3, defLayerNum4, defLayerNum5, defLayerNum6, defLayerNum7;
  // Rounding per value kind: 0 side, 1 area, 2 bracketed side, 3 bracketed area
  static int defMarume[4];  // 0 up, 1 half up, 2 down
  static int defKeta1[4];   // display digits
  static int defKeta2[4];   // rounding digits
  static int def5Tan[4];    // five-unit rounding
  // Points are survey (1) or mathematical (0) coordinates
  static int defXYZtypeGeo;
  // Enter in column C copies C into the next row's A
  static int defCopyCtoA;

  // The six output line types (profile strings) as indexes of a drawing's
  // table: the layer's line type is -1, a line type the table lacks is
  // appended; the strings take the table's form.  Run when a drawing is
  // created, opened or given a template.
  static void SetCom100Linetypes(CLTypeArray* table);
};
