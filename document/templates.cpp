#include "document/templates.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>

#include "settings/registry_settings.h"
#include "document/vuxwindoc.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/prompter.h"
#include "slope/area/com100.h"

namespace fs = std::filesystem;

namespace {

constexpr UINT kZoomReset = 32780;  // the view's "拡大解除(&N)"

}  // namespace

// ---------------------------------------------------------------- the document's commands

bool CVuxWinDoc::OnRegisterTemplate() {
  const CString folder = GetDefaultTemplateFolder(2);
  std::error_code ec;
  fs::create_directory(fs::path(folder.str()), ec);  // its last level only; a failure shows in the dialog
  FileDialogRequest request;
  request.open = false;
  request.filter = kTemplateFilter;
  request.defaultExt = "zrt";
  request.initialDir = folder;
  request.initialName = folder + "/" + kTemplateExt;
  request.confirmOverwrite = true;
  CString path;
  if (!PromptFileName(request, path)) return false;
  // A copy with the header the drawing holds; the drawing keeps its own
  // path, modified flag and undo history.
  CString error;
  if (!WriteTo(path, ParseFileVersion(), error)) {
    AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

std::unique_ptr<CVuxWinDoc> CVuxWinDoc::OpenTemplate(const CString& path, CString& error) {
  std::unique_ptr<CVuxWinDoc> doc(new CVuxWinDoc(Detached{}));
  doc->m_bTemplateCopy = true;
  if (path.IsEmpty()) {
    error = "ファイルが選択されていません。";
    return nullptr;
  }
  if (!doc->OnOpenDocument(path, error)) return nullptr;
  return doc;
}

bool CVuxWinDoc::OnApplyTemplate() {
  CFrameSettings& settings = AppFrameSettings();
  CLoadTemplateDlg dlg;
  dlg.SetSizeTemplatePath(GetTemplateFolder(0));
  dlg.SetLayerTemplatePath(GetTemplateFolder(1));
  dlg.SetFlags(settings.enableSizeTemplate, settings.enableLayerTemplate, settings.enableShowDialog);
  int size = 0, layer = 0, show = 0;
  const bool ok = dlg.DoModal() == IDOK;
  dlg.GetFlags(size, layer, show);
  settings.enableShowDialog = show;
  if (!ok) return false;
  settings.enableSizeTemplate = size;
  settings.enableLayerTemplate = layer;

  // Both templates are read before anything changes: a template that cannot
  // be read stops the whole application.
  const CString sizePath = dlg.GetSizeTemplatePath();
  const CString layerPath = dlg.GetLayerTemplatePath();
  std::unique_ptr<CVuxWinDoc> sizeDoc, layerDoc;
  for (auto [flag, path, doc] : {std::tuple{size, &sizePath, &sizeDoc}, std::tuple{layer, &layerPath, &layerDoc}}) {
    if (!flag) continue;
    CString error;
    *doc = OpenTemplate(*path, error);
    if (!*doc) {
      AfxMessageBox(CString("テンプレートを開けません。\n") + *path + "\n" + error, MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
  }
  CopyFromTemplates(sizeDoc.get(), layerDoc.get());

  if (!m_views.empty()) {
    IVuxView* view = m_views.front();
    if (IMainFrame* frame = FindMainFrame()) frame->SyncToolbars(view, 0);
    view->Invalidate();
    view->SendCommand(kZoomReset);
  }
  SetTemplateFolder(sizePath.c_str(), 0);
  SetTemplateFolder(layerPath.c_str(), 1);
  CCom100::SetCom100Linetypes(&m_ltypes);
  return true;
}

bool CVuxWinDoc::OnNewDocument() {
  if (AppFrameSettings().enableShowDialog && !s_bNoTemplateChooser) OnApplyTemplate();
  CCom100::SetCom100Linetypes(&m_ltypes);
  return true;
}

bool CVuxWinDoc::s_bNoTemplateChooser = false;

void CVuxWinDoc::CopyFromTemplates(CVuxWinDoc* sizeTemplate, CVuxWinDoc* layerTemplate) {
  if (!sizeTemplate && !layerTemplate) return;
  if (layerTemplate) {
    // The template's line types become the table; what the drawing's strokes
    // and defaults used is found there again or appended, so that no index
    // points past the new table or at another line type.
    CLTypeArray table;
    table.CopyFrom(layerTemplate->m_ltypes);
    const int oldCount = m_ltypes.GetSize();
    std::vector<int> newIndex(size_t(oldCount), -2);  // -2: not looked up yet
    auto map = [&](int id) {
      if (id < 0 || id >= oldCount) return -1;
      int& to = newIndex[size_t(id)];
      if (to == -2) {
        const CLineType2* lt = m_ltypes.GetLtype(id);
        to = lt ? table.SerchIndex(lt, 0, 1, 1) : -1;
        if (lt && to < 0) to = table.Add(new CLineType2(*lt));
      }
      return to;
    };
    for (CStroke* s : m_pObjManage->GetStrokeList()->Items()) {
      const int id = s->GetProperty(PROP_LTYPE);
      const int to = map(id);
      if (to != id) s->SetProperty(PROP_LTYPE, to);
    }
    // The run's default line types that named a line type of this drawing
    // name the same one in the new table.
    FollowDefaultLineTypes(m_ltypes, map, table);
    m_ltypes.CopyFrom(table);
    m_ltypes.SetSequentialID();
    m_ltypes.SetCurrent(-1);
    m_layers.CopySettings(layerTemplate->m_layers);
    ResolveDimensionLineTypes();
    m_nPrintBai = layerTemplate->m_nPrintBai;
  }
  if (sizeTemplate) {
    const CLTypeArray& from = sizeTemplate->m_ltypes;
    CStrokeList copies;
    for (const CStroke* s : sizeTemplate->m_pObjManage->GetStrokeList()->Items()) {
      const int id = s->GetProperty(PROP_LTYPE);
      int to = -1;
      if (const CLineType2* lt = (id >= 0 && id < from.GetSize()) ? from.GetLtype(id) : nullptr) {
        to = m_ltypes.SerchIndex(lt, 0, 1, 1);
        if (to < 0) {
          auto* copy = new CLineType2(*lt);
          copy->SetID(m_ltypes.GetSize());
          to = m_ltypes.Add(copy);
        }
      }
      CStroke* c = s->Copy(CDPoint(0, 0));
      if (!c) continue;
      c->SetProperty(PROP_LTYPE, to);
      copies.AddTail(c);
    }
    // The strokes come in as one undo step of their own.
    m_pObjManage->CountOneUp();
    m_pObjManage->AddTailList(&copies, 0);
    m_pObjManage->CountOneUp();
    copies.RemoveAll();
    if (sizeTemplate->m_pActivePaper && m_pActivePaper) *m_pActivePaper = *sizeTemplate->m_pActivePaper;
    m_originPoint = sizeTemplate->m_originPoint;
    m_originValue = sizeTemplate->m_originValue;
  }
  UpdatePrintLineTypes();
  RebuildScaleList();
  for (IVuxView* v : m_views)
    if (CViewInfo* info = v->GetViewInfo()) BindViewInfo(info);
  SetModifiedFlag(true);
  UpdateAllViews();
}
