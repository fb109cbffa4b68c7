// The clipboard of the drawing view as a user drives it: strokes selected in
// one drawing, copied or cut, pasted into another drawing (line types
// merged, the layer question answered), and clipboard data that is damaged
// or foreign refused.  The picture that other programs paste is left in
// <build>/gallery/clipboard_picture.png, with the metafile played
// (clipboard_metafile_played.png) and the SVG drawn (clipboard_metafile_svg.png).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "settings/profile_values.h"
#include "app/vuxwinapp.h"
#include "document/emfplayer.h"
#include "document/strokepicture.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc_qt.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/app/widget_app.h"
#include "view/viewclipboard.h"
#include "view/vuxwinview.h"

namespace {

constexpr const char* kLayerQuestion =
    "コピーする図形のレイヤ番号を維持しますか?\n(いいえを押すと現在設定のレイヤに貼り付けます)";

std::deque<std::function<void()>> g_posted;

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    CVuxWinApp::RegisterStrings();
    frame = new CMainFrame;
    ViewLinks links;
    links.activeView = [this]() -> IVuxView* { return active; };
    links.mainFrame = [this]() -> IMainFrame* { return frame; };
    links.post = [](std::function<void()> call) { g_posted.push_back(std::move(call)); };
    SetViewLinks(std::move(links));
    for (CChildFrame*& c : {std::ref(from), std::ref(to)}) {
      c = frame->NewDocument();
      c->GetView()->SetClientSize(800, 600);
      c->GetView()->OnInitialUpdate();
    }
    QGuiApplication::clipboard()->clear();
    // The source drawing: a line type of its own, and strokes on layer 5.
    CLTypeArray* types = Src()->GetLTypeArray();
    ownType = types->GetSize();
    types->Add(new CLineType2("自作線", 1, 2, RGB(255, 0, 0), RGB(255, 255, 0)));
    Add(Src(), new CLine(CDPoint(100, 100), CDPoint(200, 150)), ownType, 5);
    Add(Src(), new CArc(CDPoint(150, 300), 40), 0, 5);
    Add(Src(), new CLine(CDPoint(600, 500), CDPoint(700, 520)), 2, 3);  // not selected
    Src()->GetObjManage()->CountOneUp();
    Dst()->GetLayerActivation()->SetActive(7);
  }
  void TearDown() override {
    g_posted.clear();
    from->GetDocument()->SetModifiedFlag(false);
    to->GetDocument()->SetModifiedFlag(false);
    delete frame;
    SetViewLinks({});
    QGuiApplication::clipboard()->clear();
  }

  CVuxWinDoc* Src() { return from->GetDocument(); }
  CVuxWinDoc* Dst() { return to->GetDocument(); }
  static void Add(CVuxWinDoc* doc, CStroke* s, int lineType, int layer) {
    s->SetProperty(0, lineType);
    s->SetProperty(1, layer);
    doc->GetObjManage()->AddTail(s);
  }
  // Selects the strokes of the source inside the paper box, as a window selection does.
  void SelectInSource(double x1, double y1, double x2, double y2) {
    active = from->GetView();
    CObjManage* m = Src()->GetObjManage();
    m->SetSnapRect(nullptr, 1, CVect(x1, y1, x2, y2), 2, 0);
    m->SetSnapLev(1);
  }
  bool Copy() {
    active = from->GetView();
    return from->GetView()->OnEditCopy();
  }
  bool Paste() {
    active = to->GetView();
    return to->GetView()->OnPasteStrokes();
  }
  CStroke* DstAt(int i) { return Dst()->GetObjManage()->GetStrokeList()->GetAt(i); }
  int DstCount() { return Dst()->GetObjManage()->GetCount(); }
  static void PutOnClipboard(const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(viewclipboard::kMimeType, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
  }

  CMainFrame* frame = nullptr;
  CChildFrame* from = nullptr;
  CChildFrame* to = nullptr;
  CVuxWinView* active = nullptr;
  int ownType = 0;
};

TEST_F(ClipboardTest, CopyNeedsASelection) {
  EXPECT_FALSE(from->GetView()->CanCopy());
  EXPECT_FALSE(Copy());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(!data || !data->hasFormat(viewclipboard::kMimeType));
  EXPECT_FALSE(CVuxWinView::CanPaste());
  EXPECT_FALSE(Paste());  // nothing to paste: nothing happens
  EXPECT_EQ(DstCount(), 0);
}

