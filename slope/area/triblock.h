#pragma once
// Slope-face site data: one figure (CTriangle), a block of figures with its
// chain of surveyed points (CTriangleBlock) and the site with its drawing and
// table settings (CBlockArray).  The program holds one site for the whole run,
// CCom100::Run().trBlockArray.
//
// Units: sides and point coordinates are metres as typed, areas square
// metres, angles radians.  Development coordinates (the figure vertices) are
// plane metres, x to the right and y upwards.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"

struct CCom100Settings;
class CBlockArray;
class CDC;
class CLine;
class CLTypeArray;
class CMyObList;
class CObjManage;
class CStrokeList;
struct CRect;

// The unset value of a point coordinate and of an empty numeric grid cell:
// -9e20 held in single precision, widened to double.
inline constexpr double kSlopeUnset = double(-9e20f);
// Start corners of an extent search (+/-9e20 in single precision).
inline constexpr double kSlopeBoxStart = double(9e20f);

// Points of one block and figures typed in the grid are limited to this.
inline constexpr int kSlopeMaxPoints = 200;
// Blocks of one site.
inline constexpr int kSlopeMaxBlocks = 200;
// First figure numbers (m_Head) lie within +/- this, so that figure numbers
// (first number + index) and numbers run on from block to block stay ints.
inline constexpr int kSlopeMaxHead = 999999999;

// One surveyed point.  A new record is unset in all three coordinates.
struct CSlopePoint {
  double x = kSlopeUnset;
  double y = kSlopeUnset;
  double z = kSlopeUnset;

  // True when no coordinate holds the unset value.
  bool IsSet() const { return x != kSlopeUnset && y != kSlopeUnset && z != kSlopeUnset; }
  void Unset() { x = y = z = kSlopeUnset; }
  // Plan coordinates by the coordinate type (defXYZtypeGeo): with survey
  // coordinates (1) the plan x is the stored y and the plan y the stored x.
  double GetPlanX(int xyzTypeGeo) const;
  double GetPlanY(int xyzTypeGeo) const;
  double GetZ() const { return z; }
};

// One figure: a triangle, or a right trapezoid (SD 1) whose parallel sides
// are A and C and whose height is B.
class CTriangle : public CObject {
 public:
  double A = -1.0, B = -1.0, C = -1.0;
  // Bracketed second values; any negative value means none.
  double KakkoA = -1.0, KakkoB = -1.0, KakkoC = -1.0;
  int LR = 0;   // 0 'L' counter-clockwise, 1 'R' clockwise
  int UDN = 0;  // 0 'U', 1 'D', 2 'N': how side A lies on the previous figure
  int SD = 0;   // 0 'S' triangle, 1 'D' right trapezoid
  // Vertices: side A runs 0 -> 1, B 1 -> 2, C 2 -> 0 (a trapezoid's C 2 -> 3);
  // a triangle's vertex 3 equals vertex 0.
  CDPoint Pt[4];

  CTriangle() = default;
  CTriangle(double a, double b, double c) : A(a), B(b), C(c) {}
  CTriangle(const CTriangle&) = default;
  CTriangle& operator=(const CTriangle&) = default;

  // A new figure with the same values and vertices (the caller owns it).
  CTriangle* Clone() const { return new CTriangle(*this); }
  // Bounding box of the four vertices.
  CVect GetExtent() const;
  // 1 clockwise, 0 counter-clockwise, -1 no area.
  int GetTurn() const;
  // 1 when p lies inside the quadrilateral of the vertices, else 0.
  int IsPointInside(const CDPoint& p) const;
  // 1 when this figure (just placed, vertex 2 its apex) keeps clear of the
  // earlier figure `other`, 0 when they overlap.
  int IsApartFrom(const CTriangle& other) const;

  // Table text of a column: 0 side A, 1 side B, 2 side C, 3 half perimeter,
  // 4 area; `bracketed` uses the bracketed values and value kinds.  Rounded
  // by the area engine's settings (see areatext.h).  Empty for any other
  // column, for a missing side and for sides that form no triangle.
  CString GetText(int column, int bracketed) const;
  // The number that text gives (0 for an empty text).
  double GetValue(int column, int bracketed) const;
};

