#pragma once
// Rockfall-net settings (commands 130 and 131): the net pattern, the main
// rope counts and spacings, the overhangs and the scale of one development
// drawing, and five program-wide tables giving per net pattern the line type
// and grade of every rope kind and the part file, presence and size of every
// accessory kind.  The tables are kept in the settings profile as five
// comma-separated strings, row after row.  Strings, tables, the part
// catalogue and the program-wide settings object live in the rockfall-net
// run state (slope/state/runstate.h), never in statics.
//
// Net patterns: type × 3 + size, type 0 cover (覆式), 1 pocket (ポケット式);
// size 0, 1, 2 for 500, 1000, 1500.  Rope kinds (columns of the six-column
// tables): 0 suspension, 1 main vertical, 2 main horizontal, 3 auxiliary
// vertical, 4 auxiliary horizontal, 5 wire mesh.  Accessory kinds (columns
// of the nine-column tables): 0 cross clip (main), 1 cross clip (auxiliary),
// 2 cross clip (end), 3 grip (main and suspension), 4 grip (auxiliary),
// 5 anchor, 6 joint coil, 7 post, 8 turnbuckle.
//
// Composition (netdrawing.cpp): lengths are metres of the real net in a
// frame whose origin is the net's bottom-left corner, converted to paper mm
// by × 1000 / scale.  Entity names: ropes "ROPE#<grade>#HUNG|MAIN|SUB", the
// wire-mesh hatches "NET#<grade>", parts their file name without extension
// plus "#MAIN" (kinds 0, 3), "#SUB" (1, 4), "#EXT" (2) or nothing.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/wintypes.h"

class CBlock;
class CLine;
class CMyObList;

// The five profile strings of the run.  Every field keeps its defined name.
struct CCom130ProfileStrings {
  // 6 rows x 6 rope kinds: line types
  CString profstr_linetype = "2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3, 2,0,0,1,1,3";
  // 6 x 6: rope and net grades
  CString profstr_rp_id = "0,0,0,0,0,0, 2,2,2,0,0,1, 2,2,2,0,0,2, 1,1,1,0,0,1, 2,2,2,0,0,2, 3,3,3,1,1,3";
  // 6 x 9 accessory kinds: part files
  CString profstr_np_id =
      "0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, 0,1,2,0,1,0,0,0,0, "
      "0,1,2,0,1,0,0,0,0";
  // 6 x 9: accessory drawn
  CString profstr_buhinOnOff =
      "1,1,0,1,1,1,1,0,0, 1,1,0,1,1,1,1,0,0, 1,1,0,1,1,1,1,0,0, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1,  "
      "1,1,1,1,1,1,1,1,1";
  // 6 x 9: accessory size
  CString profstr_buhinSize =
      "1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, 1,1,1,1,1,1,1,1,1, "
      "1,1,1,1,1,1,1,1,1";
};

constexpr int kNetPatternCount = 6;
constexpr int kNetRopeKinds = 6;
constexpr int kNetPartKinds = 9;

// The five working tables (numbers 0-4 of GetProfValue / SetProfValue).  A
// fresh run state holds the built-in defaults.
struct CCom130Tables {
  int c130_ltype[kNetPatternCount][kNetRopeKinds];      // 0: line type of the rope kind (-1 allowed)
  int c130_kikakuId1[kNetPatternCount][kNetRopeKinds];  // 1: grade 0-3 (rope_kikaku, column 5 net_kikaku)
  int c130_kikakuId2[kNetPatternCount][kNetPartKinds];  // 2: position of the part file in the kind's list
  int c130_buhinOn[kNetPatternCount][kNetPartKinds];    // 3: non-zero: the accessory is drawn
  int c130_buhinSize[kNetPatternCount][kNetPartKinds];  // 4: size 0 large (1.5), 1 medium (1.0), 2 small (0.5)
  CCom130Tables();
};

// Copies the built-in defaults into the run's five tables (the strings stay).
void ResetNetTables();

// The part catalogue: one list of file names (no folder) per accessory kind.
// Kinds 1 and 2 hold the names of kind 0, kind 4 those of kind 3.
using CNetPartsCatalogue = std::array<std::vector<CString>, kNetPartKinds>;

class CCom130Setting {
 public:
  // ---- program-wide data (the run state's) ----
  static CCom130ProfileStrings& ProfileStrings();
  static CCom130Tables& Tables();
  static CNetPartsCatalogue& m_parts_name();
  // Grade names: ropes, wire mesh.
  static const char* const rope_kikaku[4];  // "φ12", "φ14", "φ16", "φ18"
  static const char* const net_kikaku[4];   // "φ2.6×50" … "φ5.0×50"
  // Labels of the six patterns (the accessory dialog's).
  static const char* const PatternLabel[kNetPatternCount];
  // Magnification of a size index (0 → 1.5, 1 → 1.0, 2 → 0.5; others 1.0).
  static double SizeFactor(int sizeIndex);

