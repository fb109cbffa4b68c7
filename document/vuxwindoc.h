#pragma once
// CVuxWinDoc: the drawing document.  Owns everything a drawing consists of
// (stroke store, layers, line types, paper sheets, coordinate origin, scale
// list) and reads and writes the native drawing format: a compound file whose
// stream "Contents" holds the archive laid out by Serialize.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/base/scalelist.h"
#include "interfaces/win/compound_file.h"
#include "slope/frames/com105data.h"
#include "interfaces/win/cstring.h"

class CArchive;
class CVuxWinCntrItem;
class CObjManage;
class CStrokeList;
class CViewInfo;
class IVuxView;

// Header texts of the native format.
inline constexpr const char* kHeader700 = "ZOREK5 ver7.00 DATE 2020/06/29";
inline constexpr const char* kHeader600 = "ZOREK5 ver6.00 DATE 2015/10/01";
inline constexpr const char* kHeader500 = "ZOREK5 ver5.00 DATE 2011/10/13";
inline constexpr const char* kHeader400 = "ZOREK5 ver4.00 DATE 2005/06/08";
inline constexpr const char* kHeader304 = "ZOREK5 ver3.04 DATE 2005/03/25";
inline constexpr const char* kHeader150 = "ZOREK5 ver1.50 DATE 2001/05/01";
inline constexpr const char* kHeader104 = "ZOREK5 ver1.04 DATE 1998/03/17";
// The newest layout this program reads and writes.
inline constexpr int kCurrentFileVersion = 700;
// An open refused because of the header: not a drawing of ours, or one
// written by a later version.
inline constexpr const char* kNotADrawing = "ZOREK5 の図面ファイルではありません。";
inline constexpr const char* kNewerDrawing =
    "この図面は新しいバージョンの ZOREK5 で保存されています。このバージョンでは開けません。";
// Old-version export commands (no menu item here; the main frame adds them).
inline constexpr unsigned ID_FILE_EXPORT_VER5 = 32982;
inline constexpr unsigned ID_FILE_EXPORT_VER34 = 32934;
inline constexpr unsigned ID_FILE_EXPORT_VER2 = 32931;
inline constexpr unsigned ID_FILE_EXPORT_VER1 = 32925;
// Told after a save or an export that left strokes out, followed by the
// kinds and counts.
inline constexpr const char* kStrokesLeftOut =
    "扱える範囲外の値を持つ図形は保存できないため、次の図形を保存しませんでした。";
// Shown once after opening a drawing whose strings held characters that a
// drawing cannot be saved with, followed by the places and texts repaired.
inline constexpr const char* kTextRepairedOnOpen =
    "図面に保存できない文字 (CP932 にない文字) がありました。「〓」に置き換えて開きました。";
// Shown once after opening a drawing in which values out of range were repaired.
inline constexpr const char* kRepairedOnOpen =
    "図面に範囲外の値 (画層・線種・グループ・文字の基準位置など) がありました。範囲内の値に直して開きました。";

class CVuxWinDoc {
 public:
  CVuxWinDoc();
  ~CVuxWinDoc();
  CVuxWinDoc(const CVuxWinDoc&) = delete;
  CVuxWinDoc& operator=(const CVuxWinDoc&) = delete;

