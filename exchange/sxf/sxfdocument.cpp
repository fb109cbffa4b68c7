/*
 * Moves drawings to and from SXF through the gate objects and registers the menu items for it. An
 * export opens an ExportGate, lets the table step fill an ExportTables with the codes that the
 * curve, part and figure steps are then given, and counts as written once the gate has closed the
 * file. An import works the other way round: composite curves and symbols are collected in a
 * private list, the sheets are resolved against that list, and the resulting strokes enter the
 * drawing only after the file has closed. Line widths arrive in millimetres and leave the import
 * as classes 1 to 9.
 */
#include "exchange/sxf/sxfdocument.h"

#include <cmath>

#include "dialogs/layerdlg2.h"
#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/exportlayers.h"
#include "exchange/sxf/sxfconvertall.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/prompter.h"

namespace sxf {

namespace {

constexpr const char* kGothic = "ＭＳ ゴシック";

// The slash stays on the result, so a file name can be appended directly: "a/b/c.sfc" gives
// "a/b/". A path without a slash gives an empty folder, and the appended name is then relative to
// the current one.
CString FolderOf(const CString& path) {
  const std::string& s = path.str();
  const size_t cut = s.find_last_of('/');
  return cut == std::string::npos ? CString() : CString(s.substr(0, cut + 1).c_str());
}

}  // namespace

// ---------------------------------------------------------------- export

void WriteSxfTables(CVuxWinDoc& doc, ExportGate& gate, ExportTables& t) {
  ClearSxfTables(t);
  const CMyObList& strokes = *doc.GetObjManage()->GetStrokeList();
  CLTypeArray& ltypes = *doc.GetLTypeArray();
  CLayerActivation& layers = *doc.GetLayerActivation();
  gate.MakeOptimizedLayerTable(strokes);
  // Layers holding strokes, in ascending order.
  const std::vector<int> counts = strokes.CountStrokeEachLayer();
  for (int i = 0; i < layers.GetCount(); ++i)
    if (size_t(i) < counts.size() && counts[size_t(i)] > 0)
      gate.STEP_WriteTableLayer(LayerExportName(*layers.GetLayer(i)), layers.GetLayer(i)->IsVisible() ? 1 : 0);
  // One record per line type is made up front. The colour, line type and width passes below fill
  // the same record by index, so t.codes must keep the order and length of ltypes.
  for (int i = 0; i < ltypes.GetSize(); ++i) t.codes.push_back(std::make_unique<CodeRecord>());
  // Colours: of the line types, then the fills of closed filled figures.
  gate.CreatePreColorsSTEP(t);
  gate.STEP_WriteTablePreColor();
  for (int i = 0; i < ltypes.GetSize(); ++i)
    t.codes[size_t(i)]->colour = gate.SetColorsSTEP(ltypes.GetLtype(i)->GetColor(), t, ltypes.GetLtype(i)->IsUsed());
  for (const CStroke* s : strokes) {
    const int type = s->GetStrokeType();
    // The kind is tested as a range, so this relies on the order of the stroke constants from
    // STROKE_LINE to STROKE_SPLINE. The colour code is filed under the stroke's address, which
    // ties the table to this very stroke list until the figures are written.
    if (type >= STROKE_LINE && type <= STROKE_SPLINE && s->IsPolygon() && s->GetFillColor() != STROKE_NOFILL)
      t.fillCodes[s] = gate.SetColorsSTEP(s->GetFillColor(), t, 1);
  }
  gate.CreatePreLTypesSTEP(t);
  gate.STEP_WriteTablePreLineType();
  for (int i = 0; i < ltypes.GetSize(); ++i) t.codes[size_t(i)]->lineType = gate.SetLTypesSTEP(*ltypes.GetLtype(i), t);
  gate.CreatePreWidthsSTEP(t);
  gate.CreateUserLineWidth(t, ltypes);
  gate.STEP_WriteTablePreLineWidth(t);
  for (int i = 0; i < ltypes.GetSize(); ++i)
    t.codes[size_t(i)]->width = gate.SetWidthsSTEP(ltypes.GetLtype(i)->GetLineWidth(), t);
  // Fonts, "ＭＳ ゴシック" always first.
  std::vector<CString> used;
  strokes.ListupUsedFontName(used);
  t.fonts.assign(1, CString(kGothic));
  // The fixed first font is skipped here because it is already in the list; otherwise it would be
  // registered twice.
  for (CString& f : used)
    if (!(f == kGothic)) t.fonts.push_back(std::move(f));
  for (const CString& f : t.fonts) gate.STEP_WriteTableTextFont(f);
}

void WriteSxfSheet(CVuxWinDoc& doc, ExportGate& gate) {
  const CPaperSpec* paper = doc.GetActivePaper();
  // Without a paper the index becomes 13, which falls outside 0 to 4 and sends a free size of 0 by
  // 0.
  const int index = paper ? paper->GetSizeIndex() : 13;
  // Indexes 0 to 4 name a table size, so width and height go out as 0. Any other index is sent as
  // 9 together with the paper's own size in whole numbers.
  if (index >= 0 && index <= 4)
    gate.STEP_WriteAssemblySheet(doc.Title(1), index, 1, 0, 0);
  else
    gate.STEP_WriteAssemblySheet(doc.Title(1), 9, 1, paper ? int(paper->GetWidth()) : 0,
                                 paper ? int(paper->GetHeight()) : 0);
}

void ClearSxfTables(ExportTables& tables) { tables.Clear(); }

void CopySxfImageFiles(const CString& path, const std::map<CString, CString>& names, std::vector<CString>& failed) {
  const CString folder = FolderOf(path);
  for (const auto& [source, name] : names) {
    const CString target = folder + name;
    // The picture already lies beside the SXF file under the right name, so there is nothing to
    // copy. A copy that fails is noted and the loop goes on with the next picture.
    if (target == source) continue;
    std::string bytes;
    CString why;
    if (!ReadWholeFile(source, bytes, &why) || !WriteFileReplacing(target, bytes, &why))
      failed.push_back(CString::Formatted("画像ファイル %s を %s にコピーできませんでした: %s", source, target, why));
  }
}

bool WriteSxfFile(CVuxWinDoc& doc, const CString& path, CString& error, std::vector<CString>* warnings) {
  ExportGate gate(doc.GetLayerActivation(), doc.GetLTypeArray());
  if (gate.STEP_FileOpen(path, 1, doc.Title(2), doc.Title(3)) < 0) {
    error = gate.Error();
    return false;
  }
  // The colours of line types no stroke uses are not registered: the marks
  // must be those of the drawing as it is now.
  doc.MarkUsedLineTypes();
  // The tables have to outlive all the writing steps below, which take their codes from them.
  ExportTables tables;
  WriteSxfTables(doc, gate, tables);
  const CMyObList& strokes = *doc.GetObjManage()->GetStrokeList();
  gate.STEP_WriteHatchCurve(strokes, tables);
  gate.STEP_WriteFigParts(strokes, tables);
  WriteSxfSheet(doc, gate);
  gate.STEP_WriteFeature(strokes, tables);
  // The close decides whether the file counts as written. Pictures are copied only after that, so
  // a failed export puts none beside it.
  const bool written = gate.STEP_FileClose() >= 0;
  ClearSxfTables(tables);
  if (!written) {
    error = gate.Error();
    return false;
  }
  std::vector<CString> failed;
  CopySxfImageFiles(path, gate.PictureNames(), failed);
  if (gate.LeftOut() > 0)
    failed.push_back(CString::Formatted("SXF の図形にできない要素 %d 個は書き出していません", gate.LeftOut()));
  // The list is appended to, not replaced, and a caller that wants no warnings passes null.
  if (warnings) warnings->insert(warnings->end(), failed.begin(), failed.end());
  return true;
}

// ---------------------------------------------------------------- import

int SxfWidthClass(double mm) {
  // The limits are exclusive upper bounds: 0.13 is below 0.18 and gives class 1, while 0.18 itself
  // fails that test, is below 0.25 and gives class 2. From 2.0 upwards the class is 9.
  static const double kLimits[8] = {0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};
  // This is true for NaN alone, which would fail all the comparisons below as well; the result is
  // 9 either way.
  if (!(mm == mm)) return 9;
  for (int i = 0; i < 8; ++i)
    if (mm < kLimits[i]) return i + 1;
  return 9;
}

int ReadSxfAssemblies(CVuxWinDoc& doc, const CString& path, CString& error) {
  ImportGate gate;
  // The gate is handed copies of the titles, and they go back into the drawing only when the file
  // could be opened.
  CString author = doc.Title(2), remark = doc.Title(3);
  if (gate.STEP_FileOpen(path, 0, author, remark) < 0) {
    error = gate.Error();
    return -1;
  }
  doc.Title(2) = author;
  doc.Title(3) = remark;
  gate.ReadSxfTables(doc.GetLTypeArray(), doc.GetLayerActivation());
  CStrokeList figures;
  // Composite curves, each one part stroke of its segments.  Every loop
  // ends when the gate has no assembly of the kind left; a gate answering
  // neither ends it after as many requests as the file has features.
  int end = 0;
  for (int guard = 0; !end && guard < (1 << 30); ++guard) {
    AssemblyRecord* record = nullptr;
    const int n = gate.STEP_ReadSssemblyName(3, &record, &end);
    if (n < 0 || !record) {
      if (!end) end = 1;
      break;
    }
    CStrokeList fresh;
    // The number the gate answered picks the curve by name: 4 asks for "CCURVE_ORG4".
    gate.Transe_SFigTable(fresh, CString::Formatted("CCURVE_ORG%d", n), nullptr);
    // Colour, line type and width come out of the record, so this has to run before the assembly
    // is deleted.
    gate.SetPropListSxf(fresh, 0, record->colour, record->lineType, record->width);
    figures.AddTailList(&fresh);
    gate.STEP_DeleteAssembly(3, record);
  }
  // Joined curves.
  for (CStroke* s : figures) {
    auto* b = dynamic_cast<CBlock*>(s);
    // A block with fewer than two source strokes has nothing to join.
    if (!b || !b->GetSourceList() || b->GetSourceList()->GetCount() < 2) continue;
    CMyObList old;
    old.AddTailList(b->GetSourceList());  // the block's list keeps its pointers
    // The block's list is emptied first so that each segment has one owner. If joining works, the
    // joined strokes move in and the old segments are destroyed; if not, the same segments go back
    // and `old` merely forgets them.
    b->GetSourceList()->RemoveAll();
    std::unique_ptr<CMyObList> joined(old.MakeConnectList(nullptr, 0, 100, 0.0));
    if (joined && !joined->IsEmpty()) {
      b->GetSourceList()->AddTailList(joined.get());
      old.DeleteAll();
    } else {
      b->GetSourceList()->AddTailList(&old);
      old.RemoveAll();
    }
  }
  // These two symbols are made by the gate, not read from an assembly, and must be in the list
  // before the sheets are resolved against it.
  figures.AddTail(gate.CreateExternallyDefinedSymbol("sxf_hatch_style_7_symbol"));
  figures.AddTail(gate.CreateExternallyDefinedSymbol("sxf_hatch_style_8_symbol"));
  // Symbols into the figure table.
  end = 0;
  while (!end) {
    AssemblyRecord* record = nullptr;
    if (gate.STEP_ReadSssemblyName(2, &record, &end) < 0 || !record) break;
    // The name is needed after the record is gone, so it is taken first.
    const CString name = record->name;
    gate.STEP_DeleteAssembly(2, record);
    gate.Transe_SFigTable(figures, name, nullptr);
  }
  // Sheets: the paper, and their figures into the drawing.
  end = 0;
  CStrokeList drawn;
  while (!end) {
    AssemblyRecord* record = nullptr;
    if (gate.STEP_ReadSssemblyName(1, &record, &end) < 0 || !record) break;
    if (CPaperSpec* paper = doc.GetActivePaper()) {
      if (record->sheetType >= 0 && record->sheetType <= 4) {
        // A0…A4: the size of the paper table, upright when the sheet says so.
        const PaperSizeEntry* e = GetPaperSizeEntry(record->sheetType);
        // Orientation 0 swaps the sides of the table entry: one of 420 by 297 gives a paper 297
        // wide and 420 high.
        const bool upright = record->orientation == 0;
        paper->SetWidth(upright ? e->height : e->width);
        paper->SetHeight(upright ? e->width : e->height);
        paper->SetSizeIndex(record->sheetType);
      } else {
        // A free size is taken only when both sides are positive; otherwise the paper keeps its
        // present size. The index becomes 13 in both cases, which WriteSxfSheet later sends as a
        // free size.
        if (record->sheetWidth > 0 && record->sheetHeight > 0) {
          paper->SetWidth(record->sheetWidth);
          paper->SetHeight(record->sheetHeight);
        }
        paper->SetSizeIndex(13);
      }
    }
    const CString name = record->name;
    gate.STEP_DeleteAssembly(1, record);
    gate.Transe_SFigTable(drawn, name, &figures);
  }
  gate.CloseSxfTables();
  // The curves and symbols served to build `drawn` and do not enter the drawing themselves.
  figures.DeleteAll();
  // The file is let go before the drawing takes the strokes.
  if (gate.STEP_FileClose() < 0) {
    // Nothing has taken these strokes over yet, so they are destroyed here.
    drawn.DeleteAll();
    error = "SXF ファイルを閉じられませんでした";
    return -1;
  }
  doc.GetObjManage()->AddTailList(&drawn, 0);
  doc.RebuildScaleList();
  return 0;
}

bool ReadSxfFile(CVuxWinDoc& doc, const CString& path, CString& error) {
  // References of the file (its pictures) are found from its own folder;
  // the process's current folder is not touched.
  const int result = ReadSxfAssemblies(doc, path, error);
  if (result < 0) {
    error += "\n" + CString::Formatted("ファイルを読み込めませんでした。(%d)", result);
    return false;
  }
  CLTypeArray* ltypes = doc.GetLTypeArray();
  // These defaults are static members, so they can still point at a line type beyond the table
  // just read. With three line types, a default of 5 falls back to 0.
  if (CSizeObj::defSizeLTypeL >= ltypes->GetSize()) CSizeObj::defSizeLTypeL = 0;
  if (CSizeObj::defSizeLTypeM >= ltypes->GetSize()) CSizeObj::defSizeLTypeM = 0;
  ltypes->SetSequentialID();
  for (int i = 0; i < ltypes->GetSize(); ++i)
    if (CLineType2* lt = ltypes->GetLtype(i)) lt->SetWidth(SxfWidthClass(lt->GetLineWidth()));
  doc.UpdatePrintLineTypes();
  // The table passes through the line-type list without being shown.
  CLtypeListDlg list;
  list.SetLTypeArray(ltypes);
  // The dialog may hand back the very array it was given; copying is needed only when it is
  // another one.
  if (const CLTypeArray* back = list.GetLTypeArray(); back && back != ltypes) ltypes->CopyFrom(*back);
  return true;
}

// ---------------------------------------------------------------- menu items

namespace {

ImportResult ReadItem(CVuxWinDoc& doc, const CString& path) {
  CString error;
  if (!ReadSxfFile(doc, path, error)) {
    AfxMessageBox(error, MB_OK);
    return ImportResult::kRefused;
  }
  return ImportResult::kRead;
}

bool WriteItem(CVuxWinDoc& doc, const ExchangeTarget& target) {
  const CString& path = target.path;
  CString error;
  std::vector<CString> warnings;
  // Warnings do not make the export fail: the file exists by then, and the user is just told what
  // is lacking.
  if (!WriteSxfFile(doc, path, error, &warnings)) {
    AfxMessageBox(CString::Formatted("SXFファイルを書き込めませんでした: %s", error), MB_OK);
    return false;
  }
  if (!warnings.empty()) {
    CString text;
    for (const CString& w : warnings) text += w + "\n";
    AfxMessageBox(text, MB_OK);
  }
  return true;
}

// The constructor of this static object does the registering at program start, so nothing refers
// to it by name. The designated initialisers must stay in the order in which the fields are
// declared.
const ExchangeRegistrar kRegistration({
    .key = "sxf",
    .importDialog = {.itemId = 32923,
                     .filter = "SXF ﾌｧｲﾙ(*.sfc)|*.sfc|STEP AP202 ﾌｧｲﾙ (*.p21)|*.p21|全てのﾌｧｲﾙ(*.*)|*.*||",
                     .defaultExt = "sfc",
                     .initialName = "*.sfc"},
    .read = ReadItem,
    .exportDialog = {.itemId = 32924,
                     .filter = "SXF ﾌｧｲﾙ (*.sfc)|*.sfc|STEP AP202 ﾌｧｲﾙ (*.p21)|*.p21|全てのﾌｧｲﾙ(*.*)|*.*||",
                     .defaultExt = "sfc",
                     .initialName = "*.sfc"},
    .checkExport = CheckExportLayerNames,
    .write = WriteItem,
    .exportWithoutDrawing = true,
    .toolItemId = 33000,
    .runTool = RunSxfConvertAll,
});

}  // namespace

}  // namespace sxf
