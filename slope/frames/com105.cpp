/*
 * Runs the quantity dialog and carries its outcome into the drawing. OnCommandChoice opens the
 * dialog and AfterDialog acts on the result: it starts picking, ends the command, or builds a
 * pending table. Strokes picked in the drawing reach OnEntryStroke, which copies them for the
 * dialog and opens it again. A pending table waits for a click or Enter, then PlaceTable enters it
 * together with the re-texted leaders. The run-long value behind Com105Mode() decides which branch
 * OnEntryStroke takes, while m_nCT tells picking (0) from placing (1).
 */
#include "slope/frames/com105.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/numtext.h"
#include "slope/frames/com105collect.h"
#include "slope/frames/com105data.h"
#include "slope/frames/com105dlg.h"
#include "slope/frames/com106.h"
#include "slope/frames/wakusuuryou.h"
#include "slope/state/runstate.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 105,
    .className = "CCom105",
    .create = MakeCommand<CCom105>,
    .caption = "のり枠の数量設定",
    .itemId = 32897,
    .strings = {{CCom105::IDS_COM105_PICK, "寸法引き出し線、またはアンカー点を選択してください。"},
                {CCom105::IDS_COM105_PLACE, "一覧表の追加位置を指定してください。"}},
});

// Tables hang from a top-left corner at (0, 0) and y falls by this height with each row, so their
// coordinates are zero or negative in y.
constexpr double kRowH = 6.0;
constexpr double kTextSize = 3.5;
constexpr int kCentre = 14;  // horizontal centre, bottom
constexpr int kRight = 10;   // right end, bottom
constexpr double kPageGap = 5.0;

CText* NewText(const CString& text, double x, double y, int position) {
  auto* t = new CText(text, CDPoint(x, y), kTextSize, kTextSize, 0.0, 0.0, position);
  SetViewProperty(*t);
  return t;
}

CString Formatted(double v, int decimals) {
  CString s = CString::Formatted("%7.*f", decimals, v);
  s.TrimLeft();
  return s;
}

// Destroys the strokes and then the list. The caller's pointer is set to null, so a second call,
// such as the one from the destructor, returns at once.
void FreeList(CMyObList*& list) {
  if (!list) return;
  list->DeleteAll();
  delete list;
  list = nullptr;
}

}  // namespace

// The value lives in the run state and not in the command object, so it outlasts a single CCom105.
int& Com105Mode() { return SlopeRun().frames.com105Mode; }

// ---------------------------------------------------------------- what the tables read

std::vector<int> CFrameTableSource::IncludedRows() const {
  // The results index aLength itself: with bUse values 1, 0, 1 the rows are 0 and 2. GetRowName
  // and GetRowLengthText expect these indexes, not positions in the returned vector.
  std::vector<int> rows;
  if (!set) return rows;
  for (size_t i = 0; i < set->aLength.size(); ++i)
    if (set->aLength[i].bUse != 0) rows.push_back(int(i));
  return rows;
}

// Without a set the kind is -1, which makes the paged table use its neutral titles.
int CFrameTableSource::GetFrameKind() const { return set ? set->nKind : -1; }

CString CFrameTableSource::GetRowName(int row) const {
  if (!set || row < 0 || size_t(row) >= set->aLength.size()) return CString();
  return set->aLength[size_t(row)].cLabel;
}

CString CFrameTableSource::GetRowLengthText(int row) const {
  if (!set || row < 0 || size_t(row) >= set->aLength.size()) return CString();
  const Com105length& r = set->aLength[size_t(row)];
  // The line break is what SplitLines later cuts at to fill the second and third columns.
  return r.cKakko.IsEmpty() ? r.cLength : r.cLength + "\r\n" + r.cKakko;
}

// ---------------------------------------------------------------- the tables

CMyObList* CCom105::MakingFrameTable(const CFrameTableSource& src) {
  // Pages are asked for until one comes back null. With 45 included rows, pages 0, 1 and 2 hold
  // 20, 20 and 5 rows, and page 3 ends the loop because 45 < 61.
  if (src.bAddTable == 0) return nullptr;
  auto* list = new CMyObList;
  for (int page = 0;; ++page) {
    CMyObList* one = MakingFrameTable_One(src, kRowsPerPage, page);
    if (!one) break;
    list->AddTailList(one);
    // The strokes now belong to `list`; the page list is emptied first so that deleting it leaves
    // them alone.
    one->RemoveAll();
    delete one;
  }
  list->SetMinMax();
  return list;
}

