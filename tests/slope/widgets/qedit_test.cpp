/*
 * Tests a dialog edit field that reads and shows numbers by a given form: type, decimals and
 * range. The reading and writing tables are shared functions, run once under the default locale
 * and once under one with a decimal comma, and must give the same results in both. The other tests
 * cover what surrounds the number: change notices, disabling, attaching and the Enter key. They
 * act as the user through the dialog's User... calls and as the program through the field's own
 * setters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "slope/widgets/qedit.h"
#include "tests/support/comma_locale.h"

namespace {

using Form = CQ_Edit::Form;
using Type = CQ_Edit::Type;

class FieldDlg : public CDialog {
 public:
  enum : UINT { IDD = 9001, IDC_FIELD = 1001, IDC_OTHER = 1002 };
  FieldDlg() : CDialog(IDD) {}
  int commands = 0;

 protected:
  DialogTemplate Template() const override {
    return DialogTemplate{"欄", 120, 60}
        .Edit(IDC_FIELD, 7, 7, 60, 14)
        .Edit(IDC_OTHER, 7, 25, 60, 14)
        .DefButton(IDOK, "OK", 70, 40, 40, 14);
  }
  bool OnCommand(UINT id, Notify code) override {
    // Counts the dialog's own notices, to be compared with the field's OnChange. Returning false
    // leaves the command to the normal handling.
    if (id == IDC_FIELD && code == Notify::Changed) ++commands;
    return false;
  }
};

struct Fixture {
  // The dialog is declared first so that the field attached to it is destroyed before it. It must
  // also be created before Attach, which looks for the control in it.
  FieldDlg dlg;
  CQ_Edit edit;
  explicit Fixture(const Form& form) {
    dlg.Create();
    EXPECT_TRUE(edit.Attach(FieldDlg::IDC_FIELD, &dlg, form));
  }
};

// A bound left out leaves that side of the range open.
Form Dbl(int decimals, std::optional<double> lo = {}, std::optional<double> hi = {}) {
  return Form{Type::Double, decimals, lo, hi};
}
Form Int(std::optional<double> lo = {}, std::optional<double> hi = {}) { return Form{Type::Integer, 0, lo, hi}; }

// What a typed text reads as.
struct ReadCase {
  const char* what;
  Form form;
  const char* typed;
  std::optional<double> asDouble;
  std::optional<long long> asInteger;
  const char* error;  // "" when valid
};

void CheckReading() {
  // A number outside the range is still returned, with an error text beside it; only text that is
  // no number at all loses its value. Empty or blank text is valid even where a range is set.
  // Integers are rounded with halves away from zero: -2.5 reads as -3 and -0.1 as 0.
  const std::vector<ReadCase> cases = {
      {"empty double is no value", Dbl(2), "", {}, {}, ""},
      {"blanks are empty", Dbl(2, 0.0, 1.0), "  ", {}, {}, ""},
      {"decimal point", Dbl(2), "1.25", 1.25, 1, ""},
      {"decimal comma is not a number", Dbl(2), "1,25", {}, {}, "数値を入力してください。"},
      {"negative rounds away", Dbl(1), "-2.5", -2.5, -3, ""},
      {"leading plus", Dbl(1), "+3", 3.0, 3, ""},
      {"below the range", Dbl(1, 0.0, 10.0), "-0.1", -0.1, 0, "0 から 10 までの数値を入力してください。"},
      {"range ends included", Dbl(1, 0.0, 10.0), "10", 10.0, 10, ""},
      {"above the range", Dbl(1, 0.5, 10.0), "10.01", 10.01, 10, "0.5 から 10 までの数値を入力してください。"},
      {"empty integer is no value", Int(1, 20), "", {}, {}, ""},
      {"integer", Int(1, 20), "12", 12.0, 12, ""},
      {"integer refuses decimals", Int(1, 20), "1.5", {}, {}, "整数を入力してください。"},
      {"integer range", Int(1, 20), "21", 21.0, 21, "1 から 20 までの整数を入力してください。"},
      {"text after the number", Dbl(2), "3m", {}, {}, "数値を入力してください。"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(c.form);
    // Only an empty text may be turned down here; for others a refusal would leave the checks
    // below looking at the wrong text.
    ASSERT_TRUE(f.dlg.UserSetText(FieldDlg::IDC_FIELD, c.typed) || CString(c.typed).IsEmpty());
    EXPECT_EQ(f.edit.GetDouble(), c.asDouble);
    EXPECT_EQ(f.edit.GetInteger(), c.asInteger);
    EXPECT_EQ(f.edit.ErrorText(), CString(c.error));
    EXPECT_EQ(f.edit.IsValid(), CString(c.error).IsEmpty());
  }
}

// What a value set by code shows.
struct WriteCase {
  const char* what;
  Form form;
  std::optional<double> value;
  const char* shown;
};

void CheckWriting() {
  // The field rounds to its decimals, so 2.26 shows as 2.3, and a sign left on a zero is dropped:
  // -0.001 shows as 0.00. Decimals of -1 give the shortest text, 0.1. An integer field takes
  // halves away from zero, 2.5 to 3 and -2.5 to -3.
  const std::vector<WriteCase> cases = {
      {"form's decimals", Dbl(2), 1.5, "1.50"},
      {"rounded to the decimals", Dbl(1), 2.26, "2.3"},
      {"no decimals", Dbl(0), 7.4, "7"},
      {"short form", Dbl(-1), 0.1, "0.1"},
      {"no negative zero", Dbl(2), -0.001, "0.00"},
      {"no value empties", Dbl(2), std::nullopt, ""},
      {"integer field rounds", Int(), 2.5, "3"},
      {"integer field negative", Int(), -2.5, "-3"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f(c.form);
    // The field starts with text in it, so that "no value" has something to clear.
    f.dlg.SetDlgItemText(FieldDlg::IDC_FIELD, "x");
    f.edit.SetDouble(c.value);
    EXPECT_EQ(f.dlg.GetDlgItemText(FieldDlg::IDC_FIELD), CString(c.shown));
    EXPECT_EQ(f.edit.GetText(), CString(c.shown));
  }
}

TEST(QEdit, ReadsTypedTextByItsForm) { CheckReading(); }
TEST(QEdit, ShowsValuesWithTheFormsDecimals) { CheckWriting(); }

using QEditCommaLocale = testsupport::CommaLocaleTest;
// The C library's number functions follow the locale, so they would stop at the point in "1.25"
// and print "1,50". The field has to keep to the point both ways.
TEST_F(QEditCommaLocale, ReadsTypedTextByItsForm) { CheckReading(); }
TEST_F(QEditCommaLocale, ShowsValuesWithTheFormsDecimals) { CheckWriting(); }

TEST(QEdit, TextFieldKeepsWhatIsTypedAndIsAlwaysValid) {
  Fixture f(Form{Type::Text, -1, {}, {}});
  ASSERT_TRUE(f.dlg.UserSetText(FieldDlg::IDC_FIELD, "アンカー 1.5"));
  EXPECT_EQ(f.edit.GetText(), CString("アンカー 1.5"));
  EXPECT_TRUE(f.edit.IsValid());
  // A text field offers no number even when its text contains one, yet it accepts a number set by
  // code.
  EXPECT_EQ(f.edit.GetDouble(), std::nullopt);
  f.edit.SetInteger(42);
  EXPECT_EQ(f.edit.GetText(), CString("42"));
}

TEST(QEdit, ReportsUserChangesOnlyAndTheDialogHearsThemToo) {
  Fixture f(Dbl(2));
  int changes = 0;
  f.edit.OnChange = [&] { ++changes; };
  f.edit.SetDouble(1.0);  // by code: no notice
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(f.dlg.UserSetText(FieldDlg::IDC_FIELD, "2"));
  EXPECT_EQ(changes, 1);
  // A count of exactly 1 shows two things: the field passes the user's change on to the dialog,
  // and SetDouble above raised no notice there either.
  EXPECT_EQ(f.dlg.commands, 1);
  ASSERT_TRUE(f.dlg.UserSetText(FieldDlg::IDC_OTHER, "3"));  // another field
  EXPECT_EQ(changes, 1);
}

TEST(QEdit, DisabledFieldTakesNoTyping) {
  Fixture f(Int(1, 50));
  f.edit.SetInteger(5);
  f.edit.EnableWindow(false);
  EXPECT_FALSE(f.edit.IsWindowEnabled());
  // The typing is refused as a whole, so the 5 set before is still there.
  EXPECT_FALSE(f.dlg.UserSetText(FieldDlg::IDC_FIELD, "6"));
  EXPECT_EQ(f.edit.GetInteger(), 5);
  f.edit.EnableWindow(true);
  EXPECT_TRUE(f.dlg.UserSetText(FieldDlg::IDC_FIELD, "6"));
  EXPECT_EQ(f.edit.GetInteger(), 6);
}

TEST(QEdit, AttachesOnlyToAnEditOfADialog) {
  FieldDlg dlg;
  dlg.Create();
  CQ_Edit edit;
  // Three refusals: a control that is a button, an id not in the dialog, and no dialog.
  EXPECT_FALSE(edit.Attach(IDOK, &dlg, Dbl(1)));
  EXPECT_FALSE(edit.Attach(4711, &dlg, Dbl(1)));
  EXPECT_FALSE(edit.Attach(FieldDlg::IDC_FIELD, nullptr, Dbl(1)));
  EXPECT_EQ(edit.GetDouble(), std::nullopt);  // detached: no value, no crash
}

}  // namespace

TEST(QEdit, EnterMovesTheFocusOnInsteadOfClosingTheDialog) {
  // Enter in the field goes to the next field (round to the first past the
  // last control); Enter in a plain field still presses the default button.
  Fixture f(Dbl(1));
  ASSERT_TRUE(f.dlg.UserEnter(FieldDlg::IDC_FIELD));
  EXPECT_EQ(f.dlg.GetFocusId(), UINT(FieldDlg::IDC_OTHER));
  EXPECT_TRUE(f.dlg.IsOpen());
  // With the other field disabled the focus passes over it to the OK button, which is focused but
  // not pressed.
  f.dlg.EnableControl(FieldDlg::IDC_OTHER, false);
  ASSERT_TRUE(f.dlg.UserEnter(FieldDlg::IDC_FIELD));
  EXPECT_EQ(f.dlg.GetFocusId(), UINT(IDOK));
  EXPECT_TRUE(f.dlg.IsOpen());
  // Enabled again, since the next step presses Enter in it.
  f.dlg.EnableControl(FieldDlg::IDC_OTHER, true);
  // This field has no CQ_Edit attached, so Enter reaches the default button and closes the dialog
  // with IDOK.
  ASSERT_TRUE(f.dlg.UserEnter(FieldDlg::IDC_OTHER));
  EXPECT_FALSE(f.dlg.IsOpen());
  EXPECT_EQ(f.dlg.GetResult(), IDOK);
}
