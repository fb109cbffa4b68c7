// The command registry: the factory and the string table come from the
// registrations.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/combase.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"

namespace {

// Adds nothing to the base; its type alone lets dynamic_cast tell which class the factory made.
class Plain : public CComBase {};

// Built during static initialisation, so number 90 and its guide strings are in place before a
// test runs.
const CommandRegistrar kPlain({
    .number = 90,
    .className = "Plain",
    .create = MakeCommand<Plain>,
    .caption = "plain",
    .itemId = 40090,
    .menuPath = "Test/Plain",
    .buttonText = "Plain",
    .button = {.bar = 1, .index = 3},
    .accelerator = "Ctrl+F9",
    .strings = {{40900, "first guide"}, {40901, "second guide"}},
});

TEST(CommandRegistry, TheFactoryMakesTheRegisteredClass) {
  CComBase* c = CreateCommand(90);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(dynamic_cast<Plain*>(c), nullptr);
  delete c;
  // Unregistered numbers give null, as does 0.
  EXPECT_EQ(CreateCommand(91), nullptr);
  EXPECT_EQ(CreateCommand(0), nullptr);
}

TEST(CommandRegistry, AKnownNumberWithoutClassGivesNoCommand) {
  RegisterCommand({.number = 92, .className = "NotBuilt"});
  EXPECT_NE(FindCommand(92), nullptr);
  EXPECT_EQ(CreateCommand(92), nullptr);
}

TEST(CommandRegistry, TheGuideTextsEnterTheStringTable) {
  EXPECT_EQ(LoadResString(40900), CString("first guide"));
  EXPECT_EQ(LoadResString(40901), CString("second guide"));
}

TEST(CommandRegistry, ASecondRegistrationOfANumberIsRefused) {
  // The refused call leaves the first caption in place, yet the number is recorded as a duplicate.
  EXPECT_FALSE(RegisterCommand({.number = 90, .className = "Other", .caption = "other"}));
  EXPECT_STREQ(FindCommand(90)->caption, "plain");
  std::vector<int> duplicates = DuplicateCommandNumbers();
  EXPECT_NE(std::find(duplicates.begin(), duplicates.end(), 90), duplicates.end());
}

TEST(CommandRegistry, RegistrationsAreListedByNumber) {
  RegisterCommand({.number = 89, .className = "Before"});
  auto all = RegisteredCommands();
  // Numbers 89 and 90 guarantee two entries, so the loop below compares at least one pair. Strict
  // less-than also rules out a number listed twice.
  ASSERT_GE(all.size(), 2u);
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1]->number, all[i]->number);
}

}  // namespace
