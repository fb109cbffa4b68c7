/*
 * Edits the blocks of a slope site in a side grid or a point grid, with a preview that can be
 * turned by dragging, and reads and writes site files. It works directly on the array given to
 * SetBlockArray, so closing the dialog undoes nothing. The grids hold the working state: current
 * block, input mode, stop index and filling flag. Most actions first store the grid with
 * SpreadToArray, then change the array, and last refresh the combo, the grid, the layout, the
 * preview and the information line. SetBlockArray and SetTables belong before DoModal, and the
 * caller reads the check boxes and m_bTriangleGetMode after it.
 */
#include "slope/area/com100dlg.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/win/dc.h"
#include "slope/area/com100.h"
#include "slope/area/triblock.h"
#include "slope/area/txnfile.h"
#include "slope/state/runstate.h"

namespace {

CString FileNameOf(const CString& path) { return CString(std::filesystem::path(path.str()).filename().string()); }

// The mouse's angle about the centre of the preview (integer halves of its
// edges), y downwards as on the screen.
double MouseAngle(CPoint p, CSize client) {
  const int cx = client.cx / 2, cy = client.cy / 2;
  // The y difference is reversed, so angles grow counterclockwise, in radians from -pi to pi. In a
  // 200 x 100 preview the centre is (100, 50), and a mouse at (150, 0) gives atan2(50, 50), about
  // 0.785.
  return std::atan2(double(cy - p.y), double(p.x - cx));
}

}  // namespace

// ---------------------------------------------------------------------------
// The preview control

void CCom100Preview::DrawItem(CDC& dc, const CRect& rect, int, UINT) { m_dlg.PaintPreview(dc, rect); }

// The mouse handlers pass everything on, because the drag state lives in the dialog, where
// PaintPreview needs it too.
bool CCom100Preview::OnLButtonDown(CPoint point, CSize client) { return m_dlg.PreviewButtonDown(point, client); }

bool CCom100Preview::OnMouseDrag(CPoint point, CSize client) { return m_dlg.PreviewMouseMove(point, client); }

void CCom100Preview::OnLButtonUp(CPoint, CSize) { m_dlg.PreviewButtonUp(); }

int CCom100Preview::GetCursorShape() const { return m_dlg.IsDragging() ? kCursorTurn : kCursorDefault; }

// ---------------------------------------------------------------------------
// The dialog

CCom100_Dlg::CCom100_Dlg() : CDialog(IDD), m_grids(this), m_preview(*this) {}

CCom100_Dlg::~CCom100_Dlg() = default;

// Both grids start at the same position and the point grid is created hidden; ToggleSpreadShow
// swaps them. CS_GROUP on the first radio button makes the two one group, so their order gives the
// input mode: 0 for ABC, 1 for xyz.
DialogTemplate CCom100_Dlg::Template() const {
  return DialogTemplate("のり面求積表の入力", 363, 411, "ＭＳ Ｐゴシック", 9)
      .Button(IDC_NEWBLOCK, "ﾌﾞﾛｯｸを追加", 3, 7, 53, 23)
      .Button(IDC_TRIANGLEGET, "図面から\nABCを代入", 3, 32, 53, 22)
      .Button(IDC_FILEREAD, "ﾌｧｲﾙを開く", 3, 55, 53, 22)
      .Button(IDC_FILESAVE, "ﾌｧｲﾙに保存", 3, 78, 53, 22)
      .Button(IDC_NEWSITE, "新規の現場", 3, 101, 53, 23)
      .Button(IDC_SETTING, "設 定", 3, 126, 53, 22)
      .Label(1043, "ブロック切替え", 63, 7, 47, 8)
      .ComboList(IDC_BLOCKNAME, 114, 4, 84, 94)
      .Button(IDC_KAKKOCOPY, "（  ）　にコピー", 204, 3, 47, 15)
      .Button(IDC_LR, "LR", 256, 3, 20, 16)
      .Button(IDC_DAIKEI, "台形", 278, 3, 19, 16)
      .Button(IDC_HORIZON, "水平", 341, 3, 19, 16)
      .Button(IDC_REVERSE, "反転", 341, 22, 19, 16)
      .Radio(IDC_RADIO_ABC, "ABC入力", 65, 25, 44, 10, CS_GROUP)
      .Radio(IDC_RADIO_XYZ, "xyz入力", 118, 25, 39, 10)
      .Label(IDC_XYZTYPE, "-", 159, 26, 40, 10)
      .Grid(IDC_SIDEGRID, 60, 40, 300, 110)
      .Grid(IDC_POINTGRID, 60, 40, 266, 110, CS_HIDDEN)
      // One unit below the grid, which ends there.
      .Label(IDC_INFO, "", 60, 151, 292, 13)
      .Custom(IDC_PREVIEW, 4, 168, 356, 209)
      .Button(IDCANCEL, "閉じる", 7, 384, 44, 24)
      .Button(IDC_ADDSTROKE, "図面に追加", 56, 384, 197, 24)
      .Check(IDC_ADDDATA1, "展開図を図面へ追加", 267, 383, 92, 10)
      .Check(IDC_ADDDATA2, "求積表を図面へ追加", 267, 398, 92, 10);
}