  // ---- fields (lengths in metres of the real net) ----
  int m_nPattern = 0;           // net pattern 0-5
  double m_dVSpan = 4.0;        // vertical rope spacing
  double m_dHSpan = 10.0;       // horizontal rope spacing
  int m_nVCount = 6;            // vertical main ropes
  int m_nHCount = 4;            // horizontal main ropes
  double m_dWidth = 0.0;        // (vertical count − 1) × vertical spacing
  double m_dHeight = 0.0;       // (horizontal count − 1) × horizontal spacing
  int m_nTypeChoice = 0;        // the main dialog's type radio (0 cover, 1 pocket)
  int m_nSizeChoice = 0;        // the main dialog's size radio (0-2)
  int m_bVOverOn = 1;           // vertical main ropes reach above the net
  int m_bHOverOn = 1;           // horizontal main ropes reach beyond both sides
  int m_bTopOverOn = 1;         // the topmost horizontal rope has its own overhang
  double m_dVOver = 10.0;       // length above the net
  double m_dHOver = 5.0;        // length beyond each side
  double m_dTopOver = 5.0;      // topmost rope's length beyond each side
  double m_dScale = 200.0;      // scale denominator (1 : scale)
  double m_dPreviewFactor = 1.0;  // pixels per metre of the last preview
  CRect m_previewRect;            // client rectangle of the last preview

  // The tables are left as they are (they are the run's working copy).
  CCom130Setting();
  ~CCom130Setting();
  CCom130Setting(const CCom130Setting&) = delete;
  CCom130Setting& operator=(const CCom130Setting&) = delete;

  void SetScale(double scale) { m_dScale = scale; }
  void SetPatternID(int type, int size) { m_nPattern = type * 3 + size; }
  int GetPatternID() const { return m_nPattern; }
  int IsPocketType() const { return m_nPattern >= 3 ? 1 : 0; }
  void RecalcArea();
  double M2mm(double m) const { return m / m_dScale * 1000.0; }
  double mm2M(double mm) const { return mm / 1000.0 * m_dScale; }
  // Grade name of the rope kind for the current pattern ("" when the cell
  // lies outside the name list).
  CString KikakuName(int ropeKind) const;
  int LinetypeSel(int ropeKind) const;
  // Whether accessory kind k is drawn for the current pattern.
  bool IsPartOn(int kind) const;

  // Cells of table 0-4; a table, row or column outside the table gives 0
  // (Get) or changes nothing (Set).
  static int GetProfValue(int table, int row, int column);
  static void SetProfValue(int table, int row, int column, int value);
  // Columns of table t (6 or 9; 0 outside 0-4).
  static int TableColumns(int table);
  // Fills the tables from the strings; a value outside its range (line type
  // below −1, a grade outside its list, a size outside 0-2, a part position
  // below 0) gives the built-in cell instead.
  static void ParseProfString();
  // Rewrites the strings from the tables (no blanks).
  static void MakeProfString();

  // ---- part catalogue (netparts.cpp) ----
  // The part folder (no trailing separator): <user settings folder>/
  // RocknetParts when it exists, else <program data folder>/RocknetParts.
  // A folder set with SetPartsFolder (run state) comes first.
  static CString GetPartsPath();
  static void SetPartsFolder(const CString& folder);
  // Rebuilds the catalogue from the part folder, names sorted.
  static void QueryPartsName();
  // Field n (0-based, "#"-separated) of a name, without a trailing ".zrp".
  static CString SeparatePartsName(const CString& name, int n);
  // Accessory kind of a file name, −1 for none.
  static int GetPartsTypeFromName(const CString& name);
  // Entity-name suffix of an accessory kind ("#MAIN", "#SUB", "#EXT", "").
  static const char* PartSuffix(int kind);
  // The part at position `index` of the kind's list, on the active layer,
  // named after its file plus the kind's suffix; null (with GetErrorMessage)
  // when there is none or the file cannot be read.  Owned by the caller.
  CBlock* CreateParts(int kind, int index, int reserved = 0);
  // The part of that kind and grade ("" or "-": the kind's first part),
  // placed with the chosen edge at the origin (flags as AddPart), turned by
  // `angle` radians and magnified.  Owned by the caller.
  CBlock* CreateParts2(int kind, const CString& grade, unsigned flags, double angle, double magnification);
  // Loads the part source of the current pattern: 1, or 0 (with the message)
  // when a kind has no readable part at its position.
  int PreparePartsSource();
  void ClearPartsSource();
  const CBlock* GetPartsSource(int kind) const;
  // Height (vertical non-zero) or width of the kind's part source in paper
  // mm times its size factor; 0 without a source.
  double GetPartWd(int kind, int vertical, double ignored = 0.0) const;
  // Why the last catalogue or composition call failed, as shown to the user
  // (Japanese; empty when it did not).  A part that cannot be had gives
  // kNoPartsMessage followed by a line naming the file or the missing entry.
  const CString& GetErrorMessage() const { return m_strError; }
  static constexpr const char* kNoPartsMessage = "部品データが作成できません。設定を確認してください";
  static constexpr const char* kBadValuesMessage = "展開図を作成できません。縮尺、ロープ間隔、余長の値を確認してください";

