// The drawing's line types: the list files, the dimension defaults, the used
// marks, renumbering and merging, the print table; the print scale and the
// scale list.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/profile_values.h"
#include "document/vuxwindoc.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/file_replace.h"
#include "interfaces/win/numtext.h"
#include "interfaces/win/prompter.h"
#include "dialogs/layerdlg2.h"
#include "slope/area/com100.h"

namespace {

CString& UserListFolder() {
  static CString folder;
  return folder;
}
CString& ShippedListFolder() {
  static CString folder;
  return folder;
}

bool FileExists(const CString& path) {
  std::error_code ec;
  return !path.IsEmpty() && std::filesystem::is_regular_file(std::filesystem::path(path.str()), ec);
}

// Splits a line into its blank-separated words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool Int(std::string_view w, int& v) { return numtext::Parse(w, v); }
bool Real(std::string_view w, double& v) { return numtext::Parse(w, v) && std::isfinite(v); }

// "%w.pf" in the C locale.
std::string Fixed(double v, int precision, int width) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
  std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
  if (int(s.size()) < width) s.insert(0, size_t(width - int(s.size())), ' ');
  return s;
}

// A line type's name as a list file holds it: escaped, up to its first line
// break and shortened (by whole characters) to what the reader takes, so
// that every line type written reads back in its place.  False when the
// name has no CP932 form.
bool ListName(const CString& full, std::string& out) {
  std::string_view name = full.view();
  name = name.substr(0, name.find_first_of("\r\n"));
  std::string kept;
  size_t bytes = 0;
  for (size_t i = 0; i < name.size();) {
    size_t n = 1;
    while (i + n < name.size() && (static_cast<unsigned char>(name[i + n]) & 0xC0) == 0x80) ++n;
    const std::string one(name.substr(i, n));
    std::string encoded;
    if (!cp932::Encode(CLineType::NameCnv(CString(one), 0).str(), encoded)) return false;
    if (bytes + encoded.size() > CVuxWinDoc::kMaxListName) break;
    bytes += encoded.size();
    kept += one;
    i += n;
  }
  out = CLineType::NameCnv(CString(kept), 0).str();
  return true;
}

}  // namespace

void CVuxWinDoc::SetLineTypeListFolders(const CString& userFolder, const CString& shippedFolder) {
  UserListFolder() = userFolder;
  ShippedListFolder() = shippedFolder;
}

CString CVuxWinDoc::LineTypeListPath() {
  return UserListFolder().IsEmpty() ? CString() : UserListFolder() + "/" + kLineList2;
}

bool CVuxWinDoc::ReadLineTypeList(const CString& path, bool newForm, CLTypeArray* table) {
  return ReadLineTypeList(path, newForm, table, true);
}

bool CVuxWinDoc::ReadLineTypeList(const CString& path, bool newForm, CLTypeArray* table, bool tell) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  const std::vector<int> skipped = ParseLineTypeList(bytes, newForm, table);
  // Every document reads the list: the lines skipped are told once a run
  // (a document a file is read into comes after the one that takes it,
  // which has told them).
  static std::set<std::string> told;
  if (tell && !skipped.empty() && told.insert(path.str()).second) {
    std::string lines;
    for (size_t i = 0; i < skipped.size() && i < 10; ++i) lines += (i ? "、" : "") + std::to_string(skipped[i]);
    if (skipped.size() > 10) lines += " ほか";
    AfxMessageBox(CString::Formatted(kLineListSkipped, path.c_str(), lines.c_str()), MB_OK | MB_ICONEXCLAMATION);
  }
  return true;
}