class CTriangleBlock : public CObject {
 public:
  int m_CurTriangle = 0;
  int m_Head = 1;
  int m_HeadFlag = 1;
  double m_Angle = 0.0;
  int m_Group = -1;
  int m_SettingMark = 0;
  CString m_Name;
  int m_InputMode = 0;
  std::array<CSlopePoint, kSlopeMaxPoints> m_Points{};
  int m_NumSymbolCode = 1;
  int m_NumMojiCode = 0;

  CTriangleBlock() = default;
  explicit CTriangleBlock(const CString& name) : m_Name(name) {}
  ~CTriangleBlock() override { RemoveAllTriangles(); }
  CTriangleBlock(const CTriangleBlock&) = delete;
  CTriangleBlock& operator=(const CTriangleBlock&) = delete;

  // ---- figures (owned) ----
  int GetSize() const { return int(m_Triangles.size()); }
  CTriangle* GetTriangle(int i) const;
  // Appends (the block owns it from now on); returns its index.
  int AddTriangle(CTriangle* t);
  // A new empty figure before figure i; nothing when i is not a figure.
  void InsertTriangle(int i);
  void RemoveTriangle(int i);
  void RemoveAllTriangles();

  // ---- points ----
  void InsertPoint(int i);
  void RemovePoint(int i);
  // Points before the first point with an unset coordinate.
  int GetPointCount() const;

  void SetCurrentTriangle(int i) { m_CurTriangle = i; }
  int GetFirstNumber() const { return m_Head; }

  // ---- development layout ----
  // Lays out every figure from its sides.  -1 when all are placed, else the
  // index of the first figure that cannot be placed.
  int LayOutFromSides();
  // Places figure `index` against the previous one; 1 on success.
  int PlaceTriangle(int index, int mirrored);
  // 1 when `figure`, the candidate position of figure `index`, is clear of
  // the figures before it.
  int IsPlacementClear(int index, const CTriangle* figure) const;
  // Rebuilds the figures from the point chain; the figure count (0 when the
  // chain is too short or cannot be laid out).  The points are of the
  // coordinate type `xyzTypeGeo` (the site's defXYZtypeGeo).
  int MakeFromPoints(int xyzTypeGeo);
  // Chain layout of the first `count` points; appends the figures only when
  // the whole chain succeeds.  count - 2, or negative on failure.
  int LayOutChain(int count, int xyzTypeGeo);
  // Reverses the order of the figures and lays them out again.
  int Reverse();
  // Block angle from a two-point line (its first two points).
  void SetAngleFromLine(const CLine* line);
  // Block angle for a strip of triangles drawn from `first` to `last`
  // (closed four-point polylines): the development runs in the drawn
  // direction, from the leftmost point of the first to the rightmost point
  // of the last.
  void SetAngleFromOutline(const CLine* first, const CLine* last);
  // Same from the line's end points.
  void SetAngleFromPoints(const CDPoint& p0, const CDPoint& p1);
  // Box of all figures; inverted (+9e20 .. -9e20) for an empty block.
  CVect GetExtent() const;
  // New blocks owned by the caller.
  CTriangleBlock* CreateRotatedCopy(const CDPoint& centre, double angle) const;
  CTriangleBlock* Duplicate() const;

  // ---- development drawing (paper mm, centred on the origin) ----
  // The block as strokes at 1:scale, or null when it has no figure.  The
  // drawing settings and font come from `settings` (defaults for null);
  // the layers from the command-100 settings.  Figures from `stopIndex` on
  // (the figure the layout stopped at; -1 none) are left out.
  CMyObList* MakeDevelopmentDrawing(double scale, const CBlockArray* settings, int stopIndex = -1) const;
  // One side p0-p1 (metres) as a line, outline or shared, and its length
  // texts when value > 0.  A new list owned by the caller.
  CMyObList* DrawSide(CDPoint p0, CDPoint p1, int outline, double scale, double value, double bracketValue) const;
  // The length text (and bracketed text) of p0-p1; otherSide 1 puts them
  // on the other side of the line.  A new list owned by the caller.
  CMyObList* DrawLength(CDPoint p0, CDPoint p1, double scale, double value, double bracketValue,
                        int otherSide) const;

