// Skin bitmaps: a GIF carried as an RT_RCDATA resource, decoded by GifDecoder straight
// into the pixels of a top-down DIB section. The caller owns the bitmap it gets (the
// frame keeps its three until the process ends); the resource bytes stay where the
// system loaded them. Dialog thread, one decoder at a time.
#pragma once

#include <windows.h>

#include <span>

#include "skin/gif_decoder.h"

namespace vantorel {

// The bitmap handle of a DIB section made by LoadSkinBitmap, or null for none.
using SkinBitmap = HBITMAP;

// Points the decoder's data at the RT_RCDATA resource `name` of `instance`, in place
// (not copied). 1 when the resource was found, loaded and is not empty; 0 otherwise,
// with the decoder's data left as they were.
int FindSkinResource(GifDecoder& decoder, HINSTANCE instance, const char* name);

// The header of the DIB for the image FindImage found: imageWidth wide, imageHeight
// rows top-down, 1, 4 or 8 bits per pixel for a paletteCapacity of 2, 16 or 256, and
// exactly colourCount palette entries.
void FillBitmapHeader(const GifDecoder& decoder, BITMAPINFOHEADER& header);

// The GIF colour table as RGBQUADs: entry i from the triple at colourTable + 3 i, with
// rgbReserved 0. Fills the first min(colourCount, entries.size()) entries.
void ConvertPalette(const GifDecoder& decoder, std::span<RGBQUAD> entries);

// Decodes resource `name` into a new DIB section; `window` only lends its device
// context. Null when the resource is missing or empty, is not a GIF or holds no image,
// or a device context, the header block, the DIB section or the decode cannot be had;
// no message is shown. The decoder holds no string table afterwards.
SkinBitmap LoadSkinBitmap(GifDecoder& decoder, HINSTANCE instance, HWND window, const char* name);

// LoadSkinBitmap's steps after the resource was found, for GIF bytes the decoder's data
// already point at: the header, the image, the DIB section and the decode. Null on the
// same failures.
SkinBitmap MakeSkinBitmap(GifDecoder& decoder, HWND window);

}  // namespace vantorel
