/*
 * Runs the part browser: lists a folder's files, shows up to four as pictures and turns the chosen
 * one into scaled strokes. A path passes through ListFolder, which fills the name list, then
 * ResetScrollPos, which sets selection and top row, then Redraw, which fills the slots; each step
 * uses what the one before left. The selection is an index into the name list, not a slot number,
 * so it survives scrolling. CreateParts works from the members and not from the controls, so it
 * can run after the dialog has closed.
 */
#include "framework/loadpart.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "framework/frameworkstrings.h"
#include "framework/partfile.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/win/dc.h"

namespace {


// The function-local static is built on first use, so SetProgramFolder works even during static
// initialisation.
CString& ProgramFolder() {
  static CString folder;
  return folder;
}

// Profile paths keep the Windows separator; here both separate.
CString Normalised(const CString& path) {
  std::string s = path.str();
  std::replace(s.begin(), s.end(), '\\', '/');
  return CString(s);
}

int LastSeparator(const CString& path) {
  const std::string& s = path.str();
  const size_t at = s.find_last_of("/\\");
  return at == std::string::npos ? -1 : int(at);
}

// Compares folded bytes, then length: "ab" comes before "ABC", while "a.zrp" and "A.zrp" are
// neither less nor greater. The casts are needed because tolower is undefined for negative char
// values.
bool LessNoCase(const CString& a, const CString& b) {
  const std::string& x = a.str();
  const std::string& y = b.str();
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i < n; ++i) {
    const int cx = std::tolower(static_cast<unsigned char>(x[i]));
    const int cy = std::tolower(static_cast<unsigned char>(y[i]));
    if (cx != cy) return cx < cy;
  }
  return x.size() < y.size();
}

bool IsFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

}  // namespace

void CPartThumbnail::DrawItem(CDC& dc, const CRect& rect, int, UINT) { m_owner.DrawThumbnail(dc, rect, m_slot); }

bool CPartThumbnail::OnLButtonDown(CPoint, CSize) {
  m_owner.OnClickSlot(m_slot);
  return true;
}

CLoadPart::CLoadPart(IVuxView* parent, const CString& title, const CString& extension, const CString& path)
    : CDialog(IDD), m_pParent(parent), m_strPath(path), m_strTitle(title), m_strExt(extension) {}

// The thumbnails are detached before the vector destroys them, so no control keeps a pointer to a
// dead object.
CLoadPart::~CLoadPart() {
  for (auto& t : m_thumbs) t->UnsubclassWindow();
}

void CLoadPart::SetProgramFolder(const CString& folder) { ProgramFolder() = folder; }

// ---------------------------------------------------------------- rules

