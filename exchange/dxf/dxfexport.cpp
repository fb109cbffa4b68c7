/*
 * Converts a drawing document into the neutral dxf::Drawing structure and has it written out as a
 * DXF file. BuildDrawing gathers the placement, the sheet extent, the layers in use and the
 * strokes, while WriteFile does the output. ExportDxf joins the two, taking scale, path and
 * version choice from the ExchangeTarget, whose scale AskOptions fills in from the dialog. The
 * registration object at the end hands these functions, together with the import side, to the
 * exchange framework.
 */
#include "exchange/dxf/dxfexport.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "document/vuxwindoc.h"
#include "exchange/dxf/dxfimport.h"
#include "exchange/dxf/dxflinetypes.h"
#include "exchange/dxf/dxfstrokes.h"
#include "exchange/dxf/writedxfdlg.h"
#include "exchange/exportlayers.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "settings/registry_settings.h"

namespace dxf {

// The entries have to stay in the order of kVersions, because VersionOfFilter picks the version by
// position alone.
const char* const kExportFilter =
    "AutoCAD 2013 DXF(*.dxf)|*.dxf|"
    "AutoCAD 2010 DXF(*.dxf)|*.dxf|"
    "AutoCAD 2007 DXF(*.dxf)|*.dxf|"
    "AutoCAD 2004 DXF(*.dxf)|*.dxf|"
    "AutoCAD 2000 DXF(*.dxf)|*.dxf|"
    "AutoCAD  R13 DXF(*.dxf)|*.dxf|"
    "全てのﾌｧｲﾙ(*.*)|*.*||";

// Filter indexes count from 1, so 1 gives kVersions[0]. Zero, negative numbers and anything past
// the table also give the first version.
Version VersionOfFilter(int filterIndex) {
  if (filterIndex >= 1 && filterIndex <= int(std::size(kVersions))) return kVersions[filterIndex - 1];
  return kVersions[0];
}

namespace {

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  // Without this check the subtraction below would step in front of the string's start.
  if (s.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), s.end() - std::ptrdiff_t(tail.size()),
                    [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}

std::string_view FileNameOf(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The line type a stroke is drawn with: its own, or its layer's when it
// takes the layer's (property 0 negative).
const CLineType2* LineTypeOf(CVuxWinDoc& doc, int index) {
  CLTypeArray* table = doc.GetLTypeArray();
  // Only looks up the index given. The choice between own and layer line type lies with
  // BuildDrawing, which passes the layer's id for a layer entry and the stroke's own index only
  // when it is not negative.
  return table ? table->GetLtype(index) : nullptr;
}

int ColourOf(const CLineType2& lt, int blackRev) {
  return CLineType::GetRGBToDxf(blackRev == 0 ? lt.GetColor() : lt.GetColor2());
}

// Hundredths of a millimetre of a line type's width class.
int LineWeightOf(const CLineType2& lt) { return int(CLineType2::GetLogWidth(lt.GetWidth() - 1) * 100 + 0.000001); }

}  // namespace

// May change the caller's path: "plan" becomes "plan.dxf" and "plan.v2" becomes "plan.v2.dxf",
// while "plan.DXF" stays as it is. A .dwg name is refused with a message, and the path is left
// alone.
bool CheckExportName(CString& path, int) {
  const std::string_view name = FileNameOf(path.view());
  if (EndsWithNoCase(name, ".dwg")) {
    AfxMessageBox("DWG形式の書込みには対応していません。\nDXF形式で保存してください。");
    return false;
  }
  if (!EndsWithNoCase(name, ".dxf")) path += ".dxf";
  return true;
}

Drawing BuildDrawing(CVuxWinDoc& doc, double scale, Version version, int blackRev) {
  Drawing d;
  d.version = version;
  d.placement.paperOrigin = *doc.GetCoordOriginPoint();
  d.placement.realOrigin = *doc.GetCoordOriginValue();
  d.placement.scale = scale;
  d.placement.unitFactor = doc.GetDxfUnitFactor();
  if (const CPaperSpec* sheet = doc.GetActivePaper()) {
    // The sheet is centred on the origin, so 420 x 297 runs from (-210, -148.5) to (210, 148.5).
    d.sheetMin = CDPoint(-sheet->GetWidth() / 2, -sheet->GetHeight() / 2);
    d.sheetMax = CDPoint(sheet->GetWidth() / 2, sheet->GetHeight() / 2);
  }
  d.linetypes = StandardLinetypes();

  CLayerActivation* layers = doc.GetLayerActivation();
  const CStrokeList& strokes = *doc.GetObjManage()->GetStrokeList();
  // The layers that hold strokes, in index order, each name once.
  std::map<int, bool> used;
  for (const CStroke* s : strokes)
    if (s) used[s->GetProperty(PROP_LAYER)] = true;
  std::map<std::string, bool> named;
  for (const auto& [i, _] : used) {
    const CLayer* layer = layers->GetLayer(i);
    if (!layer) continue;
    const CString name = LayerExportName(*layer);
    // When two layers share an export name, the one with the lower index supplies colour, line
    // type and visibility. Strokes of the other still carry that name and so fall under the same
    // entry.
    if (name.IsEmpty() || !named.emplace(std::string(name.view()), true).second) continue;
    Layer l{name};
    if (const CLineType2* lt = LineTypeOf(doc, layer->GetDependLinetypeId())) {
      l.colour = ColourOf(*lt, blackRev);
      l.linetype = LinetypeName(lt->GetKind());
      l.lineWeight = LineWeightOf(*lt);
    }
    // A hidden layer is still exported with its strokes, merely marked as off.
    l.off = !layer->IsVisible();
    d.layers.push_back(l);
  }

  AddStrokes(d, strokes, [&](const CStroke& s) {
    EntityProps p;
    const CLayer* layer = layers->GetLayer(s.GetProperty(PROP_LAYER));
    if (layer) p.layer = LayerExportName(*layer);
    // Layer "0" exists in every DXF drawing, so strokes whose layer is missing or has no name
    // still get a valid one.
    if (p.layer.IsEmpty()) p.layer = "0";
    const int own = s.GetProperty(PROP_LTYPE);
    // A negative value means the stroke follows its layer, so colour, line type and weight keep
    // the defaults of EntityProps.
    if (own >= 0) {
      if (const CLineType2* lt = LineTypeOf(doc, own)) {
        p.colour = ColourOf(*lt, blackRev);
        p.linetype = LinetypeName(lt->GetKind());
        p.lineWeight = LineWeightOf(*lt);
      }
    }
    return p;
  });
  return d;
}

bool ExportDxf(CVuxWinDoc& doc, const ExchangeTarget& target) {
  // A target scale of zero or less stands for no choice, and the document's current scale is used
  // instead.
  const Drawing d = BuildDrawing(doc, target.scale > 0 ? target.scale : doc.GetScaleList()->GetCurrentScale(),
                                 VersionOfFilter(target.filterIndex), AppFrameSettings().BlackRev);
  CString error;
  if (!WriteFile(d, target.path, &error)) {
    AfxMessageBox(CString::Formatted("保存に失敗しました: %s", error.c_str()));
    return false;
  }
  return true;
}

namespace {

bool AskOptions(CVuxWinDoc& doc, ExchangeTarget& target) {
  CWriteDxfDlg dlg(&doc);
  // Cancelling leaves the target untouched.
  if (dlg.DoModal() != IDOK) return false;
  target.scale = dlg.m_dScale;
  return true;
}

// A namespace-scope object, so its constructor runs during static initialisation without a call
// from here. The designated initialisers must follow the declaration order of the members.
const ExchangeRegistrar kRegistration({.key = "dxf",
                                       .importDialog = {.itemId = 32873, .filter = kImportFilter},
                                       .read = ImportDwgDxfFile,
                                       .exportDialog = {.itemId = 32814, .filter = kExportFilter},
                                       .checkExport = CheckExportLayerNames,
                                       .checkName = CheckExportName,
                                       .askOptions = AskOptions,
                                       .write = ExportDxf});

}  // namespace

}  // namespace dxf
