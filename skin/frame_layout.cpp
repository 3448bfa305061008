#include "skin/frame_layout.h"

#include <algorithm>
#include <limits>

namespace vantorel {
namespace {

// Screen coordinates are small in practice; saturating keeps any input defined.
std::int32_t Offset(std::int32_t value, std::int32_t delta) {
  const std::int64_t sum = std::int64_t{value} + delta;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

bool Contains(const FrameRect& rect, FramePoint point) {
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

bool IsEmpty(const FrameRect& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

std::int32_t CloseSpriteX(std::uint32_t hover, std::uint32_t pressed) {
  if (hover == 0) return kCloseNormalX;
  return pressed == 0 ? kCloseLitX : kClosePressedX;
}

std::int32_t MinimizeSpriteX(std::uint32_t hover, std::uint32_t pressed) {
  if (hover == 0) return kMinimizeNormalX;
  return pressed == 0 ? kMinimizeLitX : kMinimizePressedX;
}

// The window rectangle includes the one-pixel border, so these lie one pixel right of
// and one pixel above the drawn buttons; that offset is the program's and is kept.
FrameRect CloseHitRect(const FrameRect& window) {
  return {Offset(window.right, -kCloseInset), window.top, Offset(window.right, kButtonWidth - kCloseInset),
          Offset(window.top, kTitleHeight)};
}

FrameRect MinimizeHitRect(const FrameRect& window) {
  return {Offset(window.right, -kMinimizeInset), window.top, Offset(window.right, kButtonWidth - kMinimizeInset),
          Offset(window.top, kTitleHeight)};
}

FrameRect TitleBand(std::int32_t clientWidth) { return {0, 0, clientWidth, kTitleHeight}; }

FramePaintPlan PlanFramePaint(std::int32_t clientWidth, std::int32_t clientHeight, std::int32_t closeSpriteX,
                              std::int32_t minimizeSpriteX) {
  // A client rectangle is never negative; clamping keeps the arithmetic defined.
  const std::int32_t w = std::max<std::int32_t>(clientWidth, 0);
  const std::int32_t h = std::max<std::int32_t>(clientHeight, 0);
  FramePaintPlan plan;
  plan.copies[FramePaintPlan::kLeftCap] = {0, kCapWidth, kLeftCapX};
  plan.copies[FramePaintPlan::kCaption] = {kCapWidth, kCaptionWidth, kCaptionX};
  plan.copies[FramePaintPlan::kRightCap] = {w - kCapWidth, kCapWidth, kRightCapX};
  plan.copies[FramePaintPlan::kClose] = {w - kCloseInset, kButtonWidth, closeSpriteX};
  plan.copies[FramePaintPlan::kMinimize] = {w - kMinimizeInset, kButtonWidth, minimizeSpriteX};
  // A narrower client would give a fill rectangle whose right edge lies left of 295;
  // drawing calls that normalise rectangles would then paint over the caption.
  plan.hasTitleFill = w - kMinimizeInset > kTitleFillLeft;
  if (plan.hasTitleFill) plan.titleFill = {kTitleFillLeft, 0, w - kMinimizeInset, h};
  plan.raisedOuterEdge = {0, kTitleHeight, w, h};
  plan.sunkenInnerEdge = {1, kTitleHeight + 1, w - 1, h - 1};
  plan.body = {2, kTitleHeight + 2, w - 2, h - 2};
  return plan;
}

}  // namespace vantorel
