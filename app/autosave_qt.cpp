// Auto-save in the program: the auto-saver of the document library on the
// main frame's drawings, with timer 1 as a QTimer, installed behind the
// start-up's and the exit's hooks.
#include "app/autosave_qt.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <memory>

#include "app/mainframe.h"
#include "settings/profile_values.h"
#include "shell/autosave_hooks.h"
#include "document/autosave.h"

namespace {

// The members are destroyed in reverse order, so the saver goes while the timer its services use
// still exists.
struct Installed {
  std::unique_ptr<QTimer> timer;
  std::unique_ptr<CAutoSaver> saver;
};

Installed& State() {
  static Installed s;
  return s;
}

}  // namespace

// Neither frame nor timer is owned by the saver; the frame must outlive the installation. The
// returned pointer belongs to State() and ends with RemoveAutoSave.
CAutoSaver* InstallAutoSave(CMainFrame* frame, const CString& folder) {
  Installed& s = State();
  // Only made here: it starts when the saver calls setTimer.
  s.timer = std::make_unique<QTimer>();
  CAutoSaver::Services services;
  services.documents = [frame] { return frame->Documents(); };
  services.setTimer = [](int ms) { State().timer->start(ms); };
  services.killTimer = [] { State().timer->stop(); };
  services.openRecovered = [frame](const CString& path) { return frame->OpenRecoveredDocument(path); };
  services.closeUntouched = [frame](CVuxWinDoc* doc) { return frame->CloseDocument(doc); };
  // Qt stacks override cursors, so each call with true needs one with false.
  services.waitCursor = [](bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  };
  s.saver = std::make_unique<CAutoSaver>(folder.IsEmpty() ? CAutoSaver::DefaultFolder() : folder, services);
  QObject::connect(s.timer.get(), &QTimer::timeout, [] { State().saver->OnTimer(); });

  AutoSaveHooks& hooks = AppAutoSaveHooks();
  hooks.listFiles = [] { return State().saver->ListAutoSaveFiles(); };
  hooks.deleteFiles = [](const std::vector<CString>& keep) { State().saver->DeleteAutoSavedFiles(keep); };
  hooks.recover = [](bool noAsk) { State().saver->RecoverAutoSavedFiles(noAsk); };
  // The settings are read when the hook is called, not at installation.
  hooks.startTimer = [] {
    const CProfileValues& v = AppProfileValues();
    State().saver->Configure(v.bAutoSave != 0, v.nAutoSaveMinutes);
  };
  hooks.commandState = [](int running) { State().saver->OnCommandState(running); };
  hooks.saveNow = [] { State().saver->SaveNow(); };
  return s.saver.get();
}

// The hooks are emptied first, since each of them uses the saver without a null check. The timer
// goes last because killTimer reaches it.
void RemoveAutoSave() {
  AppAutoSaveHooks() = AutoSaveHooks{};
  State().saver.reset();
  State().timer.reset();
}
