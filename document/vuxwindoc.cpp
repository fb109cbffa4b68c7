#include "document/vuxwindoc.h"

#include "settings/profile_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <unordered_set>
#include <vector>

#include "document/cntritem.h"
#include "document/earlyread.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/store/parts.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com100.h"

namespace {

// The program-wide serialisation version: one value for the whole run, shared
// by every document and serialiser.
int g_nFileVersion = 100;

constexpr double kNewSheetWidth = 841.0;
constexpr double kNewSheetHeight = 594.0;
constexpr double kNewSheetMargin = 10.0;
constexpr int kNewSheetSizeIndex = 1;

// Smallest sizes of the records that counts announce (bounds checks).
constexpr size_t kMinSheetBytes = 8 * 5 + 4 + 1;
constexpr size_t kMinLineTypeBytes = 1 + 4 + 4 + 4;

// kTextRepairedOnOpen with the first few places and texts repaired.
CString TextRepairsMessage(const std::vector<CArchive::TextRepair>& repairs) {
  std::string text = kTextRepairedOnOpen;
  constexpr size_t kShown = 5;
  for (size_t i = 0; i < repairs.size() && i < kShown; ++i) {
    const CArchive::TextRepair& r = repairs[i];
    // At most 40 characters of each text.
    std::string_view t = r.text.view();
    size_t end = 0;
    for (int chars = 0; end < t.size() && chars < 40; ++chars)
      for (++end; end < t.size() && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80;) ++end;
    text += "\n" + (r.place.IsEmpty() ? std::string("その他") : r.place.str()) + ": " + std::string(t.substr(0, end));
    if (end < t.size()) text += "…";
  }
  if (repairs.size() > kShown) text += "\nほか " + std::to_string(repairs.size() - kShown) + " か所";
  return CString(std::move(text));
}

}  // namespace

CVuxWinDoc::CVuxWinDoc() : CVuxWinDoc(Detached{}) {
  // A new document sets the program-wide version from its header as it was
  // before the 6.00 stamp: empty, 100.
  SetFileVersion(ParseFileVersion(CString()));
  ResolveDimensionLineTypes();
  UpdatePrintLineTypes();
}

CVuxWinDoc::CVuxWinDoc(Detached, bool quiet) : m_pObjManage(std::make_unique<CObjManage>()) {
  // A new sheet takes the paper defaults of the settings profile.
  const CProfileValues& profile = AppProfileValues();
  auto* sheet = new CPaperSpec(profile.dPaperWidth, profile.dPaperHeight, profile.dPaperMargin, profile.nPaperSize,
                               "用紙設定-1");
  m_papers.Add(sheet);
  m_papers.SetActiveId(0);
  m_pActivePaper = m_papers.GetActive();
  m_strHeader = kHeader600;
  m_nPrintBai = 1;  // while the line types are loaded
  ReadDefaultLineTypes(!quiet);
  UpdatePrintLineTypes();
  ResetScaleList();
  m_nPrintBai = profile.nPrintScale;
  BindStore();
}

CVuxWinDoc::~CVuxWinDoc() = default;

void CVuxWinDoc::BindStore() {
  m_pObjManage->SetLayerActivation(&m_layers);
  m_pObjManage->SetOnChange([this](const CStoreChange& change) {
    if (change.modified) SetModifiedFlag(true);
    // New strokes are drawn where they are added; strokes erased or changed
    // leave their old picture behind until the views paint again.
    if (change.kind == CStoreChange::ERASE || change.kind == CStoreChange::MODIFY ||
        change.kind == CStoreChange::CLEAR)
      UpdateAllViews();
  });
}

int CVuxWinDoc::GetFileVersion() { return g_nFileVersion; }
void CVuxWinDoc::SetFileVersion(int v) { g_nFileVersion = v; }

int CVuxWinDoc::ParseFileVersion(const CString& header) {
  if (header.IsEmpty()) return 100;
  // Characters 10 to 13 hold the version ("7.00"); the leading number counts.
  double v = numtext::Atof(header.Mid(10, 4).view()) * 100.0 + 0.5;
  if (!(v >= 0.0 && v < kMaxFileVersion + 1.0)) return kBadFileVersion;  // NaN too
  return int(v);
}

int CVuxWinDoc::SetHeaderText(const CString& header) {
  m_strHeader = header;
  int v = ParseFileVersion();
  if (v != kBadFileVersion) SetFileVersion(v);
  return v;
}

CString CVuxWinDoc::GetTitle() const {
  if (m_strPathName.IsEmpty()) return m_strTitleText.IsEmpty() ? CString("無題") : m_strTitleText;
  int slash = m_strPathName.ReverseFind('/');
  return m_strPathName.Mid(slash + 1);
}

