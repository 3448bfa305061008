/*
 * Supplies colour mixing, a grid of coverage values and a pixel grid to draw on. A Mask is filled
 * through Set, may be blurred or shifted into a new Mask, and is blended onto a Canvas by Paint. A
 * Mask reads 0 outside its edges and ignores writes there, while Canvas::Index throws, so Paint
 * skips such pixels itself.
 */
#include "tools/skin_images/canvas.h"

#include <algorithm>
#include <stdexcept>

namespace vantorel::tools {

// Amount 0 gives `from` and 1 gives `to`; it is not clamped here, so Paint clamps its alpha before
// calling.
Rgb Mix(Rgb from, Rgb to, double amount) {
  return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
          from.b + (to.b - from.b) * amount};
}

Rgb Grey(double level) { return {level, level, level}; }

Mask::Mask(int width, int height)
    : width_(width), height_(height), values_(static_cast<std::size_t>(width) * height, 0.0) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("empty mask");
}

double Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return values_[static_cast<std::size_t>(y) * width_ + x];
}

void Mask::Set(int x, int y, double value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  values_[static_cast<std::size_t>(y) * width_ + x] = value;
}

// Averaging along rows and then columns equals a box average over a square, at far fewer reads per
// pixel. Without wrap, outside pixels count as 0 but the divisor stays the same, so edges fade:
// with radius 1, the corner of an all-ones mask becomes 2/3 * 2/3 = 4/9 after one pass.
Mask Mask::Blurred(int radius, int passes, bool wrap) const {
  Mask current = *this;
  const double span = 2.0 * radius + 1;
  auto read = [&](const Mask& m, int x, int y) {
    if (wrap) {
      // The % operator keeps the sign of x, hence the second step: for width 10, x = -3 gives -3,
      // then 7.
      x = ((x % width_) + width_) % width_;
      y = ((y % height_) + height_) % height_;
    }
    return m.At(x, y);
  };
  for (int pass = 0; pass < passes; ++pass) {
    Mask across(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        double sum = 0;
        for (int d = -radius; d <= radius; ++d) sum += read(current, x + d, y);
        across.Set(x, y, sum / span);
      }
    }
    Mask down(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        double sum = 0;
        for (int d = -radius; d <= radius; ++d) sum += read(across, x, y + d);
        down.Set(x, y, sum / span);
      }
    }
    current = std::move(down);
  }
  return current;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask moved(width_, height_);
  for (int y = 0; y < height_; ++y) {
    // Each pixel is fetched from where it came from, so positive offsets move the content right
    // and down, and uncovered pixels become 0.
    for (int x = 0; x < width_; ++x) moved.Set(x, y, At(x - dx, y - dy));
  }
  return moved;
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("empty canvas");
}

std::size_t Canvas::Index(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("canvas pixel");
  return static_cast<std::size_t>(y) * width_ + x;
}

void Canvas::Paint(const Mask& mask, int left, int top, Rgb colour, double strength,
                   int clipLeft, int clipWidth) {
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      const int cx = left + x;
      const int cy = top + y;
      // The clip limits columns only, and is itself cut to the canvas.
      if (cx < std::max(0, clipLeft) || cx >= std::min(width_, clipLeft + clipWidth)) continue;
      if (cy < 0 || cy >= height_) continue;
      const double alpha = std::clamp(mask.At(x, y) * strength, 0.0, 1.0);
      if (alpha > 0) Set(cx, cy, Mix(At(cx, cy), colour, alpha));
    }
  }
}

}  // namespace vantorel::tools