  // ---- the native format ----
  void Serialize(CArchive& ar);
  void SerializeHeader(CArchive& ar);
  void SerializeReserved(CArchive& ar);
  void SerializeLineTypes(CArchive& ar, CLTypeArray* table);
  void SerializeFrameQuantities(CArchive& ar);
  // Version number of the header text (100 for an empty header);
  // kBadFileVersion when its version characters hold no version.
  int ParseFileVersion() const { return ParseFileVersion(m_strHeader); }
  static int ParseFileVersion(const CString& header);
  // Four plain digits give at most 9999 x 100; what lies outside 0 to that
  // (only exponents, signs, "nan" or "inf" say so) is no version.
  static constexpr int kMaxFileVersion = 999900;
  static constexpr int kBadFileVersion = -1;
  // The program-wide serialisation version: a mirror of the version of the
  // archive last read or written, for the code that asks for it outside an
  // archive.  The serialisers themselves use the archive's version.
  static int GetFileVersion();
  static void SetFileVersion(int v);
  // The header written for a layout: up to 199 the 1.04 header, up to 299
  // 1.50, up to 399 3.04, up to 499 4.00, up to 599 5.00, up to 699 6.00,
  // from 700 the current one.
  static CString HeaderForVersion(int n);
  // Sets the header, parses it, stores the result program-wide (unless it is
  // kBadFileVersion) and returns it.
  int SetHeaderText(const CString& header);
  const CString& GetHeaderText() const { return m_strHeader; }
  CString& Title(int i) { return m_strTitle[i]; }
  // Print magnification choice (0 automatic, 1 100 %, 2 70 %, 3 50 %, 4 35 %).
  int GetPrintMagnification() const { return m_nPrintBai; }
  void SetPrintMagnification(int choice) { m_nPrintBai = choice; }

  // ---- files ----
  // Reads a drawing.  On failure `error` holds the message and nothing of
  // this document has changed.
  bool OnOpenDocument(const CString& path, CString& error);
  // The same from the bytes of a file already in memory (a compound file or
  // a bare archive); the path name is left as it is.
  bool OpenFromBytes(std::string bytes, CString& error);
  // OnOpenDocument in its three steps, the first two of which may run on
  // another thread (the start reads the drawing of its command line ahead,
  // document/earlyread.h): the file's bytes, the archive read into a
  // document of its own, then that document's parts taken over here.
  class FileRead;
  struct FileReadDelete {
    void operator()(FileRead* read) const;
  };
  using FileReadPtr = std::unique_ptr<FileRead, FileReadDelete>;
  // The file's bytes; nothing program-wide is read or changed.
  static FileReadPtr LoadFile(const CString& path);
  // The archive of a loaded file read into a document of its own (nothing
  // after a failed load).  It stands on the settings profile's values and
  // the line-type list folders, changes nothing program-wide and shows
  // nothing; whatever it throws is kept for TakeFileRead.
  static void ReadArchive(FileRead& read);
  // The last step: the read's parts taken over, the path set, the repairs
  // made on reading told.  On failure `error` holds the message and nothing
  // of this document has changed; what the reading threw is thrown here.
  bool TakeFileRead(FileReadPtr read, const CString& path, CString& error);
  // Writes the drawing in the layout of `version` (the header the document
  // holds when that is its own version, else HeaderForVersion) to a
  // temporary file beside `path`, renamed over it when complete.  Touches
  // nothing of the document: not its path, header, modified flag, undo
  // history, strokes or the program-wide version.  Serves Save, Save As,
  // the exports, auto-save and template registration.
  // Strokes that the file cannot hold (no extent, a value out of range,
  // here or once the old layouts' offset is applied) are left out;
  // `leftOut` (when given) then tells how many of which kinds
  // (kStrokesLeftOut), else it is made empty.
  bool WriteTo(const CString& path, int version, CString& error, CString* leftOut = nullptr) const;
  // The whole archive in the layout of `header` (storing; nothing changes);
  // the strokes left out counted by kind (STROKE_…) into `leftOut`.
  void WriteArchive(CArchive& ar, const CString& header, std::map<int, int>* leftOut = nullptr) const;
  // The text of the strokes left out of a save, by kind; empty for none.
  static CString LeftOutMessage(const std::map<int, int>& leftOut);
  // The framework's save: writes with the header the document holds; the
  // path becomes `path`, the modified flag is cleared and, unless
  // m_bKeepUndoList is set, the undo list too.
  bool OnSaveDocument(const CString& path, CString& error);
  // The Save / Save As step: busy, header 7.00, undo list cleared, then save.
  bool DoFileSave(const CString& path, CString& error);
  // The old-version export: a copy in the layout of n (504, 304, 200, 104)
  // under `path`; the document keeps its header, version, path, modified
  // flag and undo history.
  bool SaveAsOldVersion(int n, const CString& path, CString& error);
  // The export commands 32982, 32934, 32931 and 32925: ask for the file
  // name, export, tell a failure.  False when cancelled or failed.
  bool OnExportCommand(unsigned id);
  // The export argument of a command (0 for another id).
  static int ExportArgument(unsigned id);
  const CString& GetPathName() const { return m_strPathName; }
  void SetPathName(const CString& p) { m_strPathName = p; }
  // The file name of the path; without a path the title given (a recovered
  // drawing's copy name), else "無題".
  CString GetTitle() const;
  void SetTitle(const CString& title) { m_strTitleText = title; }