void CVuxWinDoc::SetModifiedFlag(bool modified) {
  if (m_bModified == modified) return;
  m_bModified = modified;
  if (onModifiedChanged) onModifiedChanged(modified);
}

void CVuxWinDoc::ResetScaleList() {
  m_scales.RemoveAll();
  m_scales.AddScale(100.0);
  m_scales.SetCurrent(0);
}

void CVuxWinDoc::RebuildScaleList() {
  double current = m_scales.GetCurrentScale();
  m_scales.RemoveAll();
  // Each part of the stroke list (on threads of their own) names the scales
  // of its strokes in the order they first come in it; offered part after
  // part, they give the list in the order of the strokes, each scale once.
  const std::vector<CStroke*>& strokes = m_pObjManage->GetStrokeList()->Items();
  struct Part {
    std::vector<int> offered;
    int last = 0;  // the scale of the part's last stroke
  };
  const size_t parts = storeparts::PartsFor(strokes.size());
  std::vector<Part> found(parts);
  storeparts::InParts(strokes.size(), parts, [&](size_t k, size_t from, size_t to) {
    Part& part = found[k];
    // Strokes in a row mostly share their scale: the set is asked only
    // where the scale changes from the stroke before.
    std::unordered_set<int> seen;
    for (size_t i = from; i < to; ++i) {
      const int scale = strokes[i]->GetProperty(PROP_SCALE);
      if (i > from && scale == part.last) continue;
      part.last = scale;
      if (seen.insert(scale).second) part.offered.push_back(scale);
    }
  });
  for (const Part& part : found)
    for (int scale : part.offered)
      if (m_scales.FindScale(scale) < 0) m_scales.AddScale(scale);
  if (m_scales.GetSize() == 0) m_scales.AddScale(current > 0 ? current : 100.0);
  int idx = m_scales.FindScale(current);
  m_scales.SetCurrent(idx >= 0 ? idx : 0);
}

void CVuxWinDoc::SetActiveSheet(int id) {
  m_papers.SetActiveId(id);
  m_pActivePaper = m_papers.GetActive();
  for (IVuxView* v : m_views)
    if (CViewInfo* info = v->GetViewInfo()) info->SetPaper(m_pActivePaper);
}

void CVuxWinDoc::BindViewInfo(CViewInfo* info) {
  info->SetLTypeArrays(&m_ltypes, &m_printLTypes);
  info->SetPaper(m_pActivePaper);
  info->SetOriginPoints(&m_originPoint, &m_originValue);
}

int CVuxWinDoc::GetSnapLevel() const { return m_pObjManage->GetSnapLev(); }

void CVuxWinDoc::SetMaxUndoTimes(int n) { m_pObjManage->SetMaxUndoTimes(n); }

void CVuxWinDoc::AddView(IVuxView* v) { m_views.push_back(v); }

void CVuxWinDoc::RemoveView(IVuxView* v) { std::erase(m_views, v); }

void CVuxWinDoc::UpdateAllViews() {
  for (IVuxView* v : m_views) v->Invalidate();
}

void CVuxWinDoc::OffsetAllStrokes(const CDPoint& d) { m_pObjManage->GetStrokeList()->Offset(d, 1); }

// ---- undo ----

void CVuxWinDoc::OnUndo() {
  CObjManage* m = m_pObjManage.get();
  if (m->OnUndo() == 1) m->AddUndoCount();
  if (m->GetSnapLev() == 0 && m->IsSnaped()) m->SetSnapLev(1);
  UpdateAllViews();
}

void CVuxWinDoc::OnRedo() {
  CObjManage* m = m_pObjManage.get();
  if (m->OnRedo() == 1) m->SubUndoCount();
  UpdateAllViews();
}

bool CVuxWinDoc::CanUndo() const { return m_pObjManage->CanUndo(); }
bool CVuxWinDoc::CanRedo() const { return m_pObjManage->CanRedo(); }

// ---- the native format ----

