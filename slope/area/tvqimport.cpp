// Point-cloud polylines (".tvq", a JSON text): the first polyline is the
// outer edge of a slope face, the others lines on it; the faces they divide
// it into become triangulated blocks with heights from the polylines.
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <picojson.h>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/regions.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/file_read.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"

namespace {

// The shape read below is five levels deep: root object, FEATURE object, POLYLINES array,
// polyline, point. The limit leaves room for unknown members and bounds the parser's recursion.
constexpr int kMaxNesting = 64;
// Triangles of one block: its points are the triangles + 2.
constexpr int kMaxStripTriangles = kSlopeMaxPoints - 2;

const char* const kNotPolylines = "点群ポリラインファイルの形式ではありません。";

// Refuses texts nested deeper than the file's shape needs before the
// parser (which recurses) sees them.
bool NestingWithin(std::string_view text, int limit) {
  // Only openings are checked against the limit. Unbalanced brackets are left for the parser to
  // report, so depth may even go below zero here.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash never ends the string. In "a\"[" the escaped quote leaves
      // the bracket inside the string, where it does not count.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Returns false so that a check can set the message and leave in one statement; a null error just
// drops the message.
bool Fail(CString* error, const CString& why) {
  if (error) *error = why;
  return false;
}

// The polylines of the file (two or more points each), or false.
bool ReadPolylines(std::string_view text, std::vector<CSlopePolyline>& out, CString* error) {
  if (!NestingWithin(text, kMaxNesting)) return Fail(error, kNotPolylines);
  picojson::value root;
  std::string err;
  try {
    // The parser throws on a number beyond double.
    picojson::parse(root, text.begin(), text.end(), &err);
  } catch (const std::exception&) {
    return Fail(error, "数値でない座標があります。");
  }
  // Syntax errors come back in err, not as exceptions, so both ways of failing have to be handled.
  if (!err.empty()) return Fail(error, "JSON として読めません。");
  if (!root.is<picojson::object>()) return Fail(error, kNotPolylines);
  const picojson::object& top = root.get<picojson::object>();
  auto app = top.find("APPLICATION");
  if (app == top.end() || !app->second.is<picojson::object>()) return Fail(error, "\"APPLICATION\" がありません。");
  const picojson::object& a = app->second.get<picojson::object>();
  auto name = a.find("name");
  auto version = a.find("version");
  if (name == a.end() || !name->second.is<std::string>() || version == a.end() || !version->second.is<std::string>())
    return Fail(error, "\"APPLICATION\" の \"name\" または \"version\" が正しくありません。");
  auto feature = top.find("FEATURE");
  // A file without FEATURE or POLYLINES is valid and holds no polylines: the result is true with
  // out left as it was.
  if (feature == top.end()) return true;
  if (!feature->second.is<picojson::object>()) return Fail(error, kNotPolylines);
  const picojson::object& f = feature->second.get<picojson::object>();
  auto lines = f.find("POLYLINES");
  if (lines == f.end()) return true;
  if (!lines->second.is<picojson::array>()) return Fail(error, kNotPolylines);
  for (const picojson::value& l : lines->second.get<picojson::array>()) {
    if (!l.is<picojson::array>()) return Fail(error, kNotPolylines);
    CSlopePolyline line;
    for (const picojson::value& p : l.get<picojson::array>()) {
      if (!p.is<picojson::array>()) return Fail(error, kNotPolylines);
      const picojson::array& v = p.get<picojson::array>();
      // Values after the third are ignored.
      if (v.size() < 3) return Fail(error, "座標が x, y, z の 3 つ揃っていない点があります。");
      CSlopePoint q;
      double* xyz[3] = {&q.x, &q.y, &q.z};
      for (int k = 0; k < 3; ++k) {
        if (!v[size_t(k)].is<double>()) return Fail(error, "数値でない座標があります。");
        *xyz[k] = v[size_t(k)].get<double>();
        if (!std::isfinite(*xyz[k])) return Fail(error, "数値でない座標があります。");
      }
      line.push_back(q);
    }
    // A line with fewer than two points has no segment and is left out. The order of the others is
    // kept, because the import takes the first as the outer edge.
    if (line.size() >= 2) out.push_back(std::move(line));
  }
  return true;
}

// Drops z, since the faces are split in plan; the full polylines are passed on later for the
// heights.
regions::Polyline Plan(const CSlopePolyline& l) {
  regions::Polyline out;
  out.reserve(l.size());
  for (const CSlopePoint& p : l) out.emplace_back(p.x, p.y);
  return out;
}

// Whether triangle b continues the strip after a (its edge 0 is a's edge 2).
bool Continues(const CLine* a, const CLine* b) {
  const CDPoint &a2 = *a->GetPt(2), &a0 = *a->GetPt(0), &b0 = *b->GetPt(0), &b1 = *b->GetPt(1);
  // The shared edge may run either way. With a = P, Q, R the edge 2 is R to P, so b continues a if
  // it starts with R, P or with P, R.
  return (a2 == b0 && a0 == b1) || (a2 == b1 && a0 == b0);
}

}  // namespace

int CBlockArray::ImportPolylines(const CString& path, CString* error, ImportReport* report) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(std::filesystem::path(path.GetString()), ec);
  // Refuses a huge file before it is loaded. If the size query fails, the read below decides and
  // its byte count is checked instead.
  if (!ec && size > kMaxPolylineFileBytes) {
    if (error) *error = path + " は大きすぎるため読み込めません。";
    return 0;
  }
  std::string bytes;
  CString why;
  if (!ReadWholeFile(path, bytes, &why)) {
    if (error) *error = why;
    return 0;
  }
  if (bytes.size() > kMaxPolylineFileBytes) {
    if (error) *error = path + " は大きすぎるため読み込めません。";
    return 0;
  }
  if (!ImportPolylinesText(bytes, &why, report)) {
    if (error) *error = path + " : " + why;
    return 0;
  }
  return 1;
}

