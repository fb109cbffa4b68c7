// The clipboard picture of a drawing: the enhanced metafile that
// CVuxWinDoc::CopyAsMetafile writes for a known set of strokes, read back
// field by field, listed by vanlisk and played by our own player; empty
// and oversized cases give no picture at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "settings/profile_values.h"
#include "document/emfplayer.h"
#include "document/strokepicture.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/metafile.h"
#include "tests/support/temp_dir.h"

namespace {

uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
int32_t I32(const std::string& b, size_t at) { return int32_t(U32(b, at)); }

struct Rec {
  uint32_t type;
  size_t at, size;
};
// The records of a metafile; fails the test when they do not tile the bytes.
std::vector<Rec> Records(const std::string& emf) {
  std::vector<Rec> out;
  size_t at = 0;
  while (at + 8 <= emf.size()) {
    const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u);
    if (size < 8 || size > emf.size() - at) break;
    out.push_back({type, at, size});
    at += size;
  }
  EXPECT_EQ(at, emf.size());
  return out;
}
std::u16string Utf16(const std::string& b, size_t at, size_t n) {
  std::u16string s(n, u'\0');
  std::memcpy(s.data(), b.data() + at, n * 2);
  return s;
}

constexpr uint32_t EMR_HEADER = 1, EMR_EOF = 14, EMR_SETMAPMODE = 17, EMR_EXTCREATEPEN = 95, EMR_CREATEPEN = 38,
                   EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84;

class MetafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CLTypeArray* types = doc.GetLTypeArray();
    thick = types->GetSize();
    // A thick red line type: 0.5 mm on paper.
    types->Add(new CLineType2("太線", 0, 3, 0.5, RGB(255, 0, 0), RGB(255, 0, 0), 0, nullptr));
    // Printed in colour.
    monochrome = AppProfileValues().bMonochrome;
    AppProfileValues().bMonochrome = 0;
  }
  void TearDown() override { AppProfileValues().bMonochrome = monochrome; }
  CStroke* Add(CStroke* s, int lineType = 0) {
    s->SetProperty(0, lineType);
    s->SetProperty(1, 0);
    doc.GetObjManage()->AddTail(s);
    return s;
  }
  // Line, polyline, circle, arc, a turned text and a thick coloured line.
  void AddKnownStrokes() {
    Add(new CLine(CDPoint(100, 100), CDPoint(300, 200)));
    Add(new CLine(std::vector<CDPoint>{{100, 250}, {150, 300}, {200, 250}, {250, 300}}));
    Add(new CArc(CDPoint(200, 150), 40));
    Add(new CArc(CDPoint(300, 300), 30, CArc::ARC, 0.0, 90.0));
    Add(new CText("測点A1", CDPoint(120, 120), 10.0, 10.0, 1.0, std::numbers::pi / 6, 0));
    Add(new CLine(CDPoint(100, 320), CDPoint(300, 320)), thick);
  }

  CVuxWinDoc doc;
  int thick = 0;
  int monochrome = 0;
};

TEST_F(MetafileTest, HeaderFramesTheStrokesAndCountsTheRecords) {
  AddKnownStrokes();
  const std::string emf = doc.CopyAsMetafile();
  ASSERT_GT(emf.size(), 108u);
  const std::vector<Rec> recs = Records(emf);
  ASSERT_GE(recs.size(), 3u);
  ASSERT_EQ(recs.front().type, EMR_HEADER);
  EXPECT_EQ(recs.back().type, EMR_EOF);
  // nBytes, nRecords; " EMF", version 1.0.
  EXPECT_EQ(U32(emf, 40), 0x464D4520u);
  EXPECT_EQ(U32(emf, 44), 0x10000u);
  EXPECT_EQ(U32(emf, 48), emf.size());
  EXPECT_EQ(U32(emf, 52), recs.size());
  // Extent 100..340 (circle, arc) x 100..330 (arc top), 5 % added on each
  // side: x 88..352, y 88.5..341.5; the frame in 0.01 mm, y downward.
  CDPoint lo, hi;
  CMyObList* list = doc.GetObjManage()->GetStrokeList();
  ASSERT_TRUE(strokepicture::PictureExtent(*list, lo, hi));
  EXPECT_EQ(I32(emf, 24), int32_t(std::trunc(lo.x * 100)));
  EXPECT_EQ(I32(emf, 28), int32_t(-std::trunc(hi.y * 100)));
  EXPECT_EQ(I32(emf, 32), int32_t(std::trunc(hi.x * 100)));
  EXPECT_EQ(I32(emf, 36), int32_t(-std::trunc(lo.y * 100)));
  EXPECT_NEAR(lo.x, 100 - 0.05 * (hi.x - lo.x) / 1.1, 1e-6);
  // The bounds are the frame in reference-device pixels (0.1 mm).
  EXPECT_EQ(I32(emf, 8), I32(emf, 24) / 10);
  EXPECT_EQ(I32(emf, 20), I32(emf, 36) / 10);
  // Description "ZOREK5".
  const uint32_t nDesc = U32(emf, 60), offDesc = U32(emf, 64);
  ASSERT_GE(nDesc, 6u);
  EXPECT_EQ(Utf16(emf, offDesc, 6), u"ZOREK5");
  // Reference device: ten pixels a millimetre.
  EXPECT_EQ(double(I32(emf, 72)) / I32(emf, 80), 10.0);
  // MM_LOMETRIC before anything is drawn.
  bool mapped = false;
  for (const Rec& r : recs)
    if (r.type == EMR_SETMAPMODE) {
      mapped = true;
      EXPECT_EQ(U32(emf, r.at + 8), 2u);
      break;
    }
  EXPECT_TRUE(mapped);
}

