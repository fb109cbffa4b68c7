/*
 * Builds a coloured contour map inside one outline from a data file whose rows belong to named
 * circles. SetSelectEnter drives the path: it takes the outline, shows the dialog, loads the data,
 * has an external tool estimate a value grid in m_grid and turns that grid into filled bands and
 * value texts in m_pResult. OnEntryStroke then hands this list to the drawing. Item, interval,
 * range and colours live in the run state, while data, grid and result belong to the command
 * object. The order matters, because each step reads what the one before it left in these members.
 */
#include "slope/area/com121.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/store/regions.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/process.h"
#include "interfaces/win/processwait.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com121dlg.h"
#include "slope/frames/framelists.h"
#include "slope/state/runstate.h"

using framelists::FreeList;

namespace {
const char* const kCaption = "アンカー緊張力マップ";
const CommandRegistrar kRegistration({
    .number = 121,
    .className = "CCom121",
    .create = MakeCommand<CCom121>,
    .caption = kCaption,
    .itemId = 32989,
    .strings = {{CCom121::IDS_COM121_GUIDE, "アンカー管理図に値を設定して下さい。"}},
});

const char* const kToolFolder = "Quorvin";
const char* const kToolName = "TessmarWrapper";
const char* const kWaiting = "コンターマップの値を推定しています…";

const char* const kDataUnreadable = "データファイルを読めません。\n";
const char* const kDataNoItems = "データファイルの 1 行目に識別 ID と項目名がありません。\n";
const char* const kNoWorkFolder = "作業フォルダを作れません。\n";
const char* const kInfileFailed = "推定ツールへの入力ファイルを書き込めません。\n";
const char* const kStaleOutfile = "前回の推定結果ファイルを削除できません。\n";
const char* const kToolNotStarted = "推定ツールを起動できません。\n";
const char* const kToolFailed = "推定ツールがエラーで終了しました（終了コード %d）。";
const char* const kToolKilled = "推定ツールが途中で終了しました。";
const char* const kGridMissing = "推定ツールの結果ファイルがありません。";
const char* const kGridBad = "推定ツールの結果ファイルが正しくありません（%s）。";
const char* const kNoContour = "等値線が見つかりません。\n等値線間隔と値の範囲を確認してください。";

constexpr double kHalfPi = 1.570796327;
constexpr double kSampleOffset = 0.01;  // paper mm left of a polygon's first side
constexpr double kTextGap = 2.0;        // value text above its point
constexpr double kTextSize = 3.5;
constexpr size_t kMessageMax = 300;     // characters of the tool's line shown

CString Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return CString(s.substr(a, b - a));
}

// The text of a data file: UTF-8 after a byte-order mark, else the
// program's code page.
std::string DecodeText(const std::string& bytes) {
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return bytes.substr(3);
  std::string text;
  // When Decode refuses the bytes, FromBytes still supplies a text, so an odd byte does not by
  // itself make the data file unreadable.
  if (cp932::Decode(bytes, text)) return text;
  return cp932::FromBytes(bytes).str();
}

// Splits at line feeds and drops one carriage return from the end of a line. Blank lines are kept
// as empty strings, but a final line feed adds no extra line: a, line feed, line feed, b, line
// feed gives three entries, the middle one empty.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The first line the tool wrote to its error output (shortened).
CString FirstLine(const CString& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return CString();
  for (const std::string& line : Lines(bytes)) {
    CString t = Trimmed(line);
    if (t.IsEmpty()) continue;
    std::string s = cp932::FromBytes(t.str()).str();
    if (s.size() > kMessageMax) s = s.substr(0, kMessageMax) + "…";
    return CString(s);
  }
  return CString();
}

// Item 0 is the field after the identifier. A negative item or a row too short for it gives
// kNoValue, so callers need only that one test.
double Value(const CCom121::Record& r, int item) {
  return item >= 0 && size_t(item) < r.values.size() ? r.values[size_t(item)] : contour::kNoValue;
}

// The fraction is cut off, not rounded: halfway between 0 and 255 gives 127.
int Byte(int a, int b, double t) { return int(a + (b - a) * t); }

COLORREF Blend(COLORREF a, COLORREF b, double t) {
  return RGB(Byte(GetRValue(a), GetRValue(b), t), Byte(GetGValue(a), GetGValue(b), t),
             Byte(GetBValue(a), GetBValue(b), t));
}
}  // namespace