namespace {

// A header the reader refuses before reading anything else; the message is
// the user's.
class HeaderRefused : public CArchiveException {
 public:
  explicit HeaderRefused(const char* message) : CArchiveException(badData, message) {}
};

// Sheets and origins read from a file: a size or place that is not a finite
// coordinate would carry the strokes (offset by it) out of every range.
double ReadSheetValue(CArchive& ar) {
  double v;
  ar >> v;
  if (!CPaperSpec::ValidValue(v)) CArchive::Throw(CArchiveException::badData, "paper sheet: value out of range");
  return v;
}

// What the reader refuses is not written either: a drawing that saves opens.
void CheckSheet(const CPaperSpec& p) {
  if (!p.IsValid())
    CArchive::Throw(CArchiveException::badData,
                    "用紙「" + p.GetName().str() + "」の大きさ・余白・位置が扱える範囲を超えています。");
}

// The width value of a line type in files below version 300 is a third of
// ours (the writer divides by 3, truncating).  Read back it is multiplied by
// 3, and the old thin line (0) becomes the thin line of the built-in table
// (1; both are drawn one pixel wide), so that an exported drawing opens with
// the widths it was exported with (only 2 has no old value of its own: it
// comes back as 1).  A damaged negative value is taken as read.
int WidthOfOldFile(int32_t v) {
  if (v < 0) return v;
  if (v == 0) return 1;
  return int(std::min<int64_t>(int64_t(v) * 3, INT32_MAX));
}

}  // namespace

CString CVuxWinDoc::HeaderForVersion(int n) {
  if (n <= 199) return kHeader104;
  if (n <= 299) return kHeader150;
  if (n <= 399) return kHeader304;
  if (n <= 499) return kHeader400;
  if (n <= 599) return kHeader500;
  if (n <= 699) return kHeader600;
  return kHeader700;
}

void CVuxWinDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteArchive(ar, m_strHeader);
    SetFileVersion(ar.GetVersion());
    if (!m_bKeepUndoList) m_pObjManage->ClearUndoList();
    RebuildScaleList();
    return;
  }

  SerializeHeader(ar);
  const int version = ar.GetVersion();
  SerializeReserved(ar);
  ReadLineTypes(ar, &m_ltypes, version);
  if (version < 300) {
    CLTypeArray discard;
    ReadLineTypes(ar, &discard, version);
  }
  m_layers.Serialize(ar);
  m_pObjManage->Serialize(ar);
  // Strokes a file cannot hold (a curve without points, say) would be left
  // out of the next save: they are left out here, as repairs, so that what
  // opens saves whole.
  if (version >= 600)
    if (const int dropped = m_pObjManage->GetStrokeList()->CorrectStroke(nullptr)) ar.NoteRepair(dropped);
  // Old layouts measure from the middle of the active sheet (the writer
  // offsets every layout below 600 the same way).
  if (version < 600 && m_pActivePaper) {
    OffsetAllStrokes(CDPoint(m_pActivePaper->GetWidth() / 2, m_pActivePaper->GetHeight() / 2) * -1.0);
    // A stroke carried out of range by that could be neither drawn nor saved.
    if (m_pObjManage->GetStrokeList()->HasBrokenStroke())
      CArchive::Throw(CArchiveException::badData, "stroke: coordinate out of range on the sheet");
  }
  if (version >= 600) SerializeFrameQuantities(ar);
  ReadItems(ar);
  RebuildScaleList();
}

void CVuxWinDoc::WriteArchive(CArchive& ar, const CString& header, std::map<int, int>* leftOut) const {
  const int version = ParseFileVersion(header);
  if (version == kBadFileVersion) CArchive::Throw(CArchiveException::badData, "the header names no version");
  ar.SetVersion(version);
  WriteHeaderBlock(ar, header, version);
  ar << int32_t(0);  // reserved
  WriteLineTypes(ar, m_ltypes, version);
  if (version < 300) {
    // Old layouts carry a second table with the dark colours in the light slot.
    std::unique_ptr<CLTypeArray> dark(m_ltypes.Copy());
    for (int i = 0; i < dark->GetSize(); ++i)
      if (CLineType2* lt = dark->GetLtype(i)) lt->SetColor(lt->GetColor2());
    WriteLineTypes(ar, *dark, version);
  }
  // Storing reads the table only.
  const_cast<CLayerActivation&>(m_layers).Serialize(ar);
  WriteStrokes(ar, version, leftOut);
  if (version >= 600) const_cast<CCom105table&>(m_quantity).Serialize(ar);
  WriteItems(ar, version);
}

void CVuxWinDoc::ReadItems(CArchive& ar) {
  uint32_t count = 0;
  ar >> count;
  std::vector<std::unique_ptr<CVuxWinCntrItem>> items;
  for (uint32_t i = 0; i < count; ++i) {
    // Each item takes at least its fixed fields: a count the file cannot
    // hold is damage, found before anything is made for it.
    if (ar.Remaining() < 2 + 8 + 16 + 32) CArchive::Throw(CArchiveException::endOfFile, "embedded objects: count past the end");
    std::unique_ptr<CVuxWinCntrItem> item(
        static_cast<CVuxWinCntrItem*>(ar.ReadOwnedObject(RUNTIME_CLASS(CVuxWinCntrItem))));
    if (!item) CArchive::Throw(CArchiveException::badData, "embedded objects: an empty entry");
    item->SetDocument(this);
    item->LoadFromStorage(m_storage.Root().Find(item->GetStorageName().str()));
    items.push_back(std::move(item));
  }
  m_items = std::move(items);
}

