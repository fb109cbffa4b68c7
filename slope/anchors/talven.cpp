/*
 * Links the anchor dialog with TALVEN through files, started processes and line-based local
 * sockets. SendToTalven counts the running programs, then writes the transfer file and either
 * starts one or tells the running one the path. FetchMaterial starts the program as a server,
 * connects, sends the page's material and waits for a DATA line, which ParseAnswer checks before
 * Apply fills the page. Channel does the socket work in short slices, so that waits can turn the
 * event loop. That loop can re-enter FetchMaterial, which is why m_bConversation and g_exchange
 * mark the running exchange.
 */
#include "slope/anchors/talven.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <chrono>
#include <charconv>
#include <thread>
#include <vector>

#include "interfaces/vuxsub2/base/talvenlink.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dialog.h"
#include "interfaces/win/post_queue.h"
#include "interfaces/win/prompter.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/anchors/talvennames.h"
#include "slope/anchors/talvenxml.h"

namespace talven {

// Created at the first call and shared by reference, so a change made through it holds for all
// later calls.
LinkEnv& Env() {
  static LinkEnv env;
  return env;
}

namespace {

using Clock = std::chrono::steady_clock;

void Pump() {
  // A pump set in the environment comes first, then Qt's event loop if an application exists, and
  // otherwise the posted calls.
  if (Env().pump)
    Env().pump();
  else if (QCoreApplication::instance())
    QCoreApplication::processEvents();
  else
    PumpPosted();
}

// One slice of a wait: the event loop's turn, then a short sleep.
void Slice() {
  // Events are handled before the sleep, so a pending click or repaint does not wait for the slice
  // to pass.
  Pump();
  std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
}

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

// The user's own folder: a directory of this user that nobody else may enter.
bool OwnFolder(const std::string& folder) {
  // The mask 077 covers all rights of group and others: mode 0700 passes, 0750 does not. A missing
  // folder or one of another owner counts as not our own.
  struct stat st {};
  if (folder.empty() || ::stat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The connected peer runs as this user.
bool SameUser(const QLocalSocket& s) {
  // SO_PEERCRED gives the credentials the kernel recorded for the peer, not something the peer
  // states in a message. If they cannot be read, the answer is false.
  ucred cred{};
  socklen_t len = sizeof cred;
  const int fd = int(s.socketDescriptor());
  if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::geteuid();
}

// A connection of ours on one channel, reading lines.
class Channel {
 public:
  // One attempt; true when connected to a peer of this user.
  bool Connect(const CString& path) {
    if (path.IsEmpty()) return false;
    // Drops the previous connection and its unread bytes, so that half a line from an earlier peer
    // cannot run into the new one's first line.
    m_socket.abort();
    m_buffer.clear();
    m_socket.connectToServer(Q(path));
    if (!m_socket.waitForConnected(kSliceMs)) {
      m_socket.abort();
      return false;
    }
    // Checked before a single line is sent, so a peer of another user gets no data from us.
    if (!SameUser(m_socket)) {
      m_socket.abort();
      return false;
    }
    return true;
  }
  bool IsOpen() const { return m_socket.state() == QLocalSocket::ConnectedState; }
  // Sends a line; false when it could not be handed over.
  bool Send(const std::string& line, int waitMs = kSliceMs) {
    if (!IsOpen()) return false;
    const QByteArray bytes = QByteArray::fromStdString(line + "\n");
    // write() only queues the bytes; the loop below pushes them out.
    if (m_socket.write(bytes) != bytes.size()) return false;
    const auto end = Clock::now() + std::chrono::milliseconds(waitMs);
    while (m_socket.bytesToWrite() > 0) {
      // The deadline counts only after a slice in which nothing was written. A slow peer that
      // keeps taking data may therefore hold the call longer than waitMs.
      if (!m_socket.waitForBytesWritten(kSliceMs) && (!IsOpen() || Clock::now() >= end)) return false;
    }
    return true;
  }
  enum class Read { Line, Nothing, Closed, TooLong };
  // Waits at most one slice for a line.
  Read ReadLine(std::string& line) {
    // Lines already buffered are handed out first, one per call, without waiting. The size test
    // comes after that, so it concerns a line still without its end and not several complete ones.
    if (Take(line)) return Read::Line;
    if (m_buffer.size() > size_t(kMaxLineBytes)) return Read::TooLong;
    if (!IsOpen() && m_socket.bytesAvailable() == 0) return Read::Closed;
    m_socket.waitForReadyRead(kSliceMs);
    const QByteArray more = m_socket.readAll();
    m_buffer.append(more.constData(), size_t(more.size()));
    // Tried again before the closed state is looked at, so a last line sent just before the peer
    // hung up is still delivered.
    if (Take(line)) return Read::Line;
    if (m_buffer.size() > size_t(kMaxLineBytes)) return Read::TooLong;
    if (!IsOpen() && m_socket.bytesAvailable() == 0) return Read::Closed;
    return Read::Nothing;
  }
  void Close() {
    if (IsOpen()) {
      m_socket.flush();
      m_socket.disconnectFromServer();
    }
    m_socket.abort();
  }

 private:
  bool Take(std::string& line) {
    const size_t nl = m_buffer.find('\n');
    // A newline beyond the limit is treated as not found. The buffer is then longer than the limit
    // too, so ReadLine reports TooLong.
    if (nl == std::string::npos || nl > size_t(kMaxLineBytes)) return false;
    line = m_buffer.substr(0, nl);
    // Accepts lines ended by CR LF as well as by LF alone.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    m_buffer.erase(0, nl + 1);
    return true;
  }
  QLocalSocket m_socket;
  std::string m_buffer;
};

// Spaces and line breaks are escaped, "A B" becoming "A%20B", so a text stays one word of one
// protocol line.
std::string Encode(const CString& text) {
  return QByteArray::fromStdString(text.str()).toPercentEncoding().toStdString();
}
std::string Decode(std::string_view text) {
  return QByteArray::fromPercentEncoding(QByteArray(text.data(), qsizetype(text.size()))).toStdString();
}

// A directory can exist and be readable too, so the regular file test is needed as well.
bool IsReadableFile(const CString& path) {
  struct stat st {};
  return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// Writes the transfer file into `folder`; false after a message.
bool WriteTransfer(CDialog& owner, const CString& folder, const CAncArray& grid, const CAncTypeArray& types,
                   CString* written = nullptr) {
  const CString path = InFolder(folder, kTransferFile);
  CString error;
  if (!WriteXmlFile(path, TransferXml(grid, types), &error)) {
    owner.MessageBox(CString(kMsgWriteFailed) + "\n" + path + "\n" + error, CString(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Set only after the file was written, so the caller never gets the path of a failed transfer.
  if (written) *written = path;
  return true;
}

// The result is a view into the caller's text and lives no longer than that text. A blank field
// gives an empty view.
std::string_view Trim(std::string_view s) {
  const size_t b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(" \t\r\n\f\v");
  return s.substr(b, e - b + 1);
}

std::optional<double> ToNumber(std::string_view field) {
  const std::string_view t = Trim(field);
  if (t.empty()) return std::nullopt;
  double v = 0;
  const char* first = t.data();
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, t.data() + t.size(), v);
  // The whole field must be the number: "12.5" gives 12.5, while "12mm" and a value too large for
  // a double give nothing.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

// The anchor dialog's controls (its own and those of its pages) disabled for
// the life of the object, then as they were.
class DisabledDialog {
 public:
  // Without a dialog the object does nothing. Otherwise it covers the dialog and those pages that
  // have been created.
  explicit DisabledDialog(CCom120_Dlg* dlg) {
    if (!dlg) return;
    Disable(*dlg);
    for (int i = 0; i < dlg->GetPageCount(); ++i)
      if (CDialog* page = dlg->GetPageObject(i); page && page->IsCreated()) Disable(*page);
  }
  ~DisabledDialog() {
    // Only the controls this object disabled are listed, so those already greyed before stay
    // greyed. The dialogs are held by pointer and must outlive the object.
    for (auto& [dialog, id] : m_ids) dialog->EnableControl(id, true);
  }
  DisabledDialog(const DisabledDialog&) = delete;
  DisabledDialog& operator=(const DisabledDialog&) = delete;

 private:
  void Disable(CDialog& d) {
    if (!d.IsCreated()) return;
    for (UINT id : d.ControlIds())
      if (d.IsControlEnabled(id)) {
        d.EnableControl(id, false);
        m_ids.emplace_back(&d, id);
      }
  }
  std::vector<std::pair<CDialog*, UINT>> m_ids;
};

// The progress window of a wait, with its cancel button: shown from the
// first turn (its value first at the start, then just past it, so that the
// window's own clock is not started anew at every turn).  False once the user
// cancelled.
bool Waiting(const char* text, int turn) { return ReportProgress(text, turn == 0 ? 0 : 1); }

// The exchange running now (one at a time: the page's conversation flag).
Channel* g_exchange = nullptr;

}  // namespace

CString SocketPath(const char* name) {
  std::string folder = Env().socketFolder.str();
  // Qt's runtime folder is the fallback when the environment names none. Both go through the same
  // ownership test.
  if (folder.empty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
  if (!OwnFolder(folder)) return CString();
  return InFolder(CString(folder), name);
}

CString ProgramFolder(const CString& programPath) {
  // The slash is kept: "/opt/t/app" gives "/opt/t/". A bare program name has no folder and gives
  // an empty string.
  const std::string& p = programPath.str();
  const size_t slash = p.rfind('/');
  if (p.empty() || slash == std::string::npos) return CString();
  return CString(p.substr(0, slash + 1));
}

// ---------------------------------------------------------------- transfer

int CountRunning() {
  Channel c;
  // No connection means no running program. Once connected, at least one must be running, so every
  // failure further down answers 1 and not 0.
  if (!c.Connect(SocketPath(kInstanceServer))) return 0;
  if (!c.Send("COUNT")) return 1;
  const auto end = Clock::now() + std::chrono::milliseconds(kCountReplyMs);
  std::string line;
  while (Clock::now() < end) {
    const Channel::Read r = c.ReadLine(line);
    if (r == Channel::Read::Line) {
      const std::optional<double> n = ToNumber(line);
      c.Close();
      // Cuts off decimals and keeps to 1 to 1000: "3" gives 3, while "0", "5000" and plain text
      // give 1.
      return n && *n >= 1 && *n <= 1000 ? int(*n) : 1;
    }
    if (r != Channel::Read::Nothing) break;
    Pump();
  }
  c.Close();
  return 1;
}

bool TalvenOpen(CDialog& owner, const CAncArray& grid, const CAncTypeArray& types) {
  // Tested before anything is written, so a refusal leaves an earlier transfer file as it was.
  // Exactly kMaxTypes is still accepted.
  if (types.GetSize() > kMaxTypes) {
    owner.MessageBox(kMsgTooManyTypes, CString(), MB_OK);
    return false;
  }
  const CString program = GetRegistratedTalvenPath();
  const CString folder = ProgramFolder(program);
  if (folder.IsEmpty()) {  // nothing registered: nothing to start, nowhere to write
    owner.MessageBox(kMsgStartFailed, CString(), MB_OK);
    return false;
  }
  // The file has to be in place before the program starts with the transfer argument.
  if (!WriteTransfer(owner, folder, grid, types)) return false;
  if (!QProcess::startDetached(Q(program), QStringList{QString::fromUtf8(kArgTransfer)})) {
    owner.MessageBox(kMsgStartFailed, CString(), MB_OK);
    return false;
  }
  return true;
}

bool TalvenMailslot(CDialog& owner, const CAncArray& grid, const CAncTypeArray& types) {
  if (types.GetSize() > kMaxTypes) {
    owner.MessageBox(kMsgTooManyTypes, CString(), MB_OK);
    return false;
  }
  const CString folder = ProgramFolder(GetRegistratedTalvenPath());
  if (folder.IsEmpty()) {
    owner.MessageBox(kMsgStartFailed, CString(), MB_OK);
    return false;
  }
  CString path;
  if (!WriteTransfer(owner, folder, grid, types, &path)) return false;
  Channel c;
  // No reply is read: true means the line was handed to the socket, not that the program has
  // loaded the file.
  const bool told = c.Connect(SocketPath(kNoticeServer)) && c.Send(Encode(path), kNoticeWriteMs);
  c.Close();
  if (!told) {
    owner.MessageBox(kMsgOpenScreen, CString(), MB_OK);
    return false;
  }
  return true;
}

void SendToTalven(CDialog& owner, const CAncArray& grid, const CAncTypeArray& types) {
  // An unusable socket folder has to be caught first. Connect refuses an empty path, so
  // CountRunning would answer 0 and a second program could be started.
  if (SocketPath(kInstanceServer).IsEmpty()) {
    owner.MessageBox(kMsgUnsafeFolder, CString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const int running = CountRunning();
  if (running == 0)
    TalvenOpen(owner, grid, types);
  else if (running == 1)
    TalvenMailslot(owner, grid, types);
  else
    owner.MessageBox(kMsgTwoRunning, CString(), MB_OK);
}

// ---------------------------------------------------------------- material

std::optional<Material> ParseAnswer(std::string_view answer) {
  if (answer.empty() || answer.front() == ',') return std::nullopt;
  // The limit is compared with cp932::Length and not with the size of the string as held here.
  if (cp932::Length(answer) > kMaxAnswerBytes) return std::nullopt;
  std::vector<std::string_view> fields;
  std::string_view rest = answer;
  // Empty fields in the middle count, but a trailing comma adds none: "a,,b" has three fields,
  // "a,b," has two.
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    fields.push_back(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (fields.size() > size_t(kAnswerFields) || Trim(fields[0]).empty()) return std::nullopt;
  Material m;
  for (size_t i = 0; i < m.texts.size() && i < fields.size(); ++i) m.texts[i] = CString(std::string(Trim(fields[i])));
  const auto number = [&](size_t i) { return i < fields.size() ? ToNumber(fields[i]) : std::nullopt; };
  // Indexes count from zero, so these are the fifth and ninth fields. An answer of 1500 in the
  // fifth becomes 1.5 m.
  if (const auto n1 = number(4)) m.extraLen = *n1 / 1000.0;
  m.drillDia = number(8);
  return m;
}

namespace {

// Fills the page's material fields from the answer and writes the page into
// the grid.
void Apply(CCom120_Dlg_5& page, const Material& m) {
  // The order of the ids must match that of Material::texts. A missing number clears its field
  // instead of leaving the old value.
  const UINT ids[4] = {CCom120_Dlg_5::IDC_STEELKIND, CCom120_Dlg_5::IDC_METHOD, CCom120_Dlg_5::IDC_SPECNAME,
                       CCom120_Dlg_5::IDC_DESIGNATION};
  for (size_t i = 0; i < 4; ++i) page.SetDlgItemText(ids[i], m.texts[i]);
  page.SetDlgItemText(CCom120_Dlg_5::IDC_EXTRALEN,
                      CString(m.extraLen ? Fixed(*m.extraLen, 3) : std::string()));
  page.SetDlgItemText(CCom120_Dlg_5::IDC_DRILLDIA,
                      CString(m.drillDia ? Fixed(*m.drillDia, 0) : std::string()));
  // Comes last, so that the grid receives the new texts and not those shown before.
  page.UpdateAncData(1);
}

}  // namespace

void FetchMaterial(CCom120_Dlg_5& page) {
  // Reached when the button's handler runs again from the event loop of a wait. A connected
  // exchange asks the program to raise itself; while still connecting, g_exchange is null and the
  // call does nothing.
  if (page.m_bConversation == 1) {
    if (g_exchange) g_exchange->Send("RAISE");
    return;
  }
  const CString program = GetRegistratedTalvenPath();
  if (program.IsEmpty()) {
    page.m_bConversation = 0;
    page.MessageBox(kMsgNoLink, CString(), MB_OK | MB_ICONQUESTION);
    return;
  }
  if (!IsReadableFile(program)) {
    page.m_bConversation = 0;
    page.MessageBox(kMsgNoProgram, CString(), MB_OK | MB_ICONQUESTION);
    return;
  }
  const CString server = SocketPath(kDdeService);
  if (server.IsEmpty()) {
    page.MessageBox(kMsgUnsafeFolder, CString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // With process id 4711 this is "#4711". The same mark goes into the start argument and the
  // CONNECT line.
  const std::string ourEnd = "#" + std::to_string(::getpid());
  // Set before the event loop can turn, so a second call sees it. Each return from here on has to
  // clear it again, or the button would stay blocked.
  page.m_bConversation = 1;
  if (!QProcess::startDetached(Q(program), QStringList{QString::fromStdString(kArgExchange + ourEnd)})) {
    page.m_bConversation = 0;
    page.MessageBox(kMsgStartFailed, CString(), MB_OK);
    return;
  }
  Channel c;
  std::string answer;
  {
    // The block bounds the disabling: the controls come back before the answer is applied, and
    // also on the early return.
    DisabledDialog disabled(page.GetOwner());
    const auto end = Clock::now() + std::chrono::milliseconds(Env().connectLimitMs);
    bool connected = false, cancelled = false;
    // The clock is read only after a failed attempt, so at least one attempt is made even with a
    // limit of zero.
    for (int turn = 0; !(connected = c.Connect(server)) && Clock::now() < end; ++turn) {
      if (!Waiting(kMsgStarting, turn)) {
        cancelled = true;
        break;
      }
      Slice();
    }
    ReportProgress(kMsgStarting, -1);
    if (!connected) {
      if (!cancelled) page.MessageBox(kMsgTimedOut, CString(), MB_OK | MB_ICONWARNING);
      page.m_bConversation = 0;
      return;
    }
    g_exchange = &c;
    // Clears the pointer however the block is left. Declared after the DisabledDialog, it is
    // destroyed first, so g_exchange is already null when the controls come back.
    struct Forget {
      ~Forget() { g_exchange = nullptr; }
    } forget;
    // Stores the page's present entries first, so that the material read in the next line matches
    // what the user sees.
    page.UpdateAncData(1);
    const std::string material = page.GetAnc() ? page.GetAnc()->GetSpecText().str() : std::string();
    const std::string item = kItemTendon;
    c.Send(std::string("CONNECT ") + kDdeTopic + " " + ourEnd);
    c.Send("EXECUTE " + item);
    c.Send("POKE " + item + " " + Encode(CString(material)));
    c.Send("ADVISE " + item + " " + Encode(CString(material)));
    // The space at the end makes the item match as a whole word, and what follows it is the
    // encoded answer.
    const std::string prefix = "DATA " + item + " ";
    std::string line;
    for (int turn = 0;; ++turn) {
      const Channel::Read r = c.ReadLine(line);
      if (r == Channel::Read::Line && line.compare(0, prefix.size(), prefix) == 0) {
        answer = Decode(std::string_view(line).substr(prefix.size()));
        break;
      }
      // Other lines are not ours to read; the event loop turns between them.
      if (r == Channel::Read::Closed || r == Channel::Read::TooLong) break;  // the peer went away or sent too much
      // This wait has no time limit; it ends with an answer, a cancel, a closed peer or an
      // overlong line. In the last three cases the answer stays empty.
      if (!Waiting(kMsgWaiting, turn)) break;
      Pump();
    }
    ReportProgress(kMsgWaiting, -1);
  }
  c.Send("UNADVISE " + std::string(kItemTendon));
  page.m_bConversation = 0;
  // An empty or refused answer leaves the page untouched, so a cancel needs no handling of its
  // own.
  if (const std::optional<Material> m = ParseAnswer(answer)) Apply(page, *m);
  c.Send("TERMINATE");
  c.Close();
}

}  // namespace talven
