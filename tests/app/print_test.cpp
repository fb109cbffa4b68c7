// Printing the drawing to a PDF file the way the print command does, then
// reading the page back with poppler's tools (pdfinfo, pdftoppm): the page
// size, where a line of known length lands and how long it is, and the print
// line types (monochrome, bold level).  The printed pages are left in
// <build>/gallery/print_*.png.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/childframe.h"
#include "app/mainframe.h"
#include "settings/printer_defaults.h"
#include "settings/profile_values.h"
#include "app/vuxwinapp.h"
#include "document/cntritem.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/metafile.h"
#include "tests/app/widget_app.h"
#include "tests/support/temp_dir.h"
#include "view/vuxwinview.h"

namespace {

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::filesystem::path Gallery() {
  auto dir = std::filesystem::path(ZOREK5_BIN_DIR).parent_path() / "gallery";
  std::filesystem::create_directories(dir);
  return dir;
}

// Page 1 of a PDF as a picture at 254 dpi: one pixel is 0.1 mm.
QImage Rasterize(const std::string& pdf, const std::string& stem) {
  const std::string cmd = "pdftoppm -r 254 -png -singlefile '" + pdf + "' '" + stem + "' 2>&1";
  const std::string out = RunCommand(cmd);
  QImage image(QString::fromStdString(stem + ".png"));
  EXPECT_FALSE(image.isNull()) << "pdftoppm (poppler-utils, installed by scripts/setup.sh): " << out;
  return image;
}

bool Inked(QRgb c) { return qGray(c) < 200; }

// The longest run of inked pixels on any row near `row`, with where it starts.
struct Run1 { int length = 0; int start = 0; int row = 0; };
Run1 LongestRow(const QImage& img, int fromRow, int toRow) {
  Run1 best;
  for (int y = std::max(0, fromRow); y < std::min(img.height(), toRow); ++y) {
    int run = 0;
    for (int x = 0; x < img.width(); ++x) {
      if (Inked(img.pixel(x, y))) {
        if (++run > best.length) best = {run, x - run + 1, y};
      } else {
        run = 0;
      }
    }
  }
  return best;
}

// Rows of ink crossing a column.
int Thickness(const QImage& img, int x, int aroundRow) {
  int n = 0;
  for (int y = aroundRow - 40; y <= aroundRow + 40; ++y)
    if (y >= 0 && y < img.height() && Inked(img.pixel(x, y))) ++n;
  return n;
}

std::deque<std::function<void()>> g_posted;

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// An embedded object whose cached picture is `data` of clipboard format
// `format`: by default a 1 x 1 pure red bitmap (CF_DIB).
CompoundEntry RedObject(uint32_t format = 8, std::string data = {}) {
  std::string dib = U32(40) + U32(1) + U32(1) + U16(1) + U16(24) + U32(0) + U32(4) + U32(0) + U32(0) + U32(0) + U32(0);
  dib += std::string("\x00\x00\xFF\x00", 4);
  if (data.empty()) data = dib;
  const std::string pres = U32(0xFFFFFFFFu) + U32(format) + U32(4) + U32(1) + U32(0xFFFFFFFFu) + U32(2) + U32(0) +
                           U32(2540) + U32(2540) + U32(uint32_t(data.size())) + data;
  CompoundEntry e;
  e.isStorage = true;
  e.SetStream("\x02OlePres000", pres);
  return e;
}

bool Red(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApplication();
    CVuxWinApp::RegisterStrings();
    savedProfile = AppProfileValues();
    savedPrinter = AppPrinterDefaults();
    frame = new CMainFrame;
    ViewLinks links;
    links.activeView = [this]() -> IVuxView* { return view; };
    links.mainFrame = [this]() -> IMainFrame* { return frame; };
    links.post = [](std::function<void()> call) { g_posted.push_back(std::move(call)); };
    SetViewLinks(std::move(links));
    child = frame->NewDocument();
    view = child->GetView();
    view->SetClientSize(800, 600);
    view->OnInitialUpdate();
    // A 100 mm line through the middle of the A1 sheet (841 x 594 at 0, 0)
    // on line type 1 (green on a light background).
    line = new CLine(CDPoint(370.5, 297.0), CDPoint(470.5, 297.0));
    line->SetProperty(0, 1);
    Doc()->GetObjManage()->AddTail(line);
  }
  void TearDown() override {
    g_posted.clear();
    Doc()->SetModifiedFlag(false);
    delete frame;
    SetViewLinks({});
    AppProfileValues() = savedProfile;
    AppPrinterDefaults() = savedPrinter;
  }
  CVuxWinDoc* Doc() { return child->GetDocument(); }