TEST_F(MetafileTest, PensFontsAndTextAreRecordedAsSuch) {
  AddKnownStrokes();
  const std::string emf = doc.CopyAsMetafile();
  // The print pen of the thick line type: its width in 0.1 mm, red
  // (COLORREF 0x0000FF).
  const CLineType2* printed = doc.GetPrintLTypeArray()->GetLtype(thick);
  ASSERT_NE(printed, nullptr);
  const uint32_t width = uint32_t(std::lround(printed->GetLineWidth() * 10.0));
  ASSERT_GT(width, 1u);
  bool thickRed = false, font = false, text = false;
  for (const Rec& r : Records(emf)) {
    if (r.type == EMR_EXTCREATEPEN && U32(emf, r.at + 32) == width && (U32(emf, r.at + 40) & 0xFFFFFF) == 0x0000FF)
      thickRed = true;
    if (r.type == EMR_EXTCREATEFONTINDIRECTW) {
      // 10 mm high characters turned by 30 degrees.
      EXPECT_NEAR(std::abs(I32(emf, r.at + 12)), 100, 2);
      EXPECT_EQ(I32(emf, r.at + 20), 300);
      font = true;
    }
    if (r.type == EMR_EXTTEXTOUTW) {
      const uint32_t chars = U32(emf, r.at + 44), off = U32(emf, r.at + 48);
      ASSERT_LE(off + chars * 2, r.size);
      const std::u16string s = Utf16(emf, r.at + off, chars);
      text = text || s == u"測" || s == u"測点A1";
      // The reference point lies on the text's base line inside the frame
      // (logical units 0.1 mm, y upward).
      EXPECT_GT(I32(emf, r.at + 36), 1000);
      EXPECT_LT(I32(emf, r.at + 36), 3500);
      EXPECT_GT(I32(emf, r.at + 40), 1000);
    }
  }
  EXPECT_TRUE(thickRed);
  EXPECT_TRUE(font);
  EXPECT_TRUE(text);
}

TEST_F(MetafileTest, VanliskListsEveryRecordWithoutError) {
  AddKnownStrokes();
  const std::string emf = doc.CopyAsMetafile();
  ASSERT_FALSE(emf.empty());
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "copy.emf").string();
  std::ofstream(path, std::ios::binary) << emf;
  std::string cmd = VANLISK_PATH;
  cmd.append(" ").append(path).append(" 2>&1");
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_NE(out.find("EMR_EXTTEXTOUTW"), std::string::npos) << out;
  EXPECT_NE(out.find("EMR_EOF"), std::string::npos) << out;
  if (getenv("DUMPEMF")) fputs(out.c_str(), stderr);
}

TEST_F(MetafileTest, NothingToDrawGivesNoPicture) {
  EXPECT_TRUE(doc.CopyAsMetafile().empty());  // an empty drawing
  CMyObList none;
  EXPECT_TRUE(doc.CopyAsMetafile(&none).empty());  // an empty selection
}

TEST_F(MetafileTest, HugeExtentsStayBounded) {
  // Beyond what a frame of 32-bit 0.01 mm can hold: no picture.
  Add(new CLine(CDPoint(0, 0), CDPoint(1.0e8, 1.0e8)));
  EXPECT_TRUE(doc.CopyAsMetafile().empty());
  // Far away but inside: a small picture, the points in 32-bit records.
  CMyObList far;
  auto* line = new CLine(CDPoint(5.0e6, 5.0e6), CDPoint(5.0e6 + 100, 5.0e6 + 50));
  far.AddTail(line);
  const std::string emf = doc.CopyAsMetafile(&far);
  ASSERT_FALSE(emf.empty());
  EXPECT_LT(emf.size(), 4096u);
  EXPECT_EQ(U32(emf, 48), emf.size());
  far.RemoveAll();
  delete line;
}

