/*
 * Asks for quantities in a dialog, draws them as a ruled table and places that table where the
 * user clicks. OnCommandChoice builds the stroke list, OnMouseMove drags it with the cursor, and
 * OnLButtonDown records the point and sends the confirm command. OnEntryStroke then moves the
 * strokes to the point and hands them to the view. Until that hand-over the command owns m_pTable,
 * and each way out has to free it or pass it on.
 */
#include "slope/frames/com106.h"

#include "framework/commandregistry.h"
#include "framework/groupid.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/messages.h"
#include "slope/frames/com106dlg.h"
#include "slope/frames/wakusuuryou.h"
#include "slope/state/runstate.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 106,
    .className = "CCom106",
    .create = MakeCommand<CCom106>,
    .caption = "のり枠数量表",
    .itemId = 32898,
    .strings = {{CCom106::IDS_COM106_INPUT, "のり枠の数量を設定してください。"},
                {CCom106::IDS_COM106_PLACE, "数量表の表示位置を指定してください。"}},
});

// Text alignments: the point is the bottom centre, bottom left or bottom right.
constexpr int kCentreBottom = 14;
constexpr int kLeftBottom = 8;
constexpr int kRightBottom = 10;

// Character height and width are both kCharSize. The caller must put the new object in a list,
// which then answers for it.
CText* NewText(const CString& text, double x, double y, int align, double spacing = 0.0) {
  return new CText(text, CDPoint(x, y), CCom106::kCharSize, CCom106::kCharSize, spacing, 0.0, align);
}

void HLine(CMyObList& list, double y) {
  list.AddTail(new CLine(CDPoint(0.0, y), CDPoint(CCom106::kColumnX[5], y)));
}
}  // namespace

CCom106::CCom106() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_bSelecting = 0;
  m_strGuide[0] = LoadResString(IDS_COM106_INPUT);
  m_strGuide[1] = LoadResString(IDS_COM106_PLACE);
}

CCom106::~CCom106() { DropTable(); }

// Lives in the run state, so input outlasts the command and totals registered by command 105 are
// found here.
WAKU_INPUTDATA& CCom106::m_inputData() { return SlopeRun().frames.m_inputData; }
CWakuSuuryouHyouData& CCom106::m_Suuryouhyoudata() { return SlopeRun().frames.m_Suuryouhyoudata; }

// Frees the strokes first and the list after them. It may be called repeatedly, as the pointer is
// reset to null.
void CCom106::DropTable() {
  if (!m_pTable) return;
  m_pTable->DeleteAll();
  delete m_pTable;
  m_pTable = nullptr;
}

CString CCom106::GetComCaption() { return "のり枠数量表"; }

void CCom106::GetGuideString(CString& guide) { guide = m_strGuide[1]; }

void CCom106::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  CCom106_Dlg3 dlg;
  dlg.SetSuuryouHyouData(&m_Suuryouhyoudata());
  dlg.SetInputData(&m_inputData());
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  // An earlier table is freed before its pointer is overwritten. AddCT comes last, because the
  // mouse handlers ignore input while GetCT() is 0 and need a finished table.
  DropTable();
  m_pTable = MakeHyouList3(m_Suuryouhyoudata());
  m_nMoveStat = MOVE_NONE;
  AddCT();
}

void CCom106::DrawRubberBand(CDC* dc, const CDPoint& at) {
  IVuxView* view = FindActiveView();
  if (!view || !dc || !m_pTable) return;
  m_pTable->Draw(dc, view->GetViewInfo(), at, 1, 0);
}

void CCom106::OnMouseMove(CDC* dc, CDPoint point) {
  if (GetCT() == 0 || !m_pTable || !dc) return;
  IVuxView* view = FindActiveView();
  CPen* pen = view ? view->GetPenObject(PEN_RUBBERBAND, 0) : nullptr;
  CPen* old = pen ? dc->SelectObject(pen) : nullptr;
  MoveRubberBand(dc, CDPoint(point.x, point.y));
  // Restores the previous pen, so the device context does not keep the rubber-band pen after the
  // move.
  if (old) dc->SelectObject(old);
}

unsigned long CCom106::OnLButtonDown(CDC*, CDPoint point) {
  if (GetCT() == 0 || !m_pTable) return 0;
  // The click is kept negated, (120, 80) as (-120, -80), and OnEntryStroke passes it to Offset in
  // that form; change both places together.
  m_ptPlace = CDPoint(-point.x, -point.y);
  // Must come before the confirm command, since OnEntryStroke discards the table when m_bEnough is
  // not set.
  SetEnough();
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_ENTRY_CONFIRM);
  PostSetCommand(0);
  return 0;
}

