#include "document/vuxwindoc.h"

#include "app/settings/profile_values.h"

#include <cmath>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/vuxsub2/base/geom.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter.h"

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

}  // namespace

CVuxWinDoc::CVuxWinDoc() : CVuxWinDoc(Detached{}) {
  // A new document sets the program-wide version from its header as it was
  // before the 6.00 stamp: empty, 100.
  SetFileVersion(ParseFileVersion(CString()));
}

CVuxWinDoc::CVuxWinDoc(Detached) : m_pObjManage(std::make_unique<CObjManage>()) {
  // A new sheet takes the paper defaults of the settings profile.
  const CProfileValues& profile = AppProfileValues();
  auto* sheet = new CPaperSpec(profile.dPaperWidth, profile.dPaperHeight, profile.dPaperMargin, profile.nPaperSize,
                               "用紙設定-1");
  m_papers.Add(sheet);
  m_papers.SetActiveId(0);
  m_pActivePaper = m_papers.GetActive();
  m_strHeader = kHeader600;
  LoadLineTypes();
  ResetScaleList();
  m_nPrintBai = profile.nPrintScale;
  BindStore();
}

CVuxWinDoc::~CVuxWinDoc() = default;

void CVuxWinDoc::BindStore() {
  m_pObjManage->SetLayerActivation(&m_layers);
  m_pObjManage->SetOnChange([this](const CStoreChange& change) {
    if (change.modified) SetModifiedFlag(true);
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
  if (m_strPathName.IsEmpty()) return CString("無題");
  int slash = m_strPathName.ReverseFind('/');
  return m_strPathName.Mid(slash + 1);
}

void CVuxWinDoc::SetModifiedFlag(bool modified) {
  if (m_bModified == modified) return;
  m_bModified = modified;
  if (onModifiedChanged) onModifiedChanged(modified);
}

void CVuxWinDoc::LoadLineTypes() {
  m_ltypes.InitLType();
  m_ltypes.SetBuiltIn();
  m_ltypes.SetSequentialID();
  m_printLTypes.CopyFrom(m_ltypes);
}

void CVuxWinDoc::ResetScaleList() {
  m_scales.RemoveAll();
  m_scales.AddScale(100.0);
  m_scales.SetCurrent(0);
}

void CVuxWinDoc::RebuildScaleList() {
  double current = m_scales.GetCurrentScale();
  m_scales.RemoveAll();
  for (CStroke* s : m_pObjManage->GetStrokeList()->Items()) {
    double scale = s->GetProperty(PROP_SCALE);
    if (m_scales.FindScale(scale) < 0) m_scales.AddScale(scale);
  }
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

void CVuxWinDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!m_bKeepUndoList) m_pObjManage->ClearUndoList();
    double w = m_pActivePaper ? m_pActivePaper->GetWidth() : kNewSheetWidth;
    double h = m_pActivePaper ? m_pActivePaper->GetHeight() : kNewSheetHeight;
    CVect bounds(CDPoint(-(w + 1000000), -(h + 1000000)), CDPoint(w + 1000000, h + 1000000));
    m_pObjManage->GetStrokeList()->CorrectStroke(&bounds);
    SerializeHeader(ar);
    SerializeReserved(ar);
    SerializeLineTypes(ar, &m_ltypes);
    if (ar.GetVersion() < 300) {
      // Old layouts carry a second table with the dark colours in the light slot.
      std::unique_ptr<CLTypeArray> dark(m_ltypes.Copy());
      for (int i = 0; i < dark->GetSize(); ++i)
        if (CLineType2* lt = dark->GetLtype(i)) lt->SetColor(lt->GetColor2());
      SerializeLineTypes(ar, dark.get());
    }
    m_layers.Serialize(ar);
    if (ar.GetVersion() < 600) {
      double x = m_pActivePaper ? m_pActivePaper->GetX() : 0.0;
      double y = m_pActivePaper ? m_pActivePaper->GetY() : 0.0;
      // Old layouts measure from the middle of the sheet.  Offset moves by
      // minus its argument.
      OffsetAllStrokes(CDPoint(w / 2 + x, h / 2 + y));
      try {
        m_pObjManage->Serialize(ar);
      } catch (...) {
        OffsetAllStrokes(CDPoint(-(w / 2 + x), -(h / 2 + y)));
        throw;
      }
      OffsetAllStrokes(CDPoint(-(w / 2 + x), -(h / 2 + y)));
    } else {
      m_pObjManage->Serialize(ar);
      SerializeFrameQuantities(ar);
    }
    ar << uint32_t(0);  // embedded objects
    RebuildScaleList();
    return;
  }

  SerializeHeader(ar);
  SerializeReserved(ar);
  SerializeLineTypes(ar, &m_ltypes);
  if (ar.GetVersion() < 300) {
    CLTypeArray discard;
    SerializeLineTypes(ar, &discard);
  }
  m_layers.Serialize(ar);
  m_pObjManage->Serialize(ar);
  if (ar.GetVersion() <= 500 && m_pActivePaper) {
    OffsetAllStrokes(CDPoint(-m_pActivePaper->GetWidth() / 2, -m_pActivePaper->GetHeight() / 2));
  }
  if (ar.GetVersion() >= 600) SerializeFrameQuantities(ar);
  uint32_t items = 0;
  ar >> items;
  if (items != 0) CArchive::Throw(CArchiveException::badData, "embedded objects are not supported");
  RebuildScaleList();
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
  if (ar.IsStoring()) WriteHeaderBlock(ar);
  else ReadHeaderBlock(ar);
}

