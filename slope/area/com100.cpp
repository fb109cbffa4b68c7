#include "slope/area/com100.h"

#include <utility>

#include "interfaces/vuxsub2/base/linetype.h"

double CCom100::defZuTextH = 2.5;
double CCom100::defZuTextW = 2.5;
double CCom100::defBangouSize = 3.5;
int CCom100::defKakkoOn1 = 1;
int CCom100::defKakkoDisp1 = 1;
int CCom100::defKakkoPos = 0;
double CCom100::defCellH = 6.0;
double CCom100::defCellW = 20.0;
double CCom100::defStrH = 2.5;
double CCom100::defStrW = 2.5;
int CCom100::defKakkoOn2 = 1;
int CCom100::defKakkoDisp2 = 1;
int CCom100::defKakkoDisp3 = 0;
int CCom100::defCellTytle = 0;
int CCom100::defHyouTytleOn = 1;
int CCom100::defMaxRow = 20;
CString CCom100::defFont = "ＭＳ ゴシック";
int CCom100::defCharSet = 1;
int CCom100::defLType1 = 11;
int CCom100::defLType2 = 2;
int CCom100::defLType3 = 11;
int CCom100::defLType4 = 2;
int CCom100::defLType5 = 4;
int CCom100::defLType6 = 2;
CString CCom100::defLTypeStr1;
CString CCom100::defLTypeStr2;
CString CCom100::defLTypeStr3;
CString CCom100::defLTypeStr4;
CString CCom100::defLTypeStr5;
CString CCom100::defLTypeStr6;
int CCom100::defLayerNum1 = 2;
int CCom100::defLayerNum2 = 3;
int CCom100::defLayerNum3 = 4;
int CCom100::defLayerNum4 = 5;
int CCom100::defLayerNum5 = 6;
int CCom100::defLayerNum6 = 7;
int CCom100::defLayerNum7 = 8;
int CCom100::defMarume[4] = {0, 0, 0, 0};
int CCom100::defKeta1[4] = {3, 2, 2, 2};
int CCom100::defKeta2[4] = {2, 2, 2, 2};
int CCom100::def5Tan[4] = {0, 0, 0, 0};
int CCom100::defXYZtypeGeo = 0;
int CCom100::defCopyCtoA = 1;
CString CCom100::m_FileName;
CString CCom100::m_FilePath;

void CCom100::SetCom100Linetypes(CLTypeArray* table) {
  if (!table) return;
  const std::pair<CString*, int*> defaults[] = {{&defLTypeStr1, &defLType1}, {&defLTypeStr2, &defLType2},
                                                {&defLTypeStr3, &defLType3}, {&defLTypeStr4, &defLType4},
                                                {&defLTypeStr5, &defLType5}, {&defLTypeStr6, &defLType6}};
  for (const auto& [text, index] : defaults) *index = table->ResolveProfileString(*text, *index, true);
}