void CCom100_Dlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_ADDDATA1, m_AddData1);
  DDX_Check(pDX, IDC_ADDDATA2, m_AddData2);
  int mode = m_grids.m_InputMode;
  DDX_Radio(pDX, IDC_RADIO_ABC, mode);
  // DDX_Radio gives -1 when neither button is set; the mode in use is then kept.
  if (mode >= 0) m_grids.m_InputMode = mode;
}

void CCom100_Dlg::SetBlockArray(CBlockArray* array) {
  m_pArray = array;
  // An array is never shown without a block: an empty one gets block "1". Null is accepted here,
  // and OnInitDialog then supplies an array of the dialog's own.
  if (m_pArray && m_pArray->GetSize() == 0) m_pArray->AddBlock(new CTriangleBlock("1"));
  m_grids.m_pArray = m_pArray;
}

int CCom100_Dlg::GetTriangleCount() const {
  const CTriangleBlock* b = GetCurTrBlock();
  return b ? b->GetSize() : 0;
}

void CCom100_Dlg::SetSlopeDirty(int dirty) {
  // Only the run's site has a flag in the main window.
  if (m_pArray != &CCom100::Run().trBlockArray) return;
  // The flag is kept in the run and mirrored in the main window, which may be absent.
  CCom100::Run().unsaved = dirty;
  if (IMainFrame* frame = FindMainFrame()) frame->SetSlopeDirty(dirty);
}

BOOL CCom100_Dlg::OnInitDialog() {
  if (!m_pArray) {
    m_pOwned = std::make_unique<CBlockArray>();
    SetBlockArray(m_pOwned.get());
  }
  // A current block that names no block: the first one.
  if (!m_pArray->GetBlock(m_pArray->m_CurBlock)) m_pArray->m_CurBlock = 0;
  m_grids.m_pArray = m_pArray;
  // The current block is kept both here and in the array. The two must agree, as SelectBlock sees
  // to later.
  m_grids.m_CurBlock = m_pArray->m_CurBlock;
  m_grids.m_StopIndex = -1;
  SetSpreadStyle();
  SetSpreadStyle2();
  m_preview.SubclassDlgItem(IDC_PREVIEW, this);
  ResetBlockNameCombo(*m_pArray);
  SetCurSel(IDC_BLOCKNAME, m_grids.m_CurBlock);
  if (CTriangleBlock* block = GetCurTrBlock()) {
    // Set before CDialog::OnInitDialog, which copies the members to the controls and so checks the
    // radio button of this mode.
    m_grids.m_InputMode = block->m_InputMode;
    // The layout answers -1 when it went through, otherwise the index of the triangle where it
    // stopped; DispInfo and PaintPreview go by this value.
    m_grids.m_StopIndex = block->LayOutFromSides();
  }
  CDialog::OnInitDialog();  // members to controls
  ToggleSpreadShow(m_grids.m_InputMode);
  UpdateUIAddbutton();
  ImmOff();
  DispInfo();
  GotoDlgCtrl(m_grids.m_InputMode == 1 ? IDC_POINTGRID : IDC_SIDEGRID);
  // FALSE tells the dialog manager to leave the focus alone, since GotoDlgCtrl has just set it.
  return FALSE;
}

