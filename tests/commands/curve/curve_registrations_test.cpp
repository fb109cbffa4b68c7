// The circle, curve and offset commands register their number, class,
// caption, menu item, tool-bar place and guide texts.
#include <gtest/gtest.h>

#include "commands/vuxsub4.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"

namespace {

TEST(CurveCommandRegistrations, NumbersClassesItemsAndButtons) {
  AttachVuxsub4();
  const struct {
    int number;
    const char* className;
    const char* caption;
    UINT itemId;
    int bar, index;
    UINT firstGuide;
    const char* firstGuideText;
  } cases[] = {
      {10, "CCom10", "円", 32805, 11, 0, 33017, "円の中心を指定してください。"},
      {12, "CCom12", "円", 32808, 11, 1, 33020, "円の直径を指定してください。"},
      {11, "CCom11", "円弧", 32806, 11, 2, 33019, "円弧の通過点を指定してください。"},
      {13, "CCom13", "円弧", 32811, 11, 3, 33021, "円弧の中心を指定してください。"},
      {14, "CCom14", "2直線に接する円", 32809, 11, 4, 33025, "円の接線 １ を選択してください。"},
      {9, "CCom09", "2直線に接する円弧", 32840, 11, 5, 33012, "円弧の接線 １ を選択してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const CommandRegistration* reg = FindCommand(c.number);
    ASSERT_NE(reg, nullptr);
    EXPECT_STREQ(reg->className, c.className);
    EXPECT_STREQ(reg->caption, c.caption);
    EXPECT_EQ(reg->itemId, c.itemId);
    EXPECT_EQ(reg->button.bar, c.bar);
    EXPECT_EQ(reg->button.index, c.index);
    ASSERT_NE(reg->create, nullptr);
    EXPECT_EQ(LoadResString(c.firstGuide), CString(c.firstGuideText));
  }
  EXPECT_TRUE(DuplicateCommandNumbers().empty());
}

}  // namespace
