// An RGB drawing surface in floating point for the skin artwork, with blending and a
// wrap-around or clipped blur for glows; plus a coverage mask to draw shapes into.
// Plain values owned by their user; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantorel::tools {

struct Rgb {
  double r = 0;
  double g = 0;
  double b = 0;
};

Rgb Mix(Rgb from, Rgb to, double amount);
Rgb Grey(double level);

// Coverage from 0 to 1 per pixel; reads outside the mask give 0, writes are dropped.
class Mask {
 public:
  Mask(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  double At(int x, int y) const;
  void Set(int x, int y, double value);
  // A box blur of the given radius, run `passes` times (three come close to a Gaussian).
  // Pixels beyond the edges count as 0, unless `wrap`, which makes the result tile.
  Mask Blurred(int radius, int passes, bool wrap = false) const;
  // The mask moved by (dx, dy); what moves in from outside is 0.
  Mask Shifted(int dx, int dy) const;

 private:
  int width_;
  int height_;
  std::vector<double> values_;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb colour) { pixels_[Index(x, y)] = colour; }
  // Lays `colour` over the region at (left, top) with the mask as opacity, times `strength`;
  // mask pixels falling outside the canvas or the clip box (x from clipLeft, clipWidth
  // wide) are dropped.
  void Paint(const Mask& mask, int left, int top, Rgb colour, double strength, int clipLeft,
             int clipWidth);

 private:
  std::size_t Index(int x, int y) const;
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace vantorel::tools
