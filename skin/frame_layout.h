// Geometry of the dialog's drawn frame: where each piece of the "SKIN" strip lies, where
// the title bar puts it in the client area, the button hit rectangles in screen
// coordinates, and the plan of one paint. Pure values and functions; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace vantorel {

struct FramePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

// Half-open like a Win32 RECT: a point is inside when left <= x < right and
// top <= y < bottom.
struct FrameRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

bool Contains(const FrameRect& rect, FramePoint point);
// True when the rectangle holds no pixel (right <= left or bottom <= top).
bool IsEmpty(const FrameRect& rect);

// The "SKIN" strip: every piece is kTitleHeight rows high and starts at row 0.
inline constexpr std::int32_t kTitleHeight = 30;
inline constexpr std::int32_t kButtonWidth = 22;
inline constexpr std::int32_t kCapWidth = 10;
inline constexpr std::int32_t kCaptionWidth = 285;
inline constexpr std::int32_t kCloseNormalX = 0;
inline constexpr std::int32_t kCloseLitX = 22;
inline constexpr std::int32_t kClosePressedX = 44;
inline constexpr std::int32_t kMinimizeNormalX = 66;
inline constexpr std::int32_t kMinimizeLitX = 88;
inline constexpr std::int32_t kMinimizePressedX = 110;
inline constexpr std::int32_t kLeftCapX = 132;
inline constexpr std::int32_t kCaptionX = 142;
inline constexpr std::int32_t kRightCapX = 427;
inline constexpr std::int32_t kStripWidth = 437;

// In the client area, W being its width: the caption ends and the title fill begins at
// kTitleFillLeft; the minimise button starts kMinimizeInset from the right edge, the
// close button kCloseInset from it.
inline constexpr std::int32_t kTitleFillLeft = kCapWidth + kCaptionWidth;  // 295
inline constexpr std::int32_t kMinimizeInset = 54;
inline constexpr std::int32_t kCloseInset = 32;

// The sprite of a button from its hover and pressed flags (tested for non-zero): lit
// while hovered, pressed while hovered and held; a pressed flag alone shows normal.
std::int32_t CloseSpriteX(std::uint32_t hover, std::uint32_t pressed);
std::int32_t MinimizeSpriteX(std::uint32_t hover, std::uint32_t pressed);

// The button hit rectangles in screen coordinates from the window rectangle (as
// GetWindowRect gives it, border included): close from (R - 32, T) to (R - 10, T + 30),
// minimise the 22 pixels left of it.
FrameRect CloseHitRect(const FrameRect& window);
FrameRect MinimizeHitRect(const FrameRect& window);

// The band a hover change repaints: (0, 0, W, 30) of the client area.
FrameRect TitleBand(std::int32_t clientWidth);

// One copy from the strip into the client area, kTitleHeight rows from row 0.
struct StripCopy {
  std::int32_t destX = 0;
  std::int32_t width = 0;
  std::int32_t sourceX = 0;
  friend bool operator==(const StripCopy&, const StripCopy&) = default;
};

// Everything one paint of a W x H client area draws, in drawing order: the strip
// copies (left cap, caption, right cap, close, minimise), the title fill if any, the
// two bevels and the textured body.
struct FramePaintPlan {
  static constexpr std::size_t kLeftCap = 0, kCaption = 1, kRightCap = 2, kClose = 3, kMinimize = 4;
  std::array<StripCopy, 5> copies{};
  // Only when the minimise button starts right of the caption, so the fill never
  // reaches back over the caption; it spans the full height, the body covers the rest.
  bool hasTitleFill = false;
  FrameRect titleFill;
  FrameRect raisedOuterEdge;
  FrameRect sunkenInnerEdge;
  FrameRect body;
};

// The plan for a client area of W x H with the given button sprites (strip x offsets,
// from CloseSpriteX and MinimizeSpriteX). A client too small for the frame gives empty
// rectangles (see IsEmpty), which the painter skips, and no title fill.
FramePaintPlan PlanFramePaint(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t closeSpriteX,
                              std::int32_t minimizeSpriteX);

}  // namespace vantorel
