#include "tools/skin_images/skin_art.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "tools/skin_images/canvas.h"
#include "tools/skin_images/palette_quantizer.h"
#include "tools/skin_images/pixel_font.h"

namespace vantorel::tools {
namespace {

constexpr char kCaptionText[] = "VANTOREL v1.0";

// Grey level of each row of the title band: a dark top edge, the lighter line under it,
// a face that darkens slowly, then the darker foot.
constexpr std::array<double, kSkinHeight> kBandProfile = {
    30,                                                          // top edge
    104, 84, 74,                                                 // the lighter line
    68, 67, 66, 65, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54,  // the face
    53, 52, 50,                                                  //
    44, 40, 37, 34, 31, 29, 26,                                  // the foot
    18};                                                         // bottom edge

// The frame's greys lean a touch towards blue, like the glows.
Rgb SteelGrey(double level) { return {level, level + 1, level + 3}; }
Rgb BandColour(int y) { return SteelGrey(kBandProfile[static_cast<std::size_t>(y)]); }

const Rgb kGlyphWhite = Grey(236);
const Rgb kGlyphLit = {214, 234, 255};
const Rgb kGlowBlue = {38, 128, 255};
const Rgb kTextCore = {150, 206, 255};

void PaintBand(Canvas& canvas, int left, int width) {
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = left; x < left + width; ++x) canvas.Set(x, y, BandColour(y));
  }
}

// The close button's cross: two diagonals two pixels thick, 8 × 8, in a sprite mask.
Mask CrossMask() {
  Mask mask(kButtonWidth, kSkinHeight);
  for (int i = 0; i < 8; ++i) {
    mask.Set(7 + i, 8 + i, 1);
    mask.Set(8 + i, 8 + i, 1);
    mask.Set(14 - i, 8 + i, 1);
    mask.Set(13 - i, 8 + i, 1);
  }
  return mask;
}

// The minimise button's bar: 9 × 2, low in the sprite like an underscore.
Mask BarMask() {
  Mask mask(kButtonWidth, kSkinHeight);
  for (int x = 7; x < 16; ++x) {
    mask.Set(x, 14, 1);
    mask.Set(x, 15, 1);
  }
  return mask;
}

void PaintNormalButton(Canvas& canvas, int left, const Mask& glyph) {
  canvas.Paint(glyph.Shifted(1, 1), left, 0, Grey(8), 0.55, left, kButtonWidth);
  canvas.Paint(glyph, left, 0, kGlyphWhite, 1.0, left, kButtonWidth);
}

void PaintLitButton(Canvas& canvas, int left, const Mask& glyph) {
  const Mask glow = glyph.Blurred(2, 2);
  canvas.Paint(glow, left, 0, kGlowBlue, 1.9, left, kButtonWidth);
  canvas.Paint(glyph, left, 0, kGlyphLit, 1.0, left, kButtonWidth);
}

// Normal, lit, and the lit picture one pixel right and down for pressed.
void PaintButtonSprites(Canvas& canvas, int left, const Mask& glyph) {
  PaintBand(canvas, left, 3 * kButtonWidth);
  PaintNormalButton(canvas, left, glyph);
  PaintLitButton(canvas, left + kButtonWidth, glyph);
  PaintLitButton(canvas, left + 2 * kButtonWidth, glyph.Shifted(1, 1));
}

// The caps close the band at both ends: a dark outer edge, then a highlight (left) or a
// shade (right) one pixel in, on the band's face rows.
void PaintCaps(Canvas& canvas) {
  PaintBand(canvas, kLeftCapX, kCapWidth);
  PaintBand(canvas, kRightCapX, kCapWidth);
  for (int y = 0; y < kSkinHeight; ++y) {
    const Rgb band = BandColour(y);
    canvas.Set(kLeftCapX, y, Mix(band, Grey(0), 0.45));
    canvas.Set(kRightCapX + kCapWidth - 1, y, Mix(band, Grey(0), 0.45));
    if (y >= 1 && y < kSkinHeight - 1) {
      canvas.Set(kLeftCapX + 1, y, Mix(band, Grey(255), 0.16));
      canvas.Set(kRightCapX + kCapWidth - 2, y, Mix(band, Grey(0), 0.22));
    }
  }
}

