/*
 * Checks the lookups that turn private message numbers and command ids into names, and the queue
 * that holds posted calls until something pumps it. Calls enter through PostCall and run from
 * PumpPosted, PumpOnce, PumpAll or, in the last test, the Qt event loop. The queue is one shared
 * instance, so its fixture has to leave it empty and without a waker for the next test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interfaces/win/app_init.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/post_queue.h"

namespace {

TEST(Messages, PrivateNumbers) {
  struct Case { UINT number; const char* name; };
  const Case cases[] = {
      {1131, "WM_SNAPMODECHANGED"},    {1132, "WM_SETCOMMAND"},        {1133, "WM_KEYINPOINT"},
      {1134, "WM_SYNCTOOLBARS"},       {1135, "WM_SETCURRENTVIEW"},    {1136, "WM_SETCURLTYPE"},
      {1137, "WM_SETACTIVELAYER"},     {1140, "WM_GETPENOBJECT"},      {1141, "WM_GETVIEWINFO"},
      {1142, "WM_GETDRAWINGVALUE"},    {1143, "WM_GETLAYERACTIVATION"}, {1144, "WM_UPDATEWNDRGN"},
      {1145, "WM_GETOBJMANAGE"},       {1147, "WM_ENTRYSTROKE"},       {1148, "WM_ENTRYSTROKELIST"},
      {1150, "WM_GETSELECTMODE"},      {1151, "WM_SETMOUSETYPE"},      {1152, "WM_INPUTPARAM"},
      {1153, "WM_SETCURSORVALUE"},     {1154, "WM_MOVESHIFTORIGIN"},   {1155, "WM_SHOWORIGINMARK"},
      {1157, "WM_GETSELECTSTATE"},     {1158, "WM_DISPGUIDESTRING"},   {1160, "WM_SETBLOCKPART"},
      {1161, "WM_GETSIZELTYPEL"},      {1162, "WM_GETSIZELTYPEM"},     {1163, "WM_SETSIZELTYPES"},
      {1164, "WM_GETLTYPEARRAY"},      {1165, "WM_GETREPEATNAME"},     {1167, "WM_COMMANDSTATE"},
      {1168, "WM_GETARCHIVEVERSION"},  {1169, "WM_SETARCHIVEVERSION"}, {1170, "WM_SETSLOPEDIRTY"},
      {1171, "WM_SETANCHORDIRTY"},     {1174, "WM_LAYERCHANGED"},      {1175, "WM_REFRESHLAYERDLG"},
      {1176, "WM_GETQUANTITYTABLE"},   {1177, "WM_GETREALORIGIN"},
  };
  int named = 0;
  for (const Case& c : cases) {
    ASSERT_NE(ViewMessageName(c.number), nullptr) << c.number;
    EXPECT_STREQ(ViewMessageName(c.number), c.name) << c.number;
  }
  // The scan covers 1024 to 1223, and the table's numbers run from 1131 to 1177. A name given to a
  // gap such as 1138 would push the count above the table's size.
  for (UINT n = WM_USER; n < WM_USER + 200; ++n) named += ViewMessageName(n) != nullptr;
  EXPECT_EQ(named, int(std::size(cases)));  // no number outside the table has a name
  EXPECT_EQ(WM_SETCOMMAND, 1132u);
  EXPECT_EQ(WM_SETCURSORVALUE, WM_USER + 129);
  EXPECT_EQ(WM_COMMAND, 0x0111u);
}

TEST(Messages, CommandIdentifiers) {
  struct Case { UINT id; const char* name; };
  const Case cases[] = {
      {1129, "ID_ERASE_SELECTION"}, {1146, "ID_REFRESH_TEMPDRAW"}, {1156, "ID_UPDATE_SCALELIST"},
      {1159, "ID_PASTE_STROKES"},   {32854, "ID_ENTRY_CONFIRM"},   {32855, "ID_RESET_SNAPALL"},
      {32856, "ID_STROKE_PROPERTY"}, {32857, "ID_OPERATION_END"},  {32858, "ID_BACK_POINT"},
      {32859, "ID_RESET_SNAPONE"},  {32902, "ID_COMMAND_REPEAT"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(ViewCommandName(c.id), nullptr) << c.id;
    EXPECT_STREQ(ViewCommandName(c.id), c.name);
    // Ids such as 1129 and 1146 lie among the private message numbers, so a command listed in the
    // wrong table would show up here.
    EXPECT_EQ(ViewMessageName(c.id), nullptr) << "command id " << c.id << " is no message";
  }
}

class PostQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The waker and any calls left in the queue may hold references to locals of the finished
    // test, so neither may survive into the next one.
    q.SetWaker({});
    q.Clear();
  }
  PostQueue& q = PostQueue::Instance();
  std::vector<std::string> log;
};

TEST_F(PostQueueTest, CallsRunInOrderAndOnlyWhenPumped) {
  PostCall([&] { log.push_back("a"); });
  PostCall([&] { log.push_back("b"); });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(q.Pending(), 2u);
  EXPECT_EQ(PumpPosted(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(PumpPosted(), 0u);
}

TEST_F(PostQueueTest, ACallPostedByAPostedCallRunsLater) {
  PostCall([&] {
    log.push_back("a");
    PostCall([&] { log.push_back("a2"); });
    log.push_back("a end");
  });
  PostCall([&] { log.push_back("b"); });
  // One PumpOnce runs just the calls that were waiting when it began: a and b make 2, and a2 waits
  // for the next round.
  EXPECT_EQ(q.PumpOnce(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "a end", "b"}));
  EXPECT_EQ(q.Pending(), 1u);
  EXPECT_EQ(q.PumpOnce(), 1u);
  EXPECT_EQ(log.back(), "a2");
}

TEST_F(PostQueueTest, PumpAllStopsACallThatKeepsPostingItself) {
  // The lambda refers to the variable itself, so that variable has to live as long as the call can
  // still run. Each run posts one more call, so without a limit the pumping would never finish.
  std::function<void()> again = [&] { log.push_back("x"); PostCall(again); };
  PostCall(again);
  EXPECT_EQ(q.PumpAll(5), 5u);
  EXPECT_EQ(log.size(), 5u);
  // The fifth run posted a sixth call, which stays queued until TearDown clears it.
  EXPECT_EQ(q.Pending(), 1u);
}

TEST_F(PostQueueTest, TheWakerHearsOnlyTheFirstPostToAnEmptyQueue) {
  int woken = 0;
  q.SetWaker([&] { ++woken; });
  PostCall([] {});
  PostCall([] {});
  // The second post found a call already waiting and so raised no new wake. Once the queue has
  // been pumped empty, the next post wakes again.
  EXPECT_EQ(woken, 1);
  PumpPosted();
  PostCall([] {});
  EXPECT_EQ(woken, 2);
}

TEST_F(PostQueueTest, TheQtEventLoopPumpsTheQueue) {
  EnsureGuiApplication();
  InstallQtPostPump();
  bool nestedRanInside = false;
  bool inside = false;
  PostCall([&] {
    inside = true;
    log.push_back("a");
    PostCall([&] {
      // This would record true if PostCall ran its argument at once, inside the outer call,
      // instead of queueing it.
      nestedRanInside = inside;
      log.push_back("a2");
    });
    inside = false;
  });
  PostCall([&] { log.push_back("b"); });
  EXPECT_TRUE(log.empty());
  // The limit of 20 rounds turns a pump that never runs into a failed comparison instead of an
  // endless loop.
  for (int i = 0; i < 20 && log.size() < 3; ++i) ProcessPendingEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a2"}));
  EXPECT_FALSE(nestedRanInside);
}

}  // namespace
