/*
 * Turns GML files into line strokes and appends them to a stroke list. Each curve the reader
 * delivers is projected to metres, becomes a CLine in a private list, and widens the running
 * minimum of the extent. Once every file is read, that minimum gives the origin, the points are
 * shifted and scaled onto the paper, and the strokes pass to the target list. A failure or a
 * cancel returns before that hand-over, so the target list and the caller's origin stay as they
 * were.
 */
#include "interfaces/vuxsub2/mapdata/gmlimport.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

#include "interfaces/vuxsub2/mapdata/gmlreader.h"
#include "interfaces/vuxsub2/mapdata/planezone.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/line.h"

// The match is exact and case-sensitive: "WStrA" gives layer 4, while "wstra" runs through the
// table and ends at 7.
int GmlLayerOfClass(std::string_view c) {
  struct Row {
    const char* name;
    int layer;
  };
  static const Row kRows[] = {
      {"RdEdg", 1},   {"RdCompt", 1},  {"RdASL", 1},   {"RdMgtBdry", 1}, {"RailCL", 2},  {"BldL", 3},
      {"BldA", 3},    {"WL", 4},       {"Cstline", 4}, {"WStrL", 4},     {"WA", 4},      {"WStrA", 4},
      {"AdmBdry", 5}, {"CommBdry", 5}, {"SBBdry", 5},  {"AdmArea", 5},   {"SBArea", 5},  {"Cntr", 6},
  };
  for (const Row& r : kRows)
    if (c == r.name) return r.layer;
  return 7;
}

namespace {

CString FileName(const CString& path) { return CString(std::filesystem::path(path.c_str()).filename().string().c_str()); }

CString Describe(const CString& path, const GmlReadStatus& s) {
  CString text;
  const CString name = FileName(path);
  switch (s.kind) {
    case GmlReadStatus::CannotOpen: text.Format("%s を開けません。(%s)", name.c_str(), s.detail.c_str()); break;
    case GmlReadStatus::BadXml:
      text.Format("%s の %d 行目: XML として読めません。(%s)", name.c_str(), s.line, s.detail.c_str());
      break;
    case GmlReadStatus::BadCoordinates:
      text.Format("%s の %d 行目: 座標（緯度 経度）が正しくありません。", name.c_str(), s.line);
      break;
    case GmlReadStatus::UnknownSrs:
      text.Format("%s の %d 行目: 扱えない座標参照系です。(%s)", name.c_str(), s.line, s.detail.c_str());
      break;
    default: break;
  }
  return text;
}

// Runs on every exit from LoadGML_Multi once the private list exists, so an early return also
// disposes of the strokes gathered so far.
struct LinesDeleter {
  void operator()(CMyObList* list) const {
    list->DeleteAll();
    delete list;
  }
};

}  // namespace

int CMyObList::LoadGML_Multi(const std::vector<CString>& files, int zone, CDPoint& origin, double scale,
                             const GmlImportProgress& progress, CString* error) {
  auto fail = [&](const CString& why) {
    if (error) *error = why;
    return GML_IMPORT_FAILED;
  };
  if (files.empty()) return fail("読み込むファイルがありません。");
  // Written as a negated comparison so that NaN is refused too; infinity passes it and is caught
  // by isfinite.
  if (!(scale >= 1.0) || !std::isfinite(scale)) return fail("縮尺が正しくありません。");
  // Both projections are set up before any file is opened, because the datum is only known curve
  // by curve and one import may mix the two. A bad zone index therefore fails here.
  CPlaneZoneProjection jgd2011(GeodeticDatum::JGD2011, zone);
  CPlaneZoneProjection jgd2000(GeodeticDatum::JGD2000, zone);
  if (!jgd2011.IsValid() || !jgd2000.IsValid()) {
    return fail(CString("平面直角座標系へ変換できません。(") + jgd2011.Error() + jgd2000.Error() + CString(")"));
  }

  uint64_t total = 0;
  for (const CString& f : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(f.c_str(), ec);
    if (!ec) total += size;
  }
  // Keeps the progress fractions from dividing by zero when the files are empty or their sizes
  // can't be read.
  if (total == 0) total = 1;

  // The strokes are made in real metres first, then moved and scaled onto
  // the paper once the extent (and so the origin) is known.  Nothing goes
  // into this list before everything was read.
  std::unique_ptr<CMyObList, LinesDeleter> made(new CMyObList);
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  uint64_t before = 0;
  std::vector<double> xs, ys;
  // Tells a failed projection from a cancel by the user. The sink returns false for it, which the
  // reader reports as Cancelled, so this flag must be tested before status.kind.
  bool projected = true;
  for (const CString& file : files) {
    if (progress && !progress(double(before) / double(total), file)) return GML_IMPORT_CANCELLED;
    const GmlCurveSink sink = [&](const GmlCurve& c) {
      // Forward works in place and the curve is const, hence the copies. Afterwards xs holds
      // eastings and ys northings.
      xs = c.lat;
      ys = c.lon;
      const CPlaneZoneProjection& proj = c.datum == GeodeticDatum::JGD2011 ? jgd2011 : jgd2000;
      if (!proj.Forward(xs.data(), ys.data(), xs.size())) {
        projected = false;
        return false;
      }
      auto* line = new CLine;
      auto& pts = line->Points();
      pts.reserve(xs.size());
      for (size_t i = 0; i < xs.size(); ++i) {
        pts.emplace_back(xs[i], ys[i]);
        if (xs[i] < minX) minX = xs[i];
        if (ys[i] < minY) minY = ys[i];
      }
      line->SetProperty(PROP_LTYPE, 0);
      line->SetProperty(PROP_LAYER, GmlLayerOfClass(c.featureClass));
      line->SetProperty(PROP_SCALE, int(std::lround(scale)));
      made->AddTail(line);
      return true;
    };
    const GmlByteProgress bytes = [&](uint64_t read) {
      // Bytes of the finished files are added first: with 300 of 1000 bytes done and 100 read from
      // this file, the fraction is 0.4.
      return !progress || progress(double(before + read) / double(total), file);
    };
    const GmlReadStatus status = ReadFgdGml(file, sink, bytes);
    if (!projected) return fail(FileName(file) + CString(": 平面直角座標系へ変換できない座標があります。"));
    if (status.kind == GmlReadStatus::Cancelled) return GML_IMPORT_CANCELLED;
    if (status.kind != GmlReadStatus::Ok) return fail(Describe(file, status));
    std::error_code ec;
    const auto size = std::filesystem::file_size(file.c_str(), ec);
    if (!ec) before += size;
  }
  if (made->IsEmpty()) return fail("ファイルに読み込める線がありません。");

  // The real point that paper (0, 0) stands for: the lower-left corner of the
  // data, down to whole metres.
  const CDPoint o(std::floor(minX), std::floor(minY));
  // At scale 2500 k is 0.4, so a point 50 m east of the origin lands at x = 20 on the paper.
  const double k = 1000.0 / scale;
  // The cast to CLine holds because the sink puts nothing else into this list.
  for (CStroke* s : made->Items()) {
    for (CDPoint& p : static_cast<CLine*>(s)->Points()) {
      p.x = (p.x - o.x) * k;
      p.y = (p.y - o.y) * k;
    }
  }
  if (progress) progress(1.0, CString());
  AddTailList(made.get(), 0);
  // Empties the private list before its deleter calls DeleteAll, which would otherwise run over
  // the strokes just handed on.
  made->RemoveAll();
  origin = o;
  return GML_IMPORT_OK;
}