  // Prints to a PDF on A4 landscape at a resolution and returns the page.
  QImage PrintToPdf(const std::string& name, int dpi) {
    const std::string pdf = dir / (name + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setResolution(dpi);
    AppPrinterDefaults().dmOrientation = 2;
    AppPrinterDefaults().dmPaperSize = 9;  // A4
    EXPECT_TRUE(view->Print(printer, false));
    pdfInfo = RunCommand("pdfinfo '" + pdf + "' 2>&1");
    QImage page = Rasterize(pdf, dir / name);
    page.save(QString::fromStdString((Gallery() / ("print_" + name + ".png")).string()));
    return page;
  }

  testsupport::TempDir dir{"zorek5-print"};
  CProfileValues savedProfile;
  CPrinterDefaults savedPrinter;
  CMainFrame* frame = nullptr;
  CChildFrame* child = nullptr;
  CVuxWinView* view = nullptr;
  CLine* line = nullptr;
  std::string pdfInfo;
};

TEST_F(PrintTest, FixedMagnificationPrintsALineAtItsLength) {
  Doc()->SetPrintScaleChoice(1);  // 100 %
  AppProfileValues().bMonochrome = 1;
  AppProfileValues().nBoldLine = 1;
  const QImage page = PrintToPdf("a4_100", 300);
  // A4 landscape.
  EXPECT_NE(pdfInfo.find("842 x 595 pts (A4)"), std::string::npos) << pdfInfo;
  EXPECT_NE(pdfInfo.find("Pages:           1\n"), std::string::npos) << pdfInfo;
  EXPECT_DOUBLE_EQ(view->LastPrintScale(), 1.0);
  EXPECT_NEAR(page.width(), 2970, 2);
  EXPECT_NEAR(page.height(), 2100, 2);
  // 100 mm long (1000 pixels of 0.1 mm), centred in the printable area.
  const Run1 r = LongestRow(page, 0, page.height());
  EXPECT_NEAR(r.length, 1000, 6);
  EXPECT_NEAR(r.start + r.length / 2.0, page.width() / 2.0, 40);
  EXPECT_NEAR(r.row, page.height() / 2.0, 40);
  // Monochrome: black, not the line type's green.
  const QRgb c = page.pixel(r.start + r.length / 2, r.row);
  EXPECT_LT(qRed(c) + qGreen(c) + qBlue(c), 120) << std::hex << c;
}

TEST_F(PrintTest, AutomaticMagnificationIsTheSameAtAnyResolution) {
  Doc()->SetPrintScaleChoice(0);
  const QImage low = PrintToPdf("a4_auto_300", 300);
  const double s300 = view->LastPrintScale();
  const QImage high = PrintToPdf("a4_auto_600", 600);
  const double s600 = view->LastPrintScale();
  EXPECT_NEAR(s300, s600, 1e-3);
  // The sheet fitted into A4's printable area, divided by 1.140752: well
  // under 1 (an A1 sheet on A4).
  EXPECT_GT(s300, 0.25);
  EXPECT_LT(s300, 0.35);
  const Run1 a = LongestRow(low, 0, low.height()), b = LongestRow(high, 0, high.height());
  EXPECT_NEAR(a.length, 1000 * s300, 6);
  EXPECT_NEAR(b.length, 1000 * s600, 6);
}

TEST_F(PrintTest, PrintLineTypesFollowMonochromeAndBoldLevel) {
  Doc()->SetPrintScaleChoice(1);
  AppProfileValues().bMonochrome = 0;
  AppProfileValues().nBoldLine = 1;
  const QImage colour = PrintToPdf("a4_colour", 300);
  const Run1 r = LongestRow(colour, 0, colour.height());
  ASSERT_GT(r.length, 900);
  const QRgb c = colour.pixel(r.start + r.length / 2, r.row);
  EXPECT_GT(qGreen(c), qRed(c) + 40) << std::hex << c;  // the line type's green
  const int thin = Thickness(colour, r.start + r.length / 2, r.row);

  AppProfileValues().nBoldLine = 2;
  const QImage bold = PrintToPdf("a4_bold", 300);
  const Run1 rb = LongestRow(bold, 0, bold.height());
  const int thick = Thickness(bold, rb.start + rb.length / 2, rb.row);
  EXPECT_NEAR(thick, 2 * thin, 2) << thin << " " << thick;
}

// The ink runs along the row of the page that holds the most ink.
std::vector<std::pair<int, int>> RunsOfTheInkiestRow(const QImage& img, int& row) {
  int best = -1;
  row = 0;
  for (int y = 0; y < img.height(); ++y) {
    int n = 0;
    for (int x = 0; x < img.width(); ++x) n += Inked(img.pixel(x, y));
    if (n > best) best = n, row = y;
  }
  std::vector<std::pair<int, int>> runs;  // start, length
  for (int x = 0; x < img.width(); ++x) {
    if (!Inked(img.pixel(x, row))) continue;
    const int start = x;
    while (x < img.width() && Inked(img.pixel(x, row))) ++x;
    runs.emplace_back(start, x - start);
  }
  return runs;
}

// A chain line ("1点鎖線": 6 mm, gap 1 mm, 0.5 mm, gap 1 mm) prints its
// pattern and its width in paper millimetres, at any printer resolution:
// at 254 dpi one pixel of the page is 0.1 mm.
TEST_F(PrintTest, DashedLineTypesPrintTheirPatternAndWidthInMillimetres) {
  Doc()->SetPrintScaleChoice(1);  // 100 %
  AppProfileValues().bMonochrome = 1;
  AppProfileValues().nBoldLine = 1;
  CLTypeArray* types = Doc()->GetLTypeArray();
  int chain = -1;
  for (int i = 0; i < types->GetSize(); ++i)
    if (types->GetLtype(i)->GetName() == CString("1点鎖線")) chain = i;
  ASSERT_GE(chain, 0);
  types->GetLtype(chain)->SetLineWidth(0.7);
  line->SetProperty(0, chain);
  for (int dpi : {300, 1200}) {
    SCOPED_TRACE(dpi);
    const QImage page = PrintToPdf("a4_chain_" + std::to_string(dpi), dpi);
    int row = 0;
    const auto runs = RunsOfTheInkiestRow(page, row);
    ASSERT_GE(runs.size(), 20u);
    // Inside the line (its ends may be cut anywhere in the pattern): long
    // dashes of 60, dots of 5, gaps of 10 pixels.
    int longDashes = 0, dots = 0;
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
      const int length = runs[i].second;
      const bool isLong = std::abs(length - 60) <= 3, isDot = std::abs(length - 5) <= 3;
      EXPECT_TRUE(isLong || isDot) << "run " << i << ": " << length;
      longDashes += isLong;
      dots += isDot;
      const int gap = runs[i + 1].first - (runs[i].first + length);
      EXPECT_NEAR(gap, 10, 3) << "after run " << i;
    }
    EXPECT_GE(longDashes, 10);
    EXPECT_GE(dots, 10);
    // 0.7 mm thick across a long dash.
    for (const auto& [start, length] : runs)
      if (std::abs(length - 60) <= 3) {
        EXPECT_NEAR(Thickness(page, start + length / 2, row), 7, 2);
        break;
      }
  }
}