void CVuxWinDoc::WriteItems(CArchive& ar, int version) const {
  ar << uint32_t(m_items.size());
  // Below 600 there is one sheet and it lies at (0, 0): the items move with
  // the strokes from where the active sheet is (their corners are put back
  // at once; the drawing does not change).
  const CDPoint shift = version < 600 && m_pActivePaper ? CDPoint(m_pActivePaper->GetX(), m_pActivePaper->GetY())
                                                        : CDPoint(0, 0);
  for (const auto& item : m_items) {
    struct Restore {
      CVuxWinCntrItem* item;
      CDPoint p1, p2;
      ~Restore() { item->SetPaperCorners(p1, p2); }
    } restore{item.get(), item->GetPaper1(), item->GetPaper2()};
    item->SetPaperCorners(CDPoint(restore.p1.x - shift.x, restore.p1.y - shift.y),
                          CDPoint(restore.p2.x - shift.x, restore.p2.y - shift.y));
    ar.WriteObject(item.get());
  }
}

CVuxWinCntrItem* CVuxWinDoc::AddItem(std::unique_ptr<CVuxWinCntrItem> item, CompoundEntry storage) {
  if (!item) return nullptr;
  uint32_t number = 0;
  for (const auto& other : m_items) number = std::max(number, other->GetItemNumber() + 1);
  while (m_storage.Root().Find(CString::Formatted("Embedding %u", number).str())) ++number;
  item->SetItemNumber(number);
  item->SetDocument(this);
  storage.name = item->GetStorageName().str();
  storage.isStorage = true;
  m_storage.Root().children.push_back(std::move(storage));
  item->LoadFromStorage(m_storage.Root().Find(item->GetStorageName().str()));
  m_items.push_back(std::move(item));
  SetModifiedFlag(true);
  return m_items.back().get();
}

bool CVuxWinDoc::DeleteItem(CVuxWinCntrItem* item) {
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end()) return false;
  m_storage.Root().Remove((*it)->GetStorageName().str());
  m_items.erase(it);
  SetModifiedFlag(true);
  UpdateAllViews();
  return true;
}

void CVuxWinDoc::WriteStrokes(CArchive& ar, int version, std::map<int, int>* leftOut) const {
  const CMyObList* live = m_pObjManage->GetStrokeList();
  // Below 600 the strokes are measured from the middle of the active sheet:
  // copies are written, the drawing's own strokes never move.  Strokes that
  // a file cannot hold (no extent, coordinates out of range) are left out
  // of the copy the same way.
  std::unique_ptr<CMyObList> copy;
  if (version < 600) {
    const double w = m_pActivePaper ? m_pActivePaper->GetWidth() : kNewSheetWidth;
    const double h = m_pActivePaper ? m_pActivePaper->GetHeight() : kNewSheetHeight;
    const double x = m_pActivePaper ? m_pActivePaper->GetX() : 0.0;
    const double y = m_pActivePaper ? m_pActivePaper->GetY() : 0.0;
    copy.reset(live->Copy(CDPoint(w / 2 + x, h / 2 + y)));  // moved by minus the argument
  } else if (live->HasBrokenStroke()) {
    copy.reset(live->Copy(CDPoint(0, 0)));
  }
  if (copy) {
    if (leftOut)
      for (const CStroke* s : copy->Items())
        if (CMyObList::IsBroken(s)) ++(*leftOut)[s->GetStrokeType()];
    copy->CorrectStroke(nullptr);
  }
  const CMyObList* list = copy ? copy.get() : live;
  ar << int32_t(CObjManage::LAYOUT_VERSION);
  // Storing reads the list only.
  const_cast<CMyObList*>(list)->CStrokeList::Serialize(ar);
  if (copy) copy->DeleteAll();
}

void CVuxWinDoc::SerializeReserved(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(0);
  } else {
    int32_t reserved;
    ar >> reserved;
  }
}

void CVuxWinDoc::SerializeHeader(CArchive& ar) {
  if (ar.IsStoring()) {
    const int version = ParseFileVersion();
    if (version == kBadFileVersion) CArchive::Throw(CArchiveException::badData, "the header names no version");
    ar.SetVersion(version);
    SetFileVersion(version);
    WriteHeaderBlock(ar, m_strHeader, version);
  } else {
    ReadHeaderBlock(ar);
  }
}

