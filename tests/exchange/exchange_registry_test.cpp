// The registry of exchange formats and the steps of their menu items: a
// format of this test program registers itself as a real format does; its
// items run against a host of the test's own (the main frame's side) and
// the scripted prompter; its reader is also reached through its fuzz target.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/vuxwindoc.h"
#include "exchange/exchangeregistry.h"
#include "exchange/exchangerun.h"
#include "fuzz/fuzz_targets.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// The three ids must differ from each other, since the registry refuses a format that uses one id
// twice. The tests also use kToolItem + 1 as an id that no format owns, so it has to stay free.
constexpr UINT kImportItem = 61001;
constexpr UINT kExportItem = 61002;
constexpr UINT kToolItem = 61003;
// Pairs of a shown name and a pattern, separated by bars and closed by a double bar, as MFC file
// dialogs take them.
constexpr const char* kImportFilter = "試験ﾌｧｲﾙ (*.prb)|*.prb|全てのﾌｧｲﾙ(*.*)|*.*||";
constexpr const char* kExportFilter = "試験ﾌｧｲﾙ (*.prb)|*.prb|全てのﾌｧｲﾙ(*.*)|*.*||";

// What the probe format's functions saw, and how they answer.
struct ProbeLog {
  int reads = 0;
  CVuxWinDoc* readDoc = nullptr;
  CString readPath;
  // The content is copied while the reader runs, so a test can compare it afterwards without
  // needing the file.
  std::string readBytes;
  // The answers start as success, so a test sets only the one it wants to be different.
  ImportResult readResult = ImportResult::kRead;
  bool strokeOnRefusal = false;  // a faulty reader: refuses, yet leaves a stroke
  int checks = 0;
  bool exportAllowed = true;
  int writes = 0;
  CVuxWinDoc* writeDoc = nullptr;
  CString writePath;
  int writeFilter = 0;
  int tools = 0;
};
// The format's functions are plain function pointers and can carry no state, so what they see and
// answer goes through this global. The ExchangeRun fixture resets it around each of its tests.
ProbeLog g_probe;

int Strokes(CVuxWinDoc& doc) { return doc.GetObjManage()->GetStrokeList()->GetCount(); }

void AddLine(CVuxWinDoc& doc) {
  doc.GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 5)), 0);
  doc.GetObjManage()->CountOneUp();
}

// Records the call first and answers second, so refused and cancelled reads are logged too. A
// stroke is added for kRead, or for any result when strokeOnRefusal is set.
ImportResult ReadProbe(CVuxWinDoc& doc, const CString& path) {
  ++g_probe.reads;
  g_probe.readDoc = &doc;
  g_probe.readPath = path;
  g_probe.readBytes = ReadBytes(path.c_str());
  if (g_probe.readResult == ImportResult::kRead || g_probe.strokeOnRefusal) AddLine(doc);
  return g_probe.readResult;
}

bool CheckProbe(CVuxWinDoc&) {
  ++g_probe.checks;
  return g_probe.exportAllowed;
}

bool WriteProbe(CVuxWinDoc& doc, const ExchangeTarget& target) {
  ++g_probe.writes;
  g_probe.writeDoc = &doc;
  g_probe.writePath = target.path;
  g_probe.writeFilter = target.filterIndex;
  return WriteBytes(target.path.c_str(), "probe");
}

void RunProbeTool() { ++g_probe.tools; }

// Fields not named here keep their defaults. In particular exportWithoutDrawing is not set, so the
// export item needs a drawing. The definition has to come before the registrar below, because
// objects of one source file are initialized in the order they are defined.
const ExchangeRegistration kProbe = {
    .key = "probe",
    .importDialog = {.itemId = kImportItem, .filter = kImportFilter, .defaultExt = "prb", .initialName = "*.prb"},
    .read = ReadProbe,
    .exportDialog = {.itemId = kExportItem, .filter = kExportFilter, .defaultExt = "prb"},
    .checkExport = CheckProbe,
    .write = WriteProbe,
    .toolItemId = kToolItem,
    .runTool = RunProbeTool};