TEST_F(PrintTest, PrintingKeepsTheSelectionAndTheScreen) {
  Doc()->SetPrintScaleChoice(1);
  line->SetSnap(1);
  Doc()->GetObjManage()->SetSnapLev(1);
  const double zoom = view->GetViewInfo()->GetZoomFactor();
  PrintToPdf("a4_selected", 300);
  EXPECT_EQ(line->GetSnap(), 1);
  EXPECT_EQ(Doc()->GetObjManage()->GetSnapLev(), 1);
  EXPECT_TRUE(view->GetViewInfo()->IsScreen());
  EXPECT_DOUBLE_EQ(view->GetViewInfo()->GetZoomFactor(), zoom);
  // Scroll bars are back, and the page choices were kept.
  EXPECT_TRUE(child->HorzScrollBar()->isVisibleTo(child));
  EXPECT_EQ(AppPrinterDefaults().dmOrientation, 2);
}

TEST_F(PrintTest, ACancelledPrintDialogPrintsNothing) {
  const std::string pdf = dir / "cancelled.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  int asked = 0;
  view->printDialog = [&](QPrinter&) { ++asked; return false; };
  EXPECT_FALSE(view->Print(printer, true));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_TRUE(child->HorzScrollBar()->isVisibleTo(child));
}

TEST_F(PrintTest, PreviewPictureOfThePage) {
  // What the preview shows: the page painted into a picture at 50 dpi, with
  // a circle and texts (upright, one turned by 30 degrees) beside the line.
  Doc()->SetPrintScaleChoice(0);
  AppProfileValues().bMonochrome = 1;
  Doc()->GetObjManage()->AddTail(new CArc(CDPoint(200, 400), 80));
  Doc()->GetObjManage()->AddTail(new CText("印刷 ZOREK5", CDPoint(100, 150), 30, 30, 2, 0));
  Doc()->GetObjManage()->AddTail(new CText("30°", CDPoint(550, 150), 30, 30, 2, 3.14159265 / 6));
  const int dpi = 50;
  QImage page(int(297 / 25.4 * dpi), int(210 / 25.4 * dpi), QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter p(&page);
  view->PrintPage(p, QRectF(page.rect()), dpi);
  p.end();
  page.save(QString::fromStdString((Gallery() / "print_preview.png").string()));
  const Run1 r = LongestRow(page, 0, page.height());
  EXPECT_NEAR(r.length, 100 * view->LastPrintScale() / 25.4 * dpi, 2);
}

// An embedded item prints with its picture at its paper rectangle: under
// the strokes when the layer table's "透過印刷する" is on, over them when it
// is off, and not at all while items are hidden ("表示する" off).
TEST_F(PrintTest, EmbeddedItemsPrintUnderOrOverTheStrokes) {
  struct Case {
    const char* name;
    int transparent, visible;
    bool printed, lineOnTop;
  } cases[] = {
      {"item_over", 0, 1, true, false},
      {"item_under", 1, 1, true, true},
      {"item_hidden", 0, 0, false, true},
  };
  Doc()->SetPrintScaleChoice(1);  // 100 %: 10 pixels a mm at 254 dpi
  AppProfileValues().bMonochrome = 1;
  AppProfileValues().nBoldLine = 1;
  // 40 x 34 mm around the middle of the line (420.5, 297).
  CVuxWinCntrItem* item = Doc()->AddItem(std::make_unique<CVuxWinCntrItem>(), RedObject());
  item->SetPaperCorners(CDPoint(400.0, 314.0), CDPoint(440.0, 280.0));
  const CRect screenRect = item->m_rect;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->GetLayerActivation()->SetOleTransparent(c.transparent);
    view->GetLayerActivation()->SetOleVisible(c.visible);
    const QImage page = PrintToPdf(c.name, 300);
    // The red picture's box.
    int x0 = page.width(), y0 = page.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x)
        if (Red(page.pixel(x, y))) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    // The line: the longest black run (over the item it is cut by the red
    // picture; its ends stay where they are).
    const Run1 r = LongestRow(page, 0, page.height());
    if (!c.printed) {
      EXPECT_EQ(x1, -1);
      EXPECT_NEAR(r.length, 1000, 6);
      continue;
    }
    ASSERT_GE(x1, 0);
    EXPECT_NEAR(x1 - x0 + 1, 400, 4);
    EXPECT_NEAR(y1 - y0 + 1, 340, 4);
    // The line runs from paper x 370.5 to 470.5 at y 297: the item's box
    // starts 29.5 mm after the line's start and is centred on its row.
    const int row = (y0 + y1) / 2;
    int start = -1;
    for (int x = 0; x < page.width() && start < 0; ++x)
      if (Inked(page.pixel(x, row)) && !Red(page.pixel(x, row))) start = x;
    ASSERT_GE(start, 0);
    EXPECT_NEAR(x0 - start, 295, 4);
    // Where the line crosses the picture: ink of the line or red.
    const QRgb crossing = page.pixel((x0 + x1) / 2, r.row);
    if (c.lineOnTop) EXPECT_LT(qRed(crossing) + qGreen(crossing) + qBlue(crossing), 200) << std::hex << crossing;
    else EXPECT_TRUE(Red(crossing)) << std::hex << crossing;
  }
  // The item's screen rectangle (its picking area) is as it was.
  EXPECT_EQ(item->m_rect, screenRect);
}

