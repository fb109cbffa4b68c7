#pragma once
// The printer's page set-up ("ﾌﾟﾘﾝﾀの設定"): orientation and paper size.
// Runs through the prompter like every dialog: the program shows the
// window system's page set-up dialog (installed by win_qt), scripts answer
// it with AnswerDialog and fill the values.
#include <functional>

#include "interfaces/win/prompter.h"

class CPageSetupDialog : public ModalDialog {
 public:
  bool landscape = true;
  double widthMm = 0;   // portrait paper width, 0: the printer's own
  double heightMm = 0;

  CString DialogName() const override { return "CPageSetupDialog"; }
  CString DialogCaption() const override { return "ページ設定"; }
  int RunInteractive() override;

  // The window that shows it (installed by the Qt side).
  using Runner = std::function<int(CPageSetupDialog&)>;
  static void SetRunner(Runner runner);
};
