// A large drawing on the real file path: saved, opened and saved again it
// gives the same bytes, so the faster writing and reading paths (no object
// map for a list's strokes, the index filled in one pass) keep the format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace {

// Reads in binary so no byte is translated. A file that can't be opened gives an empty string, not
// an error.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(LargeDrawing, HundredThousandStrokesSavedOpenedAndSavedAgainAreTheSameBytes) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("zorek5_large_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto first = dir / "first.zrv", second = dir / "second.zrv";
  constexpr int kStrokes = 100000;
  {
    CVuxWinDoc doc;
    // The fixed seed makes each run of a build draw the same strokes.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ux(0.0, 841.0), uy(0.0, 594.0), ud(-4.0, 4.0), ur(0.3, 4.0);
    CMyObList list;
    for (int i = 0; i < kStrokes; ++i) {
      const double x = ux(rng), y = uy(rng);
      CStroke* s = nullptr;
      // Of every ten strokes seven are two-point lines; i = 7 gives a circle, 17 an arc, 8 the
      // ASCII text and 18 the Japanese one.
      switch (i % 10) {
        case 7: s = new CArc(CDPoint(x, y), ur(rng), i % 20 == 7 ? CArc::CIRCLE : CArc::ARC, 0.5, 2.0); break;
        case 8: s = new CText(CString(i % 3 ? "No.12+5.0" : "測点"), CDPoint(x, y), 3.5, 3.5, 0.0, 0.0, 14); break;
        case 9: s = new CLine(std::vector<CDPoint>{{x, y}, {x + ud(rng), y}, {x, y + ud(rng)}, {x + 1, y + 1}}); break;
        default: s = new CLine(CDPoint(x, y), CDPoint(x + ud(rng), y + ud(rng))); break;
      }
      s->SetProperty(PROP_LAYER, i % 8);
      s->SetProperty(PROP_LTYPE, i % 9);
      // Stroke 50 gets group 1, stroke 100 group 2, up to 1999; the rest, stroke 0 included, get
      // 0.
      s->SetGroupID(i % 50 == 0 ? i / 50 : 0);
      // The qualified call runs the base list's AddTail even if CMyObList has its own.
      list.CStrokeList::AddTail(s);
    }
    doc.GetObjManage()->AddTailList(&list, 0);
    CString error;
    ASSERT_TRUE(doc.DoFileSave(CString(first.string()), error)) << error.c_str();
  }
  {
    // The first document is gone by now, so what is saved again comes from the file.
    CVuxWinDoc doc;
    CString error;
    ASSERT_TRUE(doc.OnOpenDocument(CString(first.string()), error)) << error.c_str();
    EXPECT_EQ(doc.GetObjManage()->GetCount(), kStrokes);
    ASSERT_TRUE(doc.DoFileSave(CString(second.string()), error)) << error.c_str();
  }
  const std::string a = ReadAll(first), b = ReadAll(second);
  // More than 5,000,000 bytes are required, so two empty reads can't pass as equal.
  EXPECT_GT(a.size(), size_t(kStrokes) * 50);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both files.
  EXPECT_TRUE(a == b) << "the second save differs from the first";
  std::filesystem::remove_all(dir);
}

}  // namespace
