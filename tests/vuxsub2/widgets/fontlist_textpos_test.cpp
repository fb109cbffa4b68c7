// The shared font list and the position picker of the text, dimension and
// leader dialogs, in a small dialog of their own as the pages use them.
#include <gtest/gtest.h>

#include <vector>

#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/textposwnd.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win/prompter_gtest.h"

namespace {

// The host for both widgets: a combo box for the font list to fill and a custom control for the
// position picker to attach to. It counts the clicks the picker reports.
class FontDlg : public CDialog {
 public:
  enum : UINT { IDC_FONT = 1115, IDC_POS = 1111 };
  FontDlg() : CDialog(0) {}
  DialogTemplate Template() const override {
    return DialogTemplate("font", 200, 100)
        .ComboList(IDC_FONT, 7, 7, 120, 100)
        .Custom(IDC_POS, 7, 30, 90, 60)
        .DefButton(IDOK, "OK", 140, 7, 50, 14);
  }
  BOOL OnInitDialog() override {
    // The picker can be attached only once the template's controls exist, which is the case here.
    pos.SubclassDlgItem(IDC_POS, this);
    return CDialog::OnInitDialog();
  }
  // Returning false leaves each command, OK included, to the dialog's usual handling; the click is
  // merely counted.
  bool OnCommand(UINT id, Notify code) override {
    if (id == IDC_POS && code == Notify::Clicked) ++clicks;
    return false;
  }
  CTextPosWnd pos;
  int clicks = 0;
};

std::vector<FontFamilyInfo> Families(std::initializer_list<const char*> names) {
  std::vector<FontFamilyInfo> out;
  for (const char* n : names) out.push_back({n, n[0] == 'I' ? SHIFTJIS_CHARSET : ANSI_CHARSET});
  return out;
}

TEST(FontList, DefaultFirstThenFamiliesInOrderAtMost300) {
  std::vector<FontFamilyInfo> many;
  // More faces than the list takes, to reach its limit.
  for (int i = 0; i < 400; ++i) many.push_back({CString::Formatted("Face %d", i), ANSI_CHARSET});
  CFontList list;
  list.Build(CFontList::kDefaultFace, many);
  // The limit of 300 includes the default entry, which leaves room for 299 families: Face 0 to
  // Face 298.
  ASSERT_EQ(list.GetCount(), 300);
  EXPECT_EQ(list.Get(0)->name, CString("ＭＳ ゴシック"));
  // -1 marks the default entry as having no character set of its own.
  EXPECT_EQ(list.Get(0)->charSet, -1);
  EXPECT_EQ(list.Get(1)->name, CString("Face 0"));
  EXPECT_EQ(list.Get(299)->name, CString("Face 298"));
  EXPECT_EQ(list.Get(300), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);

  // The text page keeps entry 0 nameless; its item still reads the default face.
  list.Build(CString(), Families({"IPAGothic", "DejaVu Sans"}));
  FontDlg dlg;
  dlg.CreateModeless();
  list.FillCombo(dlg, FontDlg::IDC_FONT);
  ASSERT_EQ(dlg.GetCount(FontDlg::IDC_FONT), 3);
  EXPECT_EQ(dlg.GetLBText(FontDlg::IDC_FONT, 0), CString("ＭＳ ゴシック"));
  // Only the text in the combo box is replaced; the entry itself stays nameless.
  EXPECT_EQ(list.Get(0)->name, CString());
  EXPECT_EQ(dlg.GetLBText(FontDlg::IDC_FONT, 1), CString("IPAGothic"));
  EXPECT_EQ(list.Get(1)->charSet, SHIFTJIS_CHARSET);
  // Filling selects nothing, so the caller has to choose an item afterwards.
  EXPECT_EQ(dlg.GetCurSel(FontDlg::IDC_FONT), -1);
}

// Unlike the other list tests, this one reads the fonts of the machine it runs on and needs
// IPAGothic installed there.
TEST(FontList, InstalledFamiliesFollowTheDefaultAndItDrawsWithTheJapaneseFont) {
  CFontList list;
  list.Build();
  ASSERT_GT(list.GetCount(), 1);
  EXPECT_EQ(list.Get(0)->name, CString("ＭＳ ゴシック"));
  bool ipa = false;
  // Entry 0 is the default and is skipped. The flag stays false both when the font is missing and
  // when it is listed with another character set.
  for (int i = 1; i < list.GetCount(); ++i)
    if (list.Get(i)->name == "IPAGothic") ipa = list.Get(i)->charSet == SHIFTJIS_CHARSET;
  EXPECT_TRUE(ipa) << "the Japanese outline font is installed and listed as Japanese";
  // The default face and an empty name are both drawn with IPAGothic; a name such as DejaVu Sans
  // passes through unchanged.
  EXPECT_EQ(CFontList::DrawingFace("ＭＳ ゴシック"), CString("IPAGothic"));
  EXPECT_EQ(CFontList::DrawingFace(""), CString("IPAGothic"));
  EXPECT_EQ(CFontList::DrawingFace("DejaVu Sans"), CString("DejaVu Sans"));
}

TEST(FontList, PrefixSearchStartsAtItemOneAndWraps) {
  CFontList list;
  // With the default in front, the items are 0 the default face, 1 IPAGothic, 2 IPAPGothic, 3
  // DejaVu Sans and 4 the longer name that begins like the default.
  list.Build(CFontList::kDefaultFace, Families({"IPAGothic", "IPAPGothic", "DejaVu Sans", "ＭＳ ゴシック 2"}));
  FontDlg dlg;
  dlg.CreateModeless();
  list.FillCombo(dlg, FontDlg::IDC_FONT);
  const struct {
    const char* name;
    int item;
  } cases[] = {
      {"IPA", 1},                   // first match from item 1 on
      {"IPAP", 2},
      {"DejaVu", 3},
      {"ＭＳ ゴシック", 4},          // item 4 begins with it too and is found before item 0
      {"ＭＳ", 4},
      {"Liberation", -1},           // none
      {"", -1},                     // an empty name selects nothing
  };
  for (const auto& c : cases) EXPECT_EQ(CFontList::FindPrefix(dlg, FontDlg::IDC_FONT, c.name), c.item) << c.name;

  // Wrapping: only item 0 matches.
  list.Build(CFontList::kDefaultFace, Families({"IPAGothic"}));
  // Filling again has to replace the five old items; if item 4 were still there, it would match
  // before item 0.
  list.FillCombo(dlg, FontDlg::IDC_FONT);
  // The search passes item 1, reaches the end and comes round to item 0.
  EXPECT_EQ(CFontList::SelectPrefix(dlg, FontDlg::IDC_FONT, "ＭＳ ゴシック"), 0);
  EXPECT_EQ(dlg.GetCurSel(FontDlg::IDC_FONT), 0);
  EXPECT_EQ(CFontList::SelectPrefix(dlg, FontDlg::IDC_FONT, "Nothing"), -1);
  EXPECT_EQ(dlg.GetCurSel(FontDlg::IDC_FONT), 0) << "no match leaves the selection";
}

TEST(TextPosWnd, ClicksOnTheControlSetTheCodeAndTellTheDialog) {
  // The script has to be registered before DoModal, which runs it while the dialog is open and
  // returns once OK is pressed.
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("FontDlg")
                           .Do([](CDialog& d) {
                             // The cast holds because the script is played on the FontDlg opened
                             // below.
                             auto& dlg = static_cast<FontDlg&>(d);
                             EXPECT_EQ(dlg.pos.IsSet(), 0);
                             // The point counts within a control of the given size, 90 x 60. (5,
                             // 5) lies in its upper left part and gives code 10; the exact middle,
                             // (45, 30), gives 22.
                             EXPECT_TRUE(d.UserClickAt(FontDlg::IDC_POS, CPoint(5, 5), CSize(90, 60)));
                             EXPECT_EQ(dlg.pos.GetPosition(), 10);
                             EXPECT_EQ(dlg.pos.IsSet(), 1);
                             EXPECT_EQ(dlg.clicks, 1);
                             EXPECT_TRUE(d.UserClickAt(FontDlg::IDC_POS, CPoint(45, 30), CSize(90, 60)));
                             EXPECT_EQ(dlg.pos.GetPosition(), 22);
                             // Outside the control: nothing changes, nothing is told.
                             EXPECT_TRUE(d.UserClickAt(FontDlg::IDC_POS, CPoint(95, 30), CSize(90, 60)));
                             // x = 95 lies beyond the width of 90, so the code stays 22 and the
                             // count stays at 2.
                             EXPECT_EQ(dlg.pos.GetPosition(), 22);
                             EXPECT_EQ(dlg.clicks, 2);
                             // A control without code of its own takes no clicks.
                             EXPECT_FALSE(d.UserClickAt(FontDlg::IDC_FONT, CPoint(1, 1), CSize(10, 10)));
                             // Clearing drops only the mark that a position is set; the last code,
                             // 22, can still be read.
                             dlg.pos.ClearPosition();
                             EXPECT_EQ(dlg.pos.IsSet(), 0);
                             EXPECT_EQ(dlg.pos.GetPosition(), 22);
                           })
                           .Press(IDOK));
  FontDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
