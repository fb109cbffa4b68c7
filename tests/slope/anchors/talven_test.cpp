// The link with the anchor-design program: the transfer and system files
// (bytes, code page 932, schema), the transfer button and the material
// button of the anchor dialog driven as a user drives them.  The program's
// servers run in the test on a socket folder of its own; talven_fake is the
// registered program (it notes each start in "started.log" beside itself).
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/vuxsub2/base/talvenlink.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/process.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/anchors/com120dlg5.h"
#include "slope/anchors/talven.h"
#include "slope/anchors/talvennames.h"
#include "slope/anchors/talvenxml.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"
#include "tests/support/comma_locale.h"

namespace {

namespace fs = std::filesystem;
using Dlg = CCom120_Dlg;
using Page0 = CCom120_Dlg_5;

// The path is built from a compile-time source folder, so the schema is found whatever folder the
// test is started in.
const CString kSchema = ZOREK5_SOURCE_DIR "/data/talven.xsd";

// Reads the file as it is, without newline translation. A file that cannot be opened gives an
// empty string, which lets LinkFixture::Starts poll a log that does not exist yet.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The texts of every element named `tag`, in document order, read back by
// libxml2 from the bytes (their declared encoding decides the decoding).
std::vector<std::string> Texts(const std::string& bytes, const char* tag) {
  std::vector<std::string> out;
  // The unique_ptr frees the parsed tree on every way out, and XML_PARSE_NONET keeps the parser
  // from fetching anything over a network.
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlReadMemory(bytes.data(), int(bytes.size()), "t.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
  // Bytes that do not parse give a marker text instead of an empty list, so they cannot pass for a
  // document that merely lacks the element.
  if (!doc) return {"<unreadable>"};
  // A std::function, because the lambda has to call itself. Siblings are taken by the loop and
  // children by the recursion. A node's own text is added before its children are visited, which
  // gives document order.
  std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr n) {
    for (; n; n = n->next) {
      if (n->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(n->name)) == tag) {
        // xmlNodeGetContent returns an allocated copy that must go back through xmlFree. An
        // element without content is kept as an empty string, so the count of elements stays
        // right.
        xmlChar* c = xmlNodeGetContent(n);
        out.emplace_back(c ? reinterpret_cast<const char*>(c) : "");
        xmlFree(c);
      }
      walk(n->children);
    }
  };
  walk(xmlDocGetRootElement(doc.get()));
  return out;
}

// Schema check of a written file through libxml2 and through xmllint.
void ExpectValid(const fs::path& file) {
  std::string errors;
  EXPECT_TRUE(talven::ValidateXmlFile(CString(file.string()), kSchema, &errors)) << errors;
  // A second check by a separate process on the file on disk: a nonzero exit code means that the
  // file is not well formed or breaks the schema.
  const ProcessResult r =
      RunProcess(FindExecutable("xmllint"), {"--noout", "--schema", kSchema, CString(file.string())}, 60000, true);
  EXPECT_TRUE(r.started && r.exited && r.exitCode == 0) << "xmllint refused " << file;
}

// A type list of `n` rows with distinct names.
CAncTypeArray Types(int n) {
  CAncTypeArray types;
  for (int i = 0; i < n; ++i) {
    auto* t = new CAncType;
    // The row number makes the names differ: row 0 is "10.0m タイプ", row 1 "11.0m タイプ", row 100
    // "110.0m タイプ".
    t->m_strName = CString::Formatted("%d.0m タイプ", 10 + i);
    // The counts run 1, 2, 3, 1 and so on, so neighbouring rows can be told apart in the file.
    t->m_nCount = 1 + i % 3;
    t->m_dThickness = 0.3;
    // One soil only gets a value; the transfer file shows a soil left alone, such as gravel, as an
    // empty element.
    t->m_dSoil[SOIL_CLAY_SAND] = 5.5;
    // The list receives the raw pointer; nothing in this function deletes the row.
    types.Add(t);
  }
  // The total is worked out once all rows are in. The transfer file must leave it out, so n rows
  // still give n SURYOU_LIST elements.
  types.CalcTotal();
  return types;
}

// ---------------------------------------------------------------- the files

