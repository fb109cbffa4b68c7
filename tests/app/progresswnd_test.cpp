// The progress window of long constructions: while the work runs and looks
// at the cancel button, the window repaints and its キャンセル reaches the
// model; the rest of the program takes no input meanwhile.  Leaves the
// picture of a running construction in <build>/gallery/CProgressDlg-running.png.
#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>

#include "interfaces/vuxsub2/widgets/progressdlg.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

TEST(ProgressWindow, TheCancelClickReachesTheWorkAtItsNextLook) {
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create(nullptr));
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(dlg, nullptr));
  w->show();
  EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
  dlg.SetStatus("ﾌﾚｰﾑ作成中...");
  dlg.SetRange(0, 380);
  dlg.SetPos(150);
  EXPECT_EQ(dlg.CheckCancelButton(), 0);
  auto* cancel = qobject_cast<QAbstractButton*>(w->ControlWidget(IDCANCEL));
  ASSERT_NE(cancel, nullptr);
  auto* status = w->ControlWidget(CProgressDlg::IDC_STATUS);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->property("text").toString(), QString::fromUtf8("ﾌﾚｰﾑ作成中..."));

  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(w->grab().save(QString::fromStdString((dir / "CProgressDlg-running.png").string()), "PNG"));

  // The click waits in the event queue until the work looks.
  QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
  EXPECT_FALSE(dlg.IsCancelled());
  EXPECT_EQ(dlg.CheckCancelButton(), 1) << dlg.UserError().c_str();
  EXPECT_TRUE(w->isVisible()) << "the work closes the window";
  dlg.DestroyWindow();
}

}  // namespace
