#include "app/vuxwinapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <QGuiApplication>
#include <QScreen>

#include "app/mainframe.h"
#include "app/settings/profile_file.h"
#include "app/settings/profile_values.h"
#include "app/settings/registry_settings.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/settings_store.h"
#include "framework/resstring.h"
#include "interfaces/win/post_queue.h"
#include "view/vuxwinview.h"

void CVuxWinApp::RegisterStrings() {
  RegisterResStrings({
      {33000, "直線の開始位置を指定してください。"},
      {33001, "直線の終了位置を指定してください。"},
      {33002, "連続線の開始位置を指定してください。"},
      {33003, "連続線の折れ点の位置を指定してください。"},
      {33004, "４角形の対角線を指定してください。"},
      {33116, "長さを変更する直線を選択してください。"},
      {33117, "長さを入力してください"},
  });
}

void CVuxWinApp::InstallViewLinks(CMainFrame* frame) {
  ViewLinks links;
  links.activeView = [frame]() -> IVuxView* { return frame ? frame->ActiveView() : nullptr; };
  links.mainFrame = [frame]() -> IMainFrame* { return frame; };
  SetViewLinks(std::move(links));
}

namespace {
// The settings profile of this run: read at start, written back at exit.
CProfileFile& AppProfile() {
  static CProfileFile profile;
  return profile;
}
}  // namespace

CString CVuxWinApp::DataFolder() {
  return CString((QCoreApplication::applicationDirPath() + "/data").toUtf8().toStdString());
}

void CVuxWinApp::LoadSettings(int screenWidth, int screenHeight) {
  LoadFrameSettings(CSettingsStore::App(), AppFrameSettings(), screenWidth, screenHeight);
  SetTemplateBaseFolder(DataFolder());
  AppProfile().Load(CProfileFile::UserProfilePath(), CProfileFile::ShippedDefaultPath(DataFolder()));
  const CProfileValues& v = AppProfileValues();
  CObjManage::nMaxUndoTimes = v.nUndoDepth;
  CHatch::ViewRectCount = v.nViewRectCount;
  CMyObList::ViewRectCount = v.nViewRectCount;
  CEllipse::nLocusPoints = v.nLocusPoints;
  CSpline::nLocusPoints = v.nLocusPoints;
}

bool CVuxWinApp::SaveSettings() {
  bool ok = true;
  CProfileFile& profile = AppProfile();
  if (!profile.Save()) {
    AfxMessageBox(profile.GetLastError(), MB_OK | MB_ICONEXCLAMATION);
    ok = false;
  }
  if (!SaveFrameSettings(CSettingsStore::App(), AppFrameSettings())) ok = false;
  return ok;
}

CMainFrame* CVuxWinApp::InitInstance(int argc, char** argv) {
  RegisterStrings();
  QScreen* screen = QGuiApplication::primaryScreen();
  LoadSettings(screen ? screen->size().width() : 1280, screen ? screen->size().height() : 1024);
  InstallQtPostPump();
  auto* frame = new CMainFrame;
  InstallViewLinks(frame);
  frame->show();
  if (argc > 1) frame->OpenDocument(CString(argv[1]));
  else frame->NewDocument();
  return frame;
}
