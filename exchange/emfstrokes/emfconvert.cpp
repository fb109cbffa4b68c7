/*
 * Converts the metafile picture of an embedded object into strokes by way of an external program.
 * ConvertItemToStrokes has PrepareItemMetafile rewrite the header, saves the result in a temporary
 * folder, runs the program on it and gives the record file it leaves there to ReadEmfRecordFile.
 * Each step needs the one before, and any failure shows a message and returns false. The program
 * path and the time limit are settings shared by all conversions.
 */
#include "exchange/emfstrokes/emfconvert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "document/cntritem.h"
#include "document/vuxwindoc.h"
#include "exchange/emfstrokes/emfrecords.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter.h"

namespace {

constexpr const char* kCannotRun = "変換操作を実行できませんでした";
constexpr const char* kFailed = "CAD要素への変換に失敗しました";
constexpr const char* kAskDelete = "CAD要素に変換されました。オブジェクトを消しますか？";
constexpr const char* kMetafileName = "~tmp.emf";
constexpr const char* kRecordFileName = "~tmp.tx_";
constexpr int kDefaultTimeoutMs = 60000;

CString& ProgramSetting() {
  static CString path;
  return path;
}
int& TimeoutSetting() {
  static int ms = kDefaultTimeoutMs;
  return ms;
}

// Copies the bytes because a record field may lie at an address not aligned for a direct 32-bit
// read.
uint32_t U32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // little-endian hosts only, as the rest of the readers
}
int32_t I32(const char* p) { return int32_t(U32(p)); }
void PutI32(char* p, int32_t v) { std::memcpy(p, &v, 4); }

// Records that draw (those the record file holds coordinates of).
bool IsDrawingRecord(uint32_t type) {
  switch (type) {
    case 3: case 27: case 43: case 54: case 76: case 84: return true;
    default: return false;
  }
}

}  // namespace

// Checks the header, walks the records up to the first that draws, and then patches a copy. `out`
// is written only on success.
bool PrepareItemMetafile(std::string_view emf, int width, int height, std::string& out) {
  constexpr size_t kHeader = 88;
  if (emf.size() < kHeader || U32(emf.data()) != 1 || U32(emf.data() + 40) != 0x464D4520) return false;
  const uint32_t headerSize = U32(emf.data() + 4);
  if (headerSize < kHeader || headerSize > emf.size()) return false;
  int32_t bounds[4];
  for (int k = 0; k < 4; ++k) bounds[k] = I32(emf.data() + 8 + 4 * k);

  // The mapping in force at the first drawing record.
  uint32_t mapMode = 1;
  int32_t winOrg[2] = {0, 0}, winExt[2] = {1, 1}, vpOrg[2] = {0, 0}, vpExt[2] = {1, 1};
  size_t pos = headerSize;
  while (pos + 8 <= emf.size()) {
    const uint32_t type = U32(emf.data() + pos), size = U32(emf.data() + pos + 4);
    // A size of 0 would keep the loop in place for ever. The length is compared with the bytes
    // left, so that pos + size cannot run past the end. A bad record ends the scan, and the
    // mapping found so far counts.
    if (size < 8 || size % 4 != 0 || size > emf.size() - pos) break;
    if (IsDrawingRecord(type) || type == 14) break;
    const char* f = emf.data() + pos + 8;
    if (type == 17 && size >= 12) mapMode = U32(f);
    if ((type >= 9 && type <= 12) && size >= 16) {
      int32_t* target = type == 9 ? winExt : type == 10 ? winOrg : type == 11 ? vpExt : vpOrg;
      target[0] = I32(f);
      target[1] = I32(f + 4);
    }
    pos += size;
  }
  if (mapMode >= 2 && mapMode <= 6) return false;  // fixed metric mappings: y upward
  if (mapMode == 7 || mapMode == 8) {
    if (winExt[0] == 0 || winExt[1] == 0 || vpExt[0] == 0 || vpExt[1] == 0) return false;
    const double sx = double(winExt[0]) / vpExt[0], sy = double(winExt[1]) / vpExt[1];
    if (sx <= 0 || sy <= 0) return false;  // mirrored
    // Device units back to record units: with a window extent of 1000 over a viewport extent of
    // 500, sx is 2, and with both origins at 0 a left bound of 100 becomes 200.
    const double l = (bounds[0] - vpOrg[0]) * sx + winOrg[0], t = (bounds[1] - vpOrg[1]) * sy + winOrg[1];
    const double r = (bounds[2] - vpOrg[0]) * sx + winOrg[0], b = (bounds[3] - vpOrg[1]) * sy + winOrg[1];
    // Checked before the conversion to int32_t, which could not hold larger values; NaN fails as
    // well.
    for (double v : {l, t, r, b})
      if (!(std::fabs(v) < 2e9)) return false;
    bounds[0] = int32_t(std::lround(l));
    bounds[1] = int32_t(std::lround(t));
    bounds[2] = int32_t(std::lround(r));
    bounds[3] = int32_t(std::lround(b));
  }
  // Only the bounds and the frame change; the records are copied as they are.
  out.assign(emf.data(), emf.size());
  for (int k = 0; k < 4; ++k) PutI32(out.data() + 8 + 4 * k, bounds[k]);
  const int32_t frame[4] = {0, 0, width, height};
  for (int k = 0; k < 4; ++k) PutI32(out.data() + 24 + 4 * k, frame[k]);
  return true;
}

