/*
 * Checks turning label|pattern pairs into Qt filters: bracketed patterns are added where the label
 * lacks them.
 */
#include <gtest/gtest.h>

#include "interfaces/win_qt/prompter_qt.h"

namespace {

TEST(PrompterQt, FilterTextBecomesQtNameFilters) {
  EXPECT_EQ(ToQtNameFilters("図面 (*.zrv)|*.zrv|テンプレート|*.zrt;*.ZRT|すべて (*.*)|*.*||"),
            (QStringList{"図面 (*.zrv)", "テンプレート (*.zrt *.ZRT)", "すべて (*.*)"}));
  EXPECT_TRUE(ToQtNameFilters("").isEmpty());
}

}  // namespace
