// Typed lengths to paper millimetres in the command base: every unit, the
// drawing's scale when none is given, and never a division by zero (no view,
// or a view whose scale reads 0).
#include <gtest/gtest.h>

#include "framework/combase.h"
#include "tests/support/fake_view.h"

using testsupport::CommandBench;

namespace {

class Converter : public CComBase {
 public:
  using CComBase::ConvertCoordinate;
};

TEST(ConvertCoordinate, EveryUnitAtAGivenScale) {
  Converter c;
  struct Case {
    int unit;
    double typed, scale, paper;
  };
  const Case cases[] = {
      {0, 2500, 500, 5},     // real mm
      {1, 2.5, 500, 5},      // real m
      {2, 7, 500, 7},        // paper mm
      {3, 0.007, 500, 7},    // paper m
      {9, 7, 500, 7},        // any other unit: as paper mm
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(c.ConvertCoordinate(k.typed, k.unit, k.scale), k.paper) << k.unit;
}

TEST(ConvertCoordinate, ScaleZeroTakesTheDrawingsScaleAndNeverDividesByZero) {
  Converter c;
  {
    CommandBench bench;
    bench.view.SetScale(200);
    EXPECT_DOUBLE_EQ(c.ConvertCoordinate(1000, 0, 0.0), 5.0);
    bench.view.SetScale(0);  // a drawing whose scale reads 0
    EXPECT_DOUBLE_EQ(c.ConvertCoordinate(1000, 0, 0.0), 1000.0);
    EXPECT_DOUBLE_EQ(c.ConvertCoordinate(1, 1, 0.0), 1000.0);
  }
  SetViewLinks({});  // no view at all
  EXPECT_DOUBLE_EQ(c.ConvertCoordinate(1000, 0, 0.0), 1000.0);
  EXPECT_DOUBLE_EQ(c.ConvertCoordinate(2, 1, 0.0), 2000.0);
}

}  // namespace