CMyObList* CCom105::MakingFrameTable_One(const CFrameTableSource& src, int rowsPerPage, int page) {
  const std::vector<int> rows = src.IncludedRows();
  const int n = int(rows.size());
  const int g = rowsPerPage * page;
  // The page exists only if its first row, index g, does. A row count of 0 must be refused too: g
  // would stay 0 for each page and a caller looping until null would never stop.
  if (rowsPerPage <= 0 || n < g + 1) return nullptr;
  const int k = std::min(rowsPerPage, n - g);
  const bool last = g + rowsPerPage >= n;
  const bool three = src.bUseKakko != 0;
  const double x[4] = {0.0, 20.0, 50.0, 80.0};
  const double xC = three ? x[3] : x[2];
  // Title row plus k rows, and one more row for the total on the last page. With k = 5 on the last
  // page this gives -36 and then -42.
  double bottom = -kRowH * (k + 1);
  if (last) bottom -= kRowH;

  auto* list = new CMyObList;
  // For lines only: NewText has already set the view property, so texts are appended directly.
  auto add = [&](CStroke* s) {
    SetViewProperty(*s);
    list->AddTail(s);
  };
  auto* outline = new CLine;
  for (const CDPoint& p : {CDPoint(0, 0), CDPoint(xC, 0), CDPoint(xC, bottom), CDPoint(0, bottom), CDPoint(0, 0)})
    outline->AddPt(p);
  add(outline);
  add(CreateOneLine(x[1], 0, x[1], bottom));
  if (three) add(CreateOneLine(x[2], 0, x[2], bottom));
  for (int i = 0; i <= k; ++i) {
    const double y = -kRowH * (i + 1);
    add(CreateOneLine(0, y, xC, y));
    // The line under the titles is doubled, at -6 and -6.5.
    if (i == 0) add(CreateOneLine(0, y - 0.5, xC, y - 0.5));
  }
  const int kind = src.GetFrameKind();
  const char* const* titles;
  static const char* const kHorizontal[3] = {"横枠 No.", "横枠長 (m)", "(横枠長) (m)"};
  static const char* const kVertical[3] = {"縦枠 No.", "縦枠長 (m)", "(縦枠長) (m)"};
  static const char* const kOther[3] = {"No.", "枠長 (m)", "(枠長) (m)"};
  titles = kind == 0 ? kHorizontal : (kind == 1 ? kVertical : kOther);
  const double yTitle = -kRowH + 1.0;
  list->AddTail(NewText(titles[0], (x[0] + x[1]) / 2, yTitle, kCentre));
  list->AddTail(NewText(titles[1], (x[1] + x[2]) / 2, yTitle, kCentre));
  if (three) list->AddTail(NewText(titles[2], (x[2] + x[3]) / 2, yTitle, kCentre));
  for (int i = 0; i < k; ++i) {
    const int row = rows[size_t(g + i)];
    // Row i fills the cell from -6(i + 1) to -6(i + 2), and its text stands 1 above the lower
    // line: for i = 0 the cell ends at -12 and the text is at -11.
    const double y = -kRowH * (i + 2) + 1.0;
    const CString name = src.GetRowName(row);
    if (!name.IsEmpty()) list->AddTail(NewText(name, (x[0] + x[1]) / 2, y, kCentre));
    CString first, second;
    frameqty::SplitLines(src.GetRowLengthText(row), first, second);
    if (!first.IsEmpty()) list->AddTail(NewText(first, x[2] - 10, y, kRight));
    // A bracketed length is left out when the table has only two columns, since column three then
    // has no frame.
    if (three && !second.IsEmpty()) list->AddTail(NewText(second, x[3] - 10, y, kRight));
  }
  if (last) {
    const double yLine = -kRowH * (k + 1) - 0.5;
    add(CreateOneLine(0, yLine, xC, yLine));
    const double y = -kRowH * (k + 2) + 1.0;
    CText* total = NewText("合計", (x[0] + x[1]) / 2, y, kCentre);
    total->SetSpaceWidthAuto(total->GetWidth(), x[1] - x[0] - 10);
    list->AddTail(total);
    // The totals come ready-made from the source. They are not added up from the rows printed
    // here, so the caller must keep the sums in step with the included rows.
    const CString f1 = Formatted(src.dLengthSum, src.nKeta1);
    if (!f1.IsEmpty()) list->AddTail(NewText(f1, x[2] - 10, y, kRight));
    const CString f2 = Formatted(src.dKakkoSum, src.nKeta2);
    if (!f2.IsEmpty() && src.bUseKakko == 1) list->AddTail(NewText("(" + f2 + ")", x[3] - 10, y, kRight));
  }
  // Page p stands (width + 5) × p to the right of the first.
  if (page > 0) list->Offset(CDPoint(-(xC + kPageGap) * page, 0.0));
  return list;
}

