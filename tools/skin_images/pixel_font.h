// A tiny 5 × 7 pixel font of our own for the caption artwork: capitals, digits, the
// point, the space and a lower-case v (for version numbers). Pure functions; any thread.
#pragma once

#include <string_view>

#include "tools/skin_images/canvas.h"

namespace vantorel::tools {

inline constexpr int kGlyphHeight = 7;

// The text as coverage, one row of glyphs kGlyphHeight high. `bold` also sets each
// pixel's right neighbour, making every glyph one column wider; `spacing` columns
// separate the glyphs. Throws std::invalid_argument for a character the font lacks.
Mask TextMask(std::string_view text, bool bold, int spacing);

}  // namespace vantorel::tools
