// Turns a drawn canvas into palette indexes by nearest colour. Palettes are built by the
// artwork; colours drawn exactly (the title band's greys) map to their own entry.
// Pure functions; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/skin_images/canvas.h"

namespace vantorel::tools {

// Collects RGB triples for a GIF colour table, dropping repeats.
class PaletteBuilder {
 public:
  // Adds the colour rounded to 8 bits per channel, unless it is already present.
  void Add(Rgb colour);
  std::size_t size() const { return triples_.size() / 3; }
  // The triples, padded to exactly `entries` with the last colour; throws when more
  // colours than that were added.
  std::vector<std::uint8_t> Finish(std::size_t entries) const;

 private:
  std::vector<std::uint8_t> triples_;
};

std::uint8_t ToByte(double channel);
// Index of the palette entry nearest to each canvas pixel, rows top first.
std::vector<std::uint8_t> Quantize(const Canvas& canvas, const std::vector<std::uint8_t>& palette);

}  // namespace vantorel::tools
