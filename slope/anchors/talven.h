#pragma once
// The link with the anchor-design program TALVEN (names, messages and
// protocol: talvennames.h).
//
// Button "TALVENにデータを転送し数量計算書を作成" of the anchor dialog
// (SendToTalven): the transfer file goes into the registered program's
// folder; a TALVEN not running is started with "/ZOREK5", a running one is
// told the file's path.
//
// Button "TALVENから代入" of the page "共通設定" (FetchMaterial): TALVEN is
// started as the exchange's server, the page's material is sent, and the
// material the user chooses there comes back into the page.  The anchor
// dialog's controls are disabled meanwhile; both waits keep the event loop
// running, the wait for the answer can be cancelled and ends when the peer
// goes away.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "interfaces/win/cstring.h"
#include "slope/anchors/talvennames.h"

class CDialog;
class CAncArray;
class CAncTypeArray;
class CCom120_Dlg_5;

namespace talven {

// What the link depends on outside itself; the program's values unless a
// test or a benchmark changes them (and puts them back).
struct LinkEnv {
  // The folder of the socket files; empty: the user's runtime folder.
  CString socketFolder;
  // How long connecting to the exchange may take.
  int connectLimitMs = kConnectLimitMs;
  // One turn of the event loop; empty: the application's (or the posted
  // calls when there is no application).
  std::function<void()> pump;
};
LinkEnv& Env();

// The socket file of channel `name`; empty when the folder is not the
// user's own (another user could enter it).
CString SocketPath(const char* name);

// ---------------------------------------------------------------- transfer

// The handler of the transfer button: refuses two TALVENs, otherwise opens
// or notifies.  `owner` shows the messages.
void SendToTalven(CDialog& owner, const CAncArray& grid, const CAncTypeArray& types);
// How many TALVENs run (0: none).
int CountRunning();
// Writes the file and starts TALVEN; false after a message.
bool TalvenOpen(CDialog& owner, const CAncArray& grid, const CAncTypeArray& types);
// Writes the file and tells the running TALVEN; false after a message.
bool TalvenMailslot(CDialog& owner, const CAncArray& grid, const CAncTypeArray& types);
// The folder of the registered program (with its separator); empty when
// none is registered.
CString ProgramFolder(const CString& programPath);

// ---------------------------------------------------------------- material

struct Material {
  std::array<CString, 4> texts;         // steel kind, method, standard name, designation
  std::optional<double> extraLen;       // m (the answer's number 1 / 1000)
  std::optional<double> drillDia;       // mm (number 5)
};
// The answer of the exchange; nothing when it is not one to apply: empty,
// its first field empty, more than nine fields or longer than the fields
// allow.  A number that is missing or not a number stays empty.
std::optional<Material> ParseAnswer(std::string_view answer);

// The handler of "TALVENから代入".
void FetchMaterial(CCom120_Dlg_5& page);

}  // namespace talven
