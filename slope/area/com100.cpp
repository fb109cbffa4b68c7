/*
 * Places the slope-area output and translates the six output line types between profile strings
 * and table indexes. OnCommandChoice is the hub: it lends the run's site the drawing's line type
 * table, runs the modal dialog on it, then queues the built lists, waits for outlines to be
 * picked, or ends the command. Click count 1 or 2 selects slot count - 1 of m_pList for the guide
 * text, the rubber band and the click. OnLButtonDown records the point and confirms; OnEntryStroke
 * then hands that list to the view and empties its slot.
 */
#include "slope/area/com100.h"

#include "framework/commandregistry.h"
#include "framework/groupid.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "slope/area/com100dlg.h"
#include "slope/area/com100dlgs.h"
#include "slope/state/runstate.h"

SlopeAreaRun& CCom100::Run() { return SlopeRun().area; }

CCom100Settings& CCom100::Settings() { return SlopeRun().area.settings; }

// Gives a pointer into the settings, so callers can write through it. A k outside 0-5 gives null;
// LTypeIndex has the same range, so one null test on either covers both.
CString* CCom100Settings::LTypeStr(int k) {
  CString* const strings[6] = {&defLTypeStr1, &defLTypeStr2, &defLTypeStr3,
                               &defLTypeStr4, &defLTypeStr5, &defLTypeStr6};
  return (k >= 0 && k < 6) ? strings[k] : nullptr;
}

int* CCom100Settings::LTypeIndex(int k) {
  int* const indexes[6] = {&defLType1, &defLType2, &defLType3, &defLType4, &defLType5, &defLType6};
  return (k >= 0 && k < 6) ? indexes[k] : nullptr;
}

int CCom100Settings::OutputLineType(int k, CLTypeArray* table) const {
  const int* index = LTypeIndex(k);
  if (!index) return -1;
  if (!table) return *index;
  // A copy is resolved, so the stored string stays as it is in this const method;
  // SetCom100Linetypes passes the stored string itself.
  CString text = *LTypeStr(k);
  return table->ResolveProfileString(text, *index, false);
}

std::array<int, 6> CCom100Settings::OutputLineTypes(CLTypeArray* table) const {
  std::array<int, 6> out{};
  for (int k = 0; k < 6; ++k) out[size_t(k)] = OutputLineType(k, table);
  return out;
}

int CCom100Settings::FindOutputLineType(int k, const CLTypeArray* table) const {
  const int* index = LTypeIndex(k);
  if (!index) return -1;
  // Without a table a name cannot be looked up, so the stored index counts only while the string
  // is empty.
  if (!table) return LTypeStr(k)->IsEmpty() ? *index : -1;
  return table->FindProfileString(*LTypeStr(k), *index);
}

// Filters for FollowLineTypeEdit: map is called only with an index that has an entry in the table
// before the edit.
bool CCom100Settings::NamesEntry(const CLTypeArray& table, int index) { return table.GetLtype(index) != nullptr; }

void CCom100Settings::NameLineType(int k, const CLTypeArray& after, int index) {
  if (const CLineType2* entry = after.GetLtype(index)) *LTypeStr(k) = entry->MakeProfileString();
}

std::array<int, 6> CCom100::SetCom100Linetypes(CLTypeArray* table) {
  CCom100Settings& s = Settings();
  std::array<int, 6> out{};
  for (int k = 0; k < 6; ++k)
    out[size_t(k)] = table ? table->ResolveProfileString(*s.LTypeStr(k), *s.LTypeIndex(k), true) : *s.LTypeIndex(k);
  return out;
}

void CCom100::SetCom100LinetypeProfileStr(CLTypeArray* table) {
  CCom100Settings& s = Settings();
  for (int k = 0; k < 6; ++k) {
    const int index = *s.LTypeIndex(k);
    // Tested before the table is looked at, so the layer's line type gets its name even when table
    // is null; the other indexes then keep their strings.
    if (index == -1) {
      *s.LTypeStr(k) = kLayerLineTypeName;
    } else if (const CLineType2* entry = table ? table->GetLtype(index) : nullptr) {
      *s.LTypeStr(k) = entry->MakeProfileString();
    }
    // An index the table does not hold keeps its string: the line type it
    // named is not lost to a table that is shorter.
  }
}

// ---------------------------------------------------------------------------
// The command