void CVuxWinDoc::WriteHeaderBlock(CArchive& ar, const CString& header, int version) const {
  ar << header;
  for (const CString& t : m_strTitle) ar << t;
  if (version < 600) {
    CPaperSpec def(kNewSheetWidth, kNewSheetHeight, kNewSheetMargin, kNewSheetSizeIndex);
    const CPaperSpec* p = m_pActivePaper ? m_pActivePaper : &def;
    CheckSheet(*p);
    ar << p->GetWidth() << p->GetHeight() << p->GetMargin() << int32_t(p->GetSizeIndex());
  } else {
    ar << int32_t(m_papers.GetSize()) << int32_t(m_papers.GetActiveId());
    for (int i = 0; i < m_papers.GetSize(); ++i) {
      const CPaperSpec* p = m_papers.GetAt(i);
      CheckSheet(*p);
      ar << p->GetWidth() << p->GetHeight() << p->GetMargin() << int32_t(p->GetSizeIndex()) << p->GetX()
         << p->GetY() << p->GetName();
    }
  }
  for (double v : {m_originPoint.x, m_originPoint.y, m_originValue.x, m_originValue.y})
    if (!CPaperSpec::ValidValue(v)) CArchive::Throw(CArchiveException::badData, "座標原点が扱える範囲を超えています。");
  ar << m_originPoint.x << m_originPoint.y << m_originValue.x << m_originValue.y;
}

void CVuxWinDoc::ReadHeaderBlock(CArchive& ar) {
  CString header;
  ar >> header;
  CString titles[5];
  if (header.IsEmpty()) {
    header = kHeader600;  // title 1 is not in such a file
  } else {
    // "ZOREK5 verX.YY ...": a file that does not start so is not a drawing of
    // ours, and one that ends before the version digits names no version.
    if (header.GetLength() < 14 || header.Left(10) != CString("ZOREK5 ver")) throw HeaderRefused(kNotADrawing);
    ar >> titles[0];
  }
  // The version steers the rest of the archive; the program-wide mirror is
  // set only once the whole file has been read.
  const int version = ParseFileVersion(header);
  if (version == kBadFileVersion) throw HeaderRefused(kNotADrawing);
  if (version > kCurrentFileVersion) throw HeaderRefused(kNewerDrawing);
  m_strHeader = header;
  ar.SetVersion(version);
  {
    CArchive::Place place(ar, "図面の表題");
    for (int i = 1; i < 5; ++i) ar >> titles[i];
  }
  for (int i = 0; i < 5; ++i) m_strTitle[i] = titles[i];
  if (version < 600) {
    const double w = ReadSheetValue(ar), h = ReadSheetValue(ar), m = ReadSheetValue(ar);
    int32_t size;
    ar >> size;
    if (m_pActivePaper) {
      m_pActivePaper->SetWidth(w);
      m_pActivePaper->SetHeight(h);
      m_pActivePaper->SetMargin(m);
      m_pActivePaper->SetSizeIndex(size);
    }
  } else {
    int32_t count, active;
    ar >> count >> active;
    if (count < 0) CArchive::Throw(CArchiveException::badData, "negative sheet count");
    ar.CheckCount(uint64_t(count), kMinSheetBytes);
    std::vector<std::unique_ptr<CPaperSpec>> sheets;
    for (int i = 0; i < count; ++i) {
      const double w = ReadSheetValue(ar), h = ReadSheetValue(ar), m = ReadSheetValue(ar);
      int32_t size;
      ar >> size;
      const double x = ReadSheetValue(ar), y = ReadSheetValue(ar);
      CString name;
      CArchive::Place place(ar, "用紙名");
      ar >> name;
      sheets.push_back(std::make_unique<CPaperSpec>(w, h, m, size, name, x, y));
    }
    // A drawing always has a sheet; an active id that names none falls back
    // to the first sheet.
    if (sheets.empty())
      sheets.push_back(std::make_unique<CPaperSpec>(kNewSheetWidth, kNewSheetHeight, kNewSheetMargin,
                                                    kNewSheetSizeIndex, "用紙設定-1"));
    if (active < 0 || active >= int32_t(sheets.size())) active = 0;
    m_papers.RemoveAll();
    for (auto& s : sheets) m_papers.Add(s.release());
    m_papers.SetActiveId(active);
    m_pActivePaper = m_papers.GetActive();
  }
  m_originPoint.x = ReadSheetValue(ar);
  m_originPoint.y = ReadSheetValue(ar);
  m_originValue.x = ReadSheetValue(ar);
  m_originValue.y = ReadSheetValue(ar);
}

