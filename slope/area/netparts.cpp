// The rockfall-net part catalogue: the part files of the folder
// "RocknetParts" by accessory kind, and parts loaded from them.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "framework/loadpart.h"
#include "framework/partfile.h"
#include "framework/viewenums.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/process.h"
#include "interfaces/win/settings_store.h"
#include "slope/area/com130setting.h"
#include "slope/area/netparts.h"
#include "slope/state/runstate.h"

namespace {

constexpr const char* kFolderName = "RocknetParts";

// Accessory words by kind (the first field of a part file's name).
constexpr const char* kWords[kNetPartKinds] = {"クロスクリップ", "クロスクリップ", "クロスクリップ", "グリップ", "グリップ",
                                               "アンカー",       "結合コイル",     "支柱",           "ターンバックル"};

bool IsFolder(const CString& path) {
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(path.str()), ec);
}

bool EndsWithZrp(const CString& s) { return s.GetLength() >= 4 && s.Right(4) == ".zrp"; }

// Checks the byte pattern: the lead byte gives the length, and the bytes after it have to be
// continuation bytes. A byte such as 0x83, which starts many CP932 characters, is no valid lead
// byte, so n becomes 0 and the name goes on to be decoded. An empty or plain ASCII name passes.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Stops at a sequence cut off by the end of the string before the loop below would read past
    // it, and at 0xC0 and 0xC1, which could only spell ASCII in two bytes.
    if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// A file name as the catalogue shows it: names written on Windows come in
// CP932 and are decoded (a name that is neither stays as it is).
CString DecodedName(const CString& raw) {
  // This test has to come first: the bytes of a UTF-8 name may also decode as CP932, but to the
  // wrong characters.
  if (IsUtf8(raw.view())) return raw;
  std::string out;
  return cp932::Decode(raw.view(), out) ? CString(std::move(out)) : raw;
}