  // ---- composition (netdrawing.cpp) ----
  // Base-point flags of AddPart: x 1 left, 2 centre, 4 right; y 0x100
  // bottom, 0x200 centre, 0x400 top.
  enum : unsigned { BP_LEFT = 1, BP_HCENTER = 2, BP_RIGHT = 4, BP_BOTTOM = 0x100, BP_VCENTER = 0x200, BP_TOP = 0x400 };
  // A new two-point line (paper mm from metres) with the name and scale; not
  // appended.  Owned by the caller.
  CLine* CreateLine(const CString& name, double x1, double y1, double x2, double y2) const;
  void AddLine(int ropeKind, double x1, double y1, double x2, double y2);
  void AddLine(const CString& name, double x1, double y1, double x2, double y2);
  // A copy of the kind's part source with its base point on `pos` (metres),
  // turned by `angle` degrees, magnified by `size` (0 or less: the table's
  // size); nothing without a source.
  void AddPart(int kind, unsigned flags, CDPoint pos, double angle = 0.0, double size = 0.0);
  // A leader at (x, y) metres + (ox, oy) paper mm, bent by (ex, ey) mm.
  void AddPullout(double x, double y, double ox, double oy, double ex, double ey, const CString& text);
  // A linear dimension between (x1, y1) and (x2, y2) metres, its line
  // `offset` paper mm away: kind 0 horizontal, 1 vertical, 2 aligned; with a
  // text that text instead of the measure.
  void AddSize(double x1, double y1, double x2, double y2, double offset, int kind, const char* text = nullptr);
  // The two wire-mesh corner hatches (none for a net without width or height).
  void AddHatch();
  // Strokes the composition of the current settings would make (parts
  // counted with their own strokes).
  std::size_t EstimateStrokeCount() const;
  // The stroke budget of one composition: 440 x 440 main ropes with every
  // clip (2.9 million strokes) compose in about 2.3 s and 720 MB.
  static constexpr std::size_t kMaxComposedStrokes = 3'000'000;
  // Mesh cells of the net: (vertical count − 1) × (horizontal count − 1).
  double MeshCellCount() const;
  // The cells a quantity table may count: the tally's cost grows with the
  // square of the cells (200 x 200 ropes, 39 601 cells, about 3.3 s).
  static constexpr double kMaxTallyCells = 40'000;
  // Empty when a quantity table of the current settings fits its budget;
  // else the message to show, with the counts.
  CString TallyBudgetMessage() const;
  // Composes the development drawing centred on (0, 0) paper mm.  Null when
  // the scale is 0 or below or a length is no number, the part source
  // cannot be prepared or the estimate exceeds the budget (GetErrorMessage
  // says why).  The list stays this object's; a caller that
  // places the strokes takes them with TakeBlockData (or empties the list),
  // else they are deleted with the list at the next composition or with the
  // object.
  CMyObList* MakeBlockData();
  CMyObList* GetBlockData() const { return m_pBlockList.get(); }
  // Whether there is a composed list and it was composed from the settings
  // and tables as they are now (a list left from an earlier run is not).
  bool IsBlockDataCurrent() const;
  // Hands the composed list (and its strokes) to the caller.
  std::unique_ptr<CMyObList> TakeBlockData();
  // The quantity table of the drawing composed from the current settings
  // (owned by the caller); null when none can be composed.
  CMyObList* MakeHyouData();

 private:
  CBlock* LoadPart(const CString& path, const CString& displayName);
  CBlock* LoadListed(int kind, int index);
  // Everything a composition is made from, to tell a current list.
  std::vector<double> CompositionInputs() const;
  std::unique_ptr<CMyObList> m_pBlockList;
  std::vector<double> m_composedFrom;
  std::array<std::unique_ptr<CBlock>, kNetPartKinds> m_partsSource;
  CString m_strError;
};

// The program-wide net settings (the run state's).
CCom130Setting& theCom130Setting();
