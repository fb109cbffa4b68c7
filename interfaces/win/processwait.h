#pragma once
// Waiting for an outside program while the user may cancel: a modal prompt
// ("…しています" with a cancel button) that ends by itself when the program
// ends.  The program shows it through the prompter (the window is installed
// by win_qt); a script answers IDOK to wait for the program's end or
// IDCANCEL to cancel.  After IDCANCEL the caller ends the program.
#include <functional>

#include "interfaces/win/process.h"
#include "interfaces/win/prompter.h"

class CProcessWaitDialog : public ModalDialog {
 public:
  CProcessWaitDialog(CChildProcess& process, CString caption, CString message)
      : m_process(process), m_caption(std::move(caption)), m_message(std::move(message)) {}

  CString DialogName() const override { return "CProcessWaitDialog"; }
  CString DialogCaption() const override { return m_caption; }
  const CString& Message() const { return m_message; }
  CChildProcess& Process() { return m_process; }

  // IDOK once the program has ended, IDCANCEL when the user cancelled.
  // Without a window system: waits for the end.
  int RunInteractive() override;
  // A scripted IDOK waits for the program's end.
  void OnScriptedResult(int result) override;

  using Runner = std::function<int(CProcessWaitDialog&)>;
  static void SetRunner(Runner runner);

 private:
  CChildProcess& m_process;
  CString m_caption;
  CString m_message;
};