std::vector<CString> CLoadPart::ListFolder(const CString& folder, const CString& extension) {
  std::vector<CString> found;
  std::error_code ec;
  std::filesystem::directory_iterator it(std::filesystem::path(folder.str().empty() ? "." : folder.str()), ec);
  if (ec) return {};
  const std::string want = "." + extension.str();
  // increment(ec) reports a failure through ec instead of throwing; the names found until then are
  // kept.
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    const std::string name = it->path().filename().string();
    // A name must be longer than the suffix, so a file called just ".zrp" is not listed.
    if (name.size() <= want.size()) continue;
    // The extension matches without regard to case, as "*.zrp" does.
    const std::string tail = name.substr(name.size() - want.size());
    if (!std::equal(tail.begin(), tail.end(), want.begin(), want.end(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      continue;
    found.emplace_back(name);
  }
  // The system gives no order: byte order first, so that equal names (a.zrp
  // and A.zrp) keep one order from run to run.
  std::sort(found.begin(), found.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
  std::vector<CString> list;
  // Inserting before the first greater entry keeps equal names in byte order: B.zrp, a.zrp, b.zrp
  // become a.zrp, B.zrp, b.zrp.
  for (const CString& name : found) {
    // Before the first entry that is greater, else at the end.
    auto at = std::find_if(list.begin(), list.end(), [&](const CString& e) { return LessNoCase(name, e); });
    list.insert(at, name);
  }
  return list;
}

// Rows needed, rounded up, less the two that are visible. 7 entries need 4 rows: 7 / 2 - 2 = 1,
// plus 1 for the odd entry, gives 2. Short lists come out negative and give 0.
int CLoadPart::ScrollMax(int count) {
  int r = count / 2 - 2;
  if (count % 2) ++r;
  return r < 0 ? 0 : r;
}

// With 6 entries, index 5 lies in row 2, the last, so row 1 becomes the top and shows entries 2 to
// 5. The clamp covers short lists: index 2 of 4 gives row 1, cut to 0.
int CLoadPart::StartRow(int count, int index) {
  if (index < 0) return 0;
  int row = index / 2;
  // An entry in the last row shows in the lower half.
  if (index > 2 && index / 2 * 2 + 2 >= count) row = index / 2 - 1;
  return std::clamp(row, 0, ScrollMax(count));
}

// ---------------------------------------------------------------- listing

void CLoadPart::ListFolder() {
  const CString path = Normalised(m_strPath);
  const int sep = LastSeparator(path);
  CString folder = sep >= 0 ? path.Left(sep) : CString();
  // Cleared first, so that a folder that is not found leaves an empty list and not the previous
  // one.
  m_fileList.clear();
  namespace fs = std::filesystem;
  fs::path dir(folder.str().empty() ? "." : folder.str());
  // The current folder wins; the program's folder is tried just for a relative path that does not
  // exist here.
  if (!IsFolder(dir) && dir.is_relative() && !ProgramFolder().IsEmpty()) {
    const fs::path beside = fs::path(ProgramFolder().str()) / dir;
    if (IsFolder(beside)) {
      dir = beside;
      // The stored folder must be the one really listed, since GetSelectFilePath and LoadSlot
      // build file paths from it.
      folder = CString(beside.lexically_normal().string());
    }
  }
  if (!IsFolder(dir)) {
    // Neither here nor beside the program: the current folder, nothing listed.
    std::error_code ec;
    m_strFolder = CString(fs::current_path(ec).string());
    return;
  }
  m_strFolder = folder;
  m_fileList = ListFolder(folder, m_strExt);
}

// Needs m_fileList to be filled for the same path already. Names are matched with case, so a path
// that ends in a separator or names an unlisted file leaves nothing selected and starts at row 0.
void CLoadPart::ResetScrollPos(const CString& path) {
  const int sep = LastSeparator(path);
  const CString name = sep >= 0 ? path.Mid(sep + 1) : path;
  int index = -1;
  for (size_t i = 0; i < m_fileList.size(); ++i)
    if (m_fileList[i] == name) {
      index = int(i);
      break;
    }
  m_nTopRow = StartRow(int(m_fileList.size()), index);
  m_nSelect = index;
}

CString CLoadPart::GetSelectFilePath(int n) const {
  if (n < 0 || n >= int(m_fileList.size())) n = m_nSelect;
  // Checked again because m_nSelect itself is -1 without a selection and may lie past the list
  // after a click on an empty slot.
  if (n < 0 || n >= int(m_fileList.size())) return CString();
  return m_strFolder + "/" + m_fileList[size_t(n)];
}

int CLoadPart::SlotEntry(int slot) const {
  if (slot < 0 || slot > 3) return -1;
  // With 9 files and top row 3 the slots stand for entries 6, 7 and 8, and slot 3 gives -1.
  const int entry = 2 * m_nTopRow + slot;
  return entry < int(m_fileList.size()) ? entry : -1;
}

// ---------------------------------------------------------------- thumbnails

void CLoadPart::LoadSlot(int slot, int entry) {
  Slot& s = m_slots[size_t(slot)];
  // Emptied before the range check, so a slot past the end of the list loses its old name and
  // picture and draws black.
  s = Slot();
  if (entry < 0 || entry >= int(m_fileList.size())) return;
  s.name = m_fileList[size_t(entry)];
  CString error;
  // Counts attempts: a file whose picture turns out unreadable is included.
  ++m_nPicturesRead;
  if (!partfile::ReadPicture(m_strFolder + "/" + s.name, s.picture, error)) s.unreadable = true;
}

void CLoadPart::ShowNames() {
  for (int i = 0; i < 4; ++i) {
    m_strName[size_t(i)] = m_slots[size_t(i)].name;
    if (IsCreated()) SetDlgItemText(kNameIds[i], m_strName[size_t(i)]);
  }
  for (auto& t : m_thumbs) t->Invalidate();
}

// Expects newTop already clamped by the caller. `force` rereads all four slots and is needed
// whenever the list behind the row numbers has changed, even if the row has not.
void CLoadPart::Redraw(int newTop, bool force) {
  if (newTop == m_nTopRow && !force) return;
  // From top row 1 to 2, entries 4 and 5 move from slots 2 and 3 to slots 0 and 1, and just
  // entries 6 and 7 are read.
  if (newTop == m_nTopRow + 1 && !force) {
    // The lower row moves up unread; only the new lower row is read.
    std::swap(m_slots[0], m_slots[2]);
    std::swap(m_slots[1], m_slots[3]);
    m_nTopRow = newTop;
    LoadSlot(2, 2 * newTop + 2);
    LoadSlot(3, 2 * newTop + 3);
  } else if (newTop == m_nTopRow - 1 && !force) {
    // Scrolling up, the old top row becomes the lower one; the old lower row, now swapped to the
    // top, is overwritten by the two reads.
    std::swap(m_slots[0], m_slots[2]);
    std::swap(m_slots[1], m_slots[3]);
    m_nTopRow = newTop;
    LoadSlot(0, 2 * newTop);
    LoadSlot(1, 2 * newTop + 1);
  } else {
    m_nTopRow = newTop;
    for (int i = 0; i < 4; ++i) LoadSlot(i, 2 * newTop + i);
  }
  ShowNames();
}

void CLoadPart::DrawThumbnail(CDC& dc, const CRect& rect, int slot) const {
  dc.FillSolidRect(rect, RGB(0, 0, 0));
  if (slot < 0 || slot > 3) return;
  const Slot& s = m_slots[size_t(slot)];
  const int entry = SlotEntry(slot);
  // Until Redraw has filled the slots the name is empty although the entry exists.
  if (entry < 0 || s.name.IsEmpty()) return;
  if (s.unreadable) {
    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(rect.left, rect.top);
    dc.LineTo(rect.right - 1, rect.bottom - 1);
    dc.MoveTo(rect.right - 1, rect.top);
    dc.LineTo(rect.left, rect.bottom - 1);
    // The old pen goes back before `pen` is destroyed, as a GDI object must not be deleted while
    // it is selected.
    dc.SelectObject(old);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    dc.TextOut((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, LoadResString(IDS_PART_UNREADABLE));
  } else {
    dc.StretchPicture(rect.left, rect.top, rect.Width(), rect.Height(), s.picture.GetBytes());
  }
  if (entry == m_nSelect) {
    // The selected thumbnail is shown inverted.
    dc.SaveDC();
    // R2_NOT inverts what is already on the screen whatever the brush colour. With a null pen GDI
    // draws the rectangle one pixel smaller, hence the + 1 on the right and bottom edges below.
    dc.SetROP2(R2_NOT);
    CBrush brush(RGB(255, 255, 255));
    CPen pen(PS_NULL, 0, RGB(0, 0, 0));
    dc.SelectObject(&brush);
    dc.SelectObject(&pen);
    dc.Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    // Deselects the local brush and pen before their destructors run.
    dc.RestoreDC(-1);
  }
}

// ---------------------------------------------------------------- the dialog

BOOL CLoadPart::OnInitDialog() {
  SetWindowText(m_strTitle);
  ResetContent(IDC_SCALE);
  for (const char* item : kScaleItems) AddString(IDC_SCALE, item);
  // A scale missing from the list, such as "30%", selects no item. ReadScale then leaves
  // m_strScale alone, so the caller's value is kept until the user picks another.
  int sel = -1;
  for (int i = 0; i < GetCount(IDC_SCALE); ++i)
    if (GetLBText(IDC_SCALE, i) == m_strScale) sel = i;
  SetCurSel(IDC_SCALE, sel);
  ListFolder();
  ResetScrollPos(Normalised(m_strPath));
  m_thumbs.clear();
  for (int i = 0; i < 4; ++i) {
    m_thumbs.push_back(std::make_unique<CPartThumbnail>(*this, i));
    m_thumbs.back()->SubclassDlgItem(kPreviewIds[i], this);
  }
  // Forced because ResetScrollPos has already set m_nTopRow; an unforced call would see no change
  // and read nothing.
  Redraw(m_nTopRow, true);
  SetDlgItemText(IDC_FOLDER, LoadResString(IDS_PART_FOLDER) + m_strFolder);
  return TRUE;
}

// A file chosen through the file dialog enables OK even if the list does not hold it, but OnOK
// still insists on a valid selection. Deleting always needs a listed entry.
void CLoadPart::UpdateEnabling() {
  EnableControl(IDOK, ValidSelection() || m_bOkByPath);
  EnableControl(IDC_DELETE, ValidSelection());
}

void CLoadPart::ReadScale() {
  const int sel = GetCurSel(IDC_SCALE);
  if (sel >= 0) m_strScale = GetLBText(IDC_SCALE, sel);
}

bool CLoadPart::OnCommand(UINT id, Notify code) {
  if (id == IDC_SCALE && code == Notify::SelChange) {
    ReadScale();
    return true;
  }
  if (id == IDC_BROWSE && code == Notify::Clicked) {
    OnBrowse();
    return true;
  }
  if (id == IDC_DELETE && code == Notify::Clicked) {
    OnDelete();
    return true;
  }
  return false;
}

void CLoadPart::OnClickSlot(int slot) {
  if (slot < 0 || slot > 3) return;
  // An empty slot gives an index past the list: with 3 files, slot 3 gives 3. ValidSelection
  // rejects it, so such a click amounts to deselecting.
  m_nSelect = 2 * m_nTopRow + slot;
  m_bOkByPath = false;
  for (auto& t : m_thumbs) t->Invalidate();
  if (IsCreated()) UpdateEnabling();
}

void CLoadPart::OnDblClickSlot(int slot) {
  OnClickSlot(slot);
  OnOK();
}

void CLoadPart::OnVScroll(UINT code, int pos) {
  int row = m_nTopRow;
  switch (code) {
    case SB_LINEUP: row -= 1; break;
    case SB_LINEDOWN: row += 1; break;
    case SB_PAGEUP: row -= 2; break;
    case SB_PAGEDOWN: row += 2; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: row = pos; break;
    default: return;
  }
  // At either end the clamped row equals the current one, and Redraw then returns without reading
  // anything.
  row = std::clamp(row, 0, GetScrollMax());
  if (IsCreated()) ReadScale();
  Redraw(row, false);
}

void CLoadPart::OnBrowse() {
  FileDialogRequest req;
  req.open = true;
  req.defaultExt = m_strExt;
  req.initialName = "*." + m_strExt;
  const CString path = Normalised(m_strPath);
  const int sep = LastSeparator(path);
  req.initialDir = sep >= 0 ? path.Left(sep) : CString();
  req.filter = LoadResString(m_strExt == "zrp" ? IDS_PART_FILTER : IDS_HATCH_FILTER);
  req.confirmOverwrite = false;
  CString chosen;
  // Cancelling leaves path, list and selection as they were.
  if (!PromptFileName(req, chosen)) return;
  m_strPath = Normalised(chosen);
  m_bOkByPath = !chosen.IsEmpty();
  ListFolder();
  ResetScrollPos(m_strPath);
  // The new folder may start at the same row number as the old one, so all slots are reread.
  Redraw(m_nTopRow, true);
  SetDlgItemText(IDC_FOLDER, LoadResString(IDS_PART_FOLDER) + m_strFolder);
}

void CLoadPart::OnDelete() {
  if (!ValidSelection()) {
    MessageBox(LoadResString(IDS_PART_SELECT_PLEASE), LoadResString(IDS_PART_DELETE_CAPTION), MB_OK | MB_ICONSTOP);
    return;
  }
  const CString path = GetSelectFilePath(m_nSelect);
  const CString caption = LoadResString(IDS_PART_DELETE_CAPTION);
  if (MessageBox("\"" + path + "\"" + LoadResString(IDS_PART_DELETE_ASK), caption,
                 MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return;
  std::error_code ec;
  // remove returns false without an error when the file is already gone; that too is reported as a
  // failure and the entry stays listed.
  if (!std::filesystem::remove(std::filesystem::path(path.str()), ec) || ec) {
    MessageBox("\"" + path + "\"" + LoadResString(IDS_PART_DELETE_FAILED) + "\n" + CString(ec.message()), caption,
               MB_OK | MB_ICONSTOP);
    return;
  }
  m_fileList.erase(m_fileList.begin() + m_nSelect);
  m_nSelect = -1;
  m_bOkByPath = false;
  // One file fewer can lower the last top row: going from 5 files to 4 takes GetScrollMax from 1
  // to 0. The indexes have shifted as well, hence the forced reread.
  Redraw(std::min(m_nTopRow, GetScrollMax()), true);
}

void CLoadPart::OnOK() {
  if (!ValidSelection()) {
    MessageBox(LoadResString(IDS_PART_SELECT_PLEASE), LoadResString(IDS_PART_LOAD_CAPTION), MB_OK | MB_ICONSTOP);
    return;
  }
  // Read while the combo box still exists; GetScale later works from m_strScale alone.
  ReadScale();
  EndDialog(IDOK);
}

void CLoadPart::OnCancel() {
  // Makes GetSelectFilePath return the empty text after a cancel.
  m_nSelect = -1;
  EndDialog(IDCANCEL);
}

double CLoadPart::GetScale() const {
  // Text without leading digits gives 0. The limit is tested before each step, so the value ends
  // at 999999999 at most and cannot overflow a 32-bit int.
  int digits = 0;
  const std::string& s = m_strScale.str();
  size_t i = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 100000000) digits = digits * 10 + (s[i++] - '0');
  return digits / 100.0;
}

void CLoadPart::SetScale(double f) {
  const double v = f * 100.0;
  // The range is tested before the cast, since converting a double that does not fit an int is
  // undefined. NaN fails both comparisons and gives 100 as well.
  const int n = (v >= -2e9 && v <= 2e9) ? int(v) : 100;
  m_strScale = CString::Formatted("%d%%", n);
}

CMyObList* CLoadPart::CreateParts(IVuxView* wnd) {
  const double s = GetScale();
  const CString path = GetSelectFilePath(-1);
  partfile::Contents file;
  CString error;
  if (path.IsEmpty() || !partfile::Read(path, file, error)) {
    AfxMessageBox(LoadResString(IDS_PART_READ_FAILED) + "\n" + path + "\n" + error, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  // From here file.list is null and the destructor of Contents deletes nothing, so this method has
  // to release the strokes itself.
  std::unique_ptr<CMyObList> list = std::move(file.list);
  if (list->GetCount() == 1 && list->GetHead()->GetStrokeType() == STROKE_BLOCK) {
    auto* block = static_cast<CBlock*>(list->GetHead());
    // Called while the block is still whole, before its strokes are taken out and it is deleted.
    if (wnd) wnd->SetBlockPart(block);
    auto inner = std::make_unique<CMyObList>();
    // The strokes change owner: `inner` takes them and RemoveAll empties the block's list without
    // deleting them. Only then may DeleteAll destroy the block, or it could take the strokes with
    // it.
    for (CStroke* st : block->GetSourceList()->Items()) inner->AddTail(st);
    block->GetSourceList()->RemoveAll();
    list->DeleteAll();
    list = std::move(inner);
  }
  if (wnd) list->ChangeProperty(1, wnd->GetDrawingValue(DV_LAYER));
  std::unique_ptr<CMyObList> scaled(list->CopyMagnify(CDPoint(s, s, 0), CDPoint(0, 0, 0), 1));
  list->DeleteAll();
  if (!scaled) return nullptr;
  scaled->SetMinMax();
  return scaled.release();
}