void CVuxWinDoc::SerializeLineTypes(CArchive& ar, CLTypeArray* table) {
  // The layout of the document's header.
  const int version = ParseFileVersion();
  if (version == kBadFileVersion) CArchive::Throw(CArchiveException::badData, "the header names no version");
  if (ar.IsStoring()) WriteLineTypes(ar, *table, version);
  else ReadLineTypes(ar, table, version);
}

void CVuxWinDoc::WriteLineTypes(CArchive& ar, const CLTypeArray& table, int version) {
  ar << int32_t(table.GetSize());
  const CLineType2 blank;
  for (int i = 0; i < table.GetSize(); ++i) {
    const CLineType2* lt = table.GetLtype(i);
    if (!lt) lt = &blank;  // a hole is written as the default entry
    ar << lt->GetName() << int32_t(lt->GetKind()) << int32_t(version < 300 ? lt->GetWidth() / 3 : lt->GetWidth())
       << uint32_t(lt->GetColor());
    if (version >= 300) ar << uint32_t(lt->GetColor2());
    if (version >= 113) {
      ar << lt->GetLineWidth() << int32_t(lt->GetSegCount());
      for (int k = 0; k < 8; ++k) ar << lt->GetSegment(k);
    }
  }
}

void CVuxWinDoc::ReadLineTypes(CArchive& ar, CLTypeArray* table, int version) {
  int32_t count;
  ar >> count;
  if (count <= 0) return;  // the table keeps its entries
  ar.CheckCount(uint64_t(count), kMinLineTypeBytes);
  std::vector<std::unique_ptr<CLineType2>> read;
  for (int i = 0; i < count; ++i) {
    CString name;
    int32_t kind, width;
    uint32_t light, dark = 0;
    CArchive::Place place(ar, "線種名");
    ar >> name >> kind >> width >> light;
    if (version >= 300) ar >> dark;
    else dark = CLineType2::DeriveDarkColor(light);
    const int w = version < 300 ? WidthOfOldFile(width) : width;
    if (version >= 113) {
      double lineWidth, seg[8];
      int32_t segCount;
      ar >> lineWidth >> segCount;
      for (double& s : seg) ar >> s;
      read.push_back(std::make_unique<CLineType2>(name, kind, w, lineWidth, light, dark, segCount, seg, 0));
    } else {
      auto lt = std::make_unique<CLineType2>(name, kind, w, COLORREF(light), COLORREF(dark), 0);
      lt->SetDefaultSegment(kind);
      read.push_back(std::move(lt));
    }
  }
  table->InitLType();
  for (auto& lt : read) table->Add(lt.release());
}

void CVuxWinDoc::SerializeFrameQuantities(CArchive& ar) { m_quantity.Serialize(ar); }

// ---- files ----