// Lays the rows out in two halves, the first half on the left, and puts the total at the lower
// right. Unlike MakingFrameTable it ignores bAddTable and makes no pages, so the height grows with
// the row count.
CMyObList* CCom105::MakingFrameTable_MultiCols(const CFrameTableSource& src) {
  const std::vector<int> rows = src.IncludedRows();
  const int n = int(rows.size());
  if (n == 0) return nullptr;
  // One title row, the larger half of the rows, and one total row: n = 5 gives 3 + 2 = 5 rows and
  // a bottom edge at -30.
  const int R = (n + 1) / 2 + 2;
  const double E = -kRowH * R;
  auto* list = new CMyObList;
  auto add = [&](CStroke* s) {
    SetViewProperty(*s);
    list->AddTail(s);
  };
  auto* outline = new CLine;
  for (const CDPoint& p : {CDPoint(0, 0), CDPoint(160, 0), CDPoint(160, E), CDPoint(0, E), CDPoint(0, 0)})
    outline->AddPt(p);
  add(outline);
  for (double xs : {20.0, 40.0, 100.0}) add(CreateOneLine(xs, 0, xs, E));
  for (int i = 1; i <= R - 1; ++i) {
    add(CreateOneLine(0, -kRowH * i, 160, -kRowH * i));
    if (i == 1 || i == R - 1) add(CreateOneLine(0, -kRowH * i - 0.5, 160, -kRowH * i - 0.5));
  }
  const CString title = src.GetFrameKind() == 0 ? "よこ枠一覧" : "たて枠一覧";
  list->AddTail(NewText(title, 10, -5, kCentre));
  list->AddTail(NewText(title, 70, -5, kCentre));
  list->AddTail(NewText("枠長さ (m)", 30, -5, kCentre));
  list->AddTail(NewText("枠長さ (m)", 130, -5, kCentre));
  // Last index of the left half. For n = 5 it is 2, so rows 0 to 2 go left and 3 and 4 go right;
  // row 3 gets y = -6 × 2 + 1 = -11, level with row 0.
  const int half = (n - 1) / 2;
  for (int w = 0; w < n; ++w) {
    const bool left = w <= half;
    const double y = left ? -kRowH * (w + 2) + 1 : -kRowH * (w - half + 1) + 1;
    const int row = rows[size_t(w)];
    const CString name = src.GetRowName(row);
    if (!name.IsEmpty()) list->AddTail(NewText(name, left ? 10 : 70, y, kCentre));
    // Only the leading number counts: atof reading stops at the line break, so "12.5" followed by
    // a bracketed line gives 12.5. The value is written anew with nKeta1 decimals, whereas the
    // paged table prints the text as entered.
    const double v = numtext::Atof(src.GetRowLengthText(row).view());
    list->AddTail(NewText(Formatted(v, src.nKeta1), left ? 30 : 130, y, kCentre));
  }
  CText* total = NewText("合計", 70, -kRowH * R + 1, kCentre);
  total->SetSpaceWidthAuto(total->GetWidth(), 10);
  list->AddTail(total);
  list->AddTail(NewText(Formatted(src.dLengthSum, src.nKeta1), 130, -kRowH * R + 1, kCentre));
  list->SetMinMax();
  return list;
}

