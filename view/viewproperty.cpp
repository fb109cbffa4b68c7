// The view's property sheets: the object property sheet on the selection and
// the dimension and leader settings sheet.
#include <QClipboard>
#include <QGuiApplication>

#include "dialogs/sizepropertysheet.h"
#include "dialogs/strokepropertysheet.h"
#include "document/vuxwindoc.h"
#include "framework/viewlink.h"
#include "interfaces/win/messages.h"
#include "view/vuxwinview.h"

namespace {

// Plain text to the clipboard; false when there is none or it did not take it.
bool SetClipboardText(const CString& text) {
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  const QString q = QString::fromUtf8(text.c_str(), text.GetLength());
  cb->setText(q);
  return cb->text() == q;
}

}  // namespace

int CVuxWinView::OnStrokeProperty() {
  CVuxWinDoc* doc = GetDocument();
  if (!doc) return 0;
  StrokePropertyTarget target;
  target.store = doc->GetObjManage();
  target.layers = doc->GetLayerActivation();
  target.ltypes = doc->GetLTypeArray();
  target.scales = doc->GetScaleList();
  target.view.setCurrentLineType = [this](int lineType) { SetCurLType(lineType + 1); };
  target.view.updateScaleList = [this] { SendCommand(ID_UPDATE_SCALELIST); };
  target.view.originPoint = *doc->GetCoordOriginPoint();
  target.view.originValue = *doc->GetCoordOriginValue();
  target.view.setClipboardText = SetClipboardText;
  const int result = OpenStrokePropertySheet(target);
  if (result == IDOK) {
    Invalidate();
    if (IMainFrame* f = FindMainFrame()) f->SyncToolbars(this, 1);
  }
  return result;
}

int CVuxWinView::OnSizeSettings() {
  CVuxWinDoc* doc = GetDocument();
  if (!doc) return 0;
  int l = GetSizeLTypeL(), m = GetSizeLTypeM();
  const int result = OpenSizeSettings(doc->GetLTypeArray(), l, m);
  if (result == IDOK) SetSizeLTypes(l, m);
  return result;
}
