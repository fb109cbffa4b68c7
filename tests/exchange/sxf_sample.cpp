// The drawings the SXF tests export: named layers, every stroke kind.
#include "tests/exchange/sxf_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "document/vuxwindoc.h"
#include "exchange/sxf/sxfdocument.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/base/paper.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"

namespace sxftest {

using testsupport::WriteBytes;

// Layer indexes run from 0 but the names count from 1: index 0 is "レイヤ1" with the export name
// "L1", index 255 is "レイヤ256" with "L256". A test that looks for "L1" in a file means layer 0.
std::unique_ptr<CVuxWinDoc> NewDrawing() {
  auto doc = std::make_unique<CVuxWinDoc>();
  for (int i = 0; i < 256; ++i) {
    CLayer* l = doc->GetLayerActivation()->GetLayer(i);
    l->SetName(CString::Formatted("レイヤ%d", i + 1));
    l->SetExportName(CString::Formatted("L%d", i + 1));
    l->SetVisible(1);
  }
  return doc;
}

// Both properties are set before the stroke goes to the tail of the drawing, so the strokes stand
// in the order of the Add calls. Callers pass a newly allocated stroke and do not delete it; the
// same pointer comes back for further use.
CStroke* Add(CVuxWinDoc& doc, CStroke* s, int layer, int ltype) {
  s->SetProperty(PROP_LAYER, layer);
  s->SetProperty(PROP_LTYPE, ltype);
  doc.GetObjManage()->AddTail(s);
  return s;
}

// The round-trip test finds strokes by their place here: 2 is the circle with the user line type,
// 7 the filled spline, 8 the text, 9 the leader label, 13 the hatch, 14 the part, 15 the picture.
// A stroke put in between moves those indexes, so a new one belongs at the end.
std::unique_ptr<CVuxWinDoc> EveryStrokeKind(const testsupport::TempDir& dir) {
  auto doc = NewDrawing();
  CLTypeArray& lt = *doc->GetLTypeArray();
  const int red = lt.RegistLineType("赤 太", RGB(255, 0, 0), 0.5);
  const int dashed = lt.RegistLineType("破線", RGB(0, 0, 255), 0.35);
  lt.GetLtype(dashed)->SetKind(1);
  // Two dashes with two gaps give a pattern of four segments; the round trip expects that count
  // and 3.0 as the first.
  const double dash[2] = {3.0, 1.5}, gap[2] = {1.0, 0.5};
  const int user = lt.RegistLineType("ユーザ", RGB(10, 20, 30), 0.8, 2, dash, gap);
  // Stroke 1 is the one stroke on this layer. With layers 0 and 5 in use, the round trip expects
  // layer 5 to come back as layer 1, hidden and with this export name.
  doc->GetLayerActivation()->GetLayer(5)->SetVisible(0);
  doc->GetLayerActivation()->GetLayer(5)->SetExportName("見えない");

  Add(*doc, new CLine(CDPoint(0, 0), CDPoint(10, 0)), 0, red);
  Add(*doc, new CLine(std::vector<CDPoint>{{0, 0}, {5, 5}, {10, 0}}), 5, dashed);
  Add(*doc, new CArc(CDPoint(5, 5), 2.0), 0, user);
  Add(*doc, new CArc(CDPoint(5, 5), 3.0, CArc::ARC, 0.5, 2.0), 0, red);
  Add(*doc, new CEllipse(CDPoint(20, 20), 0.3, 0, 0.0, 2 * M_PI, 8.0, 4.0));
  Add(*doc, new CEllipse(CDPoint(20, 20), 0.3, 1, 0.2, 1.7, 8.0, 4.0));
  auto* sp = new CSpline;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 5.0}, {20.0, 0.0}}) sp->AddPt(x, y);
  Add(*doc, sp);
  auto* filled = new CClosedSpline;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {5.0, 8.0}}) filled->AddPt(x, y);
  filled->SetFillColor(RGB(0, 200, 100));
  Add(*doc, filled, 0, red);
  auto* text = new CText;
  text->SetString("測点 No.1");
  text->SetOri(CDPoint(30, 40));
  text->SetHeight(5.0);
  text->SetWidth(4.0);
  text->SetAngle(0.25);
  text->SetPosition(6 + 16);
  Add(*doc, text);
  CLine leader(std::vector<CDPoint>{{0, 0}, {10, 10}, {20, 10}});
  CText label;
  label.SetString("引出");
  Add(*doc, new CPulloutLine(&leader, &label));
  Add(*doc, new CPulloutBalloon(&leader, CPulloutBalloon::BALLOON_CIRCLE, "1", ""));
  Add(*doc, new CSizeObj(CDPoint(0, 0), CDPoint(30, 0), CDPoint(0, 10)));
  Add(*doc, new CPointMark(CDPoint(7, 8), 3, 12));
  auto* hatch = new CHatch;
  // Five points for four corners: the first is repeated at the end to close the boundary.
  CLine outline(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_TRUE(hatch->Create(&outline, "_ANSI31", 45.0, 2.0, 2.0));
  Add(*doc, hatch);
  CStrokeList partStrokes;
  partStrokes.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)));
  partStrokes.AddTail(new CArc(CDPoint(0, 0), 1.0));
  auto* part = new CBlock("部品", &partStrokes);
  part->SetInsertPoint(CDPoint(50, 60));
  Add(*doc, part);
  // One byte is enough, as the tests look at the picture's path and not at its pixels.
  EXPECT_TRUE(WriteBytes(dir / "pic.bmp", "x"));
  auto* img = new CImageObject;
  img->SetFilePath((dir / "pic.bmp").c_str());
  img->SetLeftBottom(CDPoint(1, 2));
  img->SetRightTop(CDPoint(11, 22));
  Add(*doc, img);
  doc->Title(1) = "平面図";
  doc->GetActivePaper()->SetSizeIndex(2);
  return doc;
}

void ExpectRefusedWhole(const std::string& path, const char* says) {
  const std::filesystem::path before = std::filesystem::current_path();
  CVuxWinDoc doc;
  // The values of the fresh drawing are taken before the read, so the checks below hold whatever
  // defaults a new drawing has.
  const int ltypes = doc.GetLTypeArray()->GetSize();
  const double width = doc.GetActivePaper()->GetWidth();
  CString error;
  EXPECT_FALSE(sxf::ReadSxfFile(doc, path.c_str(), error)) << says;
  EXPECT_NE(error.str().find(says), std::string::npos) << error.str();
  EXPECT_NE(error.str().find("ファイルを読み込めませんでした。(-1)"), std::string::npos) << error.str();
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 0);
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), ltypes);
  EXPECT_EQ(doc.GetActivePaper()->GetWidth(), width);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace sxftest
