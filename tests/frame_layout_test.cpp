#include "skin/frame_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorel {
namespace {

// A window of the dialog's size; its client area is 612 x 377 inside a 1-pixel border.
constexpr FrameRect kWindow{100, 50, 714, 429};

TEST(FrameHitRects, PointsAroundTheButtons) {
  const std::int32_t r = kWindow.right;
  const std::int32_t t = kWindow.top;
  struct Case {
    const char* name;
    FramePoint point;
    bool inClose;
    bool inMinimize;
  };
  const Case cases[] = {
      {"close, first column, border row above the client area", {r - 32, t}, true, false},
      {"close, last column and row", {r - 11, t + 29}, true, false},
      // Right of the drawn button (its last column is R - 12) but still in the rectangle.
      {"close, one column right of the drawn button", {r - 11, t + 10}, true, false},
      {"right of close", {r - 10, t + 10}, false, false},
      // The drawn buttons' bottom row, client y 29, lies at screen y T + 30.
      {"below both, the drawn bottom row", {r - 21, t + 30}, false, false},
      {"above the window", {r - 21, t - 1}, false, false},
      {"minimise, last column", {r - 33, t + 15}, false, true},
      {"minimise, first column", {r - 54, t + 15}, false, true},
      {"left of minimise", {r - 55, t + 15}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Contains(CloseHitRect(kWindow), c.point), c.inClose);
    EXPECT_EQ(Contains(MinimizeHitRect(kWindow), c.point), c.inMinimize);
  }
}

TEST(FrameSprites, FromHoverAndPressedFlags) {
  struct Case {
    std::uint32_t hover;
    std::uint32_t pressed;
    std::int32_t close;
    std::int32_t minimize;
  };
  const Case cases[] = {
      {0, 0, 0, 66},
      {1, 0, 22, 88},
      {1, 1, 44, 110},
      {0, 1, 0, 66},                  // held off the button: the normal sprite
      {0x80000000u, 0x10u, 44, 110},  // flags count as set when non-zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hover " + std::to_string(c.hover) + " pressed " + std::to_string(c.pressed));
    EXPECT_EQ(CloseSpriteX(c.hover, c.pressed), c.close);
    EXPECT_EQ(MinimizeSpriteX(c.hover, c.pressed), c.minimize);
  }
}

TEST(FramePaintPlan, DialogSizedClient) {
  const FramePaintPlan plan = PlanFramePaint(612, 377, 22, 110);
  const StripCopy expected[] = {
      {0, 10, 132},    // left cap
      {10, 285, 142},  // caption
      {602, 10, 427},  // right cap
      {580, 22, 22},   // close
      {558, 22, 110},  // minimise
  };
  for (std::size_t i = 0; i < plan.copies.size(); ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    EXPECT_EQ(plan.copies[i], expected[i]);
  }
  EXPECT_TRUE(plan.hasTitleFill);
  EXPECT_EQ(plan.titleFill, (FrameRect{295, 0, 558, 377}));
  EXPECT_EQ(plan.raisedOuterEdge, (FrameRect{0, 30, 612, 377}));
  EXPECT_EQ(plan.sunkenInnerEdge, (FrameRect{1, 31, 611, 376}));
  EXPECT_EQ(plan.body, (FrameRect{2, 32, 610, 375}));
}

TEST(FramePaintPlan, TitleFillOnlyRightOfTheCaption) {
  struct Case {
    std::int32_t width;
    bool hasFill;
    std::int32_t fillRight;
  };
  const Case cases[] = {
      {351, true, 297},  // two columns
      {350, true, 296},  // one column of fill
      {349, false, 0},   // the minimise button starts where the caption ends
      {320, false, 0},   // a fill from 295 back to 266 would cover the caption
      {0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width));
    const FramePaintPlan plan = PlanFramePaint(c.width, 100, 0, 66);
    EXPECT_EQ(plan.hasTitleFill, c.hasFill);
    if (c.hasFill) {
      EXPECT_EQ(plan.titleFill, (FrameRect{295, 0, c.fillRight, 100}));
    }
  }
}

TEST(FramePaintPlan, TooSmallClientGivesEmptyBody) {
  const FramePaintPlan plan = PlanFramePaint(3, 32, 0, 66);
  EXPECT_FALSE(IsEmpty(plan.raisedOuterEdge));
  EXPECT_TRUE(IsEmpty(plan.sunkenInnerEdge));
  EXPECT_TRUE(IsEmpty(plan.body));
  EXPECT_TRUE(IsEmpty(PlanFramePaint(-5, -5, 0, 66).raisedOuterEdge));
}

}  // namespace
}  // namespace vantorel
