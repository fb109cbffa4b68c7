// The templates that come with the program (data/): made here by the
// program's own template registration, and checked against the files in the
// source tree, so that a first start offers a sheet with its frame and the
// default layers and line types.
//
// To write them again (after a change of the native format or of the
// defaults):
//   ZOREK5_WRITE_TEMPLATES=<source>/data build/bin/test_document
//       --gtest_filter='ShippedTemplates.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/templates.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRoot = "CAD製図基準テンプレート (H16年6月版)";
constexpr const char* kSizeFolder = "用紙サイズ・図枠";
constexpr const char* kLayerFolder = "レイヤと線種定義";
constexpr const char* kLayerTemplate = "標準.zrt";

// The sheets, landscape, with the outline's distance from the paper's edge
// (20 mm on the two largest sheets, 10 mm on the others).
struct Sheet {
  const char* file;
  int sizeIndex;
  double margin;
};
constexpr Sheet kSheets[] = {{"A1横.zrt", 1, 20.0}, {"A2横.zrt", 2, 10.0}, {"A3横.zrt", 3, 10.0}, {"A4横.zrt", 4, 10.0}};

// The outline of a sheet: one closed polyline in the thick solid line type
// (the table's first) on the drawing's active layer, at its scale (so that
// applying the template leaves a new drawing's scale as it was).
CLine* Outline(CVuxWinDoc& doc, double width, double height, double margin) {
  auto* frame = new CLine(CDPoint(margin, margin), CDPoint(width - margin, margin));
  frame->AddPt(CDPoint(width - margin, height - margin));
  frame->AddPt(CDPoint(margin, height - margin));
  frame->AddPt(CDPoint(margin, margin));
  frame->SetProperty(PROP_LTYPE, 0);
  frame->SetProperty(PROP_LAYER, doc.GetLayerActivation()->GetActive());
  frame->SetProperty(PROP_SCALE, int(doc.GetScaleList()->GetCurrentScale()));
  return frame;
}

// Registers `doc` as the template `path` the way the menu item does.
void Register(CVuxWinDoc& doc, const fs::path& path) {
  fs::create_directories(path.parent_path());
  TestPrompter prompts;
  prompts.AnswerFile(CString(path.string()));
  ASSERT_TRUE(doc.OnRegisterTemplate()) << path;
}

// Every shipped template written below `data`.
void WriteTemplates(const fs::path& data) {
  for (const Sheet& s : kSheets) {
    CVuxWinDoc doc;
    const PaperSizeEntry* e = GetPaperSizeEntry(s.sizeIndex);
    *doc.GetActivePaper() = CPaperSpec(e->width, e->height, CPaperSpec::DEFAULT_MARGIN, s.sizeIndex, "用紙設定-1");
    doc.GetObjManage()->AddTail(Outline(doc, e->width, e->height, s.margin), 0);
    Register(doc, data / kRoot / kSizeFolder / s.file);
  }
  CVuxWinDoc layers;  // a new drawing's layers and line types
  Register(layers, data / kRoot / kLayerFolder / kLayerTemplate);
}

fs::path ShippedData() { return fs::path(ZOREK5_SOURCE_DIR) / "data"; }

std::unique_ptr<CVuxWinDoc> Open(const fs::path& path) {
  CString error;
  std::unique_ptr<CVuxWinDoc> doc = CVuxWinDoc::OpenTemplate(CString(path.string()), error);
  EXPECT_TRUE(doc) << path << ": " << error.c_str();
  return doc;
}

TEST(ShippedTemplates, WrittenWhenAsked) {
  const char* out = std::getenv("ZOREK5_WRITE_TEMPLATES");
  if (!out || !*out) GTEST_SKIP() << "ZOREK5_WRITE_TEMPLATES names the data folder to write into";
  WriteTemplates(fs::path(out));
}

// The committed files hold what the registration makes today.
TEST(ShippedTemplates, AreWhatTheRegistrationMakes) {
  testsupport::TempDir dir;
  WriteTemplates(dir.path());
  std::vector<std::string> names;
  for (const Sheet& s : kSheets) names.push_back((std::filesystem::path(kSizeFolder) / s.file).string());
  names.push_back((std::filesystem::path(kLayerFolder) / kLayerTemplate).string());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto made = Open(dir.path() / kRoot / name);
    auto shipped = Open(ShippedData() / kRoot / name);
    ASSERT_TRUE(made && shipped);
    EXPECT_EQ(*shipped->GetActivePaper(), *made->GetActivePaper());
    const auto& a = shipped->GetObjManage()->GetStrokeList()->Items();
    const auto& b = made->GetObjManage()->GetStrokeList()->Items();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      CDPoint alo, ahi, blo, bhi;
      ASSERT_TRUE(a[i]->GetMinMax(alo, ahi) && b[i]->GetMinMax(blo, bhi));
      EXPECT_EQ(alo.x, blo.x);
      EXPECT_EQ(ahi.y, bhi.y);
      EXPECT_EQ(a[i]->GetProperty(PROP_LTYPE), b[i]->GetProperty(PROP_LTYPE));
      EXPECT_EQ(a[i]->GetProperty(PROP_LAYER), b[i]->GetProperty(PROP_LAYER));
      EXPECT_EQ(a[i]->GetProperty(PROP_SCALE), b[i]->GetProperty(PROP_SCALE));
    }
    const CLTypeArray& la = *shipped->GetLTypeArray();
    const CLTypeArray& lb = *made->GetLTypeArray();
    ASSERT_EQ(la.GetSize(), lb.GetSize());
    for (int i = 0; i < la.GetSize(); ++i)
      EXPECT_EQ(la.GetLtype(i)->MakeProfileString(), lb.GetLtype(i)->MakeProfileString()) << i;
    for (int i = 0; i < shipped->GetLayerActivation()->GetCount(); ++i) {
      const CLayer* x = shipped->GetLayerActivation()->GetLayer(i);
      const CLayer* y = made->GetLayerActivation()->GetLayer(i);
      ASSERT_TRUE(x && y);
      EXPECT_EQ(x->GetName(), y->GetName()) << i;
    }
  }
}

// A sheet template gives its sheet and an outline inside it at the margin of
// its size, checked against the paper table's sizes.
TEST(ShippedTemplates, SheetsCarryTheirOutline) {
  for (const Sheet& s : kSheets) {
    SCOPED_TRACE(s.file);
    auto doc = Open(ShippedData() / kRoot / kSizeFolder / s.file);
    ASSERT_TRUE(doc);
    const PaperSizeEntry* e = GetPaperSizeEntry(s.sizeIndex);
    EXPECT_EQ(doc->GetActivePaper()->GetWidth(), e->width);
    EXPECT_EQ(doc->GetActivePaper()->GetHeight(), e->height);
    const auto& items = doc->GetObjManage()->GetStrokeList()->Items();
    ASSERT_EQ(items.size(), 1u);
    CDPoint lo, hi;
    ASSERT_TRUE(items[0]->GetMinMax(lo, hi));
    EXPECT_NEAR(lo.x, s.margin, 1e-9);
    EXPECT_NEAR(lo.y, s.margin, 1e-9);
    EXPECT_NEAR(hi.x, e->width - s.margin, 1e-9);
    EXPECT_NEAR(hi.y, e->height - s.margin, 1e-9);
  }
}

}  // namespace
