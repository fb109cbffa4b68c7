// Texts too small to read are drawn as their base line: at a few pixels the
// characters are a smudge that costs as much to paint as a readable text.
#include <gtest/gtest.h>

#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/dc.h"
#include "tests/app/widget_app.h"

namespace {

TEST(TextPaint, BelowReadableSizeOnlyTheBaseLine) {
  EnsureWidgetApplication();
  struct Case {
    double zoom;  // pixels per mm; the text is 1 mm high
    bool glyphs;
  };
  const Case cases[] = {{0.6, false}, {2.0, false}, {3.4, false}, {CText::kReadableTextPixels, true}, {12.0, true}};
  for (const Case& c : cases) {
    CViewInfo view;
    view.SetClientSize(200, 100);
    view.SetZoomFactor(c.zoom);
    CDC dc;
    dc.CreateImage(200, 100, RGB(255, 255, 255));
    CText text(CString("測点 No.8"), CDPoint(0, 0), 1.0, 1.0, 0.0, 0.0, 0);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    text.Draw(&dc, &view, DRAW_NORMAL);
    // The base line is the block's bottom edge; glyphs reach above it.
    CDPoint k[4];
    text.GetCorners(k);
    const CPoint origin = view.PapToView(k[0]);
    int above = 0, onBase = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        if (dc.GetPixel(x, y) == RGB(255, 255, 255)) continue;
        if (y == origin.y) ++onBase;
        else if (y < origin.y) ++above;
      }
    if (c.glyphs) {
      EXPECT_GT(above, 0) << c.zoom;
    } else {
      EXPECT_EQ(above, 0) << c.zoom;
      EXPECT_GT(onBase, 0) << c.zoom;
    }
  }
}

}  // namespace
