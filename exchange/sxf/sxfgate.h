#pragma once
// The SXF gate: the calls through which the export and the import drive an
// SXF file (STEP_FileOpen … STEP_FileClose), over the feature model of
// sxffile.h.  One gate object is one open file.
//
// Codes.  Every figure names its layer, colour, line type, width and font
// by code.  Layers and fonts are numbered in the order of their features
// from 1.  The sixteen predefined colours have the codes 1…16 (by name),
// user colours follow from 17 in the order of their features (at most 256
// in all); the predefined line types 1…15 (by name), user line types from
// 17 (at most 32 in all); widths are numbered in the order of their
// features (at most 16; a file without width features has the nine
// predefined widths as codes 1…9).
//
// Writing: the tables go out as they are called; parts, composite curves
// and the sheet gather the figures written before them; the sheet's
// figures come last, before the sheet feature.  STEP_FileClose writes the
// whole file through a temporary file renamed over the target.
//
// Reading: STEP_FileOpen reads and checks the whole file (syntax, codes
// that refer to nothing, parts used before they are defined, curves a
// hatch names that do not exist); a damaged file is refused there, so the
// later calls never meet half a file.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/sxf/sxffile.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CStroke;
class CStrokeList;
class CLineType2;
class CLTypeArray;
class CLayerActivation;

namespace sxf {

// The predefined tables of the format.
struct PredefinedColour {
  const char* name;
  COLORREF rgb;
};
extern const PredefinedColour kPredefinedColours[16];
extern const char* const kPredefinedLineTypes[15];
extern const double kPredefinedWidths[9];
constexpr int kFirstUserColour = 17, kMaxColours = 256;
constexpr int kFirstUserLineType = 17, kMaxLineTypes = 32;
constexpr int kMaxWidths = 16;

// ---------------------------------------------------------------- export tables

struct ColourEntry {
  COLORREF rgb = 0;
  int code = 0;
};
struct LineTypeEntry {
  std::string name;
  std::vector<double> pitch;  // empty for a predefined one
  int code = 0;
};
struct WidthEntry {
  double mm = 0;
  int code = 0;
};
// The codes of one line type of the drawing; the first word is not used.
struct CodeRecord {
  int reserved = 0;
  int colour = 1;
  int lineType = 1;
  int width = 1;
};

// The tables an export builds (empty outside an export).
struct ExportTables {
  std::vector<std::unique_ptr<ColourEntry>> colours;
  std::vector<std::unique_ptr<LineTypeEntry>> lineTypes;
  std::vector<std::unique_ptr<WidthEntry>> widths;
  std::vector<std::unique_ptr<CodeRecord>> codes;  // one per line type of the drawing
  std::vector<CString> fonts;
  std::map<const CStroke*, int> fillCodes;  // fill colour code of a filled closed stroke
  void Clear();
  bool Empty() const {
    return colours.empty() && lineTypes.empty() && widths.empty() && codes.empty() && fonts.empty() && fillCodes.empty();
  }
};

class ExportGate {
 public:
  // `layers` and `ltypes` are the drawing's (for strokes that take their
  // layer's line type).
  ExportGate(const CLayerActivation* layers, const CLTypeArray* ltypes) : m_layers(layers), m_ltypes(ltypes) {}

  // Mode 1 (write) only.  Negative when the path's form cannot be written
  // (Error() says why); the file itself is written by STEP_FileClose.
  int STEP_FileOpen(const CString& path, int mode, const CString& author, const CString& remark);
  void MakeOptimizedLayerTable(const CStrokeList& strokes);
  void STEP_WriteTableLayer(const CString& name, int visible);
  void CreatePreColorsSTEP(ExportTables& t);
  void STEP_WriteTablePreColor();
  int SetColorsSTEP(COLORREF rgb, ExportTables& t, int used);
  void CreatePreLTypesSTEP(ExportTables& t);
  void STEP_WriteTablePreLineType();
  int SetLTypesSTEP(const CLineType2& lt, ExportTables& t);
  void CreatePreWidthsSTEP(ExportTables& t);
  void CreateUserLineWidth(ExportTables& t, const CLTypeArray& ltypes);
  void STEP_WriteTablePreLineWidth(const ExportTables& t);
  int SetWidthsSTEP(double mm, const ExportTables& t);
  void STEP_WriteTableTextFont(const CString& name);
  void STEP_WriteHatchCurve(const CStrokeList& strokes, const ExportTables& t);
  void STEP_WriteFigParts(const CStrokeList& strokes, const ExportTables& t);
  void STEP_WriteFeature(const CStrokeList& strokes, const ExportTables& t);
  void STEP_WriteAssemblySheet(const CString& name, int kind, int orientation, int width, int height);
  // Writes the file; negative when it could not be written (Error()).
  int STEP_FileClose();

  const CString& Error() const { return m_error; }
  // The name under which each picture file is written beside the SXF file
  // (the path of an image stroke's picture → the file name there).
  const std::map<CString, CString>& PictureNames() const { return m_pictureNames; }
  // Strokes that no figure could hold (left out of the file).
  int LeftOut() const { return m_leftOut; }
  // The file as the model holds it (after STEP_FileClose).
  const File& Model() const { return m_file; }