// A COLORREF holds blue in its high byte and red in its low byte, so 0xFF0000 is blue and 0x0000FF
// is red. The row is the argument of SetDefaultColor; in a row, entry 0 stands at m_vmin and entry
// 7 at m_vmax.
const COLORREF CCom121::kPalette[2][8] = {
    {0xC5F6F5, 0xB7EFF5, 0x87D3F5, 0x5DA9F5, 0x497BF5, 0x3542E7, 0x2F28CA, 0x2E2385},
    {0x800000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0x800080}};

// These accessors return references into the run state, so an assignment through them also changes
// what the next command of this kind starts with.
ContourMapRun& CCom121::Run() { return SlopeRun().contour; }
CString& CCom121::m_data_pathname() { return Run().m_data_pathname; }
int& CCom121::m_val_id() { return Run().m_val_id; }
double& CCom121::m_contur_pitch() { return Run().m_contur_pitch; }
double& CCom121::m_vmin() { return Run().m_vmin; }
double& CCom121::m_vmax() { return Run().m_vmax; }
COLORREF* CCom121::m_color() { return Run().m_color; }

CCom121::CCom121() {
  m_bSelecting = 1;
  m_strGuide[0] = LoadResString(IDS_COM121_GUIDE);
  // First and last colour both 0 is taken as a scale not set up yet. Colours chosen earlier in the
  // run are kept.
  if (m_color()[0] == 0 && m_color()[7] == 0) SetDefaultColor(0);
}

CCom121::~CCom121() { FreeResult(); }

void CCom121::FreeResult() { FreeList(m_pResult); }

CString CCom121::GetComCaption() { return kCaption; }

void CCom121::GetGuideString(CString& guide) { guide = GetCT() == 0 ? m_strGuide[0] : CString(); }

void CCom121::OnCommandChoice() {
  // A selection made beforehand is dropped, so the outline has to be picked within the command.
  if (CObjManage* manage = GetManage()) manage->ResetSnapAll(1);
  CComBase::OnCommandChoice();
  SetMouseType(CURSOR_SELECT);
}

void CCom121::SetSelectEnter() {
  if (GetCT() != 0) return;
  MakeEdge();
  // While MakeEdge yields no outline the state stays at selection and the user can go on picking
  // lines.
  if (GetCT() == 0 || !m_pOutline) return;
  SetMouseType(CURSOR_DRAW);
  CCom121Dlg dlg;
  dlg.SetCommand(this);
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  // The data set must be filled before the tool runs: the tool's input points and the value texts
  // are both taken from it.
  LoadDataSet(dlg.GetDataPath());
  if (ExecQuorvinProc(m_val_id()) && MakeContour()) {
    SetCT(1);
    // OnEntryStroke enters nothing unless GetEnough is set, so this has to come first.
    SetEnough();
    OnEntryStroke();
    return;
  }
  // Nothing placed: the command goes back to the selection of an outline.
  FreeResult();
  // State 0 is what lets the next Enter pass the test at the top of this method.
  SetCT(0);
  m_bSelecting = 1;
  m_bAutoSet = 0;
  SetMouseType(CURSOR_SELECT);
}

CStroke* CCom121::OnEntryStroke() {
  CComBase::OnEntryStroke();
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  if (GetEnough() && m_pResult && view && manage) {
    // One above the highest group number in use ties bands and texts together without joining them
    // to an existing group.
    m_pResult->SetGroupID(manage->GetMaxGroupID() + 1);
    m_pResult->Offset(m_offset);
    view->EntryStrokeList(m_pResult, 0);
    // The strokes are the drawing's from here on, so the list is emptied before FreeResult
    // disposes of it.
    m_pResult->RemoveAll();
    view->Invalidate();
    OnEntryStrokeAfter();
  }
  FreeResult();
  PostSetCommand(0);
  return nullptr;
}

// ---------------------------------------------------------------- data

