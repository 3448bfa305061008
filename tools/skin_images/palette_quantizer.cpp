/*
 * Reduces floating-point colours to bytes, collects them into a palette and maps each canvas pixel
 * to its nearest entry. PaletteBuilder and Quantize both round through ToByte, so a colour added
 * to the palette matches the same canvas colour at distance 0.
 */
#include "tools/skin_images/palette_quantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace vantorel::tools {

std::uint8_t ToByte(double channel) {
  // Clamping comes first, as blended values may leave the byte range and the cast would wrap them:
  // 260 gives 255, not 4.
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 255.0)));
}

void PaletteBuilder::Add(Rgb colour) {
  const std::uint8_t rgb[3] = {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b)};
  for (std::size_t i = 0; i < triples_.size(); i += 3) {
    if (std::equal(rgb, rgb + 3, triples_.begin() + static_cast<std::ptrdiff_t>(i))) return;
  }
  triples_.insert(triples_.end(), rgb, rgb + 3);
}

std::vector<std::uint8_t> PaletteBuilder::Finish(std::size_t entries) const {
  // An empty builder is refused because the padding below copies the last triple.
  if (size() > entries || triples_.empty()) {
    throw std::logic_error("palette of " + std::to_string(size()) + " colours for " +
                           std::to_string(entries) + " entries");
  }
  std::vector<std::uint8_t> out = triples_;
  while (out.size() < entries * 3) out.insert(out.end(), triples_.end() - 3, triples_.end());
  return out;
}

std::vector<std::uint8_t> Quantize(const Canvas& canvas, const std::vector<std::uint8_t>& palette) {
  const std::size_t entries = palette.size() / 3;
  std::vector<std::uint8_t> indexes;
  indexes.reserve(static_cast<std::size_t>(canvas.width()) * canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Rgb c = canvas.At(x, y);
      const int r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b);
      std::size_t best = 0;
      int bestDistance = std::numeric_limits<int>::max();
      // The first of equally near entries wins, so padding repeats are never chosen.
      for (std::size_t i = 0; i < entries; ++i) {
        const int dr = r - palette[3 * i], dg = g - palette[3 * i + 1], db = b - palette[3 * i + 2];
        // Weighted squared distance, green counting most. The maximum is 9 * 255 * 255 = 585225,
        // well within an int.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      // The index fits a byte only while the palette has at most 256 entries.
      indexes.push_back(static_cast<std::uint8_t>(best));
    }
  }
  return indexes;
}

}  // namespace vantorel::tools