bool CCom100_Dlg::OnCommand(UINT id, Notify code) {
  if (code == Notify::SelChange && id == IDC_BLOCKNAME) {
    OnCbnSelchangeSub5Blocknamecombo();
    return true;
  }
  // Apart from the combo's selection change, only clicks are handled; any other notification is
  // reported as not handled.
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_NEWBLOCK: OnSub5btnNewblock(); return true;
    case IDC_TRIANGLEGET: OnBnClickedSub5btnTriangleGet(); return true;
    case IDC_FILEREAD: OnSub5Fileread(); return true;
    case IDC_FILESAVE: OnSub5Files(); return true;
    case IDC_NEWSITE: OnSub5btnNew(); return true;
    case IDC_SETTING: OnSub5Setting(); return true;
    case IDC_RADIO_ABC: OnRadio1(); return true;
    case IDC_RADIO_XYZ: OnRadio2(); return true;
    case IDC_ADDSTROKE: OnAddStroke(); return true;
    case IDC_ADDDATA1: OnSub5CkAdddata1(); return true;
    case IDC_ADDDATA2: OnSub5CkAdddata2(); return true;
    default: break;
  }
  // The tools mark the site unsaved themselves when they change it.
  return m_grids.OnToolButton(int(id)) || m_grids.OnMenuCommand(id);
}

bool CCom100_Dlg::OnContextMenu(UINT id, CPoint screenPos) {
  if (id == IDC_SIDEGRID) {
    // The menu works on the grid's active cell; the screen position is passed along without being
    // turned into a cell.
    m_grids.OnRightClickSub5Spread6(0, m_grids.SideGrid().GetActiveCol(), m_grids.SideGrid().GetActiveRow(),
                                    screenPos.x, screenPos.y);
    return true;
  }
  if (id == IDC_POINTGRID) {
    m_grids.OnRightClickSub5Spread6b(0, m_grids.PointGrid().GetActiveCol(), m_grids.PointGrid().GetActiveRow(),
                                     screenPos.x, screenPos.y);
    return true;
  }
  return false;
}

// ---- what the grids ask

void CCom100_Dlg::DrawPrev() { m_preview.Invalidate(); }

void CCom100_Dlg::DispInfo() {
  // The grids can ask for this before the window exists, when there is no control to write to.
  if (!IsCreated()) return;
  SetDlgItemText(IDC_INFO, m_grids.m_StopIndex == -1 ? m_pArray->GetGroupAreaText(m_grids.m_CurBlock) : CString("エラー"));
}

void CCom100_Dlg::UpdateUIAddbutton() {
  if (!IsCreated()) return;
  // Needs at least one output ticked and at least one triangle in the current block. Whatever
  // changes either has to call this again.
  EnableControl(IDC_ADDSTROKE, (m_AddData1 == 1 || m_AddData2 == 1) && GetTriangleCount() > 0);
}

// ---- blocks

void CCom100_Dlg::ResetBlockNameCombo(const CBlockArray& array) {
  // Entries are added in block order, because the combo's index is used directly as the block
  // index. Emptying the combo loses its selection, so callers select a block again afterwards.
  ResetContent(IDC_BLOCKNAME);
  for (int i = 0; i < array.GetSize(); ++i) AddString(IDC_BLOCKNAME, array.GetBlock(i)->m_Name);
}

void CCom100_Dlg::SelectBlock(int index) {
  // Sets the three places that hold the current block together. Entries still in the grid must be
  // stored first, or they would be lost to the block being left.
  m_grids.m_CurBlock = index;
  m_pArray->m_CurBlock = index;
  SetCurSel(IDC_BLOCKNAME, index);
}

void CCom100_Dlg::ShowXYZtypeText() {
  if (!IsCreated()) return;
  if (m_grids.m_InputMode == 1) {
    SetDlgItemText(IDC_XYZTYPE, m_pArray->m_XYZtypeGeo == 1 ? "測量系" : "数学系");
    ShowControl(IDC_XYZTYPE, true);
  } else {
    ShowControl(IDC_XYZTYPE, false);
  }
}

// Shows one grid, hides the other and fills the shown one from the array. It does not set
// m_InputMode: callers do that first, because ShowXYZtypeText reads it.
void CCom100_Dlg::ToggleSpreadShow(int mode) {
  if (mode == 1) {
    ShowControl(IDC_SIDEGRID, false);
    ShowControl(IDC_POINTGRID, true);
    ArrayToSpread2();
  } else {
    ShowControl(IDC_POINTGRID, false);
    ShowControl(IDC_SIDEGRID, true);
    ArrayToSpread();
  }
  ShowXYZtypeText();
}