// As a format registers itself: at load time, in its own source file.
const ExchangeRegistrar kProbeRegistration(kProbe);

// The main frame's side: drawings it owns, and what it was told, in order.
class FakeHost : public IExchangeHost {
 public:
  // Any number other than zero counts as running.
  void CommandState(int running) override { events.push_back(running ? "busy" : "idle"); }
  CVuxWinDoc* ActiveDocument() override { return active; }
  // The drawings are held by pointer, so the addresses given out stay valid when the vector grows.
  CVuxWinDoc* NewDocument() override {
    events.push_back("new");
    docs.push_back(std::make_unique<CVuxWinDoc>());
    active = docs.back().get();
    return active;
  }
  // The active pointer is cleared before the drawing is destroyed, so ActiveDocument cannot return
  // one that is gone. A drawing that a test owns itself is not in docs and is left alone.
  void CloseDocument(CVuxWinDoc& doc) override {
    events.push_back("close");
    if (active == &doc) active = nullptr;
    std::erase_if(docs, [&](const auto& d) { return d.get() == &doc; });
  }
  // The two texts let the comparison of events also catch a call for a drawing other than the
  // active one.
  void DocumentRead(CVuxWinDoc& doc) override { events.push_back(&doc == active ? "shown" : "shown elsewhere"); }
  void Wait(bool on) override { events.push_back(on ? "wait" : "wait end"); }

  std::vector<std::unique_ptr<CVuxWinDoc>> docs;
  // May point to a drawing of the test's own instead of one in docs; the export tests set it that
  // way.
  CVuxWinDoc* active = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class ExchangeRun : public ::testing::Test {
 protected:
  // Reset before and after: the log is shared by the whole program, and the document pointers in
  // it outlive the documents of a test.
  void SetUp() override { g_probe = ProbeLog{}; }
  void TearDown() override { g_probe = ProbeLog{}; }

  TempDir dir{"zorek5-exchange"};
  FakeHost host;
};

TEST(ExchangeRegistry, AFormatIsFoundByItsKeyAndEachOfItsItems) {
  const ExchangeRegistration* r = FindExchange("probe");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->read, &ReadProbe);
  EXPECT_EQ(r->write, &WriteProbe);
  EXPECT_STREQ(r->importDialog.filter, kImportFilter);
  // Import, export and tool all lead to the same registration object, not to copies of it.
  for (UINT id : {kImportItem, kExportItem, kToolItem}) EXPECT_EQ(FindExchangeItem(id), r) << id;
  // Zero stands for an item that a format does not have, so it must not find a format that left
  // one of its ids unset.
  EXPECT_EQ(FindExchangeItem(0), nullptr);
  EXPECT_EQ(FindExchangeItem(kToolItem + 1), nullptr);
  // Keys are compared with regard to case, and a null key finds nothing.
  EXPECT_EQ(FindExchange("Probe"), nullptr);
  EXPECT_EQ(FindExchange(nullptr), nullptr);
  const auto all = RegisteredExchanges();
  // The format has three items but is listed once.
  EXPECT_EQ(std::count(all.begin(), all.end(), r), 1);
}

