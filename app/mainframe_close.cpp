// CMainFrame and the drawing windows: the questions before closing (unsaved
// drawings, slope-area and anchor data) and the drawing file choices.
#include "app/mainframe.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

#include "app/appprompts.h"
#include "app/childframe.h"
#include "document/vuxwindoc.h"
#include "interfaces/win/prompter.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/area/com100.h"
#include "slope/area/com100dlg.h"
#include "slope/area/triblock.h"
#include "slope/state/runstate.h"

const char* const kDrawingFilter = "ZOREK5 図面 (*.zrv)|*.zrv|テンプレート (*.zrt)|*.zrt|全てのﾌｧｲﾙ (*.*)|*.*||";

void CMainFrame::closeEvent(QCloseEvent* e) {
  // The slope-area and anchor data of the run first: Cancel keeps the
  // program running and asks nothing more.
  if (!SaveSlopeDataOnClose() || !SaveAnchorDataOnClose()) {
    e->ignore();
    return;
  }
  for (QMdiSubWindow* sub : m_pMdi->subWindowList()) {
    auto* child = dynamic_cast<CChildFrame*>(sub);
    if (child && child->GetDocument()->IsModified() && !SaveModified(child)) {
      e->ignore();
      return;
    }
  }
  // Every question was answered: close the windows without asking again.
  for (QMdiSubWindow* sub : m_pMdi->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(sub)) child->GetDocument()->SetModifiedFlag(false);
  m_pMdi->closeAllSubWindows();
  RememberToolWindows();
  e->accept();
}

namespace {

// The question before closing with unsaved data, then where to save it.
// FALSE: the close is called off (Cancel, or asked to save and then no file
// chosen, so that the data is not lost without a word).  TRUE with an empty
// path: close without saving; with a path: save there first.
BOOL AskWhereToSaveOnClose(const CString& question, const CString& filter, const char* ext, const CString& initial,
                          CString& path) {
  path = CString();
  const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return FALSE;
  if (answer == IDNO) return TRUE;
  FileDialogRequest r;
  r.open = false;
  r.filter = filter;
  r.defaultExt = ext;
  r.initialName = initial;
  return PromptFileName(r, path) && !path.IsEmpty();
}

}  // namespace

BOOL CMainFrame::SaveSlopeDataOnClose() {
  // The input dialog, not shown, asks and writes the run's site: Cancel,
  // no file chosen or a failed write keep the program running.
  CCom100_Dlg writer;
  writer.SetBlockArray(&CCom100::Run().trBlockArray);
  return writer.SaveUnsavedSite();
}

BOOL CMainFrame::SaveAnchorDataOnClose() {
  SlopeAnchorsRun& anchors = CCom120::Run();
  if (!anchors.unsaved) return TRUE;
  CString path;
  if (!AskWhereToSaveOnClose(kAnchorUnsaved, CCom120_Dlg::kFilter, "zka", anchors.m_strName, path)) return FALSE;
  if (path.IsEmpty()) return TRUE;
  // The anchor dialog writes the file without a window; a failed write is
  // told and calls the close off.
  CCom120_Dlg writer;
  writer.SetAncData(&anchors.m_anchor, &anchors.m_ancType, &anchors.m_ancSettei, 0);
  const CAncFileResult result = writer.WriteAnc(path);
  if (!result.Result()) {
    CString text;
    for (const CString& m : result.messages) text += (text.IsEmpty() ? "" : "\n") + m;
    if (text.IsEmpty()) text = CString("ファイルに書き込めません。\n") + path;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  anchors.m_strName = CString(std::filesystem::path(path.str()).stem().string());
  return TRUE;
}

FileDialogRequest DrawingFileRequest(bool open, const CString& name) {
  FileDialogRequest r;
  r.open = open;
  r.filter = kDrawingFilter;
  r.defaultExt = "zrv";
  r.initialName = name;
  return r;
}

bool SaveModified(CChildFrame* child) {
  CVuxWinDoc* doc = child->GetDocument();
  CString text;
  text.Format("%s への変更を保存しますか?", doc->GetTitle());
  int answer = AfxMessageBox(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDCANCEL) return false;
  // "No" clears nothing yet: the close may still be called off by a later
  // question, and the drawing must then still count as unsaved.
  if (answer == IDNO) return true;
  CString path = doc->GetPathName();
  if (path.IsEmpty() && !PromptFileName(DrawingFileRequest(false, doc->GetTitle()), path)) return false;
  CString error;
  if (!doc->DoFileSave(path, error)) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}