TEST_F(ClipboardTest, CopyPutsThePrivateFormatAndPictures) {
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(from->GetView()->CanCopy());
  ASSERT_TRUE(Copy());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data->hasFormat(viewclipboard::kMimeType));
  EXPECT_TRUE(data->hasFormat("image/svg+xml"));
  EXPECT_TRUE(data->hasImage());
  EXPECT_TRUE(CVuxWinView::CanPaste());
  // The selection and the store are as they were; the store may close again.
  EXPECT_EQ(Src()->GetObjManage()->GetSnapLev(), 1);
  EXPECT_EQ(Src()->GetObjManage()->GetCount(), 3);
  EXPECT_EQ(Src()->GetObjManage()->CanClose(), 1);
  // The block: named "Clipboard", two copies, the drawing's tables.
  CString error;
  const QByteArray bytes = data->data(viewclipboard::kMimeType);
  auto block = viewclipboard::ReadBlock(std::string_view(bytes.constData(), size_t(bytes.size())), error);
  ASSERT_TRUE(block) << error.c_str();
  EXPECT_EQ(block->GetName(), CString("Clipboard"));
  EXPECT_EQ(block->GetSourceList()->GetCount(), 2);
  ASSERT_NE(block->GetLineTypeArray(), nullptr);
  EXPECT_EQ(block->GetLineTypeArray()->GetSize(), Src()->GetLTypeArray()->GetSize());
  EXPECT_NE(block->GetLayers(), nullptr);
  // The picture: white paper with the line and the circle in ink.
  const QImage picture = qvariant_cast<QImage>(data->imageData());
  ASSERT_FALSE(picture.isNull());
  // Extent 100..200 x 100..340 widened by 5 %: 110 x 264 mm at 4 px/mm.
  EXPECT_NEAR(picture.width(), 110 * 4, 2);
  EXPECT_NEAR(picture.height(), 264 * 4, 2);
  int ink = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ink += qGray(picture.pixel(x, y)) < 160;
  EXPECT_GT(ink, 500);
  EXPECT_TRUE(data->data("image/svg+xml").contains("<svg"));
}

// Ink (dark or coloured pixels) of a picture on white.
std::vector<bool> Ink(const QImage& image) {
  std::vector<bool> ink(size_t(image.width()) * size_t(image.height()));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink[size_t(y) * size_t(image.width()) + size_t(x)] = qGray(image.pixel(x, y)) < 200;
  return ink;
}
// The share of one picture's ink with no ink of the other within `reach` pixels.
double Unmatched(const std::vector<bool>& a, const std::vector<bool>& b, int w, int h, int reach) {
  int count = 0, lonely = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!a[size_t(y) * size_t(w) + size_t(x)]) continue;
      ++count;
      bool near = false;
      for (int dy = -reach; dy <= reach && !near; ++dy)
        for (int dx = -reach; dx <= reach && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < w && v < h && b[size_t(v) * size_t(w) + size_t(u)];
        }
      lonely += !near;
    }
  return count ? double(lonely) / count : 1.0;
}