TEST(ExchangeRegistry, ARefusedRegistrationChangesNothing) {
  // Makes a registration with an import and a reader, so that a case differs from a valid one only
  // in its key or in the ids given. An export id of 0 means no export item.
  auto other = [](const char* key, UINT importId, UINT exportId) {
    ExchangeRegistration r;
    r.key = key;
    r.importDialog = {.itemId = importId, .filter = "x|*.x||"};
    r.read = [](CVuxWinDoc&, const CString&) { return ImportResult::kRefused; };
    r.exportDialog = {.itemId = exportId};
    return r;
  };
  const struct Case {
    const char* what;
    ExchangeRegistration registration;
    bool conflict;  // reported as a conflict
  } cases[] = {
      {"another format under a taken key", other("probe", 61101, 0), true},
      {"an item id of another format", other("probe-item", 61102, kExportItem), true},
      {"one id for two items of its own", other("probe-twice", 61103, 61103), true},
      {"no key", other(nullptr, 61104, 0), false},
      {"an empty key", other("", 61105, 0), false},
      {"the same registration again", kProbe, false},
  };
  for (const Case& c : cases) {
    // The list of conflicts keeps growing from case to case, so the counts are taken anew before
    // each one. After the first three cases it is three longer.
    const size_t conflicts = ExchangeConflicts().size();
    const size_t formats = RegisteredExchanges().size();
    EXPECT_FALSE(RegisterExchange(c.registration)) << c.what;
    EXPECT_EQ(ExchangeConflicts().size(), conflicts + (c.conflict ? 1 : 0)) << c.what;
    EXPECT_EQ(RegisteredExchanges().size(), formats) << c.what;
    // The probe keeps its key and items; the refused one's own ids stay free.
    EXPECT_EQ(FindExchange("probe")->read, &ReadProbe) << c.what;
    EXPECT_EQ(FindExchangeItem(kExportItem), FindExchange("probe")) << c.what;
    // Registration is all or nothing. In the second case only the export id clashes, yet its
    // unused import id 61102 must not be taken either. The last case is the probe itself, whose
    // import id of course still finds the probe.
    const UINT own = c.registration.importDialog.itemId;
    EXPECT_EQ(FindExchangeItem(own), own == kImportItem ? FindExchange("probe") : nullptr) << c.what;
  }
  EXPECT_EQ(FindExchange("probe-item"), nullptr);
  EXPECT_EQ(FindExchange("probe-twice"), nullptr);
}

// The registry lives as long as the program, so a test that registers a format has to take it
// back. Doing so frees the key and the item ids; a second try finds nothing and says so.
TEST(ExchangeRegistry, ARegistrationMadeForAWhileIsTakenBack) {
  ExchangeRegistration r;
  r.key = "probe-while";
  r.importDialog.itemId = 61201;
  r.read = ReadProbe;
  ASSERT_TRUE(RegisterExchange(r));
  EXPECT_EQ(FindExchangeItem(61201), FindExchange("probe-while"));
  EXPECT_TRUE(UnregisterExchange("probe-while"));
  EXPECT_FALSE(UnregisterExchange("probe-while"));
  EXPECT_EQ(FindExchangeItem(61201), nullptr);
}