  // ---- preview ----
  // Paints the block into `client` (pixels) of dc: figures before
  // `stopIndex` (-1 all), the current one filled and lettered.
  void DrawPreview(CDC& dc, const CRect& client, int stopIndex) const;
  // Index of the figure under the pixel (x, y) of the same preview, -1 none.
  int HitTestPreview(int x, int y, const CRect& client) const;

  // ---- texts ----
  // Number of a figure in the block's numbering style.
  CString GetNumberText(int number) const;
  double GetTotalArea(int bracketed) const;
  CString GetTotalAreaText(int bracketed) const;

 private:
  std::vector<CTriangle*> m_Triangles;
};

// A 3-D polyline of an imported point cloud (x, y plan, z height).
using CSlopePolyline = std::vector<CSlopePoint>;

class CBlockArray : public CObject {
 public:
  CString m_SiteName;
  double m_Scale = 100.0;
  int m_Keta1[4] = {3, 2, 2, 2};
  int m_Keta2[4] = {2, 2, 2, 2};
  int m_Marume[4] = {0, 0, 0, 0};
  int m_5Tan[4] = {0, 0, 0, 0};
  double m_BangouSize = 5.0;
  int m_KakkoOn1 = 1, m_KakkoDisp1 = 1;
  double m_ZuTextW = 2.0, m_ZuTextH = 2.0;
  int m_KakkoPos = 0;
  double m_CellH = 6.0, m_CellW = 20.0;
  double m_StrH = 2.5;
  int m_KakkoOn2 = 1, m_KakkoDisp2 = 1, m_KakkoDisp3 = 1;
  int m_CellTytle = 0;
  int m_HyouTytleOn = 1;
  double m_StrW = 2.5;
  CString m_Font;
  int m_CharSet = 1;
  int m_LType[6] = {11, 2, 11, 2, 4, 2};
  int m_LayerNum[7] = {2, 3, 4, 5, 6, 7, 8};
  int m_MaxRow = 10;
  int m_CurBlock = 0;
  int m_CopyCtoA = 1;
  int m_XYZtypeGeo = 0;
  int m_GroupID = 0;
  int m_LabelNumber = 0;
  int m_FirstNewBlock = -1;
  CMyObList* m_pOutlineGroup = nullptr;  // owned, with its strokes
  CObjManage* m_pManage = nullptr;       // the drawing the outlines come from (not owned)
  CLTypeArray* m_pLTypeArray = nullptr;  // its line types, for the marks (not owned)

  CBlockArray() = default;
  ~CBlockArray() override { RemoveAllBlocks(); }
  CBlockArray(const CBlockArray&) = delete;
  CBlockArray& operator=(const CBlockArray&) = delete;

  int GetSize() const { return int(m_Blocks.size()); }
  CTriangleBlock* GetBlock(int i) const;
  // The block at m_CurBlock (null when m_CurBlock names none).
  CTriangleBlock* GetCurBlock() const { return GetBlock(m_CurBlock); }
  // Appends (owned from now on); returns its index.
  int AddBlock(CTriangleBlock* b);
  // Inserts before index i (i == size appends); returns the index or -1.
  int InsertBlock(int i, CTriangleBlock* b);
  // Deletes block i; nothing for an index out of range.
  void RemoveBlock(int i);
  // Takes block i out without deleting it (null when out of range).
  CTriangleBlock* DetachBlock(int i);
  void RemoveAllBlocks();
  // Moves the blocks of `other` into this array (this one's blocks are
  // deleted first) together with the site name, scale and coordinate type;
  // the drawing and table settings of this array stay.  `other` is left
  // without blocks.
  void TakeSiteFrom(CBlockArray& other);