 private:
  int Add(std::vector<Feature>& to, const char* name, std::vector<std::string> args);
  void WriteStrokes(const CStrokeList& strokes, const ExportTables& t, std::vector<Feature>& to, int depth);
  void WriteCurves(const CStrokeList& strokes, const ExportTables& t, int depth);
  void WriteParts(const CStrokeList& strokes, const ExportTables& t, int depth);
  CodeRecord CodesOf(const CStroke& s, const ExportTables& t) const;
  int LayerCode(const CStroke& s) const;
  int FontCode(const CString& font, const ExportTables& t) const;
  CString PictureName(const CString& path);

  const CLayerActivation* m_layers;
  const CLTypeArray* m_ltypes;
  CString m_path;
  CString m_error;
  File m_file;                        // tables, curves and parts as written
  std::vector<Feature> m_sheetFigures;  // the sheet's figures
  std::vector<Feature> m_sheet;       // the sheet feature
  int m_nextId = 10;
  std::vector<int> m_layerOfCode;     // layer index of each layer code − 1
  std::map<int, int> m_layerCode;     // layer index → code
  int m_layersWritten = 0;
  std::map<const CStroke*, std::vector<int>> m_curves;  // filled stroke / hatch → its curves' ids
  std::map<const CStroke*, std::string> m_partNames;    // part stroke → its symbol's name
  std::set<std::string> m_usedPartNames;
  std::map<CString, CString> m_pictureNames;
  std::set<CString> m_usedPictureNames;
  int m_leftOut = 0;
};

// ---------------------------------------------------------------- import

// The record STEP_ReadSssemblyName hands out.
struct AssemblyRecord {
  int kind = 0;  // 1 sheet, 2 symbol, 3 composite curve
  // composite curve
  int colour = 0, lineType = 0, width = 0;
  // symbol and sheet
  CString name;
  // sheet
  int sheetType = 0, orientation = 0, sheetWidth = 0, sheetHeight = 0;
};

class ImportGate {
 public:
  ImportGate();
  ~ImportGate();
  // Mode 0 (read): reads and checks the whole file.  Negative when it
  // cannot be read (Error() says why); author and remark are filled.
  int STEP_FileOpen(const CString& path, int mode, CString& author, CString& remark);
  // Line types and layers: layer names and visibility; line types are made
  // for the codes the figures use, as they are met.
  void ReadSxfTables(CLTypeArray* ltypes, CLayerActivation* layers);
  // The next assembly of a kind: its number (≥ 0) and record, or −1 with
  // `end` set when none is left.
  int STEP_ReadSssemblyName(int kind, AssemblyRecord** record, int* end);
  // Converts the figures of an assembly into strokes appended to `target`.
  // "CCURVE_ORG%d": one part stroke holding the curve's segments; a
  // symbol's name: one part stroke of that name holding its figures; a
  // sheet's name: its figures.  Parts and curves are found in `figures`
  // (or in `target` when null).
  void Transe_SFigTable(CStrokeList& target, const CString& name, CStrokeList* figures);
  void SetPropListSxf(CStrokeList& list, int mode, int colour, int lineType, int width);
  void STEP_DeleteAssembly(int kind, AssemblyRecord* record);
  CStroke* CreateExternallyDefinedSymbol(const CString& name);
  void CloseSxfTables();
  int STEP_FileClose();

  const CString& Error() const { return m_error; }
  // The folder of the file, with its separator: pictures are found there.
  const CString& Folder() const { return m_folder; }

 private:
  struct Assembly {
    int kind = 0;
    size_t feature = 0;       // index of the assembly feature
    size_t firstMember = 0;   // index of its first member
    int id = 0;               // the assembly feature's instance number
    std::string name;         // a symbol's or sheet's name
  };
  struct CheckState;
  // Checks the features one by one as they are read, then the whole.
  bool CheckFeature(CheckState& state, const Feature& f, CString& error);
  bool CheckEnd(CheckState& state, CString& error);
  // The i-th feature (valid until the next call).
  const Feature& FeatureAt(size_t i);
  // Lets go of the file.
  void Release();
  int LineTypeOf(int colour, int lineType, int width);
  int LayerOf(int code) const;
  CString FontOf(int code) const;
  COLORREF ColourOf(int code) const;
  void Convert(const Assembly& a, CStrokeList& target, CStrokeList* lookup);
  CStroke* Curve(int id, CStrokeList* lookup) const;

  CString m_error;
  CString m_folder;
  File m_file;           // the file's header
  FeatureStore m_store;  // its features
  std::vector<Assembly> m_assemblies;
  std::vector<bool> m_curveMember;  // features that belong to a composite curve
  size_t m_next[4] = {0, 0, 0, 0};
  // tables
  std::vector<COLORREF> m_colours;  // by code (0 unused)
  std::vector<std::pair<std::string, std::vector<double>>> m_lineTypes;  // by code
  std::vector<double> m_widths;                                         // by code
  std::vector<CString> m_fonts;                                         // by code − 1
  std::vector<std::pair<CString, int>> m_layerTable;                    // by code − 1
  CLTypeArray* m_ltypes = nullptr;
  std::map<std::tuple<int, int, int>, int> m_lineTypeIndex;
  bool m_open = false;
};

}  // namespace sxf