namespace {
const char* const kCaption = "のり面求積図";
const CommandRegistrar kRegistration({
    .number = 100,
    .className = "CCom100",
    .create = MakeCommand<CCom100>,
    .caption = kCaption,
    .itemId = 32880,
    .strings = {{CCom100::IDS_COM100_INPUT, "のり面の寸法を入力してください。"},
                {CCom100::IDS_COM100_DRAWING, "のり面求積図の表示位置を指定してください。"},
                {CCom100::IDS_COM100_TABLE, "のり面求積表の表示位置を指定してください。"}},
});
}  // namespace

CCom100::CCom100() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  // Relies on the three ids being consecutive: i = 2 loads 33120, the prompt for the area table.
  for (UINT i = 0; i < 3; ++i) m_strGuide[i] = LoadResString(IDS_COM100_INPUT + i);
}

CCom100::~CCom100() { DropLists(); }

CString CCom100::GetComCaption() { return kCaption; }

void CCom100::DropLists() {
  for (auto& list : m_pList) {
    // These lists were not handed over, so their contents are deleted here. OnEntryStroke empties
    // a placed slot without this, after HandOverStrokes.
    if (list) list->DeleteAll();
    list.reset();
  }
  m_bTable[0] = m_bTable[1] = false;
}

void CCom100::GetGuideString(CString& guide) {
  const int ct = GetCT();
  if (ct < CT_FIRST || ct > CT_SECOND) {
    guide = m_strGuide[0];
    return;
  }
  // The slot's content decides, not the click count: with only the area table asked for, it sits
  // in slot 0 and count 1 shows prompt 2.
  guide = m_strGuide[m_bTable[ct - 1] ? 2 : 1];
}

void CCom100::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  IVuxView* view = FindActiveView();
  CLTypeArray* table = view ? view->GetLTypeArray() : nullptr;
  SlopeAreaRun& run = Run();
  CBlockArray& site = run.trBlockArray;
  CCom100Settings& settings = Settings();

  // The settings into the site, the output line types as indexes of this
  // drawing's table (the dialog's settings offer that table).
  site.ApplyDefaultSettings(settings);
  for (int k = 0; k < 6; ++k) site.m_LType[k] = settings.OutputLineType(k, table);
  // The site outlives this call and the drawing, so the pointer is lent: each way out below sets
  // it back to null, after the builders in the OK branch.
  site.m_pLTypeArray = table;

  int result = IDCANCEL;
  int pickOutlines = 0;
  {
    CCom100_Dlg dlg;
    dlg.SetBlockArray(&site);
    dlg.SetTables(CCom100Tables{table, view ? view->GetLayerActivation() : nullptr});
    dlg.m_AddData1 = run.addDevelopmentDrawing;
    dlg.m_AddData2 = run.addAreaTable;
    result = dlg.DoModal();
    // Taken back however the dialog was closed, so the check boxes keep their state for the next
    // opening.
    run.addDevelopmentDrawing = dlg.m_AddData1;
    run.addAreaTable = dlg.m_AddData2;
    pickOutlines = dlg.m_bTriangleGetMode;
  }
  site.StoreDefaultSettings(settings);
  // Must use the table the indexes were made for, since an index means nothing in another drawing.
  SetCom100LinetypeProfileStr(table);
  ReSetEnough();

  if (result == IDOK) {
    DropLists();
    // Counts the slots asked for and packs them from 0, even where a builder returns null. Both
    // asked gives drawing 0 and table 1; the table alone gets slot 0.
    int n = 0;
    if (run.addDevelopmentDrawing) {
      m_pList[n].reset(site.MakeDevelopmentDrawing());
      if (m_pList[n]) m_pList[n]->SetStop(0);
      m_bTable[n] = false;
      ++n;
    }
    if (run.addAreaTable) {
      m_pList[n].reset(site.MakeAreaTables());
      if (m_pList[n]) m_pList[n]->SetStop(0);
      m_bTable[n] = true;
      ++n;
    }
    site.m_pLTypeArray = nullptr;
    if (n > 0) {
      // A slot whose builder gave nothing is passed over at once.
      SetCT(CT_FIRST);
      while (GetCT() <= n && !m_pList[GetCT() - 1]) AddCT();
      // With n = 2 and both slots empty the count reaches 3. It goes back to CT_DIALOG so that
      // OnEntryStroke takes its ending path instead of the placing one.
      if (GetCT() > n) {
        SetCT(CT_DIALOG);
        OnEntryStroke();
      }
    } else {
      OnEntryStroke();
    }
  } else if (pickOutlines) {
    site.m_pLTypeArray = nullptr;
    m_bSelecting = 1;
    SetMouseType(CURSOR_SELECT);
    DispGuideString(LoadResString(IDS_COM100_INPUT));
    // Leaves the command running in selection mode; SetSelectEnter continues from here.
    return;
  } else {
    site.m_pLTypeArray = nullptr;
    OnEntryStroke();
  }
  if (view) view->Invalidate();
  SetMoveStat(MOVE_NONE);
}