// Splits the outline into faces, triangulates each, cuts the triangles into strips and fills one
// block per strip, counting blocks from 0. Returns 1 even when the text holds no polylines, and 0
// with the message set when it cannot be read.
int CBlockArray::ImportPolylinesText(std::string_view json, CString* error, ImportReport* report) {
  std::vector<CSlopePolyline> polylines;
  if (json.size() > kMaxPolylineFileBytes) {
    if (error) *error = "ファイルが大きすぎます。";
    return 0;
  }
  if (!ReadPolylines(json, polylines, error)) return 0;
  ImportReport r;
  std::vector<regions::Face> faces;
  // Element 0 is the outer edge and the rest are cuts. The guard keeps polylines[0] from being
  // read when the list is empty.
  if (!polylines.empty()) {
    std::vector<regions::Polyline> cuts;
    for (size_t i = 1; i < polylines.size(); ++i) cuts.push_back(Plan(polylines[i]));
    faces = regions::SplitFaces(Plan(polylines[0]), cuts);
  }
  r.faces = int(faces.size());
  int index = 0;
  for (const regions::Face& face : faces) {
    CLine outline(face.outer);
    std::unique_ptr<CMyObList> tris(TriangulateOutline(&outline, nullptr, 1));
    FlipNeighbours(tris.get());
    // Runs of triangles that follow on, each within one block's points.
    std::vector<std::vector<CStroke*>> runs;
    const CLine* prev = nullptr;
    for (CStroke* s : *tris) {
      const CLine* t = static_cast<const CLine*>(s);
      // A run is closed when the next triangle does not share the right edge or the run is full. n
      // triangles in a strip have n + 2 points, so a full run has exactly kSlopeMaxPoints, and one
      // more triangle starts a second run.
      if (runs.empty() || !prev || !Continues(prev, t) || int(runs.back().size()) >= kMaxStripTriangles) runs.emplace_back();
      runs.back().push_back(s);
      prev = t;
    }
    // Counts the face once, however many runs it was cut into.
    if (runs.size() > 1) ++r.splitStrips;
    for (const auto& run : runs) {
      CStrokeList part;
      for (CStroke* s : run) part.AddTail(s);
      // index goes on across faces, so a block is made only where none exists yet. The name is the
      // added index plus one: "1" for block 0.
      if (!GetBlock(index)) {
        auto* b = new CTriangleBlock();
        b->m_Name.Format("%d", AddBlock(b) + 1);
      }
      FillPointsFromTriangles(index, &part, polylines, &r.farPoints);
      // part holds the same strokes as tris, so it is emptied before tris deletes them after the
      // loop.
      part.RemoveAll();
      ++index;
    }
    tris->DeleteAll();
  }
  // Needs the blocks to exist already. The head flag and group are set after it, so they stand
  // whatever the settings put there.
  ApplyDefaultSettings(CCom100::Settings());
  m_CurBlock = 0;
  // Runs from the end so that removing block i does not shift the blocks still to be visited. A
  // block whose first point is still unset got no points and is dropped.
  for (int i = GetSize() - 1; i >= 0; --i) {
    CTriangleBlock* b = GetBlock(i);
    if (b->m_Points[0].x == kSlopeUnset || b->m_Points[0].y == kSlopeUnset) {
      RemoveBlock(i);
      continue;
    }
    b->m_HeadFlag = 1;
    b->m_Group = -1;
  }
  RenumberBlocks();
  // Written only on success; after a failure the caller's report is unchanged.
  if (report) *report = r;
  return 1;
}