void CCom100_Dlg::OnCbnSelchangeSub5Blocknamecombo() {
  const int sel = GetCurSel(IDC_BLOCKNAME);
  if (sel < 0 || !m_pArray->GetBlock(sel)) return;
  // Stores the grid while the old block is still current; after SelectBlock the entries would
  // belong to the wrong block.
  SpreadToArray(0, 1);
  SelectBlock(sel);
  m_grids.m_InputMode = GetCurTrBlock()->m_InputMode;
  UpdateData(FALSE);
  ToggleSpreadShow(m_grids.m_InputMode);
  // Shown again, not changed: the block is laid out and painted without
  // the change handling, which would mark the site unsaved.
  m_grids.m_StopIndex = GetCurTrBlock()->LayOutFromSides();
  DrawPrev();
  DispInfo();
  if (CSpreadSheet6* grid = GetActiveSpreadCtrl()) grid->FocusFirstCell();
  UpdateUIAddbutton();
}

void CCom100_Dlg::OnSub5btnNewblock() {
  if (m_pArray->GetSize() >= kSlopeMaxBlocks) {
    MessageBox(CString::Formatted(kTooManyBlocks, kSlopeMaxBlocks), CString(), MB_OK | MB_ICONEXCLAMATION);
  } else {
    CCom100_Dlg4 names;
    if (names.DoModal() == IDOK) {
      SpreadToArray(0, 1);
      auto* block = new CTriangleBlock(names.GetBlockName());
      // Figure numbers run on from the last block: one with m_Head 5 and 4 triangles gives the new
      // block m_Head 9. In an empty array the new block keeps its own start value.
      if (const CTriangleBlock* last = m_pArray->GetBlock(m_pArray->GetSize() - 1))
        block->m_Head = last->GetSize() + last->m_Head;
      const int index = m_pArray->AddBlock(block);
      ResetBlockNameCombo(*m_pArray);
      SelectBlock(index);
      // While this is set PaintPreview only clears its background, so a half-filled grid is not
      // drawn.
      m_grids.m_Filling = 1;
      ArrayToSpread();
      m_grids.m_Filling = 0;
      m_grids.m_StopIndex = -1;
      if (CSpreadSheet6* grid = GetActiveSpreadCtrl()) grid->FocusFirstCell();
      DrawPrev();
      DispInfo();
      UpdateUIAddbutton();
      SetSlopeDirty(1);
    }
  }
  SetSpreadFocus();
  ImmOff();
}

void CCom100_Dlg::OnBnClickedSub5btnTriangleGet() {
  SpreadToArray(0, 1);
  // Tells this close from a plain one, since both end with IDCANCEL. CCom100::OnCommandChoice
  // reads the flag and starts the picking of outlines. The grid is stored first because the dialog
  // object goes away and a new one opens on the same site.
  m_bTriangleGetMode = 1;
  EndDialog(IDCANCEL);
}

// ---- input mode

void CCom100_Dlg::OnRadio1() {
  UpdateData(TRUE);
  m_grids.m_InputMode = 0;
  ToggleSpreadShow(0);
  SetSpreadFocus();
  if (CTriangleBlock* block = GetCurTrBlock()) block->m_InputMode = 0;
}