// The recorder itself: a picture that outgrows its limit is dropped whole.
TEST(MetafileRecorder, APictureBeyondItsLimitGivesNoBytes) {
  CMetaFileDC small;
  ASSERT_TRUE(small.Create(CRect(0, -10000, 10000, 0), "ZOREK5", 4096));
  CDC* dc = small.GetDC();
  for (int i = 0; i < 1000; ++i) {
    dc->MoveTo(i, 0);
    dc->LineTo(i, 500);
  }
  EXPECT_TRUE(small.Failed());
  EXPECT_TRUE(small.Close().empty());
  // An empty frame starts nothing.
  CMetaFileDC empty;
  EXPECT_FALSE(empty.Create(CRect(0, 0, 0, 100), "ZOREK5"));
  EXPECT_EQ(empty.GetDC(), nullptr);
  EXPECT_TRUE(empty.Close().empty());
}

// Our player shows the recorded picture where the strokes were drawn: a
// line of the metafile lights the pixels of the same line on an image.
TEST(MetafileRecorder, ThePlayerDrawsWhatWasRecorded) {
  CMetaFileDC meta;
  // Paper 0..100 x 0..50 mm.
  ASSERT_TRUE(meta.Create(CRect(0, -5000, 10000, 0), "ZOREK5"));
  CDC* dc = meta.GetDC();
  CPen pen(PS_SOLID, 10, RGB(0, 0, 255));  // 1 mm
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(100, 250);  // (10, 25) mm to (90, 25) mm
  dc->LineTo(900, 250);
  dc->SelectObject(old);
  const std::string emf = meta.Close();
  ASSERT_FALSE(emf.empty());
  CDC image;
  image.CreateImage(200, 100);  // 2 px a mm
  ASSERT_TRUE(PlayEnhMetafile(&image, CRect(0, 0, 200, 100), emf));
  // y = 25 mm up from the bottom is row 50; x 10..90 mm is 20..180 px.
  EXPECT_EQ(image.GetPixel(100, 50), RGB(0, 0, 255));
  EXPECT_EQ(image.GetPixel(30, 50), RGB(0, 0, 255));
  EXPECT_EQ(image.GetPixel(100, 20), RGB(255, 255, 255));
  EXPECT_EQ(image.GetPixel(10, 50), RGB(255, 255, 255));
}

// Fonts far taller than the picture (a text record of 4 m in a picture of
// 100 × 50 mm, as an embedded item's cached picture may hold) are played at
// no more than the picture's own size: played into a second recording,
// the font the text is drawn with is at most the target's larger side.
TEST(MetafileRecorder, ThePlayerBoundsFontsToThePicture) {
  for (int height : {-40000, 40000}) {
    SCOPED_TRACE(height);
    CMetaFileDC meta;
    ASSERT_TRUE(meta.Create(CRect(0, -5000, 10000, 0), "ZOREK5"));
    CFont font;
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfFaceName = "ＭＳ ゴシック";
    font.CreateFontIndirect(&lf);
    CDC* dc = meta.GetDC();
    CFont* old = dc->SelectObject(&font);
    dc->TextOut(100, 250, "測点");
    dc->SelectObject(old);
    const std::string emf = meta.Close();
    ASSERT_FALSE(emf.empty());
    CMetaFileDC again;
    ASSERT_TRUE(again.Create(CRect(0, -5000, 10000, 0), "ZOREK5"));
    ASSERT_TRUE(PlayEnhMetafile(again.GetDC(), CRect(0, 0, 1000, 500), emf));
    const std::string played = again.Close();
    int fonts = 0;
    for (const Rec& r : Records(played)) {
      if (r.type != EMR_EXTCREATEFONTINDIRECTW) continue;
      ++fonts;
      EXPECT_LE(std::abs(I32(played, r.at + 12)), 1000);
    }
    EXPECT_EQ(fonts, 1);
  }
}

// Damaged pictures: every truncation of a recorded metafile, and records
// whose sizes lie, are played without reading outside the bytes (the
// sanitizer build watches) and draw at most what is intact.
TEST_F(MetafileTest, ThePlayerStaysInsideDamagedPictures) {
  AddKnownStrokes();
  const std::string emf = doc.CopyAsMetafile();
  ASSERT_FALSE(emf.empty());
  CDC image;
  image.CreateImage(64, 64);
  for (size_t cut = 0; cut < emf.size(); cut += 4) PlayEnhMetafile(&image, CRect(0, 0, 64, 64), emf.substr(0, cut));
  // A font, a text and a poly-polygon record each shrunk to their first
  // fields, the rest of the picture left as it is.
  for (const Rec& r : Records(emf)) {
    if (r.type != EMR_EXTCREATEFONTINDIRECTW && r.type != EMR_EXTTEXTOUTW && r.type != 91 && r.type != 90) continue;
    for (uint32_t size : {12u, 16u, 32u, 48u}) {
      if (size >= r.size) continue;
      std::string bad = emf.substr(0, r.at);
      std::string rec = emf.substr(r.at, size);
      std::memcpy(rec.data() + 4, &size, 4);
      bad += rec + emf.substr(r.at + r.size);
      EXPECT_TRUE(PlayEnhMetafile(&image, CRect(0, 0, 64, 64), bad));
    }
  }
}

}  // namespace