CStroke* CCom106::OnEntryStroke() {
  // The table drawn in XOR goes off the screen with the base step; when
  // none is drawn (a repaint came after the last move) it is drawn first.
  if (m_pTable) EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  IVuxView* view = FindActiveView();
  if (!m_bEnough || !m_pTable || !view) {
    // No placement: the table is discarded, and with it the command.
    DropTable();
    ReSetEnough();
    PostSetCommand(0);
    return nullptr;
  }
  // Group and position are set while the strokes are still in this list, before they are handed
  // over.
  m_pTable->SetGroupID(NewGroupID(GetManage()));
  m_pTable->Offset(&m_ptPlace, 1);
  HandOverStrokes(*view, *m_pTable);
  // Deletes the list alone, without DeleteAll, because the strokes now belong to the drawing.
  delete m_pTable;
  m_pTable = nullptr;
  OnEntryStrokeAfter();
  return nullptr;
}

// Builds the table with its top left corner at the origin and y running downwards as negative
// values. The caller owns the returned list.
CMyObList* CCom106::MakeHyouList3(CWakuSuuryouHyouData& data) {
  const int n = data.GetShownRowCount();
  const int a = data.GetShownBasicRowCount();
  const int m = data.GetNoteCount();
  const double width = kColumnX[5];
  // One header row plus n item rows: 10 items end at 11 row heights below the top. The notes add
  // one pitch more than their number, which leaves room around them.
  const double itemsBottom = -kRowHeight * (n + 1);
  const double bottom = itemsBottom - kNotePitch * (m + 1);
  auto* list = new CMyObList;

  // Outline round the header, the items and the notes.
  auto* outline = new CLine;
  for (const CDPoint& p : {CDPoint(0, 0), CDPoint(width, 0), CDPoint(width, bottom), CDPoint(0, bottom), CDPoint(0, 0)})
    outline->AddPt(p);
  list->AddTail(outline);

  // Column separators down to the last item.
  for (int c = 1; c <= 4; ++c) list->AddTail(new CLine(CDPoint(kColumnX[c], 0), CDPoint(kColumnX[c], itemsBottom)));

  // Row lines; doubled under the header, under the last dimension item and
  // under the last item.
  for (int i = 1; i <= n + 1; ++i) {
    HLine(*list, -kRowHeight * i);
    // Second line of a double rule. When a is 0 or equals n, two of the conditions meet on the
    // same line and it is still doubled only once.
    if (i == 1 || i == n + 1 || i == a + 1) HLine(*list, -kRowHeight * i - kDoubleRuleGap);
  }

  // Header.
  const double headerY = -5.0;
  list->AddTail(NewText("種別", (kColumnX[0] + kColumnX[1]) / 2, headerY, kCentreBottom, kCharSize));
  list->AddTail(NewText("規格", (kColumnX[1] + kColumnX[2]) / 2, headerY, kCentreBottom, kCharSize));
  list->AddTail(NewText("計算式", (kColumnX[2] + kColumnX[3]) / 2, headerY, kCentreBottom, kCharSize));
  list->AddTail(NewText("単位", (kColumnX[3] + kColumnX[4]) / 2, headerY, kCentreBottom));
  list->AddTail(NewText("数量", (kColumnX[4] + kColumnX[5]) / 2, headerY, kCentreBottom, kCharSize));

  // Items, one row each, their texts 1 above the row's lower line.
  for (int k = 0; k < n; ++k) {
    WAKU_SUURYOUITEM* item = nullptr;
    // Stops when a counted row cannot be fetched, leaving the remaining rows blank.
    if (data.GetShownRow(k, &item) < 0 || !item) break;
    const double y = -kRowHeight * (k + 2) + 1.0;
    if (!item->cName.IsEmpty()) {
      CText* t = NewText(item->cName, (kColumnX[0] + kColumnX[1]) / 2, y, kCentreBottom);
      // Spreads the name over the column width less 6, which leaves 3 free on each side of the
      // centred text.
      t->SetSpaceWidthAuto(kCharSize, kColumnX[1] - kColumnX[0] - 6.0);
      list->AddTail(t);
    }
    if (!item->cSpec.IsEmpty()) {
      CText* t = NewText(item->cSpec, kColumnX[1] + 2.0, y, kLeftBottom);
      // The length is measured in CP932 bytes, where a kanji counts as two. Only a longer text is
      // fitted; it starts 2 inside the column and the width less 3 leaves 1 at the right.
      if (Cp932Length(item->cSpec) > kSpecFitBytes) t->SetSpaceWidthAuto(kCharSize, kColumnX[2] - kColumnX[1] - 3.0);
      list->AddTail(t);
    }
    if (!item->cFormula.IsEmpty()) list->AddTail(NewText(item->cFormula, kColumnX[2] + 3.0, y, kLeftBottom));
    if (!item->cUnit.IsEmpty())
      list->AddTail(NewText(item->cUnit, (kColumnX[3] + kColumnX[4]) / 2, y, kCentreBottom));
    if (!item->cValue.IsEmpty()) list->AddTail(NewText(item->cValue, kColumnX[5] - 2.0, y, kRightBottom));
  }

  // Notes under the items.
  for (int j = 0; j < m; ++j)
    list->AddTail(NewText(data.GetNote(j), 5.0, -kRowHeight * (n + 2) + 1.0 - kNotePitch * j, kLeftBottom));

  // Runs after the last stroke is added, so the extent covers the whole table.
  list->SetMinMax();
  return list;
}