std::vector<int> CVuxWinDoc::ParseLineTypeList(std::string_view bytes, bool newForm, CLTypeArray* table) {
  std::vector<int> skipped;
  std::string_view rest(bytes);
  for (int number = 1; !rest.empty(); ++number) {
    const size_t nl = rest.find('\n');
    const std::string_view raw = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    const std::vector<std::string_view> w = Words(raw);
    if (w.empty()) continue;  // a blank line
    // A line that is not of the form is skipped whole; names are one word
    // of at most kMaxListName bytes.
    const size_t fields = newForm ? 15 : 5;
    if (w.size() != fields || w.back().size() > kMaxListName) {
      skipped.push_back(number);
      continue;
    }
    int light, dark, width, kind, count = 0;
    double lineWidth = 0.0, seg[8] = {};
    bool ok = Int(w[0], light) && Int(w[1], dark) && Int(w[2], width);
    if (newForm) {
      ok = ok && Real(w[3], lineWidth) && Int(w[4], kind) && Int(w[5], count);
      for (int k = 0; k < 8 && ok; ++k) ok = Real(w[6 + size_t(k)], seg[k]);
    } else {
      ok = ok && Int(w[3], kind);
    }
    if (!ok) {
      skipped.push_back(number);
      continue;
    }
    CString name = CLineType::NameCnv(cp932::FromBytes(w.back()), 1);
    if (newForm)
      table->Add(new CLineType2(name, kind, width, lineWidth, COLORREF(light), COLORREF(dark), count, seg, 0));
    else
      table->Add(new CLineType2(name, kind, width, COLORREF(light), COLORREF(dark), 0));
  }
  return skipped;
}

void CVuxWinDoc::LoadLineTypes() {
  ReadDefaultLineTypes();
  ResolveDimensionLineTypes();
  UpdatePrintLineTypes();
}

void CVuxWinDoc::ReadDefaultLineTypes(bool tell) {
  m_ltypes.InitLType();
  bool read = false;
  // The user's own list first, then the one shipped with the program; in
  // each folder "_LineList2.txt" wins over the older "_LineList.txt".
  for (const CString* folder : {&UserListFolder(), &ShippedListFolder()}) {
    if (read || folder->IsEmpty()) continue;
    const CString list2 = *folder + "/" + kLineList2;
    const CString list1 = *folder + "/" + kLineList1;
    if (FileExists(list2)) read = ReadLineTypeList(list2, true, &m_ltypes, tell);
    else if (FileExists(list1)) read = ReadLineTypeList(list1, false, &m_ltypes, tell);
  }
  if (m_ltypes.GetSize() == 0) m_ltypes.SetBuiltIn();
  m_ltypes.SetSequentialID();
}

bool CVuxWinDoc::SaveLineTypesAsDefault() const {
  const CString path = LineTypeListPath();
  if (path.IsEmpty()) return false;
  std::string text;
  if (!RenderLineTypeList(m_ltypes, text)) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(UserListFolder().str()), ec);
  return WriteFileReplacing(path, text);
}

bool CVuxWinDoc::RenderLineTypeList(const CLTypeArray& table, std::string& text) {
  text.clear();
  for (int i = 0; i < table.GetSize(); ++i) {
    const CLineType2* lt = table.GetLtype(i);
    if (!lt) continue;
    std::string line = std::to_string(int(lt->GetColor())) + ' ' + std::to_string(int(lt->GetColor2())) + ' ' +
                       std::to_string(lt->GetWidth()) + ' ' + Fixed(lt->GetLineWidth(), 3, 4) + ' ' +
                       std::to_string(lt->GetKind()) + ' ' + std::to_string(lt->GetSegCount());
    for (int k = 0; k < 8; ++k) line += ' ' + Fixed(lt->GetSegment(k), 1, 4);
    line += ' ';
    std::string name;
    if (!ListName(lt->GetName(), name)) return false;
    line += name;
    line += "\n";
    std::string bytes;
    if (!cp932::Encode(line, bytes)) return false;  // a name that has no CP932 form
    // Text files are written with CR LF.
    bytes.insert(bytes.size() - 1, 1, '\r');
    text += bytes;
  }
  return true;
}

std::pair<int, int> CVuxWinDoc::ResolveDimensionLineTypes() {
  return {m_ltypes.ResolveProfileString(CSizeObj::defSizeLineStr, CSizeObj::defSizeLTypeL, false),
          m_ltypes.ResolveProfileString(CSizeObj::defMarkLineStr, CSizeObj::defSizeLTypeM, false)};
}

