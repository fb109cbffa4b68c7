// Opens every dialog the program registered, off-screen, checks its caption
// and control ids, and leaves its picture in <build>/gallery/<class>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "interfaces/win/dialog.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

std::filesystem::path GalleryDir() {
  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

QString Q(const CString& s) { return QString::fromUtf8(s.c_str(), s.GetLength()); }

TEST(Gallery, EveryDialogOpensWithItsCaptionAndControlIds) {
  const std::vector<DialogRegistration>& all = RegisteredDialogs();
  ASSERT_FALSE(all.empty());
  std::set<CString> seen;
  for (const DialogRegistration& r : all) {
    SCOPED_TRACE(r.className.c_str());
    EXPECT_TRUE(seen.insert(r.className).second) << "registered twice";
    std::unique_ptr<CDialog> model = r.create();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->DialogName(), r.className);
    const DialogTemplate t = model->Template();
    std::unique_ptr<DialogWidget> w(MakeDialogWidget(*model, nullptr));
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), Q(t.caption));
    EXPECT_EQ(w->objectName(), Q(r.className));
    // Each control of the template is a widget named by its id, and no
    // widget carries an id the template does not have.
    std::set<QString> ids;
    for (const DialogControl& c : t.controls)
      if (c.id != IDC_STATIC) {
        ids.insert(QString::number(c.id));
        EXPECT_NE(w->findChild<QWidget*>(QString::number(c.id)), nullptr) << "control " << c.id;
      }
    auto* sheet = dynamic_cast<CPropertySheet*>(model.get());
    for (QWidget* child : w->findChildren<QWidget*>()) {
      bool numeric = false;
      child->objectName().toUInt(&numeric);
      if (!numeric) continue;
      const bool onPage = sheet && sheet->GetActivePage() &&
                          sheet->GetActivePage()->Control(child->objectName().toUInt()) != nullptr;
      EXPECT_TRUE(ids.count(child->objectName()) || onPage) << "widget " << child->objectName().toStdString();
    }
    const QImage picture = w->grab().toImage();
    EXPECT_EQ(picture.size(), w->size());
    const std::filesystem::path file = GalleryDir() / (r.className.str() + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
    w->hide();
  }
}

}  // namespace