void CCom100_Dlg::OnRadio2() {
  CTriangleBlock* block = GetCurTrBlock();
  const int was = block ? block->m_InputMode : 0;
  // The question comes only when a block entered by sides already holds triangles; an empty block,
  // or one already in xyz mode, switches at once.
  const bool ask = was == 0 && GetTriangleCount() > 0;
  if (!ask || MessageBox(kXyzQuestion, CString(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
    UpdateData(TRUE);
    m_grids.m_InputMode = 1;
    ToggleSpreadShow(1);
  } else {
    // The click has already moved the radio button, so a refusal puts the mode back and
    // UpdateData(FALSE) moves the button back with it.
    m_grids.m_InputMode = was;
    UpdateData(FALSE);
  }
  SetSpreadFocus();
  if (block) block->m_InputMode = m_grids.m_InputMode;
}

// ---- files

int CCom100_Dlg::WriteStream(const CString& path) {
  CString error;
  if (!CSlopeFile::WriteStream(*m_pArray, path, &error)) {
    // A message from the writer has priority; this general one fills in when it gave none. The
    // unsaved flag is cleared only after a successful write.
    if (error.IsEmpty()) error = path + " の保存に失敗しました";
    MessageBox(error, CString(), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  SetSlopeDirty(0);
  return 1;
}

int CCom100_Dlg::ReadStream(const CString& path, CString* error) {
  CString note;
  const int ok = CSlopeFile::ReadStream(*m_pArray, path, error, &CCom100::Settings(), &note);
  if (!ok) return 0;
  // Reading replaces the blocks, so both copies of the current index go back to the first. The
  // grids and the preview are not refreshed here; the callers do that after a result of 1.
  m_grids.m_CurBlock = 0;
  m_pArray->m_CurBlock = 0;
  if (IsCreated()) {
    ResetBlockNameCombo(*m_pArray);
    SetCurSel(IDC_BLOCKNAME, 0);
  }
  // A note can come with a successful read, so it is shown as information and does not change the
  // result.
  if (!note.IsEmpty()) MessageBox(note, CString(), MB_OK | MB_ICONINFORMATION);
  return 1;
}

BOOL CCom100_Dlg::SaveAs() {
  FileDialogRequest request;
  request.open = false;
  request.defaultExt = "txn";
  request.initialName = CCom100::Run().m_FileName;
  request.filter = kSaveFilter;
  CString path;
  if (!PromptFileName(request, path) || path.IsEmpty()) return FALSE;
  if (!WriteStream(path)) return FALSE;
  // Path and name are recorded after the write, so a cancelled or failed save leaves the former
  // ones in place.
  CCom100::Run().m_FilePath = path;
  CCom100::Run().m_FileName = FileNameOf(path);
  return TRUE;
}

BOOL CCom100_Dlg::SaveUnsavedSite() {
  // TRUE means the caller may go on and replace the site. "No" counts as consent; "Yes" depends on
  // SaveAs, so a cancelled file dialog or a failed write also stops the caller.
  if (!CCom100::Run().unsaved) return TRUE;
  const int answer = MessageBox(kUnsavedQuestion, CString(), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDNO) return TRUE;
  return SaveAs();
}

void CCom100_Dlg::InitData() {
  m_pArray->RemoveAllBlocks();
  // Puts a block back at once, so that the current index 0 names one and the grid has something to
  // show.
  m_pArray->AddBlock(new CTriangleBlock("1"));
  m_pArray->m_CurBlock = 0;
  m_grids.m_CurBlock = 0;
  m_grids.m_StopIndex = -1;
  if (IsCreated()) {
    ArrayToSpread();
    DrawPrev();
    ResetBlockNameCombo(*m_pArray);
    SetCurSel(IDC_BLOCKNAME, 0);
  }
}

void CCom100_Dlg::OnSub5btnNew() {
  // An unsaved site is offered for saving before it is replaced.
  if (SaveUnsavedSite()) {
    CCom100_Dlg2 site;
    if (site.DoModal() == IDOK) {
      bool replaced = true;
      if (site.GetFilePath().IsEmpty()) {
        InitData();
      } else {
        CString error;
        if (ReadStream(site.GetFilePath(), &error)) {
          m_grids.m_Filling = 1;
          ArrayToSpread();
          m_grids.m_Filling = 0;
          CCom100::Run().m_FilePath = site.GetFilePath();
          CCom100::Run().m_FileName = FileNameOf(site.GetFilePath());
        } else {
          // A reference file that cannot be read changes nothing.
          replaced = false;
          MessageBox(kCannotRead, CString(), MB_OK | MB_ICONEXCLAMATION);
        }
      }
      if (replaced) {
        // Set after InitData or ReadStream, so the name entered in the dialog is the one that
        // stays, also when a reference file was read.
        m_pArray->m_SiteName = site.GetSiteName();
        m_grids.m_InputMode = GetCurTrBlock() ? GetCurTrBlock()->m_InputMode : 0;
        UpdateData(FALSE);
        ToggleSpreadShow(m_grids.m_InputMode);
        // A new site is in no file yet under its name.
        SetSlopeDirty(1);
      }
    }
  }
  // Reached on every path, also after a cancel or a failed read, so layout, preview and button
  // match whatever the array now holds.
  CTriangleBlock* block = GetCurTrBlock();
  m_grids.m_StopIndex = block ? block->LayOutFromSides() : -1;
  DrawPrev();
  DispInfo();
  UpdateUIAddbutton();
  SetSpreadFocus();
  ImmOff();
}

void CCom100_Dlg::OnSub5Fileread() {
  if (!SaveUnsavedSite()) return;
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = "txn";
  request.filter = kOpenFilter;
  CString path;
  if (!PromptFileName(request, path) || path.IsEmpty()) return;
  CString error;
  if (!ReadStream(path, &error)) {
    MessageBox(kCannotRead, CString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The last four characters decide; the length test comes first for shorter paths. An import does
  // not become the site's file, so path and name stay as they were and the site counts as unsaved.
  const bool polylines = path.GetLength() >= 4 && path.Right(4) == CSlopeFile::kPolylineExt;
  if (polylines) {
    // The imported faces are in no site file yet.
    SetSlopeDirty(1);
  } else {
    CCom100::Run().m_FilePath = path;
    CCom100::Run().m_FileName = FileNameOf(path);
    SetSlopeDirty(0);
  }
  m_grids.m_InputMode = GetCurTrBlock() ? GetCurTrBlock()->m_InputMode : 0;
  UpdateData(FALSE);
  ToggleSpreadShow(m_grids.m_InputMode);
  m_grids.m_Filling = 1;
  // ToggleSpreadShow fills only the grid it shows, so the side grid is filled here for a block in
  // xyz mode as well.
  ArrayToSpread();
  m_grids.m_Filling = 0;
  CTriangleBlock* block = GetCurTrBlock();
  m_grids.m_StopIndex = block ? block->LayOutFromSides() : -1;
  DrawPrev();
  DispInfo();
  UpdateUIAddbutton();
  SetSpreadFocus();
}

void CCom100_Dlg::OnSub5Files() {
  // WriteStream saves the array, not the grid, so entries still in the grid have to be stored
  // first.
  SpreadToArray(0, 1);
  SaveAs();
  if (CTriangleBlock* block = GetCurTrBlock()) m_grids.m_StopIndex = block->LayOutFromSides();
  DrawPrev();
  DispInfo();
  SetSpreadFocus();
  ImmOff();
}

// ---- settings

void CCom100_Dlg::OnSub5Setting() {
  SpreadToArray(0, 1);
  // The settings dialog can return a changed list of blocks, so an index would not find the
  // current one again. The mark stays with the block: if the block at index 2 is marked and the
  // one at 0 is removed, the search below finds it at 1.
  for (int i = 0; i < m_pArray->GetSize(); ++i) m_pArray->GetBlock(i)->m_SettingMark = 0;
  if (CTriangleBlock* block = GetCurTrBlock()) block->m_SettingMark = 1;
  m_pArray->m_CurBlock = m_grids.m_CurBlock;
  CCom100_Dlg3 settings;
  settings.SetTables(m_tables);
  settings.LoadFrom(*m_pArray);
  if (settings.DoModal() == IDOK) {
    settings.StoreTo(*m_pArray);
    // Stays 0 when no marked block is left, which selects the first one.
    int current = 0;
    if (m_pArray->GetSize() == 0) {
      // Keeps at least one block in the array; SelectBlock and the mode lookup below use it
      // without a test.
      m_pArray->AddBlock(new CTriangleBlock("新規ブロック"));
    } else {
      for (int i = 0; i < m_pArray->GetSize(); ++i)
        if (m_pArray->GetBlock(i)->m_SettingMark == 1) {
          current = i;
          break;
        }
    }
    ResetBlockNameCombo(*m_pArray);
    // The coordinate type goes into the run's settings at once, without waiting for the command to
    // store the site's values after closing.
    CCom100::Settings().defXYZtypeGeo = m_pArray->m_XYZtypeGeo;
    SelectBlock(current);
    m_grids.m_InputMode = GetCurTrBlock()->m_InputMode;
    UpdateData(FALSE);
    ToggleSpreadShow(m_grids.m_InputMode);
    UpdateSpreadAndPreview();
    UpdateUIAddbutton();
    SetSlopeDirty(1);
  }
  SetSpreadFocus();
  ImmOff();
  ShowXYZtypeText();
}

// ---- output

void CCom100_Dlg::OnAddStroke() {
  // The table given by the caller comes first and the active view's is the fallback. With neither,
  // n is 0 and only -1, the layer's line type, passes the check.
  const CLTypeArray* table = m_tables.lineTypes;
  if (!table) {
    IVuxView* view = FindActiveView();
    table = view ? view->GetLTypeArray() : nullptr;
  }
  const int n = table ? table->GetSize() : 0;
  for (int k = 0; k < 6; ++k) {
    // With 12 entries the values -1 to 11 pass. The first one outside stops here, with the dialog
    // still open and nothing stored.
    if (m_pArray->m_LType[k] < -1 || m_pArray->m_LType[k] >= n) {
      MessageBox(kLineTypeMessage, CString(), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  SpreadToArray(0, 1);
  // The figures as stored, laid out for the drawing.
  if (CTriangleBlock* block = GetCurTrBlock()) m_grids.m_StopIndex = block->LayOutFromSides();
  // Brings the check boxes into m_AddData1 and m_AddData2 before the dialog closes, because the
  // command reads these members to decide what to build.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CCom100_Dlg::OnSub5CkAdddata1() {
  // UpdateUIAddbutton tests the members, so the new state of the check box has to be read first.
  UpdateData(TRUE);
  UpdateUIAddbutton();
  SetSpreadFocus();
}

void CCom100_Dlg::OnSub5CkAdddata2() { OnSub5CkAdddata1(); }

// ---- preview

void CCom100_Dlg::PaintPreview(CDC& dc, const CRect& client) {
  // The background is painted before the tests, so an early return leaves a clean white area
  // instead of the old picture.
  dc.FillSolidRect(client, RGB(255, 255, 255));
  const CTriangleBlock* block = GetCurTrBlock();
  if (!block || m_grids.m_Filling) return;
  // During a turn -1 is passed in place of the stop index, and the red text below is left out too;
  // PreviewButtonUp brings both back.
  block->DrawPreview(dc, client, m_bDragging ? -1 : m_grids.m_StopIndex);
  if (m_grids.m_StopIndex != -1 && !m_bDragging) {
    const int saved = dc.SaveDC();
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    // The stop index counts from 0 within the block; adding m_Head gives the figure number, so
    // index 2 with m_Head 1 shows 3.
    dc.TextOut(client.left, client.top, CString::Formatted(kStopText, m_grids.m_StopIndex + block->m_Head));
    dc.RestoreDC(saved);
  }
}

bool CCom100_Dlg::PreviewButtonDown(CPoint point, CSize client) {
  CTriangleBlock* block = GetCurTrBlock();
  if (!block) return false;
  const CRect rect(0, 0, client.cx, client.cy);
  const int hit = block->HitTestPreview(point.x, point.y, rect);
  // A press outside the triangles starts a turn. Both the block's angle and the mouse's angle are
  // kept, because PreviewMouseMove measures from this start.
  if (hit < 0) {
    m_dStartAngle = block->m_Angle;
    m_dStartMouse = MouseAngle(point, client);
    m_bDragging = 1;
    return true;
  }
  // Triangles count from 0 and grid rows from 1, so triangle 0 selects row 1.
  m_grids.SideGrid().SelectRow(hit + 1);
  block->SetCurrentTriangle(hit);
  DrawPrev();
  return true;
}

bool CCom100_Dlg::PreviewMouseMove(CPoint point, CSize client) {
  CTriangleBlock* block = GetCurTrBlock();
  if (!m_bDragging || !block) return false;
  m_dCurMouse = MouseAngle(point, client);
  // Computed from the start values, not from the previous move, so rounding does not add up. A
  // block at 0.5 gripped at 0.2 and dragged to 0.6 ends at 0.9. Where atan2 jumps between pi and
  // -pi the result differs by a full turn, which is the same direction.
  block->m_Angle = m_dCurMouse - m_dStartMouse + m_dStartAngle;
  // The turn is kept in the site (a later save writes it): a change.
  SetSlopeDirty(1);
  DrawPrev();
  return true;
}

void CCom100_Dlg::PreviewButtonUp() {
  if (!m_bDragging) return;
  // Cleared before the repaint, since PaintPreview leaves out the stop mark while it is set.
  m_bDragging = 0;
  DrawPrev();
}

ZOREK5_REGISTER_DIALOG(CCom100_Dlg);