namespace {

// The busy state of the main frame for the time of a file operation: set on
// entry, dropped on every way out.
class BusyScope {
 public:
  BusyScope() {
    if (IMainFrame* f = FindMainFrame()) f->CommandState(1);
  }
  ~BusyScope() {
    if (IMainFrame* f = FindMainFrame()) f->CommandState(0);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

// What an open has read so far: the file, then the document its archive
// was read into (or why it could not be).
class CVuxWinDoc::FileRead {
 public:
  CompoundFile file;
  bool loaded = false;
  CString error;  // why the file or its archive could not be read
  std::unique_ptr<CVuxWinDoc> fresh;
  int version = 0;
  int repairs = 0;
  std::vector<CArchive::TextRepair> textRepairs;
  std::exception_ptr escaped;  // anything else the reading threw
};

void CVuxWinDoc::FileReadDelete::operator()(FileRead* read) const { delete read; }

CVuxWinDoc::FileReadPtr CVuxWinDoc::LoadFile(const CString& path) {
  FileReadPtr read(new FileRead);
  CompoundFile& file = read->file;
  // A file that is not a compound file is a drawing's archive only when it
  // starts with a drawing's header (the empty header of the version 6
  // layout is read inside compound files only): anything else is refused
  // before the rest of it is read.
  file.SetBareArchiveCheck([](std::string_view head, CString& why) {
    constexpr std::string_view kStart = "ZOREK5 ver";
    const size_t n = head.empty() ? 0 : static_cast<unsigned char>(head[0]);
    if (n >= 14 && n < 0xFF && head.substr(1, kStart.size()) == kStart) return true;
    why = kNotADrawing;
    return false;
  });
  read->loaded = file.Load(path);
  if (!read->loaded) read->error = file.LastErrorText();
  return read;
}

void CVuxWinDoc::ReadArchive(FileRead& read) {
  if (!read.loaded || read.fresh || read.escaped) return;
  const std::optional<CompoundFile::Arriving> contents = read.file.ContentsArriving();
  if (!contents) {
    read.error = "図面のデータがありません。";
    return;
  }
  // Read into a fresh document, taken over only when the whole archive was
  // read: a damaged file changes nothing.  Nothing program-wide changes
  // before the whole file has been read.
  std::unique_ptr<CVuxWinDoc> fresh;
  try {
    fresh.reset(new CVuxWinDoc(Detached{}, true));
    fresh->m_storage = std::move(read.file);
    // The archive is read where the stream's bytes are (mostly the file's
    // own, mapped: no copy), and let go of once read (saving writes a new
    // one anyway).
    CArchive ar{contents->bytes, contents->arriving};
    fresh->Serialize(ar);
    fresh->m_storage.DropContents();
    read.version = ar.GetVersion();
    read.repairs = ar.GetRepairCount();
    read.textRepairs = ar.GetTextRepairs();
  } catch (const HeaderRefused& e) {
    read.error = e.what();
    return;
  } catch (const CArchiveException& e) {
    read.error = CString("ファイルを読み込めません。\n") + ArchiveReadFailureText(e);
    return;
  } catch (...) {
    read.escaped = std::current_exception();
    return;
  }
  read.fresh = std::move(fresh);
}

bool CVuxWinDoc::TakeFileRead(FileReadPtr read, const CString& path, CString& error) {
  if (!TakeRead(*read, error)) return false;
  m_strPathName = path;
  if (!m_bTemplateCopy) CCom100::SetCom100Linetypes(&m_ltypes);
  return true;
}

bool CVuxWinDoc::OnOpenDocument(const CString& path, CString& error) {
  BusyScope busy;
  // The drawing of the command line may have been read ahead.
  FileReadPtr read = earlyread::Take(path);
  if (!read) {
    read = LoadFile(path);
    ReadArchive(*read);
  }
  return TakeFileRead(std::move(read), path, error);
}

bool CVuxWinDoc::OpenFromBytes(std::string bytes, CString& error) {
  CompoundFile file;
  if (!file.LoadBytes(std::move(bytes))) {
    error = file.LastErrorText();
    return false;
  }
  return ReadStorage(std::move(file), error);
}

bool CVuxWinDoc::ReadStorage(CompoundFile file, CString& error) {
  FileRead read;
  read.file = std::move(file);
  read.loaded = true;
  ReadArchive(read);
  return TakeRead(read, error);
}

bool CVuxWinDoc::TakeRead(FileRead& read, CString& error) {
  if (read.escaped) std::rethrow_exception(read.escaped);
  if (!read.fresh) {
    error = read.error;
    return false;
  }
  CVuxWinDoc& fresh = *read.fresh;
  const int version = read.version;
  std::swap(m_strHeader, fresh.m_strHeader);
  for (int i = 0; i < 5; ++i) std::swap(m_strTitle[i], fresh.m_strTitle[i]);
  std::swap(m_originPoint, fresh.m_originPoint);
  std::swap(m_originValue, fresh.m_originValue);
  std::swap(m_pObjManage, fresh.m_pObjManage);
  std::swap(m_quantity, fresh.m_quantity);
  m_items = std::move(fresh.m_items);
  for (auto& item : m_items) item->SetDocument(this);
  m_layers = fresh.m_layers;
  m_ltypes.CopyFrom(fresh.m_ltypes);
  // The dimension defaults against the table read, and its print table.
  ResolveDimensionLineTypes();
  UpdatePrintLineTypes();
  m_papers.RemoveAll();
  for (int i = 0; i < fresh.m_papers.GetSize(); ++i) m_papers.Add(new CPaperSpec(*fresh.m_papers.GetAt(i)));
  m_papers.SetActiveId(fresh.m_papers.GetActiveId());
  m_pActivePaper = m_papers.GetActive();
  BindStore();
  m_storage = std::move(fresh.m_storage);
  // The views draw with the sheets read (the line-type tables stay where they were).
  for (IVuxView* v : m_views)
    if (CViewInfo* info = v->GetViewInfo()) BindViewInfo(info);
  RebuildScaleList();
  SetFileVersion(version);
  SetModifiedFlag(false);
  UpdateAllViews();
  // Values out of range were repaired while reading: said once, after the open.
  if (read.repairs > 0) AfxMessageBox(CString(kRepairedOnOpen), MB_OK | MB_ICONINFORMATION);
  if (!read.textRepairs.empty()) AfxMessageBox(TextRepairsMessage(read.textRepairs), MB_OK | MB_ICONINFORMATION);
  return true;
}

CString CVuxWinDoc::LeftOutMessage(const std::map<int, int>& leftOut) {
  if (leftOut.empty()) return CString();
  static const std::map<int, const char*> kinds = {
      {STROKE_LINE, "線"},          {STROKE_ARC, "円・円弧"}, {STROKE_ELLIPSE, "楕円"},  {STROKE_SPLINE, "曲線"},
      {STROKE_TEXT, "文字"},        {STROKE_PULLOUT, "引出線"}, {STROKE_SIZE, "寸法"},  {STROKE_HATCH, "ハッチング"},
      {STROKE_POINTMARK, "点マーカ"}, {STROKE_BLOCK, "部品"},    {STROKE_IMAGE, "画像"}};
  std::string text = kStrokesLeftOut;
  for (const auto& [kind, count] : leftOut) {
    const auto name = kinds.find(kind);
    text += "\n" + std::string(name != kinds.end() ? name->second : "図形") + ": " + std::to_string(count);
  }
  return CString(std::move(text));
}

bool CVuxWinDoc::WriteTo(const CString& path, int version, CString& error, CString* leftOut) const {
  const CString header = version == ParseFileVersion() ? m_strHeader : HeaderForVersion(version);
  std::map<int, int> left;
  if (leftOut) *leftOut = CString();
  // The archive goes straight into the temporary file as it is written;
  // storages that the drawing does not interpret (embedded objects) are
  // written back as they were read, around it.  Data the archive refuses
  // gives the save up: the old file stays.
  // Anything else thrown goes on once the temporary file is gone.
  std::optional<CString> refused;
  std::exception_ptr escaped;
  const bool saved = m_storage.Save(path, [&](const CompoundFile::ContentsWriter& put) {
    CArchive ar(put);
    try {
      WriteArchive(ar, header, &left);
      ar.Flush();
    } catch (const CArchiveException& e) {
      if (!ar.SinkFailed()) refused = CString("保存できません: ") + e.what();
      return false;
    } catch (...) {
      escaped = std::current_exception();
      return false;
    }
    return true;
  });
  if (escaped) std::rethrow_exception(escaped);
  if (refused) {
    error = *refused;
    return false;
  }
  if (!saved) {
    error = m_storage.LastErrorText();
    return false;
  }
  if (leftOut) *leftOut = LeftOutMessage(left);
  return true;
}

bool CVuxWinDoc::OnSaveDocument(const CString& path, CString& error) {
  const int version = ParseFileVersion();
  CString leftOut;
  if (!WriteTo(path, version, error, &leftOut)) return false;
  if (!leftOut.IsEmpty()) AfxMessageBox(leftOut, MB_OK | MB_ICONEXCLAMATION);
  if (version != kBadFileVersion) SetFileVersion(version);
  if (!m_bKeepUndoList) m_pObjManage->ClearUndoList();
  RebuildScaleList();
  m_strPathName = path;
  SetModifiedFlag(false);
  return true;
}

bool CVuxWinDoc::DoFileSave(const CString& path, CString& error) {
  BusyScope busy;
  m_bKeepUndoList = 0;
  SetHeaderText(kHeader700);
  return OnSaveDocument(path, error);
}

int CVuxWinDoc::ExportArgument(unsigned id) {
  switch (id) {
    case ID_FILE_EXPORT_VER5: return 504;
    case ID_FILE_EXPORT_VER34: return 304;
    case ID_FILE_EXPORT_VER2: return 200;
    case ID_FILE_EXPORT_VER1: return 104;
    default: return 0;
  }
}

bool CVuxWinDoc::SaveAsOldVersion(int n, const CString& path, CString& error) {
  BusyScope busy;
  CString leftOut;
  if (!WriteTo(path, n, error, &leftOut)) return false;
  if (!leftOut.IsEmpty()) AfxMessageBox(leftOut, MB_OK | MB_ICONEXCLAMATION);
  return true;
}

bool CVuxWinDoc::OnExportCommand(unsigned id) {
  const int n = ExportArgument(id);
  if (n == 0) return false;
  FileDialogRequest request;
  request.open = false;
  request.filter = "ZOREK5 図面 (*.zrv)|*.zrv|全てのﾌｧｲﾙ (*.*)|*.*||";
  request.defaultExt = "zrv";
  request.initialName = GetTitle();
  CString path;
  if (!PromptFileName(request, path)) return false;
  CString error;
  if (!SaveAsOldVersion(n, path, error)) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}
