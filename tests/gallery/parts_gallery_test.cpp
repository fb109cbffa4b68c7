// The part dialogs with something in them: the save dialog's preview of a
// hatch pattern, the browser over a folder of parts (one of them damaged,
// one selected) and the cross-hatch dialog on its double style.  Pictures:
// gallery/CSavePart_pattern.png, CLoadPart_folder.png, CCrossHatch_double.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "commands/parts/crosshatch.h"
#include "commands/parts/savepart.h"
#include "framework/loadpart.h"
#include "framework/partfile.h"
#include "framework/viewdefaults.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win_qt/dialog_widget.h"

namespace {

// The folder is a sibling of the binary directory: a ZOREK5_BIN_DIR of /b/bin gives /b/gallery. A
// trailing slash would change that, as parent_path() would then strip only the slash. An existing
// folder is kept, so pictures of the same name are overwritten.
std::filesystem::path GalleryDir() {
  const std::filesystem::path dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

// A view that supplies just a line type table, holding one entry. The table is a member, so the
// view must outlive every dialog given its address.
class TableView : public VuxViewDefaults {
 public:
  TableView() { table.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(255, 255, 255))); }
  CLTypeArray* GetLTypeArray() override { return &table; }
  CLTypeArray table;
};

// Returns a raw pointer that the caller must free; the test puts it in a list and frees it with
// DeleteAll().
CLine* NewLine(std::initializer_list<CDPoint> pts) {
  auto* l = new CLine;
  for (const CDPoint& p : pts) l->AddPt(p);
  return l;
}

// Expects CreateModeless() to have been called on the model. Events are processed between show()
// and grab() so that pending layout and paint work is done before the picture is taken. The widget
// dies on return, before the model it refers to.
QImage Show(CDialog& model, const char* file) {
  std::unique_ptr<DialogWidget> w(MakeDialogWidget(model, nullptr));
  w->show();
  QApplication::processEvents();
  const QImage picture = w->grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromStdString((GalleryDir() / file).string()), "PNG"));
  w->hide();
  return picture;
}

// A part picture as the save dialog makes it.
CDib PreviewOf(CMyObList& list, TableView& view, const char* ext) {
  CSavePart dlg(&list, &view, "x", "t", ext);
  dlg.CreateModeless();
  return dlg.GetPicture();
}

TEST(PartGallery, SaveDialogBrowserAndCrossHatch) {
  TableView view;
  CMyObList pattern;
  // The first point is repeated at the end to close the rectangle; the three lines after it lie
  // within its 40 by 20 extent.
  pattern.AddTail(NewLine({{-20, -10}, {20, -10}, {20, 10}, {-20, 10}, {-20, -10}}));
  pattern.AddTail(NewLine({{-15, -5}, {15, -5}}));
  pattern.AddTail(NewLine({{-15, 0}, {15, 5}}));
  pattern.AddTail(NewLine({{0, -8}, {0, 8}}));
  {
    CSavePart save(&pattern, &view, "ハッチ\\", "ﾊｯﾁﾊﾟﾀｰﾝの登録", "hat");
    save.CreateModeless();
    const QImage picture = Show(save, "CSavePart_pattern.png");
    EXPECT_FALSE(picture.isNull());
  }
  // Four strokes went in, so a count of 3 shows that the dialog took one out of the caller's own
  // list.
  EXPECT_EQ(pattern.GetCount(), 3);  // the frame left the list
  pattern.DeleteAll();

  // A folder of this process's own: two builds' galleries may run at once.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zorek5-gallery-parts-" + std::to_string(::getpid()));
  // A process id can recur, and files left by an aborted run would upset the count of 5 below.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const char* names[] = {"valve.zrp", "Box.zrp", "circle.zrp", "damaged.zrp", "pipe.zrp"};
  for (int i = 0; i < 5; ++i) {
    CMyObList part;
    if (i == 0) {
      part.AddTail(NewLine({{-10, -6}, {10, 6}, {10, -6}, {-10, 6}, {-10, -6}}));
    } else if (i == 1) {
      part.AddTail(NewLine({{-10, -5}, {10, -5}, {10, 5}, {-10, 5}, {-10, -5}}));
      part.AddTail(NewLine({{-10, -5}, {10, 5}}));
    } else if (i == 2) {
      part.AddTail(new CArc(CDPoint(0, 0), 8));
    } else {
      part.AddTail(NewLine({{-12, 0}, {12, 0}}));
      part.AddTail(NewLine({{-12, 3}, {12, 3}}));
    }
    const std::string path = (folder / names[i]).string();
    if (i == 3) {
      // The temporary stream closes at the end of this statement, so the bytes are on file before
      // the browser reads the folder.
      std::ofstream(path, std::ios::binary) << "damaged";
    } else {
      CString error;
      EXPECT_TRUE(partfile::Write(CString(path), PreviewOf(part, view, "zrp"), CDPoint(), CDPoint(), part, &view.table,
                                  nullptr, error));
    }
    part.DeleteAll();
  }
  CLoadPart browser(&view, "部品の呼び出し", "zrp", CString((folder / "circle.zrp").string()));
  browser.CreateModeless();
  const QImage shown = Show(browser, "CLoadPart_folder.png");
  // The damaged file is counted too: it stays listed with the four written by partfile::Write.
  EXPECT_EQ(browser.GetFileList().size(), 5u);
  std::filesystem::remove_all(folder);

  CCrossHatch cross;
  // The values are set before CreateModeless() so that the dialog opens on them.
  cross.m_nStyle = 1;
  cross.m_dPitch2 = 0.5;
  cross.CreateModeless();
  Show(cross, "CCrossHatch_double.png");
}

}  // namespace
