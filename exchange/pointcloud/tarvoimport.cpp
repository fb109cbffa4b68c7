#include "exchange/pointcloud/tarvoimport.h"

#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/pointcloud/sectionlayout.h"
#include "exchange/pointcloud/sectionpicture.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/win/prompter.h"

int ReadTarvoSectionData(CVuxWinDoc& doc, const CString& path, int whiteBackground, TarvoImportReport* report) {
  TarvoImportReport local;
  TarvoImportReport& r = report ? *report : local;
  r = TarvoImportReport();

  // The whole JSON file first: a refused file changes nothing.
  TarvoSet set;
  if (!ReadTarvoJsonFile(path, set, r.refusal)) return 0;

  // The transform the drawing is shown with: its first view's, else one of
  // our own bound to the drawing (an import without a window).
  CViewInfo own;
  CViewInfo* view = nullptr;
  if (!doc.Views().empty()) view = doc.Views().front()->GetViewInfo();
  if (!view) view = &own;
  doc.BindViewInfo(view);

  // Every picture before anything is drawn.
  SectionPictureReport pictures = RenderSectionPictures(set, whiteBackground);
  r.pictures = std::move(pictures.failed);

  CMyObList strokes;
  LayOutTarvoSections(doc, *view, set, strokes);
  CObjManage* store = doc.GetObjManage();
  store->GetStrokeList()->AddTailList(&strokes, 0);
  strokes.RemoveAll();
  // A new drawing made from a file: nothing to undo, but modified.
  store->ClearUndoList();
  doc.RebuildScaleList();
  doc.SetModifiedFlag(true);
  return 1;
}

int ImportTarvoSectionData(CVuxWinDoc& doc, const CString& path) {
  TarvoImportReport report;
  const int read = ReadTarvoSectionData(doc, path, 1, &report);
  if (!read) {
    AfxMessageBox(CString::Formatted(kTarvoRefused, report.refusal), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!report.pictures.empty()) {
    CString files;
    for (const CString& p : report.pictures) {
      if (!files.IsEmpty()) files += "\n";
      files += p;
    }
    AfxMessageBox(CString::Formatted(kTarvoPictureFailed, files), MB_OK | MB_ICONEXCLAMATION);
  }
  return 1;
}

namespace {

ImportResult ReadTarvo(CVuxWinDoc& doc, const CString& path) {
  return ImportTarvoSectionData(doc, path) ? ImportResult::kRead : ImportResult::kRefused;
}

const ExchangeRegistrar kRegistration({
    .key = "tarvo",
    .importDialog = {.itemId = 32987,
                     .filter = "JSON ﾌｧｲﾙ(*.json)|*.json|全てのﾌｧｲﾙ(*.*)|*.*||",
                     .defaultExt = "json",
                     .initialName = "*.json"},
    .read = ReadTarvo,
});

}  // namespace