int CCom121::LoadDataSet(const CString& path) {
  // Every refusal also clears what an earlier file left, so old rows cannot be mapped under the
  // new file's name.
  auto refuse = [&](const CString& message) {
    m_dataSet.clear();
    m_idList.clear();
    m_itemNames.clear();
    m_nFields = 0;
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  };
  std::string bytes;
  CString error;
  if (!ReadWholeFile(path, bytes, &error)) return refuse(CString(kDataUnreadable) + error);
  const std::vector<std::string> lines = Lines(DecodeText(bytes));
  const std::vector<std::string> head = lines.empty() ? std::vector<std::string>() : contour::Fields(lines[0]);
  // The first line needs the identifier column and at least one item; with fewer than two fields
  // there is nothing to map.
  if (head.size() < 2) return refuse(CString(kDataNoItems) + path);

  // The named circles whose centres lie inside the outline (a later one of
  // the same name wins).
  std::map<CString, CDPoint> named;
  if (CObjManage* manage = GetManage())
    for (CStroke* s : manage->GetStrokeList()->Items()) {
      if (s->GetStrokeType() != STROKE_ARC || s->GetEntName().IsEmpty()) continue;
      const CDPoint centre = static_cast<CArc*>(s)->GetOri();
      // Without an outline no circle qualifies, and all data rows are then skipped below.
      if (m_pOutline && m_pOutline->PolyRgn(centre)) named[s->GetEntName()] = centre;
    }

  m_dataSet.clear();
  m_idList.clear();
  m_itemNames.clear();
  for (const std::string& h : head) m_itemNames.emplace_back(h);
  m_nFields = int(head.size());
  for (size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> fields = contour::Fields(lines[k]);
    const CString id(fields[0]);
    const auto found = named.find(id);
    // Rows are joined to circles by identifier. One without a circle inside the outline has no
    // position and is left out; the load still returns 1, even if no row matches.
    if (found == named.end()) continue;
    Record r;
    r.point = found->second;
    // Fields keep their column, whatever they hold: after the identifier, the fields 12.5, blank
    // and abc become 12.5, kNoValue, kNoValue.
    for (size_t i = 1; i < fields.size(); ++i) {
      double v = contour::kNoValue;
      // An empty field or one that is no number is no value.
      if (!contour::ParseNumber(fields[i], v)) v = contour::kNoValue;
      r.values.push_back(v);
    }
    // A repeated identifier replaces its record and keeps its place.
    if (!m_dataSet.count(id)) m_idList.push_back(id);
    m_dataSet[id] = std::move(r);
  }
  return 1;
}

