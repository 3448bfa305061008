// The drawn frame's mouse handling as a pure state machine: the button flags, the drag,
// and for each mouse event the ordered list of window actions (capture, repaint of the
// title band, move, close, minimise) that the Windows side then carries out. Values
// owned by the caller; the dialog thread drives it, nothing here is shared.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/frame_layout.h"

namespace vantorel {

// All zero at start. Flags are tested only for zero or non-zero. While a hover flag is
// set the dialog holds the mouse capture; it keeps it while a pressed flag is set.
struct FrameFlags {
  std::uint32_t closeHover = 0;       // the close button is lit
  std::uint32_t closePressed = 0;     // the left button went down on it and is still down
  std::uint32_t minimizeHover = 0;    // the minimise button is lit
  std::uint32_t minimizePressed = 0;  // the left button went down on it and is still down
  std::uint32_t dragging = 0;         // the window follows the cursor
  // Screen position of the cursor at the press or at the last drag step.
  FramePoint lastCursor;
  friend bool operator==(const FrameFlags&, const FrameFlags&) = default;
};

enum class FrameAction : std::uint8_t {
  kSetCapture,       // SetCapture for the dialog
  kReleaseCapture,   // ReleaseCapture
  kInvalidateTitle,  // InvalidateRect of TitleBand(W), erase TRUE
  kMoveWindow,       // MoveWindow to FrameActions::moveTo, repaint TRUE
  kSendClose,        // WM_CLOSE (0, 0) sent to the dialog, which ends it
  kMinimize,         // ShowWindow with SW_MINIMIZE
};

// What one event asks of the window, in order. Fixed capacity: no event needs more
// than four steps, and adding never allocates, so it is safe inside a window procedure.
class FrameActions {
 public:
  static constexpr std::size_t kCapacity = 6;

  void Add(FrameAction action);
  std::span<const FrameAction> steps() const { return {steps_.data(), count_}; }

  // For kMoveWindow: the new left and top, and the unchanged width and height.
  std::int32_t moveLeft = 0;
  std::int32_t moveTop = 0;
  std::int32_t moveWidth = 0;
  std::int32_t moveHeight = 0;

 private:
  std::array<FrameAction, kCapacity> steps_{};
  std::size_t count_ = 0;
};

// The three events, each with the window rectangle (GetWindowRect) and the cursor
// position (GetCursorPos), both in screen coordinates; the messages' own coordinates
// are not used. Each updates `flags` completely before returning its actions, so a
// message sent while the actions run (WM_CLOSE, the minimise) sees the final state.
//
// Mouse move: during a drag the window moves by the cursor's movement and nothing else
// happens. Otherwise the close button is tracked first, then the minimise button, each
// lighting only while the other is not lit; so moving straight from close onto
// minimise lights minimise on that move, while from minimise onto close the close test
// still sees minimise lit and a second move is needed.
FrameActions FrameMouseMove(FrameFlags& flags, const FrameRect& window, FramePoint cursor);
// Left button down: on a lit button it becomes held; elsewhere the dialog takes the
// capture, and in the top 30 rows of the window rectangle a drag begins.
FrameActions FrameLeftButtonDown(FrameFlags& flags, const FrameRect& window, FramePoint cursor);
// Left button up: a held, lit close button closes the dialog; a held, lit minimise
// button minimises it; with no button lit the capture is released and a drag ends.
// The pressed flags and minimizeHover are cleared in every case, closeHover in none.
FrameActions FrameLeftButtonUp(FrameFlags& flags);

}  // namespace vantorel
