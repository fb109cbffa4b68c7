#include "commands/map/com140.h"

#include <memory>

#include "commands/map/com140dlg.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/messages.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 140,
    .className = "CCom140",
    .create = MakeCommand<CCom140>,
    .caption = "等高線の標高を設定",
    .itemId = 32976,
    .strings = {},
});
// The line under construction is freed, however the base holds it.
[[maybe_unused]] void DropStroke(CStroke*& stroke) {
  delete stroke;
  stroke = nullptr;
}
[[maybe_unused]] void DropStroke(std::unique_ptr<CStroke>& stroke) { stroke.reset(); }
}  // namespace

CCom140::CCom140() = default;

CCom140::~CCom140() {
  if (m_pDlg) m_pDlg->DestroyWindow();
}

CString CCom140::GetComCaption() { return CString(FindCommand(140)->caption); }

void CCom140::GetGuideString(CString& guide) { guide.Empty(); }

void CCom140::OnCommandChoice() {
  IVuxView* view = FindActiveView();
  if (view) view->SendCommand(ID_RESET_SNAPALL);
  m_nCT = 0;
  ReSetEnough();
  DispGuideString(LoadResString(IDS_COM01_START));
  m_bSelecting = 0;
  m_bAutoSet = 0;
  m_pDlg = std::make_unique<CCom140Dlg>();
  m_pDlg->SetLTypeArray(view ? view->GetLTypeArray() : nullptr);
  m_pDlg->CreateModeless();
  m_pDlg->ShowWindow(true);
  CComBase::OnCommandChoice();
}

void CCom140::OnCommandEnd() {
  if (m_pDlg) m_pDlg->DestroyWindow();
  CCom01::OnCommandEnd();
}

CStroke* CCom140::OnEntryStroke() {
  if (!m_pStroke) return CComBase::OnEntryStroke();
  // The line only marks the step: the base step wipes its band, the line
  // is dropped and nothing is added.
  CComBase::OnEntryStroke();
  DropStroke(m_pStroke);
  m_nMoveStat = decltype(m_nMoveStat){};  // nothing drawn
  OnEntryStrokeAfter();
  return nullptr;
}