TEST(TalvenXml, ValuesAreWrittenInTheirFormatsAndEmptyWithoutValue) {
  struct Case {
    const char* what;
    std::function<void(CAncArray&)> set;
    const char* tag;
    const char* text;
  };
  // Each row changes one field of the group and names the element it ends up in. The extra length
  // has three decimals, body length and load have one, the diameter none. 245.25 is exact in
  // binary, so its tie goes to the even digit and gives "245.2". A missing value gives an empty
  // element, not a missing one.
  const Case cases[] = {
      {"extra 1.5", [](CAncArray& g) { g.m_dExtraLen = 1.5; }, "YOTYOU", "1.500"},
      {"no extra", [](CAncArray& g) { g.m_dExtraLen = slope::NOVALUE; }, "YOTYOU", ""},
      {"body 3", [](CAncArray& g) { g.m_dBodyLen = 3; }, "ANCTAITYOU", "3.0"},
      {"load 245.25", [](CAncArray& g) { g.m_dDesignLoad = 245.25; }, "KAJYUU", "245.2"},
      {"no load", [](CAncArray& g) { g.m_dDesignLoad = slope::NOVALUE; }, "KAJYUU", ""},
      {"diameter 135", [](CAncArray& g) { g.m_nDrillDia = 135; }, "SAKUKOUKEI", "135"},
      {"no diameter", [](CAncArray& g) { g.m_nDrillDia = slope::NOVALUE_INT; }, "SAKUKOUKEI", ""},
      {"steel", [](CAncArray& g) { g.m_strSteelKind = "PC鋼より線"; }, "KOUZAI", "PC鋼より線"},
      {"no designation", [](CAncArray& g) { g.m_strDesignation = ""; }, "YOBINA", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh group for each case, so that the value set by one case cannot show up in the next.
    CAncArray g = anctest::Face(1, 2);
    c.set(g);
    const std::string bytes = talven::TransferXml(g, Types(1));
    EXPECT_EQ(Texts(bytes, c.tag), std::vector<std::string>{c.text});
  }
}

TEST(TalvenXml, OneListPerTypeWithoutTheTotalInTheTablesOrder) {
  CAncTypeArray types = Types(3);
  types.GetType(1)->m_dSoil[SOIL_GRAVEL] = 2.25;  // "%.1lf" of 2.25 → 2.2 (round half to even)
  // The third type loses its thickness, so its HANRYOKUATUSA below is empty while the other two
  // keep "0.3".
  types.GetType(2)->m_dThickness = slope::NOVALUE;
  const std::string bytes = talven::TransferXml(anctest::Face(1, 2), types);
  // Three types and a calculated total went in; a fourth list would mean that the total was
  // written as a type.
  EXPECT_EQ(Texts(bytes, "SURYOU_LIST").size(), 3u);
  EXPECT_EQ(Texts(bytes, "ANCTYPE"), (std::vector<std::string>{"10.0m タイプ", "11.0m タイプ", "12.0m タイプ"}));
  EXPECT_EQ(Texts(bytes, "ANCNUM"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Texts(bytes, "HANRYOKUATUSA"), (std::vector<std::string>{"0.3", "0.3", ""}));
  EXPECT_EQ(Texts(bytes, "REKISHITUDO"), (std::vector<std::string>{"", "2.2", ""}));
  EXPECT_EQ(Texts(bytes, "NENSEIDO_SASHITUDO"), (std::vector<std::string>{"5.5", "5.5", "5.5"}));
  // The fixed head and the element order of the table.
  const std::string order[] = {"<ZOREK5_TO_TALVEN_DATA>", "<FILE_VERSION>1.00</FILE_VERSION>", "<APPLICATION>",
                               "<APP_NAME>ZOREK5</APP_NAME>", "<APP_VER>5.00</APP_VER>", "<ANCINFO>", "<YOTYOU>",
                               "<ANCTAITYOU>", "<KAJYUU>", "<SAKUKOUKEI>", "<KOUZAI>", "<KOUHOU>", "<KIKAKU>",
                               "<YOBINA>", "<SURYOU_LIST>", "<ANCTYPE>", "<ANCNUM>", "<HANRYOKUATUSA>",
                               "<NENSEIDO_SASHITUDO>", "<REKISHITUDO>", "<TAMAISHI>", "<NANGAN>", "<KOUGAN>"};
  // Each search starts where the previous tag was found, so a tag that stands too early in the
  // file is not seen and the order is checked along with the presence. The strings all differ, so
  // one place cannot satisfy two entries.
  size_t at = 0;
  for (const std::string& o : order) {
    const size_t found = bytes.find(o, at);
    // An ASSERT, because npos would otherwise become the start of the next search and every later
    // tag would be reported missing too.
    ASSERT_NE(found, std::string::npos) << o;
    at = found;
  }
}

TEST(TalvenXml, DeclaresShiftJisAndHoldsCodePage932WithMarkupEscaped) {
  CAncArray g = anctest::Face(1, 2);
  g.m_strMethod = "A&B<工法>";
  CAncTypeArray types = Types(1);
  types.GetType(0)->m_strName = "12.5m <タイプ> & 枝－1";
  const std::string bytes = talven::TransferXml(g, types);
  // Encoding names are compared without case; libxml2 writes the one of its
  // registered handler, upper case.
  std::string head = bytes.substr(0, bytes.find('\n'));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  EXPECT_EQ(head, "<?xml version=\"1.0\" encoding=\"shift_jis\"?>");
  // "－" (U+FF0D) is 0x81 0x7C in code page 932; no UTF-8 byte sequence of it.
  EXPECT_NE(bytes.find("\x81\x7C"), std::string::npos);
  // The UTF-8 bytes of the same character must be absent, or the file would hold text that
  // contradicts its declared encoding.
  EXPECT_EQ(bytes.find("\xEF\xBC\x8D"), std::string::npos);
  std::string utf8;
  // Decoding the whole file first allows a search with the UTF-8 literals of this source, and
  // fails if any byte is not valid in code page 932.
  ASSERT_TRUE(cp932::Decode(bytes, utf8));
  EXPECT_NE(utf8.find("<ANCTYPE>12.5m &lt;タイプ&gt; &amp; 枝－1</ANCTYPE>"), std::string::npos);
  EXPECT_NE(utf8.find("<KOUHOU>A&amp;B&lt;工法&gt;</KOUHOU>"), std::string::npos);
  // Reading back undoes the escapes. It also needs the code page 932 table for the dash: common
  // Shift_JIS tables turn 0x81 0x7C into U+2212, which would not equal the U+FF0D that was
  // written.
  EXPECT_EQ(Texts(bytes, "ANCTYPE"), std::vector<std::string>{"12.5m <タイプ> & 枝－1"});
  EXPECT_EQ(Texts(bytes, "KOUHOU"), std::vector<std::string>{"A&B<工法>"});
}

TEST(TalvenXml, ACharacterWithoutACodePage932FormBecomesAReference) {
  CAncArray g = anctest::Face(1, 2);
  g.m_strSpecName = "規格한1";
  const std::string bytes = talven::TransferXml(g, Types(1));
  // The Hangul syllable is U+D55C, decimal 54620. Only the ASCII part of the text is sought here,
  // since the two characters before it are stored in code page 932 and would not match this
  // source's UTF-8.
  EXPECT_NE(bytes.find("&#54620;1</KIKAKU>"), std::string::npos);
  EXPECT_EQ(Texts(bytes, "KIKAKU"), std::vector<std::string>{"規格한1"});
}

TEST(TalvenXml, TheSystemFileHoldsTheNumberingAndTheTypeNaming) {
  CPrivateFolder dir("zorek5-ancsystem");
  CAncSettei s;
  // Numbering and naming get values that can be recognised in the file, while "small" is left
  // alone and is expected as "0".
  s.useKind = 3;
  s.start_Num = 7;
  s.start_alpha = "C";
  s.start_iroha = "ろ";
  s.katakana = 1;
  s.ancName = 1;
  CString error;
  // The argument is the folder; the file name "ancsystem.xml" is chosen by the method itself.
  ASSERT_TRUE(s.WriteXmlAnc(dir.Path(), &error)) << error.c_str();
  const fs::path file = fs::path(dir.Path().str()) / "ancsystem.xml";
  const std::string bytes = ReadBytes(file);
  EXPECT_EQ(Texts(bytes, "FILE_VERSION"), std::vector<std::string>{"1.00"});
  const std::pair<const char*, const char*> values[] = {{"useKind", "3"},     {"start_Num", "7"}, {"start_alpha", "C"},
                                                        {"start_iroha", "ろ"}, {"small", "0"},     {"katakana", "1"},
                                                        {"ancName", "1"}};
  // The comparison is with a list of one text, so an element written twice fails just as a wrong
  // value does.
  for (const auto& [tag, text] : values) EXPECT_EQ(Texts(bytes, tag), std::vector<std::string>{text}) << tag;
  EXPECT_NE(bytes.find("<ZOREK5_TO_TALVEN_SYSTEMDATA>"), std::string::npos);
  ExpectValid(file);
  // A folder that is not there: refused, said why, nothing left behind.
  EXPECT_FALSE(s.WriteXmlAnc(CString((fs::path(dir.Path().str()) / "missing").string()), &error));
  EXPECT_FALSE(error.IsEmpty());
}

// ---------------------------------------------------------------- the program's servers

// Local servers as TALVEN (or a bridge) runs them, serviced whenever the
// event loop turns.  Each records the lines it received; `reply` answers a
// line (empty: nothing), `closeOn` closes the connection on a line starting
// with it.
class FakeServer {
 public:
  // The handlers capture `this` and the server runs on the test's own thread: nothing is accepted
  // or read unless the event loop turns, so a test that waits for lines has to pump.
  FakeServer(const CString& folder, const char* name) {
    // Access options take effect when the server starts to listen, so they are set before
    // listen().
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = QString::fromUtf8(talven::InFolder(folder, name).c_str());
    // A socket file left over at this path would make listen() fail, so it is removed first.
    QLocalServer::removeServer(path);
    EXPECT_TRUE(m_server.listen(path)) << name;
    QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so the queue is emptied. The sockets
      // are children of the server, which is why the raw pointers are not deleted here.
      while (QLocalSocket* s = m_server.nextPendingConnection()) {
        m_sockets.push_back(s);
        QObject::connect(s, &QLocalSocket::readyRead, [this, s] { Read(s); });
        // Data may have arrived before readyRead was connected, and no signal would come for it,
        // so the socket is read once by hand.
        Read(s);
      }
    });
  }
  std::function<std::string(const std::string&)> reply;
  std::string closeOn;
  std::vector<std::string> lines;
  // Counts every connection ever accepted; a closed one is not taken off the list.
  int connections() const { return int(m_sockets.size()); }

 private:
  void Read(QLocalSocket* s) {
    // Each socket has its own buffer because a read can end in the middle of a line. After
    // "COUNT\nPO" the line "COUNT" is handled and "PO" waits for the rest.
    std::string& buf = m_buffers[s];
    buf += s->readAll().toStdString();
    for (size_t nl; (nl = buf.find('\n')) != std::string::npos;) {
      const std::string line = buf.substr(0, nl);
      buf.erase(0, nl + 1);
      // The line is recorded before it is answered, so `reply` and a test's pump already find it
      // as the last entry.
      lines.push_back(line);
      if (reply) {
        const std::string r = reply(line);
        if (!r.empty()) s->write((r + "\n").c_str());
        // Pushes the answer out now instead of waiting for a later turn of the event loop.
        s->flush();
      }
      // rfind with position 0 is a prefix test. It comes after the reply, so a line can be
      // answered and still close the connection; lines behind it in the buffer are not handled.
      if (!closeOn.empty() && line.rfind(closeOn, 0) == 0) {
        s->disconnectFromServer();
        return;
      }
    }
  }
  QLocalServer m_server;
  std::vector<QLocalSocket*> m_sockets;
  std::map<QLocalSocket*, std::string> m_buffers;
};

