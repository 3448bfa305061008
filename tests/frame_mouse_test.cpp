/*
 * Replays mouse moves, presses and releases against the title-bar logic without a real window: the
 * handlers take a flags struct, update it and hand back a list of actions, which the tests compare
 * instead of carrying out. In the scenario table the flags left by one step are the input of the
 * next, so the order of steps matters. Two further tests cover where a press starts a drag and how
 * the window's position follows the cursor.
 */
#include "skin/frame_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorel {
namespace {

constexpr FrameRect kWindow{100, 50, 714, 429};
// Screen points inside the two 22-pixel-wide hit rectangles: x is 714 - 21 = 693 for close and 714
// - 43 = 671 for minimise, both at y 65.
constexpr FramePoint kOnClose{kWindow.right - 21, kWindow.top + 15};
constexpr FramePoint kOnMinimize{kWindow.right - 43, kWindow.top + 15};
// Row 12 lies in the top 30 rows, where a press starts a drag; kOnBody, at row 200, lies below
// them.
constexpr FramePoint kOnCaption{kWindow.left + 150, kWindow.top + 12};
constexpr FramePoint kOnBody{kWindow.left + 150, kWindow.top + 200};

constexpr FrameAction kCapture = FrameAction::kSetCapture;
constexpr FrameAction kRelease = FrameAction::kReleaseCapture;
constexpr FrameAction kInvalidate = FrameAction::kInvalidateTitle;
constexpr FrameAction kClose = FrameAction::kSendClose;
constexpr FrameAction kMinimize = FrameAction::kMinimize;

enum class Event { kMove, kDown, kUp };

// The four button flags and the drag flag after a step, each 0 or 1.
struct Flags {
  // The order is that of the brace lists in the table: {0, 1, 0, 0, 0} is close held down with the
  // cursor off it.
  std::uint32_t closeHover, closePressed, minimizeHover, minimizePressed, dragging;
};

struct Step {
  Event event;
  FramePoint cursor;  // unused for kUp
  Flags after;
  std::vector<FrameAction> actions;
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

std::string Describe(const std::vector<FrameAction>& actions) {
  std::string text;
  for (FrameAction action : actions) text += std::to_string(static_cast<int>(action)) + " ";
  return text;
}

// Plays the steps on one FrameFlags that starts out clear. The window stays at kWindow throughout,
// even after a step that asks for it to be moved.
void RunScenario(const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  FrameFlags flags;
  for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const Step& step = scenario.steps[i];
    FrameActions actions;
    switch (step.event) {
      case Event::kMove:
        actions = FrameMouseMove(flags, kWindow, step.cursor);
        break;
      case Event::kDown:
        actions = FrameLeftButtonDown(flags, kWindow, step.cursor);
        break;
      case Event::kUp:
        // A release gets neither cursor nor window, so the flags of earlier events must decide:
        // closeHover and closePressed both 1 ask for kClose, closePressed alone only for
        // kReleaseCapture.
        actions = FrameLeftButtonUp(flags);
        break;
    }
    const std::vector<FrameAction> got(actions.steps().begin(), actions.steps().end());
    // Order counts as well as content: a move straight from close to minimise must give release
    // and repaint for the old button before capture and repaint for the new one.
    EXPECT_EQ(Describe(got), Describe(step.actions));
    EXPECT_EQ(flags.closeHover, step.after.closeHover);
    EXPECT_EQ(flags.closePressed, step.after.closePressed);
    EXPECT_EQ(flags.minimizeHover, step.after.minimizeHover);
    EXPECT_EQ(flags.minimizePressed, step.after.minimizePressed);
    EXPECT_EQ(flags.dragging, step.after.dragging);
  }
}

TEST(FrameMouse, ButtonStateTable) {
  // Each step is event, cursor, flags afterwards, actions. The two buttons are not mirror images:
  // releasing on close leaves closeHover at 1, while releasing on minimise clears minimizeHover,
  // so the next move over it lights it again and asks for capture again.
  const Scenario scenarios[] = {
      {"close lights once and goes dark, giving the capture back",
       {{Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {kCapture, kInvalidate}},
        {Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {}},
        {Event::kMove, kOnBody, {0, 0, 0, 0, 0}, {kRelease, kInvalidate}}}},
      {"close pressed, moved off and released: no close, capture ends",
       {{Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {kCapture, kInvalidate}},
        {Event::kDown, kOnClose, {1, 1, 0, 0, 0}, {kInvalidate}},
        {Event::kMove, kOnBody, {0, 1, 0, 0, 0}, {kInvalidate}},  // capture kept while held
        {Event::kUp, {}, {0, 0, 0, 0, 0}, {kRelease}}}},
      {"close pressed, moved off and back, released: the dialog closes",
       {{Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {kCapture, kInvalidate}},
        {Event::kDown, kOnClose, {1, 1, 0, 0, 0}, {kInvalidate}},
        {Event::kMove, kOnBody, {0, 1, 0, 0, 0}, {kInvalidate}},
        {Event::kMove, kOnClose, {1, 1, 0, 0, 0}, {kCapture, kInvalidate}},
        {Event::kUp, {}, {1, 0, 0, 0, 0}, {kClose}}}},  // closeHover is left set
      {"minimise pressed and released: minimised, capture kept",
       {{Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kCapture, kInvalidate}},
        {Event::kDown, kOnMinimize, {0, 0, 1, 1, 0}, {kInvalidate}},
        {Event::kUp, {}, {0, 0, 0, 0, 0}, {kInvalidate, kMinimize}},
        {Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kCapture, kInvalidate}}}},
      {"minimise pressed, moved off and released: nothing happens",
       {{Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kCapture, kInvalidate}},
        {Event::kDown, kOnMinimize, {0, 0, 1, 1, 0}, {kInvalidate}},
        {Event::kMove, kOnBody, {0, 0, 0, 1, 0}, {kInvalidate}},
        {Event::kUp, {}, {0, 0, 0, 0, 0}, {kRelease}}}},
      {"close lit by a press that began elsewhere: release keeps it lit and the capture",
       {{Event::kDown, kOnBody, {0, 0, 0, 0, 0}, {kCapture}},
        {Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {kCapture, kInvalidate}},
        {Event::kUp, {}, {1, 0, 0, 0, 0}, {}}}},
      {"minimise lit by a press that began elsewhere: release clears it, keeps the capture",
       {{Event::kDown, kOnBody, {0, 0, 0, 0, 0}, {kCapture}},
        {Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kCapture, kInvalidate}},
        {Event::kUp, {}, {0, 0, 0, 0, 0}, {}},
        {Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kCapture, kInvalidate}}}},
      {"straight from close onto minimise: minimise lights on the same move",
       {{Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {kCapture, kInvalidate}},
        {Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kRelease, kInvalidate, kCapture, kInvalidate}}}},
      {"straight from minimise onto close: close lights only on the second move",
       {{Event::kMove, kOnMinimize, {0, 0, 1, 0, 0}, {kCapture, kInvalidate}},
        {Event::kMove, kOnClose, {0, 0, 0, 0, 0}, {kRelease, kInvalidate}},
        {Event::kMove, kOnClose, {1, 0, 0, 0, 0}, {kCapture, kInvalidate}}}},
      {"press below the title bar: capture until release, no drag, buttons still tracked",
       {{Event::kDown, kOnBody, {0, 0, 0, 0, 0}, {kCapture}},
        {Event::kMove, {kOnBody.x + 30, kOnBody.y + 5}, {0, 0, 0, 0, 0}, {}},
        {Event::kUp, {}, {0, 0, 0, 0, 0}, {kRelease}}}},
      {"press on the caption: a drag, during which the buttons do not light",
       {{Event::kDown, kOnCaption, {0, 0, 0, 0, 1}, {kCapture}},
        {Event::kMove, kOnClose, {0, 0, 0, 0, 1}, {FrameAction::kMoveWindow}},
        {Event::kUp, {}, {0, 0, 0, 0, 0}, {kRelease}}}},
  };
  for (const Scenario& scenario : scenarios) RunScenario(scenario);
}

