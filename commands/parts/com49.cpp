/*
 * Makes a hatch pattern file from the straight lines inside an entered rectangle. OnEntryStroke
 * takes the rectangle from m_pStroke, clips the drawing's strokes to it, keeps only the lines,
 * centres the result and opens CSavePart. It returns null on every path, so no stroke reaches the
 * drawing.
 */
#include "commands/parts/com49.h"

#include <memory>

#include "commands/parts/partvalues.h"
#include "commands/parts/savepart.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 49,
    .className = "CCom49",
    .create = MakeCommand<CCom49>,
    .caption = "ﾊｯﾁﾊﾟﾀｰﾝ登録",
    .itemId = 32851,
});

const char* const kCaption = "ﾊｯﾁﾊﾟﾀｰﾝの登録";
const char* const kNoLine = "直線を含んだ領域を選択してください";
const char* const kOtherKinds = "選択した領域内に、直線以外の図形を発見しました。\nﾊｯﾁﾊﾟﾀｰﾝは直線のみで構成されます。";
}  // namespace

CCom49::CCom49() = default;

void CCom49::OnCommandChoice() {
  if (IVuxView* view = FindActiveView()) view->SendCommand(ID_RESET_SNAPALL);
}

CStroke* CCom49::OnEntryStroke() {
  if (!m_pStroke) return nullptr;
  EnsureRubberBandDrawn();
  CComBase::OnEntryStroke();
  m_nMoveStat = MOVE_NONE;
  // The rectangle leaves m_pStroke here and is freed with rect unless the list takes it over
  // below.
  std::unique_ptr<CStroke> rect = std::move(m_pStroke);
  const bool enough = m_bEnough != 0;
  m_bEnough = 0;
  if (enough) {
    CObjManage* manage = GetManage();
    std::unique_ptr<CMyObList> list(
        manage ? manage->GetStrokeList()->MakeClipList(static_cast<const CLine*>(rect.get())) : nullptr);
    // The loop runs backwards because removing an item shifts those after it. RemoveAt only takes
    // the stroke out, so it is deleted here.
    bool removed = false;
    if (list)
      for (int i = list->GetCount() - 1; i >= 0; --i)
        if (list->GetAt(i)->GetStrokeType() != STROKE_LINE) {
          delete list->RemoveAt(i);
          removed = true;
        }
    if (!list || list->GetCount() == 0) {
      AfxMessageBox(kNoLine, MB_OK, kCaption);
    } else {
      // Other kinds of strokes only bring a message; the pattern is still made from the lines that
      // remain.
      if (removed) AfxMessageBox(kOtherKinds, MB_OK, kCaption);
      // The rectangle leads the list: its box is the pattern's cell.
      list->Items().insert(list->Items().begin(), rect.release());
      // Measured with the rectangle in the list, so the cell keeps its full size even where no
      // line reaches the edge. A rectangle from (20, 20) to (30, 30) has centre (25, 25) and ends
      // up running from -5 to 5.
      list->SetMinMax();
      CDPoint lo, hi;
      list->GetMinMax(lo, hi);
      list->Offset(CDPoint((lo.x + hi.x) / 2, (lo.y + hi.y) / 2));
      CSavePart dlg(list.get(), FindActiveView(), HatchPath(), kCaption, "hat");
      if (dlg.DoModal() == IDOK) HatchPath() = dlg.GetPath();
    }
    // The rectangle was released into the list, so it is deleted along with the lines.
    if (list) list->DeleteAll();
  }
  PostSetCommand(0);
  return nullptr;
}

CString CCom49::GetComCaption() { return CString(FindCommand(49)->caption); }