TEST_F(ClipboardTest, TheMetafileOnTheClipboardShowsWhatThePngShows) {
  // Printed in colour.
  const int monochrome = AppProfileValues().bMonochrome;
  AppProfileValues().bMonochrome = 0;
  struct Restore {
    int v;
    ~Restore() { AppProfileValues().bMonochrome = v; }
  } restore{monochrome};
  // Beside the line and the circle: a turned text and a thick red line.
  const int redType = Src()->GetLTypeArray()->GetSize();
  Src()->GetLTypeArray()->Add(new CLineType2("太線", 0, 3, 0.8, RGB(255, 0, 0), RGB(255, 0, 0), 0, nullptr));
  auto* label = new CText("測点A1", CDPoint(110, 200), 12.0, 12.0, 1.0, 0.3, 0);
  Add(Src(), label, 0, 5);
  Add(Src(), new CLine(CDPoint(110, 330), CDPoint(190, 250)), redType, 5);
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(Copy());
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  for (const char* emf : viewclipboard::kEmfMimeTypes) EXPECT_TRUE(data->hasFormat(emf)) << emf;
  const QByteArray bytes = data->data("image/emf");
  ASSERT_GT(bytes.size(), 108);
  EXPECT_EQ(data->data("image/x-emf"), bytes);
  const std::string emf(bytes.constData(), size_t(bytes.size()));
  const QImage png = qvariant_cast<QImage>(data->imageData());
  ASSERT_FALSE(png.isNull());
  // Our player draws the metafile at the PNG's size.
  CDC dc;
  dc.CreateImage(png.width(), png.height());
  ASSERT_TRUE(PlayEnhMetafile(&dc, CRect(0, 0, png.width(), png.height()), emf));
  const QImage played = *GetImage(dc);
  const auto dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  // The picture another program pastes, beside the metafile played and the
  // scalable picture drawn.
  png.save(QString::fromStdString((dir / "clipboard_picture.png").string()));
  played.save(QString::fromStdString((dir / "clipboard_metafile_played.png").string()));
  // The same ink at the same places, within two pixels (0.5 mm).
  const std::vector<bool> a = Ink(played), b = Ink(png);
  EXPECT_LT(Unmatched(a, b, png.width(), png.height(), 2), 0.03);
  EXPECT_LT(Unmatched(b, a, png.width(), png.height(), 2), 0.03);
  // The thick line is red in both, at the same place.
  auto red = [](const QImage& image, QPointF& centre) {
    int n = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QRgb c = image.pixel(x, y); qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) ++n, sx += x, sy += y;
    if (n) centre = QPointF(sx / n, sy / n);
    return n;
  };
  QPointF inPng, inPlayed;
  const int pngRed = red(png, inPng), playedRed = red(played, inPlayed);
  // 0.8 mm and more (the bold level) over 113 mm at 4 pixels a mm.
  EXPECT_GT(pngRed, 113 * 4 * 3);
  EXPECT_NEAR(playedRed, pngRed, pngRed * 0.3);
  EXPECT_NEAR(inPlayed.x(), inPng.x(), 3);
  EXPECT_NEAR(inPlayed.y(), inPng.y(), 3);

  // The scalable picture drawn at the PNG's size: the same texts, lines and
  // colours at the same places.
  QSvgRenderer svg(data->data("image/svg+xml"));
  ASSERT_TRUE(svg.isValid());
  QImage drawn(png.size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, png.width(), png.height()));
  }
  drawn.save(QString::fromStdString((dir / "clipboard_metafile_svg.png").string()));
  const std::vector<bool> c = Ink(drawn);
  EXPECT_LT(Unmatched(c, b, png.width(), png.height(), 2), 0.03);
  EXPECT_LT(Unmatched(b, c, png.width(), png.height(), 2), 0.03);
  QPointF inSvg;
  const int svgRed = red(drawn, inSvg);
  EXPECT_NEAR(svgRed, pngRed, pngRed * 0.3);
  EXPECT_NEAR(inSvg.x(), inPng.x(), 3);
  EXPECT_NEAR(inSvg.y(), inPng.y(), 3);
  // The text's ink: where the PNG has it, the other two have it too.
  auto inkIn = [](const std::vector<bool>& ink, int w, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += ink[size_t(y) * size_t(w) + size_t(x)];
    return n;
  };
  // The box of "測点A1" in the pictures (4 pixels a mm from the extent's corner).
  CDPoint lo, hi, textLo, textHi;
  CString error;
  const QByteArray copied = data->data(viewclipboard::kMimeType);
  auto block = viewclipboard::ReadBlock(std::string_view(copied.constData(), size_t(copied.size())), error);
  ASSERT_TRUE(block);
  ASSERT_TRUE(strokepicture::PictureExtent(*block->GetSourceList(), lo, hi));
  ASSERT_TRUE(label->GetMinMax(textLo, textHi));
  const QRect inside = QRect(QPoint(int((textLo.x - lo.x) * 4), int((hi.y - textHi.y) * 4)),
                             QPoint(int((textHi.x - lo.x) * 4), int((hi.y - textLo.y) * 4)))
                           .intersected(png.rect());
  const int pngText = inkIn(b, png.width(), inside);
  EXPECT_GT(pngText, 200);
  EXPECT_NEAR(inkIn(a, png.width(), inside), pngText, pngText * 0.3);
  EXPECT_NEAR(inkIn(c, png.width(), inside), pngText, pngText * 0.3);
}