void PaintCaption(Canvas& canvas) {
  PaintBand(canvas, kCaptionX, kCaptionWidth);
  const Mask text = TextMask(kCaptionText, true, 2);
  constexpr int kMargin = 6;
  Mask framed(text.width() + 2 * kMargin, text.height() + 2 * kMargin);
  for (int y = 0; y < text.height(); ++y) {
    for (int x = 0; x < text.width(); ++x) framed.Set(x + kMargin, y + kMargin, text.At(x, y));
  }
  const int left = kCaptionX + 8 - kMargin;
  const int top = 9 - kMargin;
  canvas.Paint(framed.Blurred(2, 3), left, top, kGlowBlue, 1.9, kCaptionX, kCaptionWidth);
  canvas.Paint(framed, left, top, kTextCore, 1.0, kCaptionX, kCaptionWidth);
}

// Every colour the strip is drawn with, or near enough: the band exactly, so the strip
// and the title tile meet without a visible step; the glyph and text colours; and the
// glows over the band as a grid of band greys and opacities.
std::vector<std::uint8_t> StripPalette() {
  PaletteBuilder palette;
  for (int y = 0; y < kSkinHeight; ++y) palette.Add(BandColour(y));
  for (Rgb c : {kGlyphWhite, kGlyphLit, kTextCore, kGlowBlue}) palette.Add(c);
  for (int y = 0; y < kSkinHeight; ++y) {
    palette.Add(Mix(BandColour(y), Grey(0), 0.45));
    if (y >= 1 && y < kSkinHeight - 1) {
      palette.Add(Mix(BandColour(y), Grey(255), 0.16));
      palette.Add(Mix(BandColour(y), Grey(0), 0.22));
    }
  }
  for (int step = 1; step <= 6; ++step) palette.Add(Mix(kGlowBlue, kTextCore, step / 7.0));
  for (int step = 1; step <= 3; ++step) palette.Add(Mix(kTextCore, kGlyphLit, step / 4.0));
  for (int step = 1; step <= 5; ++step) palette.Add(Mix(Grey(8), kGlyphWhite, step / 6.0));
  for (int row : {1, 3, 6, 9, 12, 15, 18, 21}) {
    for (int step = 1; step <= 13 && palette.size() < 256; ++step) {
      palette.Add(Mix(BandColour(row), kGlowBlue, step / 14.0));
    }
  }
  for (int level = 0; palette.size() < 256; level += 3) palette.Add(SteelGrey(level));
  return palette.Finish(256);
}

// A small deterministic generator, so the tile is the same on every run and compiler.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
  // Uniform in [-1, 1].
  double Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 52) - 1.0;
  }

 private:
  std::uint64_t state_;
};

}  // namespace

GifPicture DrawSkinStrip() {
  Canvas canvas(kStripWidth, kSkinHeight);
  PaintButtonSprites(canvas, kCloseX, CrossMask());
  PaintButtonSprites(canvas, kMinimiseX, BarMask());
  PaintCaps(canvas);
  PaintCaption(canvas);
  GifPicture picture;
  picture.width = kStripWidth;
  picture.height = kSkinHeight;
  picture.palette = StripPalette();
  picture.indexes = Quantize(canvas, picture.palette);
  return picture;
}

GifPicture DrawBackgroundTile() {
  constexpr int kWidth = 64;
  // Fine grain: white noise with a touch of its 3 × 3 neighbourhood mixed in. The blur
  // wraps around the edges, so the tile repeats without seams.
  NoiseSource noise(0x5EED5EEDull);
  Mask grain(kWidth, kSkinHeight);
  for (int y = 0; y < kSkinHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) grain.Set(x, y, noise.Next());
  }
  const Mask soft = grain.Blurred(1, 1, true);
  Canvas canvas(kWidth, kSkinHeight);
  for (int y = 0; y < kSkinHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      canvas.Set(x, y, SteelGrey(std::round(58 + 5 * grain.At(x, y) + 9 * soft.At(x, y))));
    }
  }
  PaletteBuilder palette;
  for (int i = 0; i < 64; ++i) palette.Add(SteelGrey(32 + i));
  GifPicture picture;
  picture.width = kWidth;
  picture.height = kSkinHeight;
  picture.palette = palette.Finish(64);
  picture.indexes = Quantize(canvas, picture.palette);
  return picture;
}

GifPicture DrawTitleTile() {
  constexpr int kWidth = 10;
  Canvas canvas(kWidth, kSkinHeight);
  PaintBand(canvas, 0, kWidth);
  PaletteBuilder palette;
  for (int y = 0; y < kSkinHeight; ++y) palette.Add(BandColour(y));
  palette.Add(Grey(0));
  palette.Add(Grey(255));
  GifPicture picture;
  picture.width = kWidth;
  picture.height = kSkinHeight;
  picture.palette = palette.Finish(32);
  picture.indexes = Quantize(canvas, picture.palette);
  return picture;
}

}  // namespace vantorel::tools
