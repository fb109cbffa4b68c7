// The save dialog's own overwrite question, and the bevel of the colour
// button read back from an image.
#include <gtest/gtest.h>

#include "dialogs/colortextbutton.h"
#include "dialogs/myfiledialog.h"
#include "dialogs/overwritedlg.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter_gtest.h"
#include "shell_dialogs_util.h"

#include <sys/stat.h>

namespace {

// Scripts the save dialog's prompts, and checks the colour button's bevel by reading pixels back
// from a memory image. Prompter answers are queued before DoModal and used up in order, and
// Shown() records the prompts in that same order: file, question, file. Answering No returns to
// the file prompt, while Yes accepts the name and Cancel ends the dialog.
TEST(MyFileDialog, AnExistingFileIsOverwrittenOnlyAfterYes) {
  DialogTempDir dir;
  const std::string existing = dir / "old.dxf";
  WriteBytes(existing, "x");
  ::chmod(existing.c_str(), 0);  // exists but cannot be read: still asked about
  const std::string fresh = dir / "new.dxf";
  {
    TestPrompter prompts;
    prompts.AnswerFile(CString(existing)).AnswerMessageBox(IDNO).AnswerFile(CString(fresh));
    CMyFileDialog dlg(FALSE, "dxf", "a.dxf", 0, "DXF (*.dxf)|*.dxf||");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(fresh));
    ASSERT_EQ(prompts.Shown().size(), 3u);
    EXPECT_EQ(prompts.Shown()[1].text, CString(existing + " は既に存在します。\n上書きしますか？"));
    EXPECT_EQ(prompts.Shown()[1].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(prompts.Shown()[2].file.initialName, CString(existing));  // back on the refused name
    // The file prompt is told not to confirm, so the question comes from the dialog's own message
    // box alone.
    EXPECT_FALSE(prompts.Shown()[0].file.confirmOverwrite);
  }
  {
    TestPrompter prompts;
    prompts.AnswerFile(CString(existing)).AnswerMessageBox(IDYES);
    CMyFileDialog dlg(FALSE, "dxf", "a.dxf", 0, "DXF (*.dxf)|*.dxf||");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString(existing));
  }
  {
    TestPrompter prompts;
    prompts.CancelFile();
    CMyFileDialog dlg(FALSE, "dxf", "a.dxf", 0, "DXF (*.dxf)|*.dxf||");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

// The colour of the pixel, without the palette flag.
COLORREF Pixel(const CDC& dc, int x, int y) { return dc.GetPixel(x, y) & 0x00FFFFFF; }

// The sign of the depth picks the side that is light on the outer ring, and its magnitude is the
// number of rings, so -3 starts dark at the top left.
TEST(ColorTextButton, BevelRingsReadBackFromTheImage) {
  struct Case {
    int depth;
    std::vector<COLORREF> topLeft, bottomRight;  // ring 0 outermost
  } cases[] = {
      {1, {RGB(255, 255, 255)}, {RGB(128, 128, 128)}},
      {3,
       {RGB(255, 255, 255), RGB(223, 223, 223), RGB(213, 213, 213)},
       {RGB(127, 127, 127), RGB(85, 85, 85), RGB(63, 63, 63)}},
      {-3,
       {RGB(127, 127, 127), RGB(85, 85, 85), RGB(63, 63, 63)},
       {RGB(255, 255, 255), RGB(223, 223, 223), RGB(1, 1, 1)}},
  };
  const COLORREF face = RGB(200, 255, 255);
  for (const Case& c : cases) {
    CDC dc;
    dc.CreateImage(40, 20, face);
    CColorTextButton::DrawBevel(dc, CRect(0, 0, 40, 20), c.depth);
    // Ring i lies i pixels in from each edge: in the 40 x 20 image ring 2 is read at y = 2, x = 2,
    // y = 17 and x = 37. Sampling mid-side stays clear of the corners, where the sides meet.
    for (size_t i = 0; i < c.topLeft.size(); ++i) {
      const int r = int(i);
      EXPECT_EQ(Pixel(dc, 20, r), c.topLeft[i]) << c.depth << " top of ring " << i;
      EXPECT_EQ(Pixel(dc, r, 10), c.topLeft[i]) << c.depth << " left of ring " << i;
      EXPECT_EQ(Pixel(dc, 20, 19 - r), c.bottomRight[i]) << c.depth << " bottom of ring " << i;
      EXPECT_EQ(Pixel(dc, 39 - r, 10), c.bottomRight[i]) << c.depth << " right of ring " << i;
    }
    const int n = int(c.topLeft.size());
    EXPECT_EQ(Pixel(dc, 20, n), face) << c.depth << ": inside the rings";
    EXPECT_EQ(Pixel(dc, 39, 0), c.topLeft[0]) << c.depth << ": the top line reaches the right edge";
  }
  CDC none;
  none.CreateImage(10, 10, face);
  CColorTextButton::DrawBevel(none, CRect(0, 0, 10, 10), 0);
  EXPECT_EQ(Pixel(none, 0, 0), face);
}

// An id that the dialog lacks makes Attach fail and leaves the button unattached, but the same
// object can still be attached afterwards. COLORREF keeps red in the low byte, so 0xFFFFC8 is
// RGB(200, 255, 255).
TEST(ColorTextButton, AttachNeedsTheDialogsButton) {
  CDlgOverwriteMessage dlg("x");
  dlg.Create();
  CColorTextButton b;
  EXPECT_FALSE(b.Attach(9999, &dlg, 1, 2, 3, 2));
  EXPECT_FALSE(b.IsAttached());
  EXPECT_TRUE(b.Attach(CDlgOverwriteMessage::IDC_SKIP, &dlg, 0xFFFFC8, 0xFF4000, 0x808080, 2));
  EXPECT_EQ(b.m_faceColor, COLORREF(0xFFFFC8));
  EXPECT_EQ(b.m_borderDepth, 2);
}

}  // namespace
