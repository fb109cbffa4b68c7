#pragma once
// CQ_Edit: the number or text field of the slope dialogs.  It attaches to an
// edit control of a dialog and keeps what the dialog's layout says about the
// field: whether it holds a double, an integer or a text, how many decimals a
// number is shown with, and the range a number must lie in.
//
// Values go in and out as double, integer or text.  An empty field is the
// no-value of its type (an empty optional); a field that does not read as a
// number of its type, or lies outside the range, is not valid.  Numbers are
// written and read in the C locale, whatever locale the program runs in.
//
// Enter in the field moves the focus to the next control of its dialog (or
// page) and goes no further.
//
// A change typed by the user is reported through OnChange (the dialog's
// OnCommand hears it as well); values set by code report nothing.
#include <functional>
#include <optional>

#include "interfaces/win/dialog.h"

class CQ_Edit : public CSubclassedControl {
 public:
  enum class Type { Double, Integer, Text };

  // What the layout says about the field.  decimals < 0: numbers as short
  // as they read exactly; an integer field ignores decimals.
  struct Form {
    Type type = Type::Double;
    int decimals = -1;
    std::optional<double> min, max;
  };

  // Attaches to edit control `id` of `parent` with its form.
  BOOL Attach(UINT id, CDialog* parent, const Form& form);
  const Form& GetForm() const { return m_form; }

  // ---- values
  std::optional<double> GetDouble() const;
  std::optional<long long> GetInteger() const;
  CString GetText() const;
  // Empty optionals empty the field.  A number goes in with the form's
  // decimals (an integer field rounds it to the nearest whole number).
  void SetDouble(std::optional<double> value);
  void SetInteger(std::optional<long long> value);
  void SetText(const CString& text);
  bool IsEmpty() const;
  // True when the field is empty or holds a value of its type within the range.
  bool IsValid() const;
  // The message a refused field shows ("" when valid).
  CString ErrorText() const;

  // ---- enabling
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  // A change the user made.
  std::function<void()> OnChange;

  bool OnReflect(Notify code) override;
  // Enter moves the focus on to the next control instead of closing the
  // dialog (or pressing its default button).
  bool OnEnterKey() override;
  void DrawItem(CDC&, const CRect&, int, UINT) override {}

 private:
  Form m_form;
};