void CVuxWinDoc::WriteHeaderBlock(CArchive& ar) {
  const int version = ParseFileVersion();
  if (version == kBadFileVersion) CArchive::Throw(CArchiveException::badData, "the header names no version");
  ar << m_strHeader;
  SetFileVersion(version);
  ar.SetVersion(version);
  for (const CString& t : m_strTitle) ar << t;
  if (version < 600) {
    CPaperSpec def(kNewSheetWidth, kNewSheetHeight, kNewSheetMargin, kNewSheetSizeIndex);
    const CPaperSpec* p = m_pActivePaper ? m_pActivePaper : &def;
    ar << p->GetWidth() << p->GetHeight() << p->GetMargin() << int32_t(p->GetSizeIndex());
  } else {
    ar << int32_t(m_papers.GetSize()) << int32_t(m_papers.GetActiveId());
    for (int i = 0; i < m_papers.GetSize(); ++i) {
      const CPaperSpec* p = m_papers.GetAt(i);
      ar << p->GetWidth() << p->GetHeight() << p->GetMargin() << int32_t(p->GetSizeIndex()) << p->GetX()
         << p->GetY() << p->GetName();
    }
  }
  ar << m_originPoint.x << m_originPoint.y << m_originValue.x << m_originValue.y;
}

void CVuxWinDoc::ReadHeaderBlock(CArchive& ar) {
  CString header;
  ar >> header;
  CString titles[5];
  if (header.IsEmpty()) {
    header = kHeader600;  // title 1 is not in such a file
  } else {
    ar >> titles[0];
  }
  // The version steers the rest of the archive; the program-wide mirror is
  // set only once the whole file has been read.
  const int version = ParseFileVersion(header);
  if (version == kBadFileVersion) CArchive::Throw(CArchiveException::badData, "the header names no version");
  m_strHeader = header;
  ar.SetVersion(version);
  for (int i = 1; i < 5; ++i) ar >> titles[i];
  for (int i = 0; i < 5; ++i) m_strTitle[i] = titles[i];
  if (version < 600) {
    double w, h, m;
    int32_t size;
    ar >> w >> h >> m >> size;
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
      double w, h, m, x, y;
      int32_t size;
      CString name;
      ar >> w >> h >> m >> size >> x >> y >> name;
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
  ar >> m_originPoint.x >> m_originPoint.y >> m_originValue.x >> m_originValue.y;
}

void CVuxWinDoc::SerializeLineTypes(CArchive& ar, CLTypeArray* table) {
  // The layout of the document's header (the archive's own within Serialize).
  const int version = ParseFileVersion();
  if (version == kBadFileVersion) CArchive::Throw(CArchiveException::badData, "the header names no version");
  if (ar.IsStoring()) {
    ar << int32_t(table->GetSize());
    for (int i = 0; i < table->GetSize(); ++i) {
      const CLineType2* lt = table->GetLtype(i);
      ar << lt->GetName() << int32_t(lt->GetKind()) << int32_t(version < 300 ? lt->GetWidth() / 3 : lt->GetWidth())
         << uint32_t(lt->GetColor());
      if (version >= 300) ar << uint32_t(lt->GetColor2());
      if (version >= 113) {
        ar << lt->GetLineWidth() << int32_t(lt->GetSegCount());
        for (int k = 0; k < 8; ++k) ar << lt->GetSegment(k);
      }
    }
    return;
  }
  int32_t count;
  ar >> count;
  if (count <= 0) return;  // the table keeps its entries
  ar.CheckCount(uint64_t(count), kMinLineTypeBytes);
  std::vector<std::unique_ptr<CLineType2>> read;
  for (int i = 0; i < count; ++i) {
    CString name;
    int32_t kind, width;
    uint32_t light, dark = 0;
    ar >> name >> kind >> width >> light;
    if (version >= 300) ar >> dark;
    else dark = CLineType2::DeriveDarkColor(light);
    if (version >= 113) {
      double lineWidth, seg[8];
      int32_t segCount;
      ar >> lineWidth >> segCount;
      for (double& s : seg) ar >> s;
      read.push_back(std::make_unique<CLineType2>(name, kind, width, lineWidth, light, dark, segCount, seg, 0));
    } else {
      auto lt = std::make_unique<CLineType2>(name, kind, width, COLORREF(light), COLORREF(dark), 0);
      lt->SetDefaultSegment(kind);
      read.push_back(std::move(lt));
    }
  }
  table->InitLType();
  for (auto& lt : read) table->Add(lt.release());
}

void CVuxWinDoc::SerializeFrameQuantities(CArchive& ar) { m_quantity.Serialize(ar); }

// ---- files ----

bool CVuxWinDoc::OnOpenDocument(const CString& path, CString& error) {
  CompoundFile file;
  if (!file.Load(path)) {
    error = file.LastErrorText();
    return false;
  }
  if (!ReadStorage(std::move(file), error)) return false;
  m_strPathName = path;
  return true;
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
  const std::string* stream = file.Contents();
  if (!stream) {
    error = "図面のデータがありません。";
    return false;
  }
  // The archive is read from the stream's own bytes, taken out of the file
  // (no copy; saving writes a new one anyway).
  std::string contents = file.TakeContents();
  // Read into a fresh document and take its parts over only when the whole
  // archive was read: a damaged file changes nothing here.
  // Nothing program-wide changes before the whole file has been read.
  CVuxWinDoc fresh{Detached{}};
  fresh.m_storage = std::move(file);
  int version = 0;
  int repairs = 0;
  try {
    CArchive ar{std::string_view(contents)};
    fresh.Serialize(ar);
    version = ar.GetVersion();
    repairs = ar.GetRepairCount();
  } catch (const CArchiveException& e) {
    error = CString("ファイルを読み込めません: ") + e.what();
    return false;
  }
  std::swap(m_strHeader, fresh.m_strHeader);
  for (int i = 0; i < 5; ++i) std::swap(m_strTitle[i], fresh.m_strTitle[i]);
  std::swap(m_originPoint, fresh.m_originPoint);
  std::swap(m_originValue, fresh.m_originValue);
  std::swap(m_pObjManage, fresh.m_pObjManage);
  std::swap(m_quantity, fresh.m_quantity);
  m_layers = fresh.m_layers;
  m_ltypes.CopyFrom(fresh.m_ltypes);
  m_printLTypes.CopyFrom(m_ltypes);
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
  if (repairs > 0) AfxMessageBox(CString(kRepairedOnOpen), MB_OK | MB_ICONINFORMATION);
  return true;
}

bool CVuxWinDoc::OnSaveDocument(const CString& path, CString& error) {
  CArchive ar;
  try {
    Serialize(ar);
  } catch (const CArchiveException& e) {
    error = CString("保存できません: ") + e.what();
    return false;
  }
  // Storages that the drawing does not interpret (embedded objects) are
  // written back as they were read.
  m_storage.SetContents(ar.TakeBuffer());
  const bool saved = m_storage.Save(path);
  // The archive is in the file now (or will be made again): no copy stays
  // in memory beside the drawing.
  m_storage.SetContents(std::string());
  if (!saved) {
    error = m_storage.LastErrorText();
    return false;
  }
  m_strPathName = path;
  SetModifiedFlag(false);
  return true;
}

bool CVuxWinDoc::DoFileSave(const CString& path, CString& error) {
  if (IMainFrame* f = FindMainFrame()) f->CommandState(1);
  m_bKeepUndoList = 0;
  SetHeaderText(kHeader700);
  bool ok = OnSaveDocument(path, error);
  if (IMainFrame* f = FindMainFrame()) f->CommandState(0);
  return ok;
}