TEST_F(ClipboardTest, PasteAnsweredYesKeepsLayersAndMergesLineTypes) {
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(Copy());
  const int typesBefore = Dst()->GetLTypeArray()->GetSize();
  const int stepsBefore = Dst()->GetObjManage()->GetSubOpCount();
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kLayerQuestion);
  ASSERT_TRUE(Paste());
  ASSERT_EQ(DstCount(), 2);
  // The line type of its own was appended to the drawing's; the built-in
  // one matched the drawing's own.
  ASSERT_EQ(Dst()->GetLTypeArray()->GetSize(), typesBefore + 1);
  EXPECT_EQ(Dst()->GetLTypeArray()->GetLtype(typesBefore)->GetName(), CString("自作線"));
  EXPECT_TRUE(Dst()->GetLTypeArray()->GetLtype(typesBefore)->IsUsed());
  EXPECT_EQ(DstAt(0)->GetProperty(0), typesBefore);
  EXPECT_EQ(DstAt(1)->GetProperty(0), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(DstAt(i)->GetProperty(1), 5);  // kept
    EXPECT_GT(DstAt(i)->GetSnap(), 0);       // selected
    EXPECT_EQ(DstAt(i)->GetGroupID(), 1);    // one new group
  }
  EXPECT_EQ(Dst()->GetObjManage()->GetSnapLev(), 1);
  EXPECT_TRUE(Dst()->IsModified());
  // One undo step takes the paste back.
  EXPECT_EQ(Dst()->GetObjManage()->GetSubOpCount(), stepsBefore + 1);
  Dst()->OnUndo();
  EXPECT_EQ(DstCount(), 0);
}

TEST_F(ClipboardTest, PasteAnsweredNoPutsEveryStrokeOnTheActiveLayer) {
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(Copy());
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDNO, kLayerQuestion);
  ASSERT_TRUE(Paste());
  ASSERT_EQ(DstCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(DstAt(i)->GetProperty(1), 7);
}

TEST_F(ClipboardTest, TwoPastesGiveTwoGroupsAndTheSecondIsSelected) {
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(Copy());
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kLayerQuestion).AnswerMessageBox(IDYES, kLayerQuestion);
  ASSERT_TRUE(Paste());
  ASSERT_TRUE(Paste());
  ASSERT_EQ(DstCount(), 4);
  EXPECT_EQ(DstAt(0)->GetGroupID(), DstAt(1)->GetGroupID());
  EXPECT_EQ(DstAt(2)->GetGroupID(), DstAt(3)->GetGroupID());
  EXPECT_NE(DstAt(0)->GetGroupID(), DstAt(2)->GetGroupID());
  EXPECT_EQ(DstAt(0)->GetSnap(), 0);
  EXPECT_GT(DstAt(2)->GetSnap(), 0);
  // Pasting the same line type twice appends it once.
  int own = 0;
  for (int i = 0; i < Dst()->GetLTypeArray()->GetSize(); ++i)
    own += Dst()->GetLTypeArray()->GetLtype(i)->GetName() == CString("自作線");
  EXPECT_EQ(own, 1);
}

TEST_F(ClipboardTest, GroupIdsAtTheirLimitAreRenumberedBeforeTheNewGroup) {
  auto* old = new CLine(CDPoint(0, 0), CDPoint(10, 10));
  old->SetGroupID(CObjManage::MAX_GROUP_ID);
  Dst()->GetObjManage()->AddTail(old);
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(Copy());
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kLayerQuestion);
  ASSERT_TRUE(Paste());
  ASSERT_EQ(DstCount(), 3);
  EXPECT_EQ(DstAt(0)->GetGroupID(), 1);
  EXPECT_EQ(DstAt(1)->GetGroupID(), 2);
  EXPECT_EQ(DstAt(2)->GetGroupID(), 2);
}

TEST_F(ClipboardTest, ALineTypeBeyondTheCarriedTableBecomesMinusOne) {
  CLTypeArray carried;
  for (int i = 0; i < 3; ++i) carried.Add(new CLineType2(*Src()->GetLTypeArray()->GetLtype(i)));
  CMyObList strokes;
  auto* beyond = new CLine(CDPoint(0, 0), CDPoint(50, 0));
  beyond->SetProperty(0, 3);  // the table has 3 entries
  strokes.AddTail(beyond);
  auto* inside = new CLine(CDPoint(0, 10), CDPoint(50, 10));
  inside->SetProperty(0, 2);
  strokes.AddTail(inside);
  CBlock block("Clipboard", &strokes);
  block.SetLineTypeArray(&carried);
  const std::string bytes = viewclipboard::WriteBlock(block);
  PutOnClipboard(QByteArray(bytes.data(), qsizetype(bytes.size())));
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kLayerQuestion);
  ASSERT_TRUE(Paste());
  ASSERT_EQ(DstCount(), 2);
  EXPECT_EQ(DstAt(0)->GetProperty(0), -1);
  EXPECT_EQ(DstAt(1)->GetProperty(0), 2);
}