TEST(FrameMouse, DragStartsOnlyInTheTopThirtyRows) {
  struct Case {
    std::int32_t row;  // cursor y minus the window's top
    std::uint32_t dragging;
  };
  // Row 29, screen y 79, is the last that drags; row 30 is the first that does not.
  const Case cases[] = {{0, 1}, {29, 1}, {30, 0}, {200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    FrameFlags flags;
    const FramePoint cursor{kWindow.left + 5, kWindow.top + c.row};
    FrameLeftButtonDown(flags, kWindow, cursor);
    EXPECT_EQ(flags.dragging, c.dragging);
    // The press records the cursor even when no drag starts.
    EXPECT_EQ(flags.lastCursor, cursor);
  }
}

// The window follows the cursor's movement step by step and keeps its size.
TEST(FrameMouse, DragMovesTheWindowByTheCursorsMovement) {
  FrameFlags flags;
  // Stands for the real window and takes the position asked for after each move.
  FrameRect window = kWindow;
  FrameLeftButtonDown(flags, window, kOnCaption);
  struct Move {
    FramePoint cursor;
    std::int32_t left, top;
  };
  const Move moves[] = {
      {{kOnCaption.x + 37, kOnCaption.y - 12}, kWindow.left + 37, kWindow.top - 12},
      {{kOnCaption.x + 37, kOnCaption.y - 12}, kWindow.left + 37, kWindow.top - 12},  // no movement
      {{kOnCaption.x - 3, kOnCaption.y + 40}, kWindow.left - 3, kWindow.top + 40},
  };
  for (const Move& move : moves) {
    const FrameActions actions = FrameMouseMove(flags, window, move.cursor);
    // A move with the cursor unchanged still asks for one kMoveWindow. The ASSERT guards the [0]
    // below.
    ASSERT_EQ(actions.steps().size(), 1u);
    EXPECT_EQ(actions.steps()[0], FrameAction::kMoveWindow);
    EXPECT_EQ(actions.moveLeft, move.left);
    EXPECT_EQ(actions.moveTop, move.top);
    EXPECT_EQ(actions.moveWidth, kWindow.right - kWindow.left);
    EXPECT_EQ(actions.moveHeight, kWindow.bottom - kWindow.top);
    // The new cursor becomes the base for the next difference; otherwise the same movement would
    // be added twice.
    EXPECT_EQ(flags.lastCursor, move.cursor);
    // The next move adds to this rectangle. From (287, 50) to (247, 102) the cursor goes -40, +52,
    // so left 137 becomes 97 and top 38 becomes 90, which are the 100 - 3 and 50 + 40 of the last
    // row.
    window = {actions.moveLeft, actions.moveTop, actions.moveLeft + actions.moveWidth,
              actions.moveTop + actions.moveHeight};
  }
}

}  // namespace
}  // namespace vantorel