// ---------------------------------------------------------------- the leaders

CMyObList* CCom105::MakeNewBalloonObj(std::vector<CStroke*>* originals) {
  // Rows are matched to leaders by entity name alone. Without a drawing or a current set the
  // result is an empty list, not null, and the caller owns it either way.
  auto* result = new CMyObList;
  CObjManage* store = GetManage();
  const CCom105data* set = Com105Dialog().CurrentSet();
  if (!store || !set) return result;
  // One index of the drawing's balloon leaders by entity name, in list
  // order; each leader is re-texted once even when names repeat.
  std::unordered_map<std::string, std::vector<CPulloutBalloon*>> byName;
  for (CStroke* s : store->GetStrokeList()->Items()) {
    if (s->GetStrokeType() != STROKE_PULLOUT || static_cast<CPulloutLine*>(s)->GetPulloutType() != 3) continue;
    if (s->GetEntName().IsEmpty()) continue;
    byName[std::string(s->GetEntName().view())].push_back(static_cast<CPulloutBalloon*>(s));
  }
  // Counts the leaders already taken for each name. Two rows sharing a name get the first and
  // second leader of that name; a third row is passed over if there are only two.
  std::unordered_map<std::string, size_t> used;
  for (const Com105length& row : set->aLength) {
    if (row.cEntName.IsEmpty()) continue;
    const std::string key(row.cEntName.view());
    auto it = byName.find(key);
    if (it == byName.end()) continue;
    size_t& next = used[key];
    if (next >= it->second.size()) continue;
    CPulloutBalloon* leader = it->second[next++];
    auto* copy = static_cast<CPulloutBalloon*>(leader->Copy(CDPoint()));
    const CString text = row.cKakko.IsEmpty() ? row.cLength : row.cLength + "\r\n" + row.cKakko;
    copy->SetPulloutStr(text, row.cLabel, 0);
    // The name must stay on the copy, because it is the key by which a later run finds this leader
    // again.
    copy->SetEntName(leader->GetEntName());
    result->AddTail(copy);
    // Filled in step with `result`, one original per copy. These pointers still belong to the
    // drawing.
    if (originals) originals->push_back(leader);
  }
  result->SetSnapAll(0);
  return result;
}

// ---------------------------------------------------------------- the command

CCom105::CCom105() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_strGuide[0] = LoadResString(IDS_COM105_PICK);
  m_strGuide[1] = LoadResString(IDS_COM105_PLACE);
  // Clears a mode left by an earlier run, since the value outlives the command.
  Com105Mode() = COM105_IDLE;
}

CCom105::~CCom105() {
  FreeTable();
  FreeSelection();
}

void CCom105::FreeTable() { FreeList(m_pTable); }

void CCom105::FreeSelection() {
  // The dialog was handed m_pSelection through TakeSelection, so it has to let go before the
  // strokes are destroyed.
  Com105Dialog().ReleaseTake();
  FreeList(m_pSelection);
}

CString CCom105::GetComCaption() { return "のり枠の数量設定"; }

void CCom105::GetGuideString(CString& guide) {
  const int mode = Com105Mode();
  guide = mode == COM105_PICK ? m_strGuide[0] : (mode == COM105_PLACE ? m_strGuide[1] : CString());
}

void CCom105::OnCommandChoice() {
  const int result = Com105Dialog().DoModal();
  AfterDialog(result);
}