void SetVanliskProgram(const CString& path) { ProgramSetting() = path; }
CString VanliskProgram() {
  return ProgramSetting().IsEmpty() ? ProgramFolder() + "/vanlisk" : ProgramSetting();
}
// Zero or a negative time brings back the default.
void SetVanliskTimeoutMs(int ms) { TimeoutSetting() = ms > 0 ? ms : kDefaultTimeoutMs; }

bool ConvertItemToStrokes(CVuxWinDoc& doc, const CVuxWinCntrItem& item, const std::function<void()>& deleteItem) {
  const CDPoint p1 = item.GetPaper1(), p2 = item.GetPaper2();
  // Hundredths of a millimetre: an item 50 mm wide gives 5000.
  const double w = std::fabs(p2.x - p1.x) * 100, h = std::fabs(p1.y - p2.y) * 100;
  std::string emf;
  const OlePresentation& picture = item.GetPresentation();
  // The size is tested before the casts to int, so they cannot overflow.
  if (picture.kind != OlePresentation::kEnhMetafile || !(w < 2e9 && h < 2e9) ||
      !PrepareItemMetafile(picture.data, int(w), int(h), emf)) {
    AfxMessageBox(kCannotRun);
    return false;
  }
  // The working files are this conversion's own and go with it.
  const CPrivateFolder folder("zorek5-cadconvert");
  if (folder.Path().IsEmpty()) {
    AfxMessageBox(kCannotRun);
    return false;
  }
  const CString metafile = folder.Path() + "/" + kMetafileName;
  {
    // The inner block closes the stream, so the file is complete before the program opens it.
    std::ofstream f(metafile.c_str(), std::ios::binary | std::ios::trunc);
    f.write(emf.data(), std::streamsize(emf.size()));
    if (!f) {
      AfxMessageBox(kCannotRun);
      return false;
    }
  }
  const ProcessResult run = RunProcess(VanliskProgram(), {metafile}, TimeoutSetting(), true);
  // A program that did not start, was ended at the time limit or reports an error counts as
  // failed.
  if (!run.started || !run.exited || run.exitCode != 0) {
    AfxMessageBox(kCannotRun);
    return false;
  }
  // The picture's lower left corner on the item's.
  const CDPoint corner(-std::min(p1.x, p2.x), -std::min(p1.y, p2.y));
  const int added = ReadEmfRecordFile(folder.Path() + "/" + kRecordFileName, corner,
                                      *doc.GetLTypeArray(), *doc.GetObjManage());
  // Covers both an unreadable record file (−1) and one without strokes (0).
  if (added <= 0) {
    AfxMessageBox(kFailed);
    return false;
  }
  // The strokes are already in the drawing, so the result is true whatever the answer.
  if (AfxMessageBox(kAskDelete, MB_YESNO | MB_ICONQUESTION) == IDYES && deleteItem) deleteItem();
  return true;
}