void CCom100::SetSelectEnter() {
  IVuxView* view = FindActiveView();
  CObjManage* manage = GetManage();
  CBlockArray& site = Run().trBlockArray;
  site.m_pLTypeArray = view ? view->GetLTypeArray() : nullptr;
  // Blocks from the picked outlines (the run's site is marked unsaved when
  // any is made); without an outline the user is told and the site stays.
  site.MakeFromOutlines(manage, nullptr, nullptr);
  // Cleared before the dialog is reopened; OnCommandChoice lends the table again for itself.
  site.m_pLTypeArray = nullptr;
  if (manage) manage->ResetSnapAll(1);
  m_bSelecting = 0;
  SetMouseType(CURSOR_DRAW);
  OnCommandChoice();
}

void CCom100::DrawRubberBand(CDC* dc, const CDPoint& at) {
  const int ct = GetCT();
  if (ct < CT_FIRST || ct > CT_SECOND || !m_pList[ct - 1]) return;
  IVuxView* view = FindActiveView();
  if (!view || !dc) return;
  m_pList[ct - 1]->Draw(dc, view->GetViewInfo(), at, 1, 0);
}

void CCom100::OnMouseMove(CDC* dc, CDPoint point) {
  const int ct = GetCT();
  if (ct < CT_FIRST || ct > CT_SECOND || !m_pList[ct - 1] || !dc) return;
  IVuxView* view = FindActiveView();
  CPen* pen = view ? view->GetPenObject(PEN_RUBBERBAND, 0) : nullptr;
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
  // The former pen goes back before the caller gets its device context again. Without a pen object
  // the list is moved with whatever pen is selected.
  if (old) dc->SelectObject(old);
}

unsigned long CCom100::OnLButtonDown(CDC*, CDPoint point) {
  const int k = GetCT();
  if (k < CT_FIRST || k > CT_SECOND) return 0;
  // Stored before the confirm command is sent, because OnEntryStroke reads it to place the list.
  // For the same reason k was read first: the count is gone afterwards.
  m_ptPlace = CDPoint(point.x, point.y);
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  // The base confirm step set the count to 0: the next list follows, or the
  // command ends after this click.
  SetCT(k + 1);
  // After click 1, m_pList[1] is the next list; an empty one ends the command. After click 2 the
  // range test is already true.
  if (k + 1 > CT_SECOND || !m_pList[k]) PostSetCommand(0);
  return 0;
}

CStroke* CCom100::OnEntryStroke() {
  const int k = GetCT();
  IVuxView* view = FindActiveView();
  if (k >= CT_FIRST && k <= CT_SECOND && m_bEnough) {
    CMyObList* list = m_pList[k - 1].get();
    // The list drawn in XOR goes off the screen with the base step.
    if (list) EnsureRubberBandDrawn();
    CComBase::OnEntryStroke();
    if (list && view) {
      // Position and one new group id are set while the list is still owned here, so the strokes
      // arrive in the drawing complete. A click at (30, 12) passes (-30, -12).
      list->Offset(CDPoint(-m_ptPlace.x, -m_ptPlace.y), 1);
      list->SetGroupID(NewGroupID(GetManage()));
      HandOverStrokes(*view, *list);
    }
    // The empty slot keeps DrawRubberBand and a later confirm from using a list already placed.
    m_pList[k - 1].reset();
    OnEntryStrokeAfter();
    if (view) view->SendCommand(ID_UPDATE_SCALELIST);
    SetMoveStat(MOVE_NONE);
    return nullptr;
  }
  // Nothing to place now (Enter while a list waits, Esc, or nothing was
  // built): what waits is dropped and the command ends.
  if (k >= CT_FIRST && k <= CT_SECOND && m_pList[k - 1]) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  // Dropped only after the rubber band and the base step are done, because DrawRubberBand needs
  // the list to draw it.
  DropLists();
  PostSetCommand(0);
  return nullptr;
}
