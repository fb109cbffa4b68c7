/*
 * Checks how the drawing frame's settings travel through the ini-backed CSettingsStore and how the
 * stored values are then put to use. The RegistryTest cases save with one call, load with the
 * matching one, and reopen the file in a second store where the disk copy matters. The cases after
 * them need no store: they cover colour conversion, the shared pens, the grid rule, the template
 * folders and the printer defaults. Pens, template settings and printer defaults live in
 * program-wide state, so those cases set what they depend on before they check it.
 */
#include <gtest/gtest.h>

#include "settings/printer_defaults.h"
#include "settings/registry_settings.h"
#include "interfaces/win/settings_store.h"
#include "settings_test_util.h"

namespace {

// GoogleTest builds a new fixture object for each test, so a test gets its own dir member and file
// path. dir has to stay declared before file, because members are initialised in declaration order
// and file is built from dir.
class RegistryTest : public ::testing::Test {
 protected:
  TempDir dir;
  CString file = CString(dir / "VOSK/ZOREK5 Ver7.0.ini");
};

TEST_F(RegistryTest, EmptyStoreGivesTheDefaults) {
  CSettingsStore store(file);
  CFrameSettings s;
  // The return value speaks about the bar layout, not about the settings: it is false here, yet
  // the fields are still filled in. The last two arguments supply the window rectangle when none
  // is stored, so 1920 and 1080 come back as the right and bottom of normalRect.
  EXPECT_FALSE(LoadFrameSettings(store, s, 1920, 1080));  // no bar layout to load
  EXPECT_EQ(s.sizeStatus, 1);
  EXPECT_EQ(s.normalRect, CRect(0, 0, 1920, 1080));
  EXPECT_EQ(s.BackColor, 0x000000u);
  EXPECT_EQ(s.GridColor, 0x008000u);
  // Colours are COLORREF values, with blue in the high byte and red in the low one, so 0xFFFF00 is
  // cyan and not yellow.
  EXPECT_EQ(s.TempColor, 0xFFFF00u);
  EXPECT_EQ(s.SnapColor, 0x404040u);
  EXPECT_EQ(s.BlackRev, 1);
  EXPECT_EQ(s.strDisableCompos, 0);
  EXPECT_EQ(s.ShowMemori, 0);
  EXPECT_EQ(s.viewMainGrid, kGridAlways);
  EXPECT_EQ(s.viewSubGrid, kGridAlways);
  EXPECT_EQ(s.enableSizeTemplate, 1);
  EXPECT_EQ(s.enableLayerTemplate, 1);
  EXPECT_EQ(s.enableShowDialog, 1);
  EXPECT_EQ(s.templatePath1, CString(""));
  EXPECT_EQ(s.templatePath2, CString(""));
  EXPECT_EQ(s.profileVersion, CString(""));
}

// A colour without an entry is left as the caller had it, rather than reset. White is set
// beforehand because it differs from the black of a new CFrameSettings, which would hide a reset.
TEST_F(RegistryTest, MissingColoursKeepTheCurrentValues) {
  CSettingsStore store(file);
  CFrameSettings s;
  s.BackColor = 0xFFFFFF;
  LoadFrameSettings(store, s, 800, 600);
  EXPECT_EQ(s.BackColor, 0xFFFFFFu);
}

TEST_F(RegistryTest, SavedValuesReadBack) {
  CFrameSettings out;
  out.sizeStatus = 0;
  // The negative left edge checks that the sign survives the text form of the file.
  out.normalRect = CRect(-10, 20, 1000, 700);
  out.BackColor = 0xFFFFFF;
  out.GridColor = 0x123456;
  out.BlackRev = 0;
  out.ShowMemori = 1;
  out.viewMainGrid = kGridInGridMode;
  out.viewSubGrid = kGridHidden;
  out.enableShowDialog = 0;
  // The two paths hold what a simple ini reader tends to damage: a comma and non-ASCII text here,
  // leading blanks in the next one.
  out.templatePath1 = "/home/u/テンプレート, 図枠";
  out.templatePath2 = "  前に空白";
  {
    CSettingsStore store(file);
    ASSERT_TRUE(SaveFrameSettings(store, out));
    SaveBarLayout(store, {1, 2, 0, 255}, 3);
    ASSERT_TRUE(store.Flush());
  }
  CSettingsStore store(file);
  CFrameSettings in;
  // The fallback size of 1 by 1 differs from the saved rectangle, so a load that missed the stored
  // one would show.
  EXPECT_TRUE(LoadFrameSettings(store, in, 1, 1));
  EXPECT_EQ(in.sizeStatus, 0);
  EXPECT_EQ(in.normalRect, out.normalRect);
  EXPECT_EQ(in.BackColor, 0xFFFFFFu);
  EXPECT_EQ(in.GridColor, 0x123456u);
  EXPECT_EQ(in.BlackRev, 0);
  EXPECT_EQ(in.ShowMemori, 1);
  EXPECT_EQ(in.viewMainGrid, kGridInGridMode);
  EXPECT_EQ(in.viewSubGrid, kGridHidden);
  EXPECT_EQ(in.enableShowDialog, 0);
  EXPECT_EQ(in.templatePath1, out.templatePath1);
  EXPECT_EQ(in.templatePath2, out.templatePath2);
  // The test never sets out.profileVersion; the title is put into the store by the saving itself.
  EXPECT_EQ(in.profileVersion, CString(kProfileVersionTitle));
  std::vector<BYTE> bars;
  ASSERT_TRUE(LoadBarLayout(store, bars));
  EXPECT_EQ(bars, (std::vector<BYTE>{1, 2, 0, 255}));
}

// A stored layout counts only if its bar count is not zero and the profile title matches. The same
// bytes {1} are refused with count 0, accepted with count 2, and refused again once the title is
// overwritten with another one.
TEST_F(RegistryTest, BarLayoutOfAnotherTitleOrWithoutBarsIsNotUsed) {
  CSettingsStore store(file);
  CFrameSettings s;
  ASSERT_TRUE(SaveFrameSettings(store, s));
  SaveBarLayout(store, {1}, 0);
  EXPECT_FALSE(LoadFrameSettings(store, s, 1, 1));
  SaveBarLayout(store, {1}, 2);
  EXPECT_TRUE(LoadFrameSettings(store, s, 1, 1));
  store.WriteString("Zorek5_Sys", "ProfileVersion", "ZOREK5");
  EXPECT_FALSE(LoadFrameSettings(store, s, 1, 1));
}

TEST_F(RegistryTest, StoreValues) {
  CSettingsStore store(file);
  store.WriteString("S", "text", "12abc");
  EXPECT_EQ(store.GetInt("S", "text", 7), 7);  // not a whole number
  EXPECT_EQ(store.GetInt("S", "missing", -3), -3);
  // Numbers are kept as text, so an entry written as an int can be read back as the string "-42"
  // as well.
  store.WriteInt("S", "n", -42);
  EXPECT_EQ(store.GetInt("S", "n", 0), -42);
  EXPECT_EQ(store.GetString("S", "n", ""), CString("-42"));
  std::vector<BYTE> b;
  EXPECT_FALSE(store.GetBinary("S", "none", b));
  // These bytes would break a line-based file if written raw: NUL, LF (10), CR (13), and the '='
  // and '[' that mark entries and sections.
  const BYTE raw[] = {0, 10, 13, '=', '[', 0xFF};
  store.WriteBinary("S", "bin", raw, sizeof raw);
  ASSERT_TRUE(store.Flush());
  CSettingsStore again(file);
  ASSERT_TRUE(again.GetBinary("S", "bin", b));
  EXPECT_EQ(b, std::vector<BYTE>(std::begin(raw), std::end(raw)));
  EXPECT_EQ(again.GetInt("S", "n", 0), -42);
}

TEST_F(RegistryTest, FailedWriteIsReported) {
  // A folder stands where the ini file should be, so it cannot be written as a file. No Flush is
  // called here: SaveFrameSettings has to report the failure through its own result.
  std::filesystem::create_directories(dir / "folder.ini");
  CSettingsStore store(CString(dir / "folder.ini"));
  EXPECT_FALSE(SaveFrameSettings(store, CFrameSettings()));
}

TEST_F(RegistryTest, RecentFilesKeepTen) {
  CSettingsStore store(file);
  std::vector<CString> files;
  for (int i = 0; i < 12; ++i) files.push_back(CString::Formatted("/d/図面%d.zrv", i));
  SaveRecentFiles(store, files);
  std::vector<CString> back = LoadRecentFiles(store);
  ASSERT_EQ(back.size(), 10u);
  EXPECT_EQ(back[0], files[0]);
  EXPECT_EQ(back[9], files[9]);
  // Saving one file after ten must also clear the nine older entries, or the load would bring them
  // back behind the new one.
  SaveRecentFiles(store, {files[5]});
  EXPECT_EQ(LoadRecentFiles(store), std::vector<CString>{files[5]});
}

// Converting swaps the red and blue bytes and sets the alpha byte to 0xFF. RGB(1, 2, 3) is
// 0x030201 as a COLORREF and becomes 0xFF010203.
TEST(ColorrefTest, ConvertsToPainterColours) {
  EXPECT_EQ(ColorrefToArgb(0x008000), 0xFF008000u);  // green
  EXPECT_EQ(ColorrefToArgb(0xFFFF00), 0xFF00FFFFu);  // cyan
  EXPECT_EQ(ColorrefToArgb(RGB(1, 2, 3)), 0xFF010203u);
  EXPECT_EQ(ArgbToColorref(0xFF00FFFFu), 0xFFFF00u);
  EXPECT_EQ(ColorrefToArgb(0x7F000000u | 0x0000FF), 0xFFFF0000u);  // the top byte is no colour
}

TEST(SharedPensTest, FollowTheColours) {
  CFrameSettings s;
  s.BackColor = 0xFFFFFF;
  s.TempColor = 0xFFFF00;
  s.SnapColor = 0x404040;
  RebuildSharedPens(s);
  // The pen holds background XOR wanted colour, so that XOR drawing on the background shows the
  // wanted one: 0xFFFFFF ^ 0xFFFF00 = 0x0000FF. On black the XOR changes nothing, hence the plain
  // cyan at the end.
  EXPECT_EQ(TempDrawPen().GetColor(), 0x0000FFu);  // white XOR cyan
  EXPECT_EQ(TempDrawPen().GetWidth(), 1);
  EXPECT_EQ(TempDrawPen().GetStyle(), PS_SOLID);
  // Snap pens are picked by width, starting at 1 and not 0. Their colour is used as it is, without
  // the XOR.
  for (int w = 1; w <= kSnapPenCount; ++w) {
    EXPECT_EQ(SnapPen(w).GetWidth(), w);
    EXPECT_EQ(SnapPen(w).GetColor(), 0x404040u);
  }
  RebuildSharedPens(CFrameSettings());
  EXPECT_EQ(TempDrawPen().GetColor(), 0xFFFF00u);  // black background
}

TEST(GridDisplayTest, ThreeStateRule) {
  struct Case {
    int mode, coordinateMode;
    bool shown;
  } cases[] = {
      {kGridAlways, 0, true},      {kGridAlways, kCoordinateModeGrid, true},
      {kGridInGridMode, 0, false}, {kGridInGridMode, kCoordinateModeGrid, true},
      {kGridHidden, 0, false},     {kGridHidden, kCoordinateModeGrid, false},
      {7, kCoordinateModeGrid, false},
  };
  // A mode outside the three known ones, such as 7, hides the grid even in grid coordinate mode.
  for (const Case& c : cases) EXPECT_EQ(IsGridPassShown(c.mode, c.coordinateMode), c.shown) << c.mode << c.coordinateMode;
  // One pass set to kGridInGridMode is enough to make the display depend on the coordinate mode;
  // always shown and hidden do not depend on it.
  EXPECT_TRUE(GridFollowsCoordinateMode(kGridAlways, kGridInGridMode));
  EXPECT_FALSE(GridFollowsCoordinateMode(kGridAlways, kGridHidden));
}

TEST(TemplateFolderTest, KindsZeroOneAndOthers) {
  SetTemplateBaseFolder("/usr/share/zorek5");
  // s refers to the program-wide settings, so what GetTemplateFolder and SetTemplateFolder change
  // is visible through it.
  CFrameSettings& s = AppFrameSettings();
  s.templatePath1.Empty();
  s.templatePath2 = "/mine";
  EXPECT_EQ(GetTemplateFolder(0), CString("/usr/share/zorek5/CAD製図基準テンプレート (H16年6月版)/用紙サイズ・図枠"));
  EXPECT_EQ(s.templatePath1, GetTemplateFolder(0));  // the default is taken over
  EXPECT_EQ(GetTemplateFolder(1), CString("/mine"));
  EXPECT_EQ(GetTemplateFolder(2), CString(""));
  EXPECT_EQ(GetTemplateFolder(-1), CString(""));

  // Storing an empty path brings the default folder back at the next GetTemplateFolder call.
  SetTemplateFolder("", 1);
  EXPECT_EQ(GetTemplateFolder(1), CString("/usr/share/zorek5/CAD製図基準テンプレート (H16年6月版)/レイヤと線種定義"));
  SetTemplateFolder("/x", 2);  // ignored
  EXPECT_EQ(s.templatePath1, GetDefaultTemplateFolder(0));
  // The default lookup does not refuse unknown kinds as GetTemplateFolder does: 5 gives the same
  // folder as 1.
  EXPECT_EQ(GetDefaultTemplateFolder(5), GetDefaultTemplateFolder(1));
}

TEST(PrinterDefaultsTest, StoredValuesGoIntoTheDialogs) {
  // The defaults are shared by the whole program, so they are reset before and after the test to
  // keep its values out of others.
  AppPrinterDefaults() = CPrinterDefaults();
  PrinterPageValues page{1, 9, 0, 0};
  // SetPrinterDefaults writes the stored values into the dialog's structure, and
  // GetPrinterDefaults takes them out of it. With nothing stored, orientation 2 replaces the 1,
  // but paper size 9 stays.
  SetPrinterDefaults(&page);  // nothing chosen yet but the orientation
  EXPECT_EQ(page.dmOrientation, 2);
  EXPECT_EQ(page.dmPaperSize, 9);

  PrinterPageValues chosen{1, kPaperCodeUser, 3000, 2000};
  GetPrinterDefaults(&chosen);
  PrinterPageValues next{2, 9, 0, 0};
  SetPrinterDefaults(&next);
  EXPECT_EQ(next.dmOrientation, 1);
  EXPECT_EQ(next.dmPaperSize, kPaperCodeUser);
  EXPECT_EQ(next.dmPaperLength, 3000);
  EXPECT_EQ(next.dmPaperWidth, 2000);
  GetPrinterDefaults(nullptr);
  SetPrinterDefaults(nullptr);
  AppPrinterDefaults() = CPrinterDefaults();
}

TEST(PrinterDefaultsTest, PageLayoutConversion) {
  CPrinterDefaults d;
  bool landscape = false;
  double w = 0, h = 0;
  // landscape is set even though the call returns false; only the size is missing.
  EXPECT_FALSE(PageLayoutFromDefaults(d, landscape, w, h));  // no size stored
  EXPECT_TRUE(landscape);

  // The shorter side is taken as the width whatever the order given: 297 by 210 comes back as 210
  // by 297, and the orientation follows the flag alone.
  DefaultsFromPageLayout(d, false, 297, 210);  // A4 given landscape-wise
  EXPECT_EQ(d.dmOrientation, 1);
  EXPECT_EQ(d.dmPaperSize, 9);
  ASSERT_TRUE(PageLayoutFromDefaults(d, landscape, w, h));
  EXPECT_EQ(w, 210);
  EXPECT_EQ(h, 297);

  // The sizes are stored in tenths of a millimetre: 400 becomes 4000 and 600 becomes 6000. A size
  // without a paper code of its own gets kPaperCodeUser, and it is returned upright even when
  // landscape is set.
  DefaultsFromPageLayout(d, true, 600, 400);
  EXPECT_EQ(d.dmPaperSize, kPaperCodeUser);
  EXPECT_EQ(d.dmPaperWidth, 4000);
  EXPECT_EQ(d.dmPaperLength, 6000);
  ASSERT_TRUE(PageLayoutFromDefaults(d, landscape, w, h));
  EXPECT_TRUE(landscape);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 600);
}

}  // namespace