// IDOK registers the chosen totals and goes on to the table. Any other result either returns to
// picking, when the mode is COM105_PICK, or ends the command. The mode is only read here, never
// set.
void CCom105::AfterDialog(int result) {
  CCom105_Dlg2& dlg = Com105Dialog();
  CObjManage* store = GetManage();
  if (result == IDOK) {
    WAKU_INPUTDATA& in = CCom106::m_inputData();
    if (dlg.IsRegGrid()) in.nN = dlg.GetGridPoint();
    if (dlg.IsRegLength()) {
      // The length sum goes to a different input of command 106 depending on the frame kind: 0 to
      // dLb, 1 to dLa, anything else to dLo. Totals that were not registered leave the earlier
      // inputs untouched.
      switch (dlg.GetFrameKind()) {
        case 0: in.dLb = dlg.GetLengthSum(); break;
        case 1: in.dLa = dlg.GetLengthSum(); break;
        default: in.dLo = dlg.GetLengthSum(); break;
      }
    }
    if (dlg.IsRegMain()) in.nNa = dlg.GetMainAnc();
    if (dlg.IsRegSub()) in.nNb = dlg.GetSubAnc();
    FreeSelection();
    FreeTable();
    m_pTable = MakingFrameTable(dlg.TableSource());
    // Null means only that no table was asked for. A set without included rows yields an empty
    // list, which still passes through the placing stage.
    if (m_pTable) {
      m_pTable->SetSnapAll(1);
      // Enter places it where it stands (the origin until a click); Esc
      // takes the confirmation back and drops it.
      SetEnough();
      // Opens the placing stage: clicks and mouse moves are ignored while the count is 0.
      m_nCT = 1;
      m_nMoveStat = MOVE_NONE;
      m_place = CDPoint();
      DispGuideString(m_strGuide[1]);
      m_bSelecting = 0;
      SetMouseType(CURSOR_DRAW);
      return;
    }
    // No table wanted: the leaders take the texts at once.
    PlaceTable();
    return;
  }
  FreeSelection();
  if (Com105Mode() == COM105_PICK) {
    if (store) store->ResetSnapAll(1);
    if (IVuxView* view = FindActiveView()) view->Invalidate();
    // Back at 0, the next confirmed selection takes the picking branch of OnEntryStroke.
    m_nCT = 0;
    m_bSelecting = 1;
    DispGuideString(m_strGuide[0]);
    SetMouseType(CURSOR_SELECT);
    return;
  }
  if (store) store->ResetSnapAll(1);
  ReSetEnough();
  m_bSelecting = 1;
  m_bContinue = 0;
  PostSetCommand(0);
}

// Enter during selection. With something snapped it goes straight on to OnEntryStroke; with
// nothing snapped the confirmation is withdrawn and selecting continues.
void CCom105::SetSelectEnter() {
  CObjManage* store = GetManage();
  if (store && store->IsSnaped()) {
    SetEnough();
    OnEntryStroke();
  } else {
    ReSetEnough();
    m_bSelecting = 1;
  }
}

unsigned long CCom105::OnLButtonDown(CDC*, CDPoint point) {
  if (GetCT() == 0) return 0;
  m_place = point;
  // Must come before the confirm message, because OnEntryStroke places the table only when
  // m_bEnough is set and otherwise drops it.
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  return 0;
}

void CCom105::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pTable) return;
  // The table itself stays at the origin while it follows the cursor; only PlaceTable moves its
  // strokes.
  m_pTable->Draw(dc, view->GetViewInfo(), at, DRAW_TEMP, 1);
}

void CCom105::OnMouseMove(CDC* dc, CDPoint point) {
  if (GetCT() == 0 || !m_pTable || !dc || !FindActiveView()) return;
  MoveRubberBand(dc, point);
}

void CCom105::PlaceTable() {
  IVuxView* view = FindActiveView();
  CObjManage* store = GetManage();
  if (view && store) {
    // The drawing changes here only, as one undo step: the re-texted
    // leaders replace exactly the leaders they were made from, and the
    // table comes in beside them.
    std::vector<CStroke*> originals;
    // The copies are made from leaders still in the drawing, so this has to precede EraseStrokes.
    CMyObList* leaders = MakeNewBalloonObj(&originals);
    store->ResetSnapAll(1);
    store->EraseStrokes(originals);
    CMyObList* lists[2] = {m_pTable, leaders};
    if (m_pTable) {
      // One above the highest group number in use, so the table's strokes share a number that no
      // existing group has.
      m_pTable->SetGroupID(store->GetMaxGroupID() + 1);
      // Offset subtracts, so the negated point brings the table's corner to m_place: for (100, 50)
      // the argument is (-100, -50).
      m_pTable->Offset(CDPoint(-m_place.x, -m_place.y));
      m_pTable->SetSnapAll(0);
    }
    for (CMyObList* list : lists) {
      if (!list) continue;
      view->EntryStrokeList(list, 0);
      if (CDC* dc = view->GetClientDC()) {
        dc->SetBkMode(TRANSPARENT);
        list->Draw(dc, view->GetViewInfo(), CDPoint(), DRAW_NORMAL, 0);
        view->ReleaseClientDC(dc);
      }
      // The drawing has taken the strokes over, so only the empty list may be deleted.
      list->RemoveAll();
      delete list;
    }
    // The loop has deleted this list; a pointer left behind would be freed again by FreeTable.
    m_pTable = nullptr;
    view->Invalidate();
  } else {
    FreeTable();
  }
  m_nCT = 0;
  m_bContinue = 0;
  m_bSelecting = 1;
  SetMouseType(CURSOR_SELECT);
  SetEnough();
  OnEntryStrokeAfter();
}

