// The circle, curve and offset commands register their number, class,
// caption, item id and guide texts (their menu items and buttons are the
// main frame's table's).
#include <gtest/gtest.h>

#include "commands/vuxsub4.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"

namespace {

// Attaches the command module, then looks sixteen command numbers up in the registry and compares
// the entries with a table. The guide texts take another path: they are loaded by their string id,
// so a changed id or text fails here without the registration being touched. A missing entry or
// factory ends the test at that row, while wrong captions or ids are reported and the loop goes
// on.
TEST(CurveCommandRegistrations, NumbersClassesItemsAndGuides) {
  AttachVuxsub4();
  const struct {
    int number;
    const char* className;
    const char* caption;
    UINT itemId;
    UINT firstGuide;
    const char* firstGuideText;
  } cases[] = {
      {10, "CCom10", "円", 32805, 33017, "円の中心を指定してください。"},
      {12, "CCom12", "円", 32808, 33020, "円の直径を指定してください。"},
      {11, "CCom11", "円弧", 32806, 33019, "円弧の通過点を指定してください。"},
      {13, "CCom13", "円弧", 32811, 33021, "円弧の中心を指定してください。"},
      {14, "CCom14", "2直線に接する円", 32809, 33025, "円の接線 １ を選択してください。"},
      {9, "CCom09", "2直線に接する円弧", 32840, 33012, "円弧の接線 １ を選択してください。"},
      {15, "CCom15", "楕円", 32829, 33028, "楕円の通過点を指定してください。"},
      {16, "CCom16", "楕円弧", 32832, 33031, "楕円弧の通過点を指定してください。"},
      {17, "CCom17", "1/4 楕円弧", 32833, 33036, "1/4楕円弧の開始点を指定してください。"},
      {144, "CCom144", "ベジエ曲線を追加", 32979, 61457, "曲線の開始点を指定してください"},
      {7, "CCom07", "開曲線", 32825, 33011, "曲線の開始位置を指定してください。"},
      {8, "CCom08", "閉曲線", 32826, 33089, "曲線の制御点を指定してください。"},
      {6, "CCom06", "2円の接線", 32807, 33008, "接円 １ を選択してください。"},
      {5, "CCom05", "平行線（片側）", 32798, 33005, "平行線の間隔と本数を設定してください。"},
      {57, "CCom57", "平行線（両側）", 32903, 33143, "平行線の基の線を選択してください。複数選択可能"},
      {54, "CCom54", "直交線", 32876, 33111, "基準線を選択してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const CommandRegistration* reg = FindCommand(c.number);
    ASSERT_NE(reg, nullptr);
    EXPECT_STREQ(reg->className, c.className);
    EXPECT_STREQ(reg->caption, c.caption);
    EXPECT_EQ(reg->itemId, c.itemId);
    ASSERT_NE(reg->create, nullptr);
    EXPECT_EQ(LoadResString(c.firstGuide), CString(c.firstGuideText));
  }
  // This check does not use the table, so a clash between numbers that are not listed above can
  // show up as well.
  EXPECT_TRUE(DuplicateCommandNumbers().empty());
}

}  // namespace