TEST(ExchangeItems, EnabledByTheirFormat) {
  ExchangeRegistration always;
  always.key = "probe-always";
  always.exportDialog.itemId = 61301;
  always.write = WriteProbe;
  // This flag alone makes the difference between 61301 and the probe's export item in the table
  // below: without a drawing the first is enabled and the second is not.
  always.exportWithoutDrawing = true;
  ASSERT_TRUE(RegisterExchange(always));
  const struct Case {
    UINT id;
    bool drawing;
    // Empty means that no format owns the item, which is not the same as an item that is owned but
    // disabled.
    std::optional<bool> enabled;
  } cases[] = {
      // Imports make their own drawing; exports need one unless the format
      // says otherwise; a tool is always there; no format owns 61302.
      {kImportItem, false, true}, {kImportItem, true, true}, {kExportItem, false, false}, {kExportItem, true, true},
      {61301, false, true},       {61301, true, true},       {kToolItem, false, true},    {61302, true, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ExchangeItemEnabled(c.id, c.drawing), c.enabled) << c.id << " " << c.drawing;
  UnregisterExchange("probe-always");
}

TEST_F(ExchangeRun, AnImportReadsTheChosenFileIntoANewDrawing) {
  const std::string path = dir / "site.prb";
  // The length is given because the text holds a zero byte, where a plain C string would end after
  // "PRB".
  ASSERT_TRUE(WriteBytes(path, std::string("PRB\0\x01", 5)));
  TestPrompter prompts;
  // The answer has to be queued before the item runs, because the dialog takes it during the call.
  prompts.AnswerFile(path.c_str());
  // True says that the id belongs to the registry, not that the import went well.
  EXPECT_TRUE(RunExchangeItem(kImportItem, host));

  ASSERT_EQ(prompts.Shown().size(), 1u);
  const FileDialogRequest& asked = prompts.Shown()[0].file;
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(asked.filter, CString(kImportFilter));
  EXPECT_EQ(asked.defaultExt, CString("prb"));
  EXPECT_EQ(asked.initialName, CString("*.prb"));
  ASSERT_EQ(g_probe.reads, 1);
  ASSERT_EQ(host.docs.size(), 1u);
  EXPECT_EQ(g_probe.readDoc, host.docs[0].get());
  EXPECT_EQ(g_probe.readPath, CString(path));
  EXPECT_EQ(g_probe.readBytes, std::string("PRB\0\x01", 5));
  EXPECT_EQ(Strokes(*host.docs[0]), 1);
  // The drawing is made only after a file was chosen, the wait cursor covers just the reader, and
  // the drawing is shown before the command ends.
  EXPECT_EQ(host.events, (Events{"busy", "new", "wait", "wait end", "shown", "idle"}));
}

TEST_F(ExchangeRun, AnImportWithoutAFileMakesNoDrawing) {
  TestPrompter prompts;
  prompts.CancelFile();
  RunExchangeItem(kImportItem, host);
  EXPECT_EQ(g_probe.reads, 0);
  EXPECT_TRUE(host.docs.empty());
  // Without "new" in the list, the dialog is shown to come before the drawing is made. Busy and
  // idle still come as a pair.
  EXPECT_EQ(host.events, (Events{"busy", "idle"}));
}

TEST_F(ExchangeRun, WhatBecomesOfTheNewDrawingAfterTheReader) {
  const struct Case {
    ImportResult result;
    size_t drawings;
    int strokes;
    Events events;
  } cases[] = {
      {ImportResult::kRead, 1, 1, {"busy", "new", "wait", "wait end", "shown", "idle"}},
      // A refused file leaves its new drawing open and empty.
      {ImportResult::kRefused, 1, 0, {"busy", "new", "wait", "wait end", "shown", "idle"}},
      // The user cancelled the reader's options: the drawing goes again.
      {ImportResult::kCancelled, 0, 0, {"busy", "new", "wait", "wait end", "close", "idle"}},
  };
  const std::string path = dir / "a.prb";
  ASSERT_TRUE(WriteBytes(path, "x"));
  for (const Case& c : cases) {
    // Each case gets its own host, so drawings and events start empty while the file is shared.
    FakeHost fresh;
    g_probe.readResult = c.result;
    TestPrompter prompts;
    prompts.AnswerFile(path.c_str());
    RunExchangeItem(kImportItem, fresh);
    EXPECT_EQ(fresh.docs.size(), c.drawings) << int(c.result);
    // After a cancelled read there is no drawing, and the index below would be out of range.
    if (!fresh.docs.empty()) {
      EXPECT_EQ(Strokes(*fresh.docs[0]), c.strokes) << int(c.result);
    }
    EXPECT_EQ(fresh.events, c.events) << int(c.result);
  }
}

TEST_F(ExchangeRun, AnExportWritesTheActiveDrawingAndAsksBeforeOverwriting) {
  CVuxWinDoc doc;
  host.active = &doc;
  const std::string taken = dir / "taken.prb";
  ASSERT_TRUE(WriteBytes(taken, "old"));
  const std::string fresh = dir / "fresh";
  TestPrompter prompts;
  // The first name exists and the user answers No, which brings the file dialog back instead of
  // ending the export. The second name is free, so no question follows: three prompts in all.
  prompts.AnswerFile(taken.c_str()).AnswerMessageBox(IDNO, "上書きしますか").AnswerFile(fresh.c_str(), 2);
  RunExchangeItem(kExportItem, host);

  ASSERT_EQ(prompts.Shown().size(), 3u);
  const FileDialogRequest& asked = prompts.Shown()[0].file;
  EXPECT_FALSE(asked.open);
  EXPECT_EQ(asked.filter, CString(kExportFilter));
  EXPECT_EQ(prompts.Shown()[1].text, CString(taken + " は既に存在します。\n上書きしますか？"));
  // The format's check runs once, ahead of the dialogs, and is not repeated when the dialog comes
  // back.
  EXPECT_EQ(g_probe.checks, 1);
  ASSERT_EQ(g_probe.writes, 1);
  EXPECT_EQ(g_probe.writeDoc, &doc);
  EXPECT_EQ(g_probe.writePath, CString(fresh + ".prb"));  // the default extension
  EXPECT_EQ(g_probe.writeFilter, 2);                      // the filter chosen with the name
  // Answering No must leave the existing file as it was.
  EXPECT_EQ(ReadBytes(taken), "old");
  EXPECT_EQ(ReadBytes(fresh + ".prb"), "probe");
  // The wait cursor covers only the writing; during the dialogs and the question it is off.
  EXPECT_EQ(host.events, (Events{"busy", "wait", "wait end", "idle"}));
}

// The steps go from drawing to check to dialog. Without a drawing the format is not even asked,
// hence 0 checks; with one it is asked once and its refusal ends the export before any dialog.
TEST_F(ExchangeRun, AnExportStopsBeforeTheFileDialog) {
  const struct Case {
    const char* what;
    bool drawing;
    bool allowed;
    int checks;
  } cases[] = {
      {"no drawing window", false, true, 0},
      {"the format's check refuses", true, false, 1},
  };
  for (const Case& c : cases) {
    g_probe = ProbeLog{};
    g_probe.exportAllowed = c.allowed;
    CVuxWinDoc doc;
    FakeHost fresh;
    fresh.active = c.drawing ? &doc : nullptr;
    TestPrompter prompts;  // no file dialog is shown
    RunExchangeItem(kExportItem, fresh);
    EXPECT_TRUE(prompts.Shown().empty()) << c.what;
    EXPECT_EQ(g_probe.checks, c.checks) << c.what;
    EXPECT_EQ(g_probe.writes, 0) << c.what;
    EXPECT_EQ(fresh.events, (Events{"busy", "idle"})) << c.what;
  }
}

// A tool runs without any call to the host, so no busy or idle appears. An id that no format owns
// gives false, which lets the caller handle it elsewhere.
TEST_F(ExchangeRun, AToolRunsAndOtherItemsAreNotTheRegistrys) {
  EXPECT_TRUE(RunExchangeItem(kToolItem, host));
  EXPECT_EQ(g_probe.tools, 1);
  EXPECT_FALSE(RunExchangeItem(kToolItem + 1, host));
  EXPECT_TRUE(host.events.empty());
}

// The fuzz target of a format: its reader gets the input as a file with the
// format's extension, in a new drawing.
TEST_F(ExchangeRun, TheFuzzTargetHandsTheInputToTheReader) {
  // Refusing and cancelling are proper answers for a reader, so the target has to return normally
  // after each of the three.
  for (ImportResult result : {ImportResult::kRead, ImportResult::kRefused, ImportResult::kCancelled}) {
    g_probe = ProbeLog{};
    g_probe.readResult = result;
    // Starts with a zero byte and ends with 0xFF, with the length given, to show that the bytes
    // arrive unchanged and in full.
    const std::string input("\x00PRB\xff", 5);
    fuzz::ExchangeImport("probe", reinterpret_cast<const uint8_t*>(input.data()), input.size());
    EXPECT_EQ(g_probe.reads, 1);
    EXPECT_EQ(g_probe.readBytes, input);
    EXPECT_TRUE(g_probe.readPath.Right(4) == CString(".prb")) << g_probe.readPath.c_str();
  }
}

TEST_F(ExchangeRun, TheFuzzTargetStopsAReaderThatRefusesYetLeavesStrokes) {
  // In this style the child process starts the test program again and runs this test from its
  // beginning. The settings of g_probe are therefore made again in the child before the target is
  // called.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  g_probe.readResult = ImportResult::kRefused;
  g_probe.strokeOnRefusal = true;
  EXPECT_DEATH(fuzz::ExchangeImport("probe", reinterpret_cast<const uint8_t*>("x"), 1),
               "a refused file left strokes in the drawing");
}

}  // namespace