// Commas, blanks and bytes beyond ASCII are encoded, "A,B" becoming "A%2CB", so a whole text
// travels as one word of a protocol line.
std::string Percent(const std::string& s) { return QByteArray::fromStdString(s).toPercentEncoding().toStdString(); }
std::string Unpercent(const std::string& s) {
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(s)).toStdString();
}

// Turns the event loop until `done` (at most a minute, against a hang).
void PumpUntil(const std::function<bool()>& done) {
  // The condition is tested before the first turn, so one that already holds costs nothing.
  // Running out of time is not reported here; the caller's next check has to fail on it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done() && std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// One run of the anchor dialog with the link set up: a socket folder of its
// own, talven_fake registered as "TALVEN.exe" in a folder of its own.
struct LinkFixture {
  // Members are initialised in the order they are declared, so the run state is installed before
  // `run` binds to it below. The comma expression only turns the call into an initialiser.
  bool fresh = (InstallSlopeRunState(), true);
  TestPrompter prompts;
  CalcProgressShared progress = CalcProgressShared::Instant();
  SlopeAnchorsRun& run = CCom120::Run();
  CPrivateFolder sockets{"zorek5-talven-sock"};
  CPrivateFolder program{"zorek5-talven-prog"};
  // A copy of the link settings, taken before the constructor body changes them, so that the
  // destructor can put them back.
  talven::LinkEnv saved = talven::Env();
  fs::path exe = fs::path(program.Path().str()) / "TALVEN.exe";

  LinkFixture() {
    talven::Env().socketFolder = sockets.Path();
    // The link gives the fake the registered name without copying it. It lies in this fixture's
    // own folder, where the start log is looked for as well.
    fs::create_symlink(ZOREK5_BIN_DIR "/talven_fake", exe);
    RegisterTalvenPath(CString(exe.string()));
    const CAncArray face = anctest::Face(2, 4);
    run.m_anchor.Copy(&face);
  }
  ~LinkFixture() {
    // Registration and link settings outlive the fixture, so both are undone for the next test.
    // Restoring the settings also drops a pump set by a test, whose captured locals are gone by
    // then.
    RegisterTalvenPath(CString());
    talven::Env() = saved;
  }
  fs::path Xml() const { return fs::path(program.Path().str()) / talven::kTransferFile; }
  fs::path Log() const { return fs::path(program.Path().str()) / "started.log"; }
  // The starts of the fake, once it has started `n` times.
  std::vector<std::string> Starts(size_t n) const {
    std::vector<std::string> starts;
    // The log is read anew on each turn, hence the clear. The wait ends with at least `n` starts,
    // so an extra start is seen only if it is logged by then; after a minute whatever is there is
    // returned.
    PumpUntil([&] {
      std::istringstream in(ReadBytes(Log()));
      starts.clear();
      for (std::string l; std::getline(in, l);) starts.push_back(l);
      return starts.size() >= n;
    });
    return starts;
  }
  // The dialog works on the run's own arrays and settings, so tests can check `run` after it has
  // closed. The script has to be queued before DoModal, which plays it.
  int Run(int page, DialogScript script) {
    Dlg d;
    d.SetProgressShared(&progress);
    d.SetAncData(&run.m_anchor, &run.m_ancType, &run.m_ancSettei, page);
    prompts.ExpectDialog(std::move(script));
    return d.DoModal();
  }
};

// ---------------------------------------------------------------- transfer button

TEST(TalvenTransfer, NotRunningWritesTheFileAndStartsTheProgramOnce) {
  LinkFixture f;
  f.Run(0, DialogScript("CCom120_Dlg").ShowPage(3).Press(Dlg::IDC_TALVEN).Close());
  EXPECT_EQ(f.Starts(1), std::vector<std::string>{"/ZOREK5"});
  ASSERT_TRUE(fs::exists(f.Xml()));
  ExpectValid(f.Xml());
  // The file holds the types the dialog made on entering its type page.
  EXPECT_EQ(Texts(ReadBytes(f.Xml()), "SURYOU_LIST").size(), size_t(f.run.m_ancType.GetSize()));
  // Without this, a dialog that made no types and a file without lists would agree at zero.
  EXPECT_GT(f.run.m_ancType.GetSize(), 0);
}

TEST(TalvenTransfer, RunningProgramIsToldTheFilesFullPath) {
  LinkFixture f;
  FakeServer talven(f.sockets.Path(), "TALVEN");
  FakeServer notice(f.sockets.Path(), "ZOREK5_XML");
  f.Run(0, DialogScript("CCom120_Dlg").ShowPage(3).Press(Dlg::IDC_TALVEN).Close());
  // The dialog may close before the notice has been read by the server in this thread, so the loop
  // is turned until it arrives.
  PumpUntil([&] { return !notice.lines.empty(); });
  ASSERT_EQ(notice.lines.size(), 1u);
  EXPECT_EQ(Unpercent(notice.lines[0]), f.Xml().string());
  // This server has no `reply`, so COUNT stays unanswered; that it accepts connections is enough
  // to count as one running program.
  EXPECT_EQ(talven.lines, std::vector<std::string>{"COUNT"});
  ExpectValid(f.Xml());
  EXPECT_FALSE(fs::exists(f.Log()));  // nothing started
}

TEST(TalvenTransfer, RefusalsShowTheirTextAndWriteNothing) {
  struct Case {
    const char* what;
    const char* count;   // the instance server's answer; nullptr: no server
    bool notice;         // a notice server listens
    const char* program; // "fake", "none" (not registered), "text" (not executable)
    const char* message;
    bool written;
  };
  // `written` tells how far the transfer got. With two programs running or none registered it
  // stops before the file. With a program that will not start, or a notice without a reader, the
  // file has already been written and stays.
  const Case cases[] = {
      {"two running", "2", true, "fake", talven::kMsgTwoRunning, false},
      {"not registered", nullptr, false, "none", talven::kMsgStartFailed, false},
      {"running, not registered", "1", true, "none", talven::kMsgStartFailed, false},
      {"cannot start", nullptr, false, "text", talven::kMsgStartFailed, true},
      {"nobody reads the notice", "1", false, "fake", talven::kMsgOpenScreen, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFixture f;
    // Declared after the fixture, so the servers are destroyed before the folder that holds their
    // sockets.
    std::unique_ptr<FakeServer> talven, notice;
    if (c.count) {
      talven = std::make_unique<FakeServer>(f.sockets.Path(), "TALVEN");
      const std::string n = c.count;
      talven->reply = [n](const std::string& l) { return l == "COUNT" ? n : std::string(); };
    }
    if (c.notice) notice = std::make_unique<FakeServer>(f.sockets.Path(), "ZOREK5_XML");
    if (std::string(c.program) == "none") RegisterTalvenPath(CString());
    if (std::string(c.program) == "text") {
      // The link has to go first: opening it for writing would overwrite the fake program it
      // points to. The new file has no execute permission, so it cannot be started.
      fs::remove(f.exe);
      std::ofstream(f.exe) << "not a program\n";
    }
    // The transfer file belongs beside the registered program; this path catches one written to
    // the current folder instead.
    const fs::path cwdXml = fs::current_path() / talven::kTransferFile;
    f.Run(0, DialogScript("CCom120_Dlg").ShowPage(3).Press(Dlg::IDC_TALVEN).ExpectMessage(c.message).Close());
    EXPECT_EQ(fs::exists(f.Xml()), c.written);
    EXPECT_FALSE(fs::exists(cwdXml));
    if (notice) {
      EXPECT_TRUE(notice->lines.empty());
    }
  }
}

TEST(TalvenTransfer, AHundredTypesAreSentAndOneMoreIsRefusedBeforeAnyFile) {
  for (const int n : {100, 101}) {
    SCOPED_TRACE(n);
    LinkFixture f;
    Dlg owner;
    const CAncTypeArray types = Types(n);
    // The message is expected for 101 types only. At 100, the largest number accepted, no message
    // box is scripted.
    if (n == 101) f.prompts.AnswerMessageBox(IDOK, talven::kMsgTooManyTypes);
    // Called directly with a dialog that is never shown, because the dialog would make its own
    // types from the anchors and not these.
    EXPECT_EQ(talven::TalvenOpen(owner, f.run.m_anchor, types), n == 100);
    EXPECT_EQ(fs::exists(f.Xml()), n == 100);
    if (n == 100) {
      EXPECT_EQ(Texts(ReadBytes(f.Xml()), "SURYOU_LIST").size(), 100u);
      ExpectValid(f.Xml());
      EXPECT_EQ(f.Starts(1), std::vector<std::string>{"/ZOREK5"});
    }
  }
}

// ---------------------------------------------------------------- material button

// The icon of the first message box shown.
UINT MessageIcon(const ScriptedPrompter& prompts) {
  for (const PromptRecord& r : prompts.Shown())
    if (r.kind == PromptRecord::Kind::MessageBox) return r.type & MB_ICONMASK;
  // No icon can have this value, since the mask keeps a few bits only, so it stands for "no
  // message box".
  return ~0u;
}

// The exchange's server: answers ADVISE with `answer` (nullptr: never).
struct Exchange {
  FakeServer server;
  Exchange(const CString& folder, const char* answer) : server(folder, "TalvenServer") {
    // Without an answer the server still accepts the connection and records the lines, and a test
    // may set its own `reply` later.
    if (!answer) return;
    const std::string a = answer;
    // The text is captured by value, as the lambda is called long after the constructor has
    // returned. CONNECT, EXECUTE and POKE are recorded but get no answer.
    server.reply = [a](const std::string& l) {
      return l.rfind("ADVISE SET_TENDON ", 0) == 0 ? "DATA SET_TENDON " + Percent(a) : std::string();
    };
  }
};

TEST(TalvenMaterial, TheAnswerFillsThePageAndTheAnchorsAreWorkedOutAgain) {
  LinkFixture f;
  CAncArray& g = f.run.m_anchor;
  g.m_dExtraLen = 2.0;
  g.m_strSteelKind = "鋼より線";
  g.m_strMethod = "旧工法";
  // The derived lengths must include the 2.0 set above before the total is noted; otherwise the
  // difference checked below would be wrong.
  for (int i = 0; i < g.GetSize(); ++i) g.UpdateDerived(i);
  const double totalBefore = g.GetAnc(0)->m_dTotalLen;
  // Taken before the dialog runs: the exchange sends the old specification, and the answer then
  // overwrites the fields it is made of.
  const std::string spec = g.GetSpecText().str();
  // The first four fields are texts, the fifth is the extra length times 1000 (1500 gives 1.5),
  // the ninth the drill diameter.
  Exchange x(f.sockets.Path(), "A,B,C,D,1500,0,0,0,90,");
  f.Run(0, DialogScript("CCom120_Dlg")
               .Press(Page0::IDC_FROMTALVEN)
               .ExpectText(Page0::IDC_STEELKIND, "A")
               .ExpectText(Page0::IDC_METHOD, "B")
               .ExpectText(Page0::IDC_SPECNAME, "C")
               .ExpectText(Page0::IDC_DESIGNATION, "D")
               .ExpectText(Page0::IDC_EXTRALEN, "1.500")
               .ExpectText(Page0::IDC_DRILLDIA, "90")
               .ExpectEnabled(Page0::IDC_FROMTALVEN)
               .Close());
  EXPECT_EQ(g.m_strSteelKind, CString("A"));
  EXPECT_EQ(g.m_strDesignation, CString("D"));
  EXPECT_DOUBLE_EQ(g.m_dExtraLen, 1.5);
  EXPECT_EQ(g.m_nDrillDia, 90);
  // The extra length falls from 2.0 to 1.5, so the total must be 0.5 shorter. This shows that the
  // anchors were recalculated, not just the page filled.
  EXPECT_NEAR(g.GetAnc(0)->m_dTotalLen, totalBefore - 0.5, 1e-9);
  // The process id names this end of the conversation; the started program gets it after "/DDE"
  // and the server in CONNECT, and the two must agree.
  const std::string ourEnd = "#" + std::to_string(::getpid());
  EXPECT_EQ(f.Starts(1), std::vector<std::string>{"/DDE" + ourEnd});
  const std::vector<std::string> expected = {"CONNECT TalvenTopic " + ourEnd, "EXECUTE SET_TENDON",
                                             "POKE SET_TENDON " + Percent(spec), "ADVISE SET_TENDON " + Percent(spec),
                                             "UNADVISE SET_TENDON", "TERMINATE"};
  // The last lines may still be under way when the dialog has closed, so they are waited for
  // before the order is compared.
  PumpUntil([&] { return x.server.lines.size() >= expected.size(); });
  EXPECT_EQ(x.server.lines, expected);
}

TEST(TalvenMaterial, AnswersThatAreNotToBeTakenChangeNothing) {
  struct Case {
    const char* what;
    const char* answer;  // nullptr: the peer closes after ADVISE without one
  };
  // The cases below keep pointers into these strings, so the strings must live as long as the
  // table.
  const std::string longText(1000, 'x');
  const std::string tooLong = "A," + longText + ",C,D,1500,0,0,0,90,";
  // Percent encoding turns each blank into three bytes, so the line grows past 60000 bytes.
  const std::string hugeLine = "A,B,C,D,1500,0,0,0,90," + std::string(20000, ' ');
  const Case cases[] = {
      {"first field empty", ",B,C,D,1500,0,0,0,90,"},
      {"blank first field", "  ,B,C,D,1500,0,0,0,90,"},
      {"ten fields", "A,B,C,D,1500,0,0,0,90,7,"},
      {"longer than the fields", tooLong.c_str()},
      {"a line past the peer's limit", hugeLine.c_str()},
      {"closed without answer", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFixture f;
    f.run.m_anchor.m_strSteelKind = "鋼より線";
    Exchange x(f.sockets.Path(), c.answer);
    // The connection ends while the dialog is waiting for its answer, which must end the wait like
    // a refused answer.
    if (!c.answer) x.server.closeOn = "ADVISE";
    f.Run(0, DialogScript("CCom120_Dlg")
                 .Press(Page0::IDC_FROMTALVEN)
                 .ExpectText(Page0::IDC_STEELKIND, "鋼より線")
                 .ExpectText(Page0::IDC_EXTRALEN, "1.500")
                 .ExpectEnabled(Page0::IDC_FROMTALVEN)
                 .Close());
    // The page was checked above; this checks that the anchor data behind it kept its values as
    // well.
    EXPECT_EQ(f.run.m_anchor.m_strSteelKind, CString("鋼より線"));
    EXPECT_DOUBLE_EQ(f.run.m_anchor.m_dExtraLen, 1.5);
  }
}

TEST(TalvenMaterial, ParsedAnswers) {
  struct Case {
    const char* answer;
    bool taken;
    std::array<const char*, 4> texts;
    std::optional<double> extra, dia;
  };
  // An empty first field or a filled tenth one refuses the whole answer. Otherwise it is taken
  // with gaps: blanks around a field are cut, the last comma may be missing, absent texts are
  // empty, and an unreadable or absent number has no value. There is no range check, as "-9e32"
  // shows.
  const Case cases[] = {
      {"A,B,C,D,1500,0,0,0,90,", true, {"A", "B", "C", "D"}, 1.5, 90},
      {" A , B ,C,D, 2250 ,0,0,0, 115 ,", true, {"A", "B", "C", "D"}, 2.25, 115},
      {"A,B,C,D,-9e32,0,0,0,90,", true, {"A", "B", "C", "D"}, -9e29, 90},
      {"A,B,C,D,abc,0,0,0,90,", true, {"A", "B", "C", "D"}, std::nullopt, 90},
      {"A,B,", true, {"A", "B", "", ""}, std::nullopt, std::nullopt},
      {"A,B,C,D,1500,0,0,0,90", true, {"A", "B", "C", "D"}, 1.5, 90},
      {"", false, {}, {}, {}},
      {",B,C,D,1500,0,0,0,90,", false, {}, {}, {}},
      {"A,B,C,D,1500,0,0,0,90,1,", false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::optional<talven::Material> m = talven::ParseAnswer(c.answer);
    ASSERT_EQ(m.has_value(), c.taken);
    // Refused cases have null pointers for their texts, so they must not reach the comparisons.
    if (!m) continue;
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(m->texts[i], CString(c.texts[i]));
    EXPECT_EQ(m->extraLen, c.extra);
    EXPECT_EQ(m->drillDia, c.dia);
  }
}

TEST(TalvenMaterial, ANumberOneThatIsNotANumberLeavesTheExtraLengthEmpty) {
  LinkFixture f;
  Exchange x(f.sockets.Path(), "A,B,C,D,abc,0,0,0,90,");
  f.Run(0, DialogScript("CCom120_Dlg")
               .Press(Page0::IDC_FROMTALVEN)
               .ExpectText(Page0::IDC_STEELKIND, "A")
               .ExpectText(Page0::IDC_EXTRALEN, "")
               .Close());
  // The unreadable number replaces the earlier length with "no value"; the old one is not kept.
  EXPECT_FALSE(slope::HasValue(f.run.m_anchor.m_dExtraLen));
}

TEST(TalvenMaterial, NoConnectionWithinTheLimitTimesOutAndEnablesTheDialog) {
  LinkFixture f;
  // No server listens in this test, so the wait always runs to its limit; a short one keeps the
  // test quick.
  talven::Env().connectLimitMs = 200;
  std::vector<bool> enabledWhileWaiting;
  Dlg* dlg = nullptr;
  // Called while the dialog waits, this samples whether Cancel can be used. `dlg` is null until
  // the script's first step has run, hence the guard.
  talven::Env().pump = [&] {
    if (dlg) enabledWhileWaiting.push_back(dlg->IsControlEnabled(IDCANCEL));
  };
  f.Run(0, DialogScript("CCom120_Dlg")
               .Do([&](CDialog& d) { dlg = static_cast<Dlg*>(&d); })
               .Press(Page0::IDC_FROMTALVEN)
               .ExpectMessage(talven::kMsgTimedOut)
               .ExpectEnabled(Page0::IDC_FROMTALVEN)
               .ExpectEnabled(Page0::IDC_STEELKIND)
               .ExpectEnabled(IDCANCEL)
               .Do([&](CDialog& d) {
                 EXPECT_EQ(static_cast<Page0*>(static_cast<Dlg&>(d).GetPageObject(0))->m_bConversation, 0);
               })
               .Close());
  // If the pump had never been called, the loop below would check nothing and still pass.
  ASSERT_FALSE(enabledWhileWaiting.empty());
  for (const bool e : enabledWhileWaiting) EXPECT_FALSE(e);
  EXPECT_EQ(MessageIcon(f.prompts), MB_ICONWARNING);
}

TEST(TalvenMaterial, CancellingWhileTalvenStartsEndsWithoutAMessage) {
  LinkFixture f;
  talven::Env().connectLimitMs = 3600 * 1000;  // only the cancel ends the wait
  f.prompts.CancelProgressAfter(2);
  f.Run(0, DialogScript("CCom120_Dlg")
               .Press(Page0::IDC_FROMTALVEN)
               .ExpectEnabled(Page0::IDC_FROMTALVEN)
               .ExpectEnabled(IDCANCEL)
               .Do([&](CDialog& d) {
                 EXPECT_EQ(static_cast<Page0*>(static_cast<Dlg&>(d).GetPageObject(0))->m_bConversation, 0);
               })
               .Close());
  EXPECT_EQ(MessageIcon(f.prompts), ~0u);  // no message box
  EXPECT_TRUE(f.prompts.ProgressClosed());
  // The program is started before the wait for its connection, so cancelling that wait does not
  // undo the start.
  EXPECT_EQ(f.Starts(1).size(), 1u);
}

TEST(TalvenMaterial, ASecondClickDuringTheExchangeOnlyAsksToRaiseTalven) {
  LinkFixture f;
  Exchange x(f.sockets.Path(), nullptr);
  Page0* page = nullptr;
  bool clicked = false;
  talven::Env().pump = [&] {
    // This pump replaces the standard one, so it has to turn the event loop itself; the server in
    // this thread would otherwise never receive a line.
    QCoreApplication::processEvents();
    const bool advised = !x.server.lines.empty() && x.server.lines.back().rfind("ADVISE", 0) == 0;
    if (page && advised && !clicked) {
      // Set before the click, so that a later call of the pump cannot click again.
      clicked = true;
      EXPECT_FALSE(page->IsControlEnabled(Page0::IDC_FROMTALVEN));  // the dialog is disabled meanwhile
      // The handler is called directly because the disabled button would not pass on a click.
      page->OnBnClickedButtonFetchMaterial();
    }
  };
  // Only RAISE is answered, and with the data. The page can therefore be filled only if the second
  // click sent its request over the exchange already running.
  x.server.reply = [](const std::string& l) {
    return l == "RAISE" ? "DATA SET_TENDON " + Percent("E,F,G,H,1000,0,0,0,65,") : std::string();
  };
  f.Run(0, DialogScript("CCom120_Dlg")
               .Do([&](CDialog& d) { page = static_cast<Page0*>(static_cast<Dlg&>(d).GetPageObject(0)); })
               .Press(Page0::IDC_FROMTALVEN)
               .ExpectText(Page0::IDC_STEELKIND, "E")
               .ExpectText(Page0::IDC_DRILLDIA, "65")
               .Close());
  EXPECT_TRUE(clicked);
  EXPECT_EQ(f.Starts(1), std::vector<std::string>{"/DDE#" + std::to_string(::getpid())});
  EXPECT_EQ(std::count(x.server.lines.begin(), x.server.lines.end(), "RAISE"), 1);
  // A single connection, together with the single start above, shows that the second click did not
  // begin another exchange.
  EXPECT_EQ(x.server.connections(), 1);
}

TEST(TalvenMaterial, TheWaitForTheAnswerCanBeCancelled) {
  LinkFixture f;
  Exchange x(f.sockets.Path(), nullptr);  // never answers
  f.prompts.CancelProgressAfter(3);
  f.run.m_anchor.m_strSteelKind = "鋼より線";
  f.Run(0, DialogScript("CCom120_Dlg")
               .Press(Page0::IDC_FROMTALVEN)
               .ExpectText(Page0::IDC_STEELKIND, "鋼より線")
               .ExpectEnabled(Page0::IDC_FROMTALVEN)
               .Close());
  EXPECT_TRUE(f.prompts.ProgressClosed());
  // A cancelled wait must still end the conversation with the peer, and that line may arrive after
  // the dialog has closed.
  PumpUntil([&] { return !x.server.lines.empty() && x.server.lines.back() == "TERMINATE"; });
  EXPECT_EQ(x.server.lines.back(), "TERMINATE");
}

TEST(TalvenMaterial, WithoutARegisteredOrReadableProgramNothingStarts) {
  for (const bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "missing file" : "not registered");
    LinkFixture f;
    // With `registered` the path names a file that does not exist in the program folder; otherwise
    // the registration is cleared. Each has its own message.
    if (registered)
      RegisterTalvenPath(CString((fs::path(f.program.Path().str()) / "TALVEN99.exe").string()));
    else
      RegisterTalvenPath(CString());
    f.Run(0, DialogScript("CCom120_Dlg")
                 .Press(Page0::IDC_FROMTALVEN)
                 .ExpectMessage(registered ? talven::kMsgNoProgram : talven::kMsgNoLink)
                 .Close());
    EXPECT_EQ(MessageIcon(f.prompts), MB_ICONQUESTION);
    EXPECT_FALSE(fs::exists(f.Log()));
  }
}

TEST(TalvenLink, ASocketFolderOthersMayEnterIsNotUsed) {
  LinkFixture f;
  // Mode 0755 lets other users enter the folder, and SocketPath then returns an empty path instead
  // of a socket name.
  ASSERT_EQ(::chmod(f.sockets.Path().c_str(), 0755), 0);
  EXPECT_TRUE(talven::SocketPath("TALVEN").IsEmpty());
  f.Run(0, DialogScript("CCom120_Dlg").ShowPage(3).Press(Dlg::IDC_TALVEN).ExpectMessage(talven::kMsgUnsafeFolder).Close());
  // The folder is refused before the transfer file is written.
  EXPECT_FALSE(fs::exists(f.Xml()));
  ASSERT_EQ(::chmod(f.sockets.Path().c_str(), 0700), 0);
  // The same folder is accepted once it is private again, so the permissions are examined on each
  // call and not remembered.
  EXPECT_FALSE(talven::SocketPath("TALVEN").IsEmpty());
}

// Under a decimal-comma locale the files and the page still get points.
class TalvenCommaLocale : public testsupport::CommaLocaleTest {};

TEST_F(TalvenCommaLocale, NumbersKeepTheirPoint) {
  CAncArray g = anctest::Face(1, 2);
  g.m_dDesignLoad = 245.5;
  const std::string bytes = talven::TransferXml(g, Types(1));
  EXPECT_EQ(Texts(bytes, "YOTYOU"), std::vector<std::string>{"1.500"});
  EXPECT_EQ(Texts(bytes, "KAJYUU"), std::vector<std::string>{"245.5"});
  EXPECT_EQ(Texts(bytes, "NENSEIDO_SASHITUDO"), std::vector<std::string>{"5.5"});
  LinkFixture f;
  Exchange x(f.sockets.Path(), "A,B,C,D,2250,0,0,0,90,");
  f.Run(0, DialogScript("CCom120_Dlg").Press(Page0::IDC_FROMTALVEN).ExpectText(Page0::IDC_EXTRALEN, "2.250").Close());
  // A conversion that follows a comma locale would stop at the point of "2.250" and give 2, so
  // this covers the way back from text to number too.
  EXPECT_DOUBLE_EQ(f.run.m_anchor.m_dExtraLen, 2.25);
}

}  // namespace