  // First figure numbers of the blocks that follow on; the block count.
  int RenumberBlocks();

  // Copies the command-100 settings into this array and the area engine's
  // rounding settings.  The line types stay indexes as the settings give
  // them: output resolves them in the drawing it goes to
  // (CCom100Settings::OutputLineTypes).
  void ApplyDefaultSettings(const CCom100Settings& settings);
  // Copies this array's settings back into the command-100 settings.
  void StoreDefaultSettings(CCom100Settings& settings) const;

  // ---- triangles from a drawn outline ----
  // The triangles of a closed outline (paper mm), with the given inner
  // lines (two-point lines between outline vertices) used as chords, as
  // closed four-point polylines ordered into a strip (each triangle's edge 0
  // is the previous one's edge 2), stamped with m_GroupID and carrying the
  // outline's scale.  orient 1 looks for chords in the frame in which the
  // outline is flattest.  A new list owned by the caller (empty when none).
  CMyObList* TriangulateOutline(const CLine* outline, const CStrokeList* innerLines, int orient) const;
  // The turn (radians) that makes the outline's bounding box flattest.
  static double FindFlattestAngle(const CLine* outline);
  // Appends to `chords` the valid chords between outline vertices whose
  // direction lies within `tolerance` of vertical in the outline turned by
  // `angle` (all directions from pi/2 on); the chords are in that frame.
  // Returns the number added.
  static int AddChords(const CLine* outline, CStrokeList* chords, double tolerance, double angle);
  // 1 when p-q may be a chord of the closed ring beside the listed chords.
  static int IsValidChord(const CDPoint* p, const CDPoint* q, const CLine* ring, const CStrokeList* chords);
  // The point c that closes a triangle with `line` (a line of `lines` from
  // its end to c and one from c to its start); 1 when found.
  static int FindThirdPoint(const CLine* line, const CStrokeList* lines, CDPoint& third);
  // 0 when a triangle with the same three corners is listed already.
  static int IsNewTriangle(const CLine* triangle, const CStrokeList* triangles);
  // Orders the triangles (and their corners) into strips, left to right by
  // their centroids in the frame turned by `angle`.
  static void OrderTriangles(CStrokeList* triangles, double angle = 0.0);
  // Turns the points of a closed polyline `count` times: (a, b, c, a)
  // becomes (b, c, a, b).  Returns the point count.
  static int RotatePolylinePoints(CLine* polyline, int count);
  // Stores one outline's triangle strip as blocks from m_CurBlock on (first
  // 1 for the first outline of a run, 0 for a further one, which starts at
  // the block after m_CurBlock); returns the index of the outline's first
  // block.
  int AddTrianglesAsBlocks(const CStrokeList* triangles, int first);
  // Exchanges the diagonal of neighbouring triangles of opposite turn when
  // the next one's far corner lies inside the circle of the first.
  static void FlipNeighbours(CStrokeList* triangles);
  // The height of a plan point on the polylines: a vertex within 1e-5, else
  // the point's foot on a segment within 1e-5 interpolated; else the
  // nearest point of any polyline, interpolated along its segment, and
  // `*far` (when given) is set to true.  0 without polylines.
  static double HeightAt(double x, double y, const std::vector<CSlopePolyline>& polylines, bool* far = nullptr);
  // The xyz points of block `blockIndex` from a strip of at most
  // kSlopeMaxPoints - 2 triangles, heights from the polylines; the figures
  // are rebuilt from them.  Returns the number of points written; `*far`
  // counts the points that were on no polyline.
  int FillPointsFromTriangles(int blockIndex, const CStrokeList* triangles, const std::vector<CSlopePolyline>& polylines,
                              int* far = nullptr);