TEST_F(ClipboardTest, DamagedOrForeignClipboardDataIsRefused) {
  SelectInSource(90, 90, 210, 350);
  ASSERT_TRUE(Copy());
  const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(viewclipboard::kMimeType);
  ASSERT_GT(good.size(), 40);
  std::vector<QByteArray> bad;
  // Every truncation of the block, one in three to keep it short.
  for (qsizetype n = 0; n < good.size(); n += 3) bad.push_back(good.left(n));
  // Bytes flipped inside the counts and tags.
  for (qsizetype at : {qsizetype(0), qsizetype(2), qsizetype(6), good.size() / 2}) {
    QByteArray b = good;
    b[at] = char(0xFF);
    b[std::min(at + 1, good.size() - 1)] = char(0xFF);
    bad.push_back(b);
  }
  // Trailing rubbish, text from another program, and an archived line
  // instead of a block.
  bad.push_back(good + QByteArray("rubbish"));
  bad.push_back(QByteArray("Hello from another program"));
  {
    CLine line(CDPoint(0, 0), CDPoint(1, 1));
    CArchive ar;
    ar.SetVersion(viewclipboard::kArchiveVersion);
    ar.WriteObject(&line);
    bad.push_back(QByteArray(ar.GetBuffer().data(), qsizetype(ar.GetBuffer().size())));
  }
  int refused = 0;
  for (const QByteArray& b : bad) {
    PutOnClipboard(b);
    TestPrompter prompts;
    // Either refused with the message, or (a flipped byte that still reads
    // as a block) pasted after the layer question: never a crash.
    CString error;
    if (!viewclipboard::ReadBlock(std::string_view(b.constData(), size_t(b.size())), error)) {
      prompts.AnswerMessageBox(IDOK, viewclipboard::kDamaged);
      EXPECT_FALSE(Paste());
      ++refused;
    } else {
      prompts.AnswerMessageBox(IDYES, kLayerQuestion);
      Paste();
    }
  }
  EXPECT_GE(refused, int(bad.size()) - 4);
  EXPECT_EQ(Dst()->GetLTypeArray()->GetSize() >= 9, true);
}

// A part inside the copy: its own strokes take the drawing's line types
// too, not the indexes of the drawing they came from.
TEST_F(ClipboardTest, StrokesOfAPartInsideThePasteTakeTheDrawingsLineTypes) {
  CLTypeArray* types = Src()->GetLTypeArray();
  const int other = types->GetSize();
  types->Add(new CLineType2("別線", 1, 3, RGB(0, 0, 255), RGB(0, 255, 255)));
  // The target has a line type of its own already: the indexes differ.
  Dst()->GetLTypeArray()->Add(new CLineType2("先客", 1, 1, RGB(0, 128, 0), RGB(0, 255, 0)));
  CStrokeList inner;
  auto* line = new CLine(CDPoint(300, 300), CDPoint(350, 320));
  line->SetProperty(0, other);
  line->SetProperty(1, 5);
  inner.AddTail(line);
  Add(Src(), new CBlock("部品", &inner), 0, 5);
  SelectInSource(290, 290, 360, 330);
  ASSERT_TRUE(Copy());
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kLayerQuestion);
  ASSERT_TRUE(Paste());
  ASSERT_EQ(DstCount(), 1);
  auto* block = dynamic_cast<CBlock*>(DstAt(0));
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->GetSourceList()->Items().size(), 1u);
  const int id = block->GetSourceList()->Items()[0]->GetProperty(0);
  ASSERT_GE(id, 0);
  ASSERT_LT(id, Dst()->GetLTypeArray()->GetSize());
  EXPECT_EQ(Dst()->GetLTypeArray()->GetLtype(id)->GetName(), CString("別線"));
}

TEST_F(ClipboardTest, CutErasesTheSelectionAsOneUndoStep) {
  SelectInSource(90, 90, 210, 350);
  CObjManage* m = Src()->GetObjManage();
  const int steps = m->GetSubOpCount();
  active = from->GetView();
  ASSERT_TRUE(from->GetView()->OnEditCut());
  EXPECT_EQ(m->GetCount(), 1);
  EXPECT_EQ(m->GetSnapLev(), 0);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(viewclipboard::kMimeType));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
  EXPECT_EQ(m->GetSubOpCount(), steps + 1);
  Src()->OnUndo();
  EXPECT_EQ(m->GetCount(), 3);
  // The cut strokes paste into the other drawing.
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDYES, kLayerQuestion);
  ASSERT_TRUE(Paste());
  EXPECT_EQ(DstCount(), 2);
}

}  // namespace
