#pragma once
// Base maps from the fundamental geospatial data: which feature classes
// become which layers, and the progress report of CMyObList::LoadGML_Multi
// (declared with the list in store/myoblist.h, built here with the reader).
//
// Layers and line types of the strokes made (line type 0, the drawing's
// first line type, for all; the layers can be given their own look):
//   layer 1  roads          RdEdg RdCompt RdASL RdMgtBdry
//   layer 2  railways       RailCL
//   layer 3  buildings      BldL BldA
//   layer 4  water, coast   WL Cstline WStrL WA WStrA
//   layer 5  boundaries     AdmBdry CommBdry SBBdry AdmArea SBArea
//   layer 6  contours       Cntr
//   layer 7  every other feature class that has curves
// Each stroke carries the import's scale as its scale property.
#include <functional>
#include <string_view>

#include "interfaces/win/cstring.h"

int GmlLayerOfClass(std::string_view featureClass);

// The import's progress: done of total bytes over all files; the text names
// the file being read.  Returning false cancels the import.
using GmlImportProgress = std::function<bool(double fraction, const CString& file)>;

// Results of CMyObList::LoadGML_Multi.
enum : int {
  GML_IMPORT_OK = 1,
  GML_IMPORT_FAILED = 0,
  GML_IMPORT_CANCELLED = -1,
};