void CVuxWinDoc::SetDimensionLineTypes(int first, int second) {
  // The choice is kept by name (the profile strings); an index is kept only
  // when no line type of the table names it (the layer's line type, -1).
  CSizeObj::UpdateSizeLTypeStr(&m_ltypes, first);
  CSizeObj::UpdateMarkLTypeStr(&m_ltypes, second);
  if (CSizeObj::defSizeLineStr.IsEmpty()) CSizeObj::defSizeLTypeL = first;
  if (CSizeObj::defMarkLineStr.IsEmpty()) CSizeObj::defSizeLTypeM = second;
}

void CVuxWinDoc::FollowDefaultLineTypes(const CLTypeArray& before, const std::function<int(int)>& map,
                                        const CLTypeArray& after) {
  CCom100::Settings().FollowLineTypeEdit(before, map, after);
  for (auto [text, keep] : {std::pair{&CSizeObj::defSizeLineStr, CSizeObj::defSizeLTypeL},
                            std::pair{&CSizeObj::defMarkLineStr, CSizeObj::defSizeLTypeM}}) {
    const int old = before.FindProfileString(*text, keep);
    if (!before.GetLtype(old)) continue;
    if (const CLineType2* entry = after.GetLtype(map(old))) *text = entry->MakeProfileString();
  }
}

void CVuxWinDoc::MarkUsedLineTypes() {
  m_pObjManage->UsedLineType(&m_ltypes);
  const CCom100Settings& slope = CCom100::Settings();
  for (int k = 0; k < 6; ++k)
    if (CLineType2* lt = m_ltypes.GetLtype(slope.FindOutputLineType(k, &m_ltypes))) lt->SetUsed(1);
}

bool CVuxWinDoc::OnLineTypes() {
  MarkUsedLineTypes();
  // A layer's own line type is in use as well: it cannot be deleted here.
  for (int i = 0; i < 256; ++i)
    if (const CLayer* layer = m_layers.GetLayer(i))
      if (CLineType2* lt = m_ltypes.GetLtype(layer->GetDependLinetypeId())) lt->SetUsed(1);
  CLtypeListDlg dlg;
  dlg.SetLTypeArray(&m_ltypes);
  dlg.EnableEditing(true);
  dlg.m_nLineType = std::max(0, m_ltypes.GetCurrent());
  if (dlg.DoModal() != IDOK) return false;
  CLineTypeEdit edit;
  edit.table = dlg.GetLTypeArray();
  edit.newIndex = dlg.GetNewIndexes();
  edit.saveAsDefault = dlg.GetSaveAsDefault();
  RenumberLineTypes(edit);
  return true;
}

void CVuxWinDoc::RenumberLineTypes(const CLineTypeEdit& edit, CLayerActivation* layers, int skipLayer) {
  auto map = [&edit](int id) {
    return (id >= 0 && id < int(edit.newIndex.size())) ? edit.newIndex[size_t(id)] : id;
  };
  for (CStroke* s : m_pObjManage->GetStrokeList()->Items()) {
    const int id = s->GetProperty(PROP_LTYPE);
    const int to = map(id);
    if (to != id) s->SetProperty(PROP_LTYPE, to);
  }
  // The run's default line types (slope output, dimensions) that named a
  // line type of this drawing name what it became.
  FollowDefaultLineTypes(m_ltypes, map, edit.table ? *edit.table : m_ltypes);
  if (edit.table) m_ltypes.CopyFrom(*edit.table);
  m_ltypes.SetCurrent(-1);
  CLayerActivation* table = layers ? layers : &m_layers;
  for (int i = 0; i < 256; ++i) {
    if (i == skipLayer) continue;
    if (CLayer* layer = table->GetLayer(i)) layer->SetDependLinetypeId(map(layer->GetDependLinetypeId()));
  }
  if (edit.saveAsDefault) SaveLineTypesAsDefault();
  UpdatePrintLineTypes();
  SetModifiedFlag(true);
  if (!m_views.empty())
    if (IMainFrame* f = FindMainFrame()) f->SyncToolbars(m_views.front(), 0);
}