  // ---- templates ----
  // "テンプレートへ登録": a copy of the drawing (its own header) saved as a
  // ".zrt" file chosen by the user; the drawing itself is untouched.
  bool OnRegisterTemplate();
  // "テンプレートから適用": the chooser, then the chosen templates copied in.
  // False when cancelled or a template could not be read (nothing changes).
  bool OnApplyTemplate();
  // A new drawing: the chooser when the settings ask for it, then the slope
  // output line types resolved against the table.
  bool OnNewDocument();
  // Starts that show no chooser for a new drawing (the point-cloud switch).
  static void SetTemplateChooserSuppressed(bool suppressed) { s_bNoTemplateChooser = suppressed; }
  static bool IsTemplateChooserSuppressed() { return s_bNoTemplateChooser; }
  // The layer and line-type template first (its layer settings, line types
  // and print magnification; the drawing's strokes keep their line types),
  // then the paper-size and frame template (copies of its strokes as one
  // undo step, its active sheet and coordinate origin).  Either may be null.
  void CopyFromTemplates(CVuxWinDoc* sizeTemplate, CVuxWinDoc* layerTemplate);
  // A template read into a document of its own (no view, nothing
  // program-wide taken over); null with `error` when it cannot be read.
  static std::unique_ptr<CVuxWinDoc> OpenTemplate(const CString& path, CString& error);

