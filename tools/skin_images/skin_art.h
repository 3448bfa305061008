// Draws the three skin pictures of the dialog's frame: the title-bar strip with the
// button sprites, end caps and caption; the body's noise tile; the title fill tile.
// Pure functions returning finished palette pictures; any thread.
#pragma once

#include "tools/skin_images/gif_encoder.h"

namespace vantorel::tools {

// Strip layout, all pieces 30 pixels high: six 22-pixel button sprites (close normal,
// lit, pressed, then minimise the same), the left cap, the caption, the right cap.
inline constexpr int kSkinHeight = 30;
inline constexpr int kButtonWidth = 22;
inline constexpr int kCloseX = 0;
inline constexpr int kMinimiseX = 3 * kButtonWidth;
inline constexpr int kLeftCapX = 132;
inline constexpr int kCapWidth = 10;
inline constexpr int kCaptionX = 142;
inline constexpr int kCaptionWidth = 285;
inline constexpr int kRightCapX = 427;
inline constexpr int kStripWidth = 437;

// 437 × 30, 256 colours.
GifPicture DrawSkinStrip();
// 64 × 30, 64 colours; tiles without seams.
GifPicture DrawBackgroundTile();
// 10 × 30, 32 colours; the strip's band, column for column.
GifPicture DrawTitleTile();

}  // namespace vantorel::tools
