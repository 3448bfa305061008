#include "skin/frame_mouse.h"

#include <algorithm>
#include <limits>

namespace vantorel {
namespace {

std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// One button's hover tracking. `inside` is whether the cursor is in its rectangle and
// the other button is not lit. Lighting takes the capture; going dark gives it back
// only when the button is not held, so a held button keeps the mouse while the cursor
// is away and sees the release wherever it happens.
void TrackButton(bool inside, std::uint32_t& hover, std::uint32_t pressed, FrameActions& actions) {
  if (inside) {
    if (hover == 0) {
      hover = 1;
      actions.Add(FrameAction::kSetCapture);
      actions.Add(FrameAction::kInvalidateTitle);
    }
  } else if (hover != 0) {
    if (pressed == 0) actions.Add(FrameAction::kReleaseCapture);
    hover = 0;
    actions.Add(FrameAction::kInvalidateTitle);
  }
}

}  // namespace

void FrameActions::Add(FrameAction action) {
  if (count_ < steps_.size()) steps_[count_++] = action;
}

FrameActions FrameMouseMove(FrameFlags& flags, const FrameRect& window, FramePoint cursor) {
  FrameActions actions;
  if (flags.dragging != 0) {
    const std::int64_t dx = std::int64_t{cursor.x} - flags.lastCursor.x;
    const std::int64_t dy = std::int64_t{cursor.y} - flags.lastCursor.y;
    actions.moveLeft = Saturate(window.left + dx);
    actions.moveTop = Saturate(window.top + dy);
    actions.moveWidth = Saturate(std::int64_t{window.right} - window.left);
    actions.moveHeight = Saturate(std::int64_t{window.bottom} - window.top);
    actions.Add(FrameAction::kMoveWindow);
    flags.lastCursor = cursor;
    return actions;
  }
  // The close test runs first and reads minimizeHover as the previous move left it;
  // the minimise test then reads closeHover as the close test has just left it.
  TrackButton(Contains(CloseHitRect(window), cursor) && flags.minimizeHover == 0, flags.closeHover,
              flags.closePressed, actions);
  TrackButton(Contains(MinimizeHitRect(window), cursor) && flags.closeHover == 0, flags.minimizeHover,
              flags.minimizePressed, actions);
  return actions;
}

FrameActions FrameLeftButtonDown(FrameFlags& flags, const FrameRect& window, FramePoint cursor) {
  FrameActions actions;
  if (flags.closeHover != 0) {
    flags.closePressed = 1;
    if (flags.minimizeHover != 0) flags.minimizePressed = 1;
    actions.Add(FrameAction::kInvalidateTitle);
  } else if (flags.minimizeHover != 0) {
    flags.minimizePressed = 1;
    actions.Add(FrameAction::kInvalidateTitle);
  } else {
    // Anywhere else the capture is taken so that the release is seen even off the
    // dialog; only a press in the title rows starts a drag.
    actions.Add(FrameAction::kSetCapture);
    flags.lastCursor = cursor;
    if (std::int64_t{cursor.y} - window.top < kTitleHeight) flags.dragging = 1;
  }
  return actions;
}

FrameActions FrameLeftButtonUp(FrameFlags& flags) {
  FrameActions actions;
  bool minimizeStep = false;
  if (flags.closeHover != 0) {
    if (flags.closePressed != 0) actions.Add(FrameAction::kSendClose);
    minimizeStep = flags.minimizeHover != 0;
  } else if (flags.minimizeHover == 0) {
    actions.Add(FrameAction::kReleaseCapture);
    flags.dragging = 0;
  } else {
    minimizeStep = true;
  }
  // The minimise button keeps the capture after minimising and is not repainted once
  // its hover flag goes: the restored window shows it normal until the next move.
  if (minimizeStep && flags.minimizePressed != 0) {
    actions.Add(FrameAction::kInvalidateTitle);
    actions.Add(FrameAction::kMinimize);
  }
  flags.closePressed = 0;
  flags.minimizePressed = 0;
  flags.minimizeHover = 0;
  return actions;
}

}  // namespace vantorel