  // ---- blocks from drawn outlines ----
  // The selected closed outlines of `manage` (or the preset strokes) as
  // triangulated blocks from m_CurBlock on: the marks (triangle lines and
  // balloons, one group) go to `marks` and the area table (the next group)
  // to `table` when given.  The run works on a copy of the site: before it
  // would fill a block other than the one it starts at that already holds
  // figures the user is asked, and Cancel leaves the site as it was.
  // Returns the number of outlines stored, 0 when there was none (the user
  // is told), -1 when the user cancelled.
  int MakeFromOutlines(CObjManage* manage, CMyObList* marks, CMyObList* table, CMyObList* preset = nullptr);
  // The closed outlines (new polylines appended to `polygons`, lowest
  // centroid first) bounded by the outline lines of the selection (or of
  // `preset`); the inner lines go to `innerLines` (not owned: they stay in
  // m_pOutlineGroup).  Returns the number of outlines.
  int CollectOutlines(CMyObList* polygons, CMyObList* preset, CStrokeList* innerLines);
  // The lines of `strokes` enclosed on all four diagonal probes by other
  // lines (and of fewer than three points) go to `innerLines`, the other
  // lines to `outlineLines`; other strokes are ignored.
  static void SplitOutlineAndInnerLines(const CStrokeList* strokes, CStrokeList* outlineLines, CStrokeList* innerLines);
  // The sides of the triangles as lines, a shared side once (new list and
  // strokes owned by the caller).
  CMyObList* MakeTriangleLines(const CStrokeList* triangles) const;
  // The numbered balloons (numbers from m_LabelNumber on) and the side
  // lengths of the triangles (new list and strokes owned by the caller).
  CMyObList* MakeOutlineLabels(const CStrokeList* triangles);

  // ---- point-cloud polylines (".tvq", JSON) ----
  // What an import did beyond its blocks, for the user.
  struct ImportReport {
    int faces = 0;        // faces of the outer shape
    int farPoints = 0;    // points on no polyline (heights of the nearest)
    int splitStrips = 0;  // strips stored in more than one block (too long, or branching)
  };
  // Files above this size are refused.
  static constexpr std::size_t kMaxPolylineFileBytes = std::size_t(64) << 20;
  // The faces into which the file's further polylines divide its first one,
  // each triangulated into blocks whose points take their heights from the
  // polylines; the settings are reset to the command-100 settings.  The
  // array should be empty.  1 when the file was read (also with no
  // polyline), 0 with *error set and the array untouched when it cannot be
  // read, is too large, is no JSON or not of the expected shape.
  int ImportPolylines(const CString& path, CString* error = nullptr, ImportReport* report = nullptr);
  // The same from the file's text.
  int ImportPolylinesText(std::string_view json, CString* error = nullptr, ImportReport* report = nullptr);

  // ---- area texts ----
  // "面積: " and the total of the block's table group (with the bracketed
  // total in parentheses when above 0).
  CString GetGroupAreaText(int blockIndex) const;
  // Rows of the area table of block `start`.
  int CountTableRows(int start) const;
  CTriangle* GetTableRowTriangle(int start, int row) const;
  int GetMaxGroup() const;

  // ---- output ----
  // The line types of the drawing and table are the indexes of m_LType as
  // they stand: the caller resolves them in the drawing that receives the
  // strokes first (CCom100Settings::OutputLineTypes).  The layers are the
  // command-100 settings' (defLayerNum1..7).
  //
  // One page of the area table of the current block, in paper mm with the
  // page's top left corner at (page * W * 6.5, 0); appended to `list`.
  // 1 when the page exists, else 0.  Pages are drawn in order from 0 (the
  // totals run on from page to page).
  int MakeAreaTable(CStrokeList* list, int rowsPerPage, int page) const;
  // Every page of the current block's table in a new list (owned by the
  // caller), its extent set; empty for a site without blocks.
  CMyObList* MakeAreaTables() const;
  // The development drawing of the current block (null when there is none
  // or it has no figure).
  CMyObList* MakeDevelopmentDrawing(int stopIndex = -1) const;

 private:
  std::vector<CTriangleBlock*> m_Blocks;
};
