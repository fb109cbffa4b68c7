/*
 * Runs a whole GML import in one pass as soon as the command is chosen, since OnCommandChoice goes
 * straight to OnEntryStroke. The dialog supplies the input, a local list receives the strokes, and
 * the view takes them over before its origin value, scale list and layer dialog are updated.
 */
#include "commands/map/com142.h"

#include <filesystem>

#include "commands/map/com142dlg.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/mapdata/gmlimport.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 142,
    .className = "CCom142",
    .create = MakeCommand<CCom142>,
    .caption = "GMLから追加",
    .itemId = 32978,
    .strings = {{IDS_COM142_PROGRESS, "GML を読み込んでいます… %s"},
                {IDS_COM142_FAILED, "GML を読み込めませんでした。"}},
});

// Frees the strokes still in the list on every way out. It holds a reference, so the list must be
// declared before it.
struct ListDeleter {
  CMyObList& list;
  ~ListDeleter() { list.DeleteAll(); }
};

}  // namespace

CCom142::CCom142() { m_bContinue = 0; }

void CCom142::OnCommandChoice() { OnEntryStroke(); }

CString CCom142::GetComCaption() { return CString(FindCommand(142)->caption); }

CStroke* CCom142::OnEntryStroke() {
  if (m_bDone) return nullptr;
  // Set before the modal dialog runs, so a repeated call meanwhile returns at once.
  m_bDone = true;
  IVuxView* view = FindActiveView();
  CCom142Dlg dlg;
  if (!view || dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return nullptr;
  }

  CMyObList list;
  ListDeleter cleanup{list};
  CDPoint origin;
  CString error;
  const GmlImportProgress progress = [](double fraction, const CString& file) {
    CString text;
    text.Format(LoadResString(IDS_COM142_PROGRESS).c_str(),
                std::filesystem::path(file.c_str()).filename().string().c_str());
    // A fraction of 0.256 is reported as 25, because the conversion truncates.
    return ReportProgress(text, int(fraction * 100.0));
  };
  const int result = list.LoadGML_Multi(dlg.m_files, dlg.m_nZone, origin, dlg.m_dScale, progress, &error);
  ReportProgress(CString(), -1);
  if (result == GML_IMPORT_OK) {
    // The strokes were made with paper (0, 0) at the origin; the document's
    // origin point may lie elsewhere, so they go there, and its origin value
    // becomes the returned origin: real coordinates read true.
    const CDPoint* originPoint = view->GetViewInfo()->GetOriginPoint();
    // Offset takes the negated point: for an origin point at (30, 40) it is given (-30, -40).
    if (originPoint && (originPoint->x != 0.0 || originPoint->y != 0.0))
      list.Offset(CDPoint(-originPoint->x, -originPoint->y), 1);
    view->EntryStrokeList(&list, 0);
    // The view has taken the strokes, so the list is emptied without deleting them before the
    // cleanup runs.
    list.RemoveAll();
    if (CDPoint* value = view->GetRealOrigin()) *value = CDPoint(origin.x, origin.y, value->flag);
    view->SendCommand(ID_UPDATE_SCALELIST);
    PostToMainFrame([] {
      if (IMainFrame* frame = FindMainFrame()) frame->RefreshLayerDlg();
    });
    view->Invalidate();
  } else if (result == GML_IMPORT_FAILED) {
    // Any other result, such as a cancelled read, ends without a message.
    AfxMessageBox(LoadResString(IDS_COM142_FAILED) + CString("\n") + error, MB_OK | MB_ICONEXCLAMATION);
  }
  OnEntryStrokeAfter();
  return nullptr;
}