  // ---- state ----
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true);
  // Called whenever the modified flag changes (the frame updates its title).
  std::function<void(bool)> onModifiedChanged;

  // ---- undo ----
  void OnUndo();
  void OnRedo();
  bool CanUndo() const;
  bool CanRedo() const;

  // ---- members reached by the view ----
  CObjManage* GetObjManage() { return m_pObjManage.get(); }
  CLayerActivation* GetLayerActivation() { return &m_layers; }
  CLTypeArray* GetLTypeArray() { return &m_ltypes; }
  CLTypeArray* GetPrintLTypeArray() { return &m_printLTypes; }
  CCombo1Array* GetScaleList() { return &m_scales; }
  CUserFieldArray* GetPaperArray() { return &m_papers; }
  CPaperSpec* GetActivePaper() { return m_pActivePaper; }
  void SetActiveSheet(int id);
  CCom105table* GetQuantityTable() { return &m_quantity; }
  CDPoint* GetCoordOriginPoint() { return &m_originPoint; }
  CDPoint* GetCoordOriginValue() { return &m_originValue; }
  // The unit of this drawing's DXF coordinates: 1 millimetres (the
  // default), 1000 metres, as its DXF import chose.  Each drawing keeps its
  // own; its DXF export writes in it.  Not saved with the drawing.
  double GetDxfUnitFactor() const { return m_dxfUnitFactor; }
  void SetDxfUnitFactor(double factor) { m_dxfUnitFactor = factor == 1000.0 ? 1000.0 : 1.0; }
  // Hands a view's transform what this drawing is drawn with: its line types
  // (screen and print tables), its active sheet and its coordinate origin.
  // Nothing program-wide points into a document: a closed drawing leaves no
  // table behind and two drawings never mix their line types.
  void BindViewInfo(CViewInfo* info);
  int GetSnapLevel() const;
  void SetMaxUndoTimes(int n);
  int m_bKeepUndoList = 0;

  // ---- printing ----
  // Print magnification choice: 0 automatic, 1 100 %, 2 70 %, 3 50 %, 4 35 %.
  int GetPrintScaleChoice() const { return m_nPrintBai; }
  void SetPrintScaleChoice(int choice) { m_nPrintBai = choice; }
  // The print scale of the choice; automatic: the active sheet fitted into
  // a printable area of width x height (10 units per mm), divided by
  // 1.140752.  1.0 when there is no area or no sheet.
  double GetPrintScale(int width, int height) const;
  // The print table: copies of the line types in black (monochrome
  // printing) or their light colour, widths times the bold-line level (and
  // the print scale when it is not automatic), with print pens.
  void UpdatePrintLineTypes();
  // The clipboard picture: the strokes given (all strokes of the store when
  // null) as an enhanced metafile drawn with the print line types (see
  // strokepicture.h); empty when there is nothing to draw.  Placing it on
  // the clipboard is the caller's.
  std::string CopyAsMetafile(CStrokeList* strokes = nullptr);
  // Line types of an inserted block: each takes the id of an equal line type
  // of the drawing, or is appended; the ones met are marked used.
  void MergeLineTypes(CLTypeArray* incoming);


  // ---- line types ----
  // The list files: "_LineList2.txt" (written by SaveLineTypesAsDefault)
  // and the older "_LineList.txt", in the user's folder or else in the
  // folder shipped with the program.  Without folders (or files) the
  // built-in table serves.
  static constexpr const char* kLineList2 = "_LineList2.txt";
  static constexpr const char* kLineList1 = "_LineList.txt";
  static constexpr size_t kMaxListName = 255;  // bytes of a name in a list file
  // The dimension default that stands for the layer's line type.
  static constexpr const char* kLayerLineType = kLayerLineTypeName;
  static void SetLineTypeListFolders(const CString& userFolder, const CString& shippedFolder);
  static CString LineTypeListPath();  // where SaveLineTypesAsDefault writes
  // Appends the line types of a list file (new form: "_LineList2.txt");
  // lines not of the form are skipped.  False when it cannot be read.
  // The lines skipped are told once a run (kLineListSkipped).
  static bool ReadLineTypeList(const CString& path, bool newForm, CLTypeArray* table);
  // Appends the line types of a list's bytes; the numbers (from 1) of the
  // lines skipped, blank ones apart.
  static std::vector<int> ParseLineTypeList(std::string_view bytes, bool newForm, CLTypeArray* table);
  static constexpr const char* kLineListSkipped = "線種リスト %s の %s 行目は線種として読めないため読み飛ばしました。";
  // The text of "_LineList2.txt" for a table (CP932, CR LF): names longer
  // than the reader takes are shortened, and end at a line break; false
  // when a name has no CP932 form.
  static bool RenderLineTypeList(const CLTypeArray& table, std::string& text);
  // The table from the list files (or the built-in one), then the
  // dimension defaults resolved and the print table rebuilt.
  void LoadLineTypes();
  // Writes the table as the user's "_LineList2.txt"; false when it cannot.
  bool SaveLineTypesAsDefault() const;
  // The two dimension default line types (profile strings) as indexes of
  // the table, appending a line type the table does not have.  Nothing
  // keeps the indexes: new dimensions in this drawing ask again.
  std::pair<int, int> ResolveDimensionLineTypes();
  // The dimension default line types chosen as indexes of this table: kept
  // for the run by name, so that every drawing finds them in its own table.
  void SetDimensionLineTypes(int first, int second);
  // The run's default line types (slope output, dimensions) that named an
  // entry of `before` name the entry `map` made of it in `after`.
  static void FollowDefaultLineTypes(const CLTypeArray& before, const std::function<int(int)>& map,
                                     const CLTypeArray& after);
  // Marks the line types that strokes and the slope defaults use.
  void MarkUsedLineTypes();
  // What the line-type list dialog hands back: the new table, each old
  // index's new index, and whether the table becomes the default list.
  struct CLineTypeEdit {
    const CLTypeArray* table = nullptr;
    std::vector<int> newIndex;
    bool saveAsDefault = false;
  };
  // "線種(&T)...": the line-type list dialog edits the table (the line
  // types in use marked, so that they cannot be deleted); OK renumbers the
  // drawing after it.  False when cancelled.
  bool OnLineTypes();
  static constexpr unsigned ID_LINE_TYPES = 32879;
  // Takes the edited table over and renumbers the strokes, the layers of
  // `layers` (the document's when null) except `skipLayer`, the slope and
  // dimension defaults.
  void RenumberLineTypes(const CLineTypeEdit& edit, CLayerActivation* layers = nullptr, int skipLayer = -1);

  // ---- scales ----
  void ResetScaleList();
  void RebuildScaleList();

  // ---- embedded objects ----
  // The items in the document's order (later ones lie on top).
  const std::vector<std::unique_ptr<CVuxWinCntrItem>>& GetItems() const { return m_items; }
  // Takes an item whose object data are `storage` (a sub-storage of the
  // file, named after the item's number, which is chosen here).
  CVuxWinCntrItem* AddItem(std::unique_ptr<CVuxWinCntrItem> item, CompoundEntry storage);
  // Deletes an item with its object data; false when it is not one of ours.
  bool DeleteItem(CVuxWinCntrItem* item);

  // Views showing this document.
  void AddView(IVuxView* v);
  void RemoveView(IVuxView* v);
  const std::vector<IVuxView*>& Views() const { return m_views; }
  void UpdateAllViews();

 private:
  // A document that touches nothing program-wide (the one a file is read
  // into); `quiet`: the line-type list's skipped lines are not told.
  struct Detached {};
  explicit CVuxWinDoc(Detached, bool quiet = false);
  void ReadDefaultLineTypes(bool tell = true);
  static bool ReadLineTypeList(const CString& path, bool newForm, CLTypeArray* table, bool tell);
  void ReadHeaderBlock(CArchive& ar);
  void WriteHeaderBlock(CArchive& ar, const CString& header, int version) const;
  static void WriteLineTypes(CArchive& ar, const CLTypeArray& table, int version);
  void ReadLineTypes(CArchive& ar, CLTypeArray* table, int version);
  void WriteStrokes(CArchive& ar, int version, std::map<int, int>* leftOut) const;
  void OffsetAllStrokes(const CDPoint& d);
  void BindStore();
  void ReadItems(CArchive& ar);
  void WriteItems(CArchive& ar, int version) const;
  bool ReadStorage(CompoundFile file, CString& error);
  bool TakeRead(FileRead& read, CString& error);

  CString m_strHeader;
  CString m_strTitle[5];
  CDPoint m_originPoint{0, 0};
  CDPoint m_originValue{0, 0};
  double m_dxfUnitFactor = 1.0;
  int m_nPrintBai = 0;
  std::unique_ptr<CObjManage> m_pObjManage;
  CPaperSpec* m_pActivePaper = nullptr;
  CLayerActivation m_layers;
  CLTypeArray m_ltypes;
  CLTypeArray m_printLTypes;
  CCombo1Array m_scales;
  CUserFieldArray m_papers;
  CCom105table m_quantity;  // frame quantities, saved after the strokes

  static bool s_bNoTemplateChooser;
  bool m_bTemplateCopy = false;  // read by OpenTemplate: a source, never a drawing of its own
  CompoundFile m_storage;  // the file's storages, kept for the next save
  std::vector<std::unique_ptr<CVuxWinCntrItem>> m_items;
  CString m_strPathName;
  CString m_strTitleText;
  bool m_bModified = false;
  std::vector<IVuxView*> m_views;
};