TEST_F(PrintTest, AnItemsMetafilePictureStandsUpright) {
  // A picture of 0..100 x 0..100 mm: red in its upper half, blue below.
  CMetaFileDC meta;
  ASSERT_TRUE(meta.Create(CRect(0, -10000, 10000, 0), "ZOREK5"));
  CDC* dc = meta.GetDC();
  CBrush red(RGB(255, 0, 0)), blue(RGB(0, 0, 255));
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
  CBrush* oldBrush = dc->SelectObject(&red);
  dc->Rectangle(0, 1000, 1000, 500);  // logical y upward
  dc->SelectObject(&blue);
  dc->Rectangle(0, 500, 1000, 0);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  const std::string emf = meta.Close();
  ASSERT_FALSE(emf.empty());
  Doc()->SetPrintScaleChoice(1);
  CVuxWinCntrItem* item = Doc()->AddItem(std::make_unique<CVuxWinCntrItem>(), RedObject(14, emf));
  item->SetPaperCorners(CDPoint(300.0, 400.0), CDPoint(400.0, 300.0));
  const QImage page = PrintToPdf("item_metafile", 300);
  auto centreRow = [&](auto is) {
    long sum = 0, n = 0;
    for (int y = 0; y < page.height(); y += 2)
      for (int x = 0; x < page.width(); x += 2)
        if (is(page.pixel(x, y))) sum += y, ++n;
    return n ? double(sum) / double(n) : -1.0;
  };
  const double redRow = centreRow(Red);
  const double blueRow = centreRow([](QRgb c) { return qBlue(c) > 200 && qRed(c) < 80 && qGreen(c) < 80; });
  ASSERT_GT(redRow, 0);
  ASSERT_GT(blueRow, 0);
  // Red above blue, half the picture's 100 mm apart (1000 pixels).
  EXPECT_NEAR(blueRow - redRow, 500, 8);
}

}  // namespace