// Handles confirmation and Esc alike, told apart by m_bEnough in the placing stage. In the other
// modes it either closes the command or takes the snapped strokes to the dialog.
CStroke* CCom105::OnEntryStroke() {
  const int mode = Com105Mode();
  if (mode == COM105_PLACE) {
    if (m_nCT == 1 && m_pTable) {
      if (m_nMoveStat == MOVE_DRAWN) {
        if (IVuxView* view = FindActiveView())
          if (CDC* dc = view->GetClientDC()) {
            DrawRubberBand(dc, m_CurPoint);
            view->ReleaseClientDC(dc);
          }
      }
      m_nMoveStat = MOVE_NONE;
      if (m_bEnough) {
        PlaceTable();
        return nullptr;
      }
    }
    // Esc: the drawing stays as it was.
    FreeTable();
    if (CObjManage* store = GetManage()) store->ResetSnapAll(1);
    m_nCT = 0;
    m_bContinue = 0;
    m_bSelecting = 1;
    SetMouseType(CURSOR_SELECT);
    PostSetCommand(0);
    return nullptr;
  }
  if (mode == COM105_CLOSE) {
    if (CObjManage* store = GetManage()) store->ResetSnapAll(1);
    m_bContinue = 0;
    m_bSelecting = 1;
    SetMouseType(CURSOR_SELECT);
    PostSetCommand(0);
    return nullptr;
  }
  if (m_nCT >= 2) m_nCT = 0;
  CObjManage* store = GetManage();
  if (m_nCT == 0 && store && store->IsSnaped()) {
    SetEnough();
    // Picked leaders are known by name from now on (the balloon text).
    bool named = false;
    for (CStroke* s : store->GetSnapedList()) {
      if (s->GetStrokeType() != STROKE_PULLOUT || static_cast<CPulloutLine*>(s)->GetPulloutType() != 3) continue;
      auto* b = static_cast<CPulloutBalloon*>(s);
      const CString& label = b->GetText2()->GetString();
      // A leader already named after its label is skipped, so confirming the same pick again
      // changes nothing. The naming matters because MakeNewBalloonObj finds leaders by entity name
      // only.
      if (label.IsEmpty() || b->GetEntName() == label) continue;
      store->BeginChange(b);
      b->SetBaloonNameAuto(CString());
      store->EndChange(b);
      named = true;
    }
    // Called once for all the renamed leaders together, and not at all when none needed a name.
    if (named) store->CountOneUp();
    // Releases the copies of the previous pick before the pointer is overwritten.
    FreeSelection();
    m_pSelection = store->MakeGroupFromSnap(CDPoint(), 1);
    DispGuideString(m_strGuide[0]);
    CCom105_Dlg2& dlg = Com105Dialog();
    dlg.TakeSelection(m_pSelection);
    AfterDialog(dlg.DoModal());
    return nullptr;
  }
  if (m_nCT == 0) {
    // Enter without a pick does not end the picking; outside that mode it closes the command.
    if (mode == COM105_PICK) return nullptr;
    ReSetEnough();
    m_bSelecting = 1;
    m_bContinue = 0;
    PostSetCommand(0);
  }
  return nullptr;
}