bool LessNoCase(const CString& a, const CString& b) {
  // The cast to unsigned char is required, since std::tolower is undefined for negative values
  // other than EOF. Bytes are compared one by one, so Japanese names come in byte order, not
  // dictionary order.
  return std::lexicographical_compare(a.str().begin(), a.str().end(), b.str().begin(), b.str().end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// The name of a catalogue entry's file on disk.
CString OnDisk(const CString& name) {
  // The map holds only names that decoding changed, so a name not found is taken as the name on
  // disk. QueryPartsName fills it and has to run before this lookup.
  const auto& map = SlopeRun().nets.partsOnDisk;
  const auto it = map.find(name);
  return it == map.end() ? name : it->second;
}

}  // namespace

namespace netparts {

int ActiveLayer() {
  IVuxView* view = FindActiveView();
  return view ? view->GetDrawingValue(DV_LAYER) : 0;
}

const char* AccessoryWord(int kind) { return kind >= 0 && kind < kNetPartKinds ? kWords[kind] : ""; }

// Each axis is decided on its own and the first matching flag wins. Example: lo (0,0), hi (4,6),
// origin (2,0) and BP_RIGHT with BP_VCENTER give (4,3), or (4,0) when centreIsOrigin is set.
CDPoint BasePoint(const CDPoint& lo, const CDPoint& hi, unsigned flags, bool centreIsOrigin, const CDPoint& origin) {
  CDPoint b(0.0, 0.0);
  if (flags & CCom130Setting::BP_LEFT) b.x = lo.x;
  else if (flags & CCom130Setting::BP_HCENTER) b.x = centreIsOrigin ? origin.x : (lo.x + hi.x) / 2.0;
  else if (flags & CCom130Setting::BP_RIGHT) b.x = hi.x;
  else b.x = origin.x;
  if (flags & CCom130Setting::BP_BOTTOM) b.y = lo.y;
  else if (flags & CCom130Setting::BP_VCENTER) b.y = centreIsOrigin ? origin.y : (lo.y + hi.y) / 2.0;
  else if (flags & CCom130Setting::BP_TOP) b.y = hi.y;
  else b.y = origin.y;
  return b;
}

void Place(CBlock& block, const CDPoint& base, const CDPoint& pos, double angle, double size) {
  // The block draws a stroke p at R(a0)(S0 p) + ins0.  Placed anew it draws
  // R(a)(size (R(a0)(S0 p) + ins0 − base)) + pos.
  const CDPoint ins0 = block.GetInsertPoint();
  const CDPoint s0 = block.GetBlockScale();
  const double c = std::cos(angle), s = std::sin(angle);
  // A uniform size commutes with the rotation, so it can go into the block scale while the
  // insertion point takes the full transform. Example: ins0 (1,0), base (0,0), size 2, a quarter
  // turn and pos (10,10) give v = (2,0) and the new insertion point (10,12).
  const double vx = size * (ins0.x - base.x), vy = size * (ins0.y - base.y);
  block.SetInsertPoint(CDPoint(c * vx - s * vy + pos.x, s * vx + c * vy + pos.y));
  block.SetBlockScale(s0.x * size, s0.y * size);
  block.SetBlockAngle(block.GetBlockAngle() + angle);
}

bool Extent(const CBlock& block, CDPoint& lo, CDPoint& hi) { return block.GetMinMax(lo, hi) != FALSE; }

}  // namespace netparts

// Changes the path only. Loading lists the folder just when the kind's list is empty, so filled
// lists keep their names until QueryPartsName runs again.
void CCom130Setting::SetPartsFolder(const CString& folder) { SlopeRun().nets.partsFolder = folder; }

// Decided anew on each call: the folder set by SetPartsFolder, else the user's folder if it
// exists, else the program data folder, which is returned without testing that it exists.
CString CCom130Setting::GetPartsPath() {
  const CString& set = SlopeRun().nets.partsFolder;
  if (!set.IsEmpty()) return set;
  const CString user = UserSettingsFolder() + "/" + kFolderName;
  if (IsFolder(user)) return user;
  return ProgramDataFolder() + "/" + kFolderName;
}

// Fields are split at '#' and counted from 0; a missing field gives an empty string. The extension
// is dropped from whichever field ends in it, so file names and entity names read alike: field 1
// of both "グリップ#A型.zrp" and "グリップ#A型#MAIN" is "A型".
CString CCom130Setting::SeparatePartsName(const CString& name, int n) {
  if (n < 0) return CString();
  const std::string& s = name.str();
  size_t start = 0;
  for (int k = 0; k < n; ++k) {
    const size_t sep = s.find('#', start);
    if (sep == std::string::npos) return CString();
    start = sep + 1;
  }
  const size_t sep = s.find('#', start);
  CString field(s.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
  if (EndsWithZrp(field)) field = field.Left(field.GetLength() - 4);
  return field;
}

// Words repeat in kWords and the first match wins, so a cross clip gives 0 and a grip 3, never 1,
// 2 or 4. QueryPartsName and the sort key of the quantity table build on this.
int CCom130Setting::GetPartsTypeFromName(const CString& name) {
  const CString word = SeparatePartsName(name, 0);
  for (int k = 0; k < kNetPartKinds; ++k)
    if (word == kWords[k]) return k;
  return -1;
}

// Tells apart the kinds that share a word. The suffix becomes field 2 of the entity name, where
// the quantity table reads the role back.
const char* CCom130Setting::PartSuffix(int kind) {
  switch (kind) {
    case 0: case 3: return "#MAIN";
    case 1: case 4: return "#SUB";
    case 2: return "#EXT";
    default: return "";
  }
}

void CCom130Setting::QueryPartsName() {
  CNetPartsCatalogue& cat = m_parts_name();
  for (auto& list : cat) list.clear();
  auto& onDisk = SlopeRun().nets.partsOnDisk;
  onDisk.clear();
  // Names decoded, then sorted (the folder listing has no order): the
  // tables keep positions.
  std::vector<CString> names;
  for (const CString& raw : CLoadPart::ListFolder(GetPartsPath(), "zrp")) {
    const CString name = DecodedName(raw);
    if (!(name == raw)) onDisk[name] = raw;
    names.push_back(name);
  }
  std::stable_sort(names.begin(), names.end(), LessNoCase);
  for (const CString& name : names) {
    const int kind = GetPartsTypeFromName(name);
    if (kind >= 0) cat[size_t(kind)].push_back(name);
  }
  // The name alone yields only kinds 0 and 3 for clips and grips, so the kinds sharing their word
  // get copies of the finished, sorted lists.
  cat[1] = cat[0];
  cat[2] = cat[0];
  cat[4] = cat[3];
}

// Returns a new block owned by the caller, or null with the reason in m_strError. Only the first
// stroke of the file is used and it has to be a block; the copy is put on the active layer.
CBlock* CCom130Setting::LoadPart(const CString& path, const CString& displayName) {
  partfile::Contents contents;
  CString error;
  if (!partfile::Read(path, contents, error)) {
    m_strError = CString(kNoPartsMessage) + "\n部品ファイル「" + displayName + "」を読めません：" + error;
    return nullptr;
  }
  const CStroke* first = contents.list ? contents.list->GetHead() : nullptr;
  if (!first || first->GetStrokeType() != STROKE_BLOCK) {
    m_strError = CString(kNoPartsMessage) + "\n部品ファイル「" + displayName + "」に部品がありません";
    return nullptr;
  }
  auto* block = new CBlock(*static_cast<const CBlock*>(first));
  block->SetProperty(PROP_LAYER, netparts::ActiveLayer());
  return block;
}

// The caller must have checked kind. The list is held by reference, so it shows the names that
// QueryPartsName fills in. The index counts from 0 but the message from 1: index 2 in a list of
// two files reports that there are not 3.
CBlock* CCom130Setting::LoadListed(int kind, int index) {
  std::vector<CString>& list = m_parts_name()[size_t(kind)];
  if (list.empty()) QueryPartsName();
  if (index < 0 || size_t(index) >= list.size()) {
    m_strError = CString(kNoPartsMessage) + "\n「" + GetPartsPath() + "」に" + kWords[kind] + "の部品ファイルが " +
                 CString(std::to_string(index + 1)) + " 個ありません";
    return nullptr;
  }
  const CString name = list[size_t(index)];
  // The file is opened by its name on disk, while messages and the entity name use the decoded
  // one. Kind 1 with "クロスクリップ#A型.zrp" becomes "クロスクリップ#A型#SUB".
  CBlock* block = LoadPart(GetPartsPath() + "/" + OnDisk(name), name);
  if (block) block->SetEntName(name.Left(name.GetLength() - 4) + PartSuffix(kind));
  return block;
}

// A kind out of range returns null with m_strError left empty, so callers have to test the
// pointer, not the message.
CBlock* CCom130Setting::CreateParts(int kind, int index, int /*reserved*/) {
  m_strError.Empty();
  if (kind < 0 || kind >= kNetPartKinds) return nullptr;
  return LoadListed(kind, index);
}

// Loads a part by grade instead of list position and places it with its chosen base point at
// (0,0), turned by angle in radians. Kind 5 with grade "D25" reads "アンカー#D25.zrp". The caller owns
// the block.
CBlock* CCom130Setting::CreateParts2(int kind, const CString& grade, unsigned flags, double angle, double magnification) {
  m_strError.Empty();
  if (kind < 0 || kind >= kNetPartKinds) return nullptr;
  CBlock* block = nullptr;
  if (grade.IsEmpty() || grade == "-") {
    // No grade: the kind's first file, placed like any other.
    block = LoadListed(kind, 0);
  } else {
    // A grade names a file of the part folder, nothing outside it.
    if (grade.Find('/') >= 0 || grade.Find('\\') >= 0 || grade == "." || grade == "..") {
      m_strError = CString(kNoPartsMessage) + "\n部品の規格名「" + grade + "」は使えません";
      return nullptr;
    }
    CString relative = CString(kWords[kind]) + "#" + grade;
    if (!EndsWithZrp(relative)) relative += ".zrp";
    // Not for the list itself: the listing also fills partsOnDisk, without which OnDisk could not
    // find a file whose name is in CP932.
    if (m_parts_name()[size_t(kind)].empty()) QueryPartsName();
    block = LoadPart(GetPartsPath() + "/" + OnDisk(relative), relative);
    if (block) block->SetEntName(relative.Left(relative.GetLength() - 4) + PartSuffix(kind));
  }
  if (!block) return nullptr;
  CDPoint lo, hi;
  // A block without extent gets a zero box, so the edge flags yield 0 instead of unset values.
  if (!netparts::Extent(*block, lo, hi)) lo = hi = CDPoint(0.0, 0.0);
  const CDPoint ins0 = block->GetInsertPoint();
  const CDPoint base = netparts::BasePoint(lo, hi, flags, true, ins0);
  netparts::Place(*block, base, CDPoint(0.0, 0.0), angle, magnification);
  return block;
}

// Stops at the first kind that fails and returns 0, with m_strError from that kind's CreateParts.
// The failed kind is then empty, earlier kinds are new and later ones still hold what they had
// before the call.
int CCom130Setting::PreparePartsSource() {
  m_strError.Empty();
  for (int k = 0; k < kNetPartKinds; ++k) {
    m_partsSource[size_t(k)].reset();
    std::unique_ptr<CBlock> b(CreateParts(k, GetProfValue(2, m_nPattern, k)));
    if (!b) return 0;
    b->SetProperty(PROP_SCALE, int(m_dScale));
    m_partsSource[size_t(k)] = std::move(b);
  }
  return 1;
}

void CCom130Setting::ClearPartsSource() {
  for (auto& b : m_partsSource) b.reset();
}

// The pointer stays owned by this object and ends with the next PreparePartsSource or
// ClearPartsSource.
const CBlock* CCom130Setting::GetPartsSource(int kind) const {
  return kind >= 0 && kind < kNetPartKinds ? m_partsSource[size_t(kind)].get() : nullptr;
}

// Measures the prepared source part, so PreparePartsSource has to come first; a kind without
// source or extent gives 0.0.
double CCom130Setting::GetPartWd(int kind, int vertical, double /*ignored*/) const {
  const CBlock* b = GetPartsSource(kind);
  CDPoint lo, hi;
  if (!b || !netparts::Extent(*b, lo, hi)) return 0.0;
  const double extent = vertical ? hi.y - lo.y : hi.x - lo.x;
  return extent * SizeFactor(GetProfValue(4, m_nPattern, kind));
}

// ---- the part files shipped with the program ----
//
// Drawn in paper mm around the part's origin at a size of 1.0: a part that
// stands on a point (anchor, post, turnbuckle) rises from y = 0.

namespace {

void Poly(CMyObList& l, std::initializer_list<CDPoint> pts) { l.AddTail(new CLine(std::vector<CDPoint>(pts))); }

void Box(CMyObList& l, double x0, double y0, double x1, double y1) {
  Poly(l, {CDPoint(x0, y0), CDPoint(x1, y0), CDPoint(x1, y1), CDPoint(x0, y1), CDPoint(x0, y0)});
}

// The first '#' field of name has to be a word of kWords, or QueryPartsName would leave the file
// out of the catalogue.
struct PartShape {
  const char* name;
  void (*draw)(CMyObList&);
};

// Cross clips: a square turned by 45° with its two crossing ropes' plates.
void ClipMain(CMyObList& l) {
  Poly(l, {CDPoint(0, -1.2), CDPoint(1.2, 0), CDPoint(0, 1.2), CDPoint(-1.2, 0), CDPoint(0, -1.2)});
  Poly(l, {CDPoint(-0.6, -0.6), CDPoint(0.6, 0.6)});
  Poly(l, {CDPoint(-0.6, 0.6), CDPoint(0.6, -0.6)});
}
void ClipSub(CMyObList& l) {
  Poly(l, {CDPoint(0, -0.9), CDPoint(0.9, 0), CDPoint(0, 0.9), CDPoint(-0.9, 0), CDPoint(0, -0.9)});
  Poly(l, {CDPoint(-0.45, 0), CDPoint(0.45, 0)});
}
void ClipEnd(CMyObList& l) {
  Box(l, -1.0, -0.6, 1.0, 0.6);
  Poly(l, {CDPoint(-1.0, 0), CDPoint(1.0, 0)});
}
// Grips: a U-bolt over a saddle, along the rope (y).
void GripMain(CMyObList& l) {
  Box(l, -0.8, 0.0, 0.8, 0.6);
  Poly(l, {CDPoint(-0.5, 0.6), CDPoint(-0.5, 2.2), CDPoint(0.5, 2.2), CDPoint(0.5, 0.6)});
  Poly(l, {CDPoint(-0.8, 1.6), CDPoint(0.8, 1.6)});
}
void GripSub(CMyObList& l) {
  Box(l, -0.6, 0.0, 0.6, 0.5);
  Poly(l, {CDPoint(-0.4, 0.5), CDPoint(-0.4, 1.6), CDPoint(0.4, 1.6), CDPoint(0.4, 0.5)});
}
// Anchor: a head plate on a bar driven into the ground.
void Anchor(CMyObList& l) {
  Box(l, -1.5, 0.0, 1.5, 0.6);
  Poly(l, {CDPoint(0, 0.6), CDPoint(0, 3.0)});
  Poly(l, {CDPoint(-0.8, 3.0), CDPoint(0, 4.0), CDPoint(0.8, 3.0), CDPoint(-0.8, 3.0)});
}
// Joint coil: a coiled wire drawn as a zigzag.
void Coil(CMyObList& l) {
  Poly(l, {CDPoint(-2.0, 0), CDPoint(-1.5, 0.6), CDPoint(-1.0, -0.6), CDPoint(-0.5, 0.6), CDPoint(0, -0.6),
           CDPoint(0.5, 0.6), CDPoint(1.0, -0.6), CDPoint(1.5, 0.6), CDPoint(2.0, 0)});
}
// Post: an H-section standing on a base plate.
void Post(CMyObList& l) {
  Box(l, -1.5, 0.0, 1.5, 0.5);
  Box(l, -0.6, 0.5, 0.6, 6.0);
  Poly(l, {CDPoint(-1.0, 6.0), CDPoint(1.0, 6.0)});
}
// Turnbuckle: an open frame between two eye bolts.
void Turnbuckle(CMyObList& l) {
  Poly(l, {CDPoint(0, 0), CDPoint(0, 1.0)});
  Box(l, -0.7, 1.0, 0.7, 4.0);
  Poly(l, {CDPoint(0, 4.0), CDPoint(0, 5.0)});
}

// Sorted by name, types A, B and C of the clips land at positions 0, 1 and 2 of the list that
// kinds 0 to 2 share, provided the folder holds no other clips.
constexpr PartShape kShipped[] = {
    {"クロスクリップ#A型.zrp", ClipMain}, {"クロスクリップ#B型.zrp", ClipSub}, {"クロスクリップ#C型.zrp", ClipEnd},
    {"グリップ#A型.zrp", GripMain},       {"グリップ#B型.zrp", GripSub},       {"アンカー#D25.zrp", Anchor},
    {"結合コイル#φ4.0.zrp", Coil},        {"支柱#H200.zrp", Post},             {"ターンバックル#M20.zrp", Turnbuckle},
};

}  // namespace

std::vector<netparts::ShippedPart> netparts::ShippedParts() {
  std::vector<ShippedPart> out;
  for (const PartShape& p : kShipped) {
    CMyObList strokes;
    p.draw(strokes);
    CDPoint lo(0, 0), hi(0, 0);
    strokes.SetMinMax();
    strokes.GetMinMax(lo, hi);
    out.push_back({p.name, partfile::Encode(CString(kFolderName) + "\\" + p.name, CDib(), lo, hi, strokes, nullptr, nullptr)});
    // The strokes were made with new by Poly and are freed here, after Encode has turned them into
    // bytes.
    strokes.DeleteAll();
  }
  return out;
}