bool CCom121::ItemRange(int item, double& lo, double& hi) const {
  // The limits start inverted, so an item without values leaves lo at 9e32 and hi at -9e32 and the
  // method returns false.
  lo = 9e32;
  hi = -9e32;
  for (const auto& [id, r] : m_dataSet) {
    const double v = Value(r, item);
    if (v == contour::kNoValue) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return lo <= hi;
}

void CCom121::SetMinMaxfromValue(int item) {
  if (item < 0 || item >= m_nFields) return;
  // The result is written even when the item has no values. The range then holds 9e32 and -9e32,
  // which IsMinMaxValid recognises as not set.
  ItemRange(item, m_vmin(), m_vmax());
}

// Exact comparison works here because ItemRange stores these same constants. Equal limits count as
// not set too, since eight colours cannot be spread over an empty range.
int CCom121::IsMinMaxValid() {
  return m_vmin() != m_vmax() && m_vmin() != 9e32 && m_vmax() != -9e32 ? 1 : 0;
}

// ---------------------------------------------------------------- the tool

CString CCom121::ToolPath() {
  if (!Run().toolPath.IsEmpty()) return Run().toolPath;
  return ProgramFolder() + "/" + kToolFolder + "/" + kToolName;
}

// Has the external tool estimate the grid for one item: writes the points to infile.csv, runs the
// tool, waits in a dialog and reads outfile.csv into m_grid. The grid is cleared first, so after a
// failure no earlier grid is left to be traced. Failures show a message, but a missing outline and
// a cancelled wait return false silently.
bool CCom121::ExecQuorvinProc(int item) {
  m_grid.Clear();
  m_toolMessage.Empty();
  if (!m_pOutline) return false;
  // This stays alive to the end of the method, because the tool's files lie in its folder until
  // the grid has been read. A work folder set in the run state is used as it is.
  std::unique_ptr<CPrivateFolder> own;
  CString folder = Run().workFolder;
  if (folder.IsEmpty()) {
    own = std::make_unique<CPrivateFolder>("zorek5-contour");
    folder = own->Path();
    if (folder.IsEmpty()) {
      AfxMessageBox(CString(kNoWorkFolder) + SystemErrorText(errno), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  const CString in = folder + "/infile.csv", out = folder + "/outfile.csv", errors = folder + "/tool-errors.txt";
  // A parameter file beside the installed tool is the user's tuning; else
  // the tool writes its defaults into the working folder.
  const CString tool = ToolPath();
  const CString installedParams = ProgramFolder() + "/" + kToolFolder + "/param.csv";
  std::error_code ec;
  // A tool chosen through toolPath does not get the installed parameters; its parameter file is
  // the one in the working folder.
  const CString param = Run().toolPath.IsEmpty() && std::filesystem::is_regular_file(installedParams.str(), ec)
                            ? installedParams
                            : folder + "/param.csv";

  std::string points;
  for (const auto& [id, r] : m_dataSet) {
    const double v = Value(r, item);
    // A point without a value is left out, as the tool would otherwise take kNoValue for a real
    // figure.
    if (v == contour::kNoValue) continue;
    // One line holds x, y and value with six decimals: 10.000000,20.000000,3.500000.
    points += CString::Formatted("%lf,%lf,%lf\r\n", r.point.x, r.point.y, v).str();
  }
  CString error;
  if (!WriteFileReplacing(in, points, &error)) {
    AfxMessageBox(CString(kInfileFailed) + error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // A grid left by an earlier run must never pass for this one's.
  std::filesystem::remove(out.str(), ec);
  // Removing a file that is not there sets no error. symlink_status looks at the name itself, so a
  // link with a missing target is also noticed.
  if (ec || std::filesystem::exists(std::filesystem::symlink_status(out.str(), ec))) {
    AfxMessageBox(CString(kStaleOutfile) + out, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }

  CDPoint lo, hi;
  m_pOutline->GetMinMax(lo, hi);
  // The box comes from the outline's extent and not from the points, because the bands have to
  // fill the outline even where no point is near.
  const contour::Box box = contour::GridBox(lo, hi);
  CChildProcess process;
  if (!process.Start(tool, contour::ToolArguments(in, out, param, box), true, errors)) {
    AfxMessageBox(CString(kToolNotStarted) + tool, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CProcessWaitDialog wait(process, kCaption, kWaiting);
  if (wait.DoModal() != IDOK) {
    process.Kill();  // cancelled: nothing is placed, nothing said
    return false;
  }
  // The process must have ended before its error text, its exit state and its result file are
  // read.
  process.Wait(-1);
  m_toolMessage = FirstLine(errors);
  const CString said = m_toolMessage.IsEmpty() ? CString() : "\n" + m_toolMessage;
  const ProcessResult& r = process.Result();
  // The exit code means something only when the tool exited by itself, so this is tested first.
  if (!r.exited) {
    AfxMessageBox(CString(kToolKilled) + said, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (r.exitCode != 0) {
    AfxMessageBox(CString::Formatted(kToolFailed, r.exitCode) + said, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CString why;
  if (!LoadGridValues(out, &why)) {
    // An empty reason means that the result file could not be read; otherwise it is the parser's
    // objection.
    AfxMessageBox((why.IsEmpty() ? CString(kGridMissing) : CString::Formatted(kGridBad, why.c_str())) + said,
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// Replaces m_grid with the file's grid. On failure the reason is left empty for an unreadable file
// and filled by the parser for bad content; quotes around the path are dropped.
bool CCom121::LoadGridValues(const CString& path, CString* why) {
  std::string p = path.str();
  while (!p.empty() && p.front() == '"') p.erase(p.begin());
  while (!p.empty() && p.back() == '"') p.pop_back();
  m_grid.Clear();
  std::string bytes;
  if (!ReadWholeFile(CString(p), bytes)) {
    if (why) why->Empty();
    return false;
  }
  CString reason;
  if (!contour::ParseGrid(bytes, m_grid, reason)) {
    if (why) *why = reason;
    return false;
  }
  // A valid range is kept, so several maps can share one colour scale. Only an unset one is
  // replaced by the grid's own limits.
  if (!IsMinMaxValid()) m_grid.MinMax(m_vmin(), m_vmax());
  return true;
}

// ---------------------------------------------------------------- tracing and bands

CMyObList* CCom121::MakeContour_AtValue(double level) {
  std::vector<std::vector<CDPoint>> lines = contour::TraceLevel(m_grid, level);
  // Null means that the grid has no line at this level. Otherwise the caller owns the list and its
  // strokes.
  if (lines.empty()) return nullptr;
  auto* list = new CMyObList;
  for (std::vector<CDPoint>& l : lines) {
    auto* line = new CLine(l);
    SetViewProperty(*line);
    list->AddTail(line);
  }
  return list;
}

// Traces all levels into m_pResult, then lets MakePolygon replace the lines by bands and
// AddValueText add the figures. It returns 1 only when at least one level gave a line.
int CCom121::MakeContour() {
  FreeResult();
  if (m_grid.Empty() || !m_pOutline) return 0;
  const double interval = m_contur_pitch();
  // Written as a negation so that NaN is refused along with zero and negative intervals.
  if (!(interval > 0) || !std::isfinite(interval)) {
    AfxMessageBox(contour::kBadIntervalText, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  double gmin = 0, gmax = 0;
  m_grid.MinMax(gmin, gmax);
  const long long count = contour::LevelCount(gmin, gmax, interval);
  // Checked before any tracing, since a tiny interval over a wide range would ask for an enormous
  // number of levels.
  if (count > contour::kMaxLevels) {
    AfxMessageBox(contour::TooManyLevelsText(count), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // Sets the decimals for the band names from the interval; it must come before MakePolygon, which
  // writes those names.
  val_keta();
  const double first = contour::FirstLevel(gmin, interval);
  for (long long k = 0; k < count; ++k) {
    // Multiplying from the first level keeps rounding errors from adding up as repeated addition
    // would.
    const double level = first + double(k) * interval;
    if (level > gmax) break;
    // Tracing a little below the level puts grid values equal to it clearly above the line instead
    // of exactly on it. With interval 10, level 20 is traced at 19.9999.
    CMyObList* lines = MakeContour_AtValue(level - interval * 1e-5);
    if (!lines) continue;
    if (!m_pResult) m_pResult = new CMyObList;
    m_pResult->AddTailList(lines);
    // The strokes now belong to m_pResult; only the empty list is deleted.
    lines->RemoveAll();
    delete lines;
  }
  if (!m_pResult) {
    AfxMessageBox(kNoContour, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // The lines are not clipped first: the splitter keeps only what lies
  // inside the outline.
  MakePolygon();
  AddValueText();
  return 1;
}

// Uses the traced lines as cuts through the outline and replaces them in m_pResult with one closed
// polygon for each face.
void CCom121::MakePolygon() {
  std::vector<regions::Polyline> cuts;
  if (m_pResult)
    for (CStroke* s : m_pResult->Items())
      if (s->GetStrokeType() == STROKE_LINE) {
        const CPointVec& pts = static_cast<CLine*>(s)->Points();
        cuts.emplace_back(pts.begin(), pts.end());
      }
  std::vector<regions::Face> faces;
  if (m_pOutline)
    faces = contour::BandFaces(regions::Polyline(m_pOutline->Points().begin(), m_pOutline->Points().end()), cuts);
  std::vector<CLine*> polygons;
  for (const regions::Face& f : faces) {
    // Only the outer border of a face becomes a stroke. A band that surrounds another therefore
    // covers it as well, and the drawing order has to bring the inner one back on top.
    auto* p = new CLine(f.outer);
    SetViewProperty(*p);
    polygons.push_back(p);
  }
  // Largest first: a band enclosed by another is drawn over it.
  std::stable_sort(polygons.begin(), polygons.end(),
                   [](const CLine* a, const CLine* b) { return std::fabs(a->GetArea()) > std::fabs(b->GetArea()); });
  // The traced lines may go now, because cuts took copies of their points and the faces are
  // finished.
  FreeResult();
  m_pResult = new CMyObList;
  for (CLine* p : polygons) m_pResult->AddTail(p);
  SetPolyContourProp();
}

void CCom121::SetPolyContourProp() {
  if (!m_pResult) return;
  const double interval = m_contur_pitch();
  for (CStroke* s : m_pResult->Items()) {
    if (s->GetStrokeType() != STROKE_LINE) continue;
    auto* p = static_cast<CLine*>(s);
    if (p->GetSize() < 2) continue;
    // With a positive area the interior lies to the left of the first side, which is where the
    // sample below is taken.
    if (p->GetArea() < 0) p->ReversePoints();
    const CDPoint a = *p->GetPt(0), b = *p->GetPt(1);
    const double angle = MyAtan(a, b) + kHalfPi;
    // On the border itself the value could belong to either neighbour, so the grid is read just
    // inside. For a first side from (0, 0) to (10, 0) the sample is (5, 0.01).
    const CDPoint sample((a.x + b.x) / 2 + std::cos(angle) * kSampleOffset,
                         (a.y + b.y) / 2 + std::sin(angle) * kSampleOffset);
    const double value = m_grid.ValueAt(sample);
    // Rounds down to the band's lower limit, also below zero. With interval 5 the value 12.3 gives
    // 10 and the name 10～15, while -2 gives -5 and the name -5～0.
    const double lower = std::floor(value / interval) * interval + 0.0;  // no "-0"
    p->SetEntName(ValToStr(lower) + "～" + ValToStr(lower + interval));
    // Coloured by the lower limit and not by the sampled value, so that separate areas of the same
    // band get the same colour.
    p->SetFillColor(ValToColor(lower));
  }
}

void CCom121::AddValueText() {
  // This overwrites the decimals used for the band names, so the texts can be added only after
  // MakePolygon has finished.
  val_keta2();
  if (!m_pResult) m_pResult = new CMyObList;
  for (const auto& [id, r] : m_dataSet) {
    const double v = Value(r, m_val_id());
    if (v == contour::kNoValue) continue;
    auto* t = new CText(ValToStr(v), CDPoint(r.point.x, r.point.y + kTextGap), kTextSize, kTextSize, 0.0, 0.0, 14);
    SetViewProperty(*t);
    m_pResult->AddTail(t);
  }
}

// ---------------------------------------------------------------- values and colours

int CCom121::Decimals(double v) {
  // Finds the fewest decimals at which cutting v off changes it by less than 1e-6. For 0.25,
  // cutting to 0 and then to 0.2 fails and two decimals match, so the result is 2.
  double scale = 1.0;
  for (int i = 0; i <= 9; ++i, scale *= 10.0)
    if (std::fabs(v - std::trunc(v * scale) / scale) < 1e-6) return i;
  return 10;
}

int CCom121::val_keta() { return m_nKeta = Decimals(m_contur_pitch()); }

// The value needing the most decimals decides for all texts of the item: 2.5 and 3 are written as
// 2.5 and 3.0. Without values the result is 0.
int CCom121::val_keta2() {
  int most = 0;
  for (const auto& [id, r] : m_dataSet) {
    const double v = Value(r, m_val_id());
    if (v != contour::kNoValue) most = std::max(most, Decimals(v));
  }
  return m_nKeta = most;
}

// The format depends on whichever of val_keta and val_keta2 ran last.
CString CCom121::ValToStr(double v) const { return CString::Formatted("%.*lf", m_nKeta, v); }

// The eight colours stand at equal steps from m_vmin to m_vmax and are mixed linearly between
// neighbours. With a range of 0 to 70, the value 25 lies between the steps 20 and 30 and gets the
// even mix of colours 2 and 3.
COLORREF CCom121::ValToColor(double v) {
  const double lo = m_vmin(), hi = m_vmax();
  const COLORREF* c = m_color();
  double s[8];
  for (int i = 0; i < 8; ++i) s[i] = lo + i * (hi - lo) / 7.0;
  for (int p = 0; p < 7; ++p)
    if (s[p] <= v && v <= s[p + 1]) {
      const double span = s[p + 1] - s[p];
      return Blend(c[p], c[p + 1], span > 0 ? (v - s[p]) / span : 0.0);
    }
  // Values outside the range take the nearest end colour, so bands beyond the chosen limits are
  // still filled.
  return v < s[0] ? c[0] : c[7];
}

void CCom121::SetDefaultColor(int palette) {
  // An unknown palette number leaves the current colours as they are.
  if (palette < 0 || palette > 1) return;
  std::copy(kPalette[palette], kPalette[palette] + 8, m_color());
}

void CCom121::ReverseColorSetting() { std::reverse(m_color(), m_color() + 8); }

void CCom121::BlendColorSetting(COLORREF first, COLORREF last) {
  // Multiplying before dividing by 7 makes the last step hit the end colour exactly. From 0 to 255
  // the steps begin 0, 36, 72 and end at 255.
  auto byte = [](int a, int b, int i) { return int(a + double((b - a) * i) / 7.0); };
  for (int i = 0; i < 8; ++i)
    m_color()[i] = RGB(byte(GetRValue(first), GetRValue(last), i), byte(GetGValue(first), GetGValue(last), i),
                       byte(GetBValue(first), GetBValue(last), i));
}
