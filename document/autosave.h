#pragma once
// Auto-save and recovery.  While the program runs, every open drawing is
// written at a fixed interval into the per-user auto-save folder, as a copy
// that changes nothing of the drawing (not its file, name, modified flag or
// undo history).  A save that comes due while a command runs waits until
// the command ends and then runs once.  A normal exit deletes this run's own
// auto-save files; files found at the next start come from a run that did
// not end normally and are offered for recovery.
//
// Files: "~" + the drawing's title + ".tmp" in the folder.  Two drawings of
// one title, or a file of that name that this run did not write (an earlier
// run's, kept for the next start), make the name unique with a number before
// the title's extension: "~図面(2).zrv.tmp".
//
// Several runs share the folder.  Each run holds a lock file of its own
// (".run-<process>-<n>.lock", locked with flock for the run's life) that
// lists the files it wrote or adopted, each listed before it is written.
// Recovery offers only files that no living run lists: those of runs that
// ended without deleting them (the lock is free again) and files of no run.
// While a run recovers it holds the locks of the ended runs it looked at,
// so that a run starting at the same time does not offer their files too.
//
// A recovered drawing opens as an unnamed, modified drawing titled with the
// copy name of its file (図面（コピー）.zrv) and adopts the file as its own
// auto-save file: its next auto-save replaces it, and until then the file
// keeps what was recovered.  Nothing is deleted or renamed while recovering,
// so a run that stops again before its first auto-save loses nothing either.
//
// Qt-free: the owner hands in the timer (arm and kill), the documents and
// the way drawings are opened and closed; tests drive it directly.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interfaces/win/cstring.h"

class CVuxWinDoc;

// The recovery question.  "No" keeps the files for the next start.
inline constexpr const char* kRecoverQuestion =
    "前回 ZOREK5が正常に終了されていません。\n自動保存されたファイルを開きますか？\n"
    "（「いいえ」を選ぶと、自動保存されたファイルは次回の起動まで残ります。）";
inline constexpr const char* kRecoverCaption = "ZOREK5";
// The immediate auto-save (Ctrl+T).
inline constexpr unsigned ID_AUTO_SAVE_NOW = 32928;

class CAutoSaver {
 public:
  // The longest interval in minutes whose milliseconds an int holds.
  static constexpr int kMaxMinutes = 35791;

  struct Services {
    // The open drawings, in the order of the document template.
    std::function<std::vector<CVuxWinDoc*>()> documents;
    // Timer 1: armed for that many milliseconds (periodic), or killed.
    std::function<void(int ms)> setTimer;
    std::function<void()> killTimer;
    // Opens a recovered file as a new unnamed drawing (null when it cannot
    // be read); closes a drawing nobody has touched yet (the empty drawing
    // of the start) and says whether it did.
    std::function<CVuxWinDoc*(const CString& path)> openRecovered;
    std::function<bool(CVuxWinDoc*)> closeUntouched;
    // Wait cursor on and off around a save.
    std::function<void(bool)> waitCursor;
  };

  CAutoSaver(CString folder, Services services);
  // Lets go of the run's lock and removes its lock file (its files stay).
  ~CAutoSaver();
  CAutoSaver(const CAutoSaver&) = delete;
  CAutoSaver& operator=(const CAutoSaver&) = delete;

  // The per-user folder: <settings folder>/temp_auto.
  static CString DefaultFolder();
  const CString& GetAutoSaveFolder() const { return m_folder; }

  // Arms the periodic save when `on` (key 28), every `minutes` (key 29,
  // kept within 1 .. kMaxMinutes); kills it otherwise.
  void Configure(bool on, int minutes);
  bool IsOn() const { return m_bOn; }
  int IntervalMs() const { return m_nIntervalMs; }

  // The timer fired (or Ctrl+T): saves every drawing unless a command runs,
  // in which case the save waits for the end of the command.
  void OnTimer();
  // Ctrl+T: the same, whether the periodic save is on or not.
  void SaveNow() { OnTimer(); }
  // The busy state of the main frame: when it drops and a save waits, the
  // save runs now.
  void OnCommandState(int running);
  bool IsPending() const { return m_bPending; }

  // Saves one drawing into its auto-save file; false (and the error) when
  // it could not be written.
  bool AutoSave(CVuxWinDoc* doc, CString& error);
  void AutoSaveAllDocuments();
  // A closed drawing's auto-save file goes with it (also found by the next
  // save of all drawings).
  void DocumentClosed(const CVuxWinDoc* doc);

  // The auto-save file of a drawing (assigned on its first save).
  CString AutoSavePathOf(const CVuxWinDoc* doc) const;
  // Every auto-save file in the folder (full paths, sorted).
  std::vector<CString> ListAutoSaveFiles() const;
  // "~図面.zrv.tmp" gives "図面（コピー）.zrv" (the folder of the path kept).
  static CString GetAutoSaveCopyName(const CString& path);

  // Offers the files of an earlier run; noAsk opens them without asking.
  // Returns the number of drawings recovered.
  int RecoverAutoSavedFiles(bool noAsk);
  // The normal exit: deletes the files this run wrote or adopted (and only
  // those), except the ones named.
  void DeleteAutoSavedFiles(const std::vector<CString>& keep = {});

 private:
  CString NewPathFor(const CVuxWinDoc* doc);
  void Arm();
  // Takes this run's lock file (once); false when it cannot be made.
  bool HoldRunLock();
  // Writes the run's list: its own files and `extra`.
  void WriteRunList(const CString& extra = CString());

  CString m_folder;
  Services m_s;
  bool m_bOn = false;
  int m_nIntervalMs = 0;
  int m_bBusy = 0;
  bool m_bPending = false;
  struct Slot {
    CString title;  // the title the file was named for
    CString path;
  };
  std::map<const CVuxWinDoc*, Slot> m_paths;  // each drawing's file
  std::set<std::string> m_own;  // every file this run wrote or adopted
  int m_lockFd = -1;            // this run's lock file, locked while it runs
  std::string m_lockPath;
};
