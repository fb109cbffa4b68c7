#include "app/vuxwinapp.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "app/mainframe.h"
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

CMainFrame* CVuxWinApp::InitInstance(int argc, char** argv) {
  RegisterStrings();
  InstallQtPostPump();
  auto* frame = new CMainFrame;
  InstallViewLinks(frame);
  frame->show();
  if (argc > 1) frame->OpenDocument(CString(argv[1]));
  else frame->NewDocument();
  return frame;
}
