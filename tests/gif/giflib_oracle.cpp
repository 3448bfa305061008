/*
 * Wraps giflib so that it reads from and writes to byte vectors through callbacks, with no files
 * involved. Both readers open a handle through GifReader, walk to the first image descriptor, and
 * then consume the LZW data in one of two ways: as pixels or as raw codes. A handle can serve only
 * one of these, since each advances the same position in the stream. Read failures come back as
 * partially filled results, while encoder failures throw.
 */
#include "tests/gif/giflib_oracle.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vantorel::testing::gif {
namespace {

// The cursor giflib hands back through UserData. It borrows the bytes, and position never exceeds
// their size, so the subtraction in ReadFromMemory cannot wrap.
struct MemoryReader {
  const std::vector<std::uint8_t>* bytes;
  std::size_t position = 0;
};

int ReadFromMemory(GifFileType* file, GifByteType* out, int wanted) {
  auto* reader = static_cast<MemoryReader*>(file->UserData);
  const std::size_t left = reader->bytes->size() - reader->position;
  // A request past the end is cut short: with 10 bytes left and 13 wanted, 10 are returned, and
  // giflib takes the short count as a read error. A negative request becomes 0 before the cast to
  // unsigned.
  const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
  std::memcpy(out, reader->bytes->data() + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

int WriteToMemory(GifFileType* file, const GifByteType* in, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(file->UserData);
  out->insert(out->end(), in, in + length);
  return length;
}

// Owns the giflib handle but not the GIF bytes, which must outlive it. giflib keeps the address of
// reader_, so the object must stay where it was built; hence no copying.
class GifReader {
 public:
  explicit GifReader(const std::vector<std::uint8_t>& gif) : reader_{&gif} {
    int error = 0;
    file_ = DGifOpen(&reader_, ReadFromMemory, &error);
  }
  ~GifReader() {
    if (file_ != nullptr) DGifCloseFile(file_, nullptr);
  }
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;
  GifFileType* get() const { return file_; }
  // giflib reads through ReadFromMemory exactly what it needs, so after the image
  // descriptor this is the LZW minimum code size.
  std::uint8_t LastByteRead() const {
    return reader_.position > 0 ? (*reader_.bytes)[reader_.position - 1] : 0;
  }

  // Skips extensions up to the first image descriptor and reads it; false if none.
  bool FindImage() {
    if (file_ == nullptr) return false;
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(file_, &type) == GIF_ERROR) return false;
      // Reading the descriptor also consumes any local colour table and the code size byte, which
      // is what makes LastByteRead meaningful right afterwards.
      if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(file_) != GIF_ERROR;
      if (type != EXTENSION_RECORD_TYPE) return false;
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(file_, &code, &block) == GIF_ERROR) return false;
      // A null block marks the extension's terminator. The sub-blocks must be drained up to it, or
      // the next record type would be read from the middle of the extension.
      while (block != nullptr) {
        if (DGifGetExtensionNext(file_, &block) == GIF_ERROR) return false;
      }
    }
  }

 private:
  MemoryReader reader_;
  GifFileType* file_ = nullptr;
};

ColorMapObject* MakeMap(const std::vector<std::uint8_t>& table) {
  if (table.empty()) return nullptr;
  const int count = static_cast<int>(table.size() / 3);
  std::vector<GifColorType> colours(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    colours[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
  }
  ColorMapObject* map = GifMakeMapObject(count, colours.data());
  // giflib accepts only power-of-two colour counts: 12 bytes give 4 colours and pass, 9 bytes give
  // 3 and end here.
  if (map == nullptr) throw std::runtime_error("giflib refused a colour table");
  return map;
}

}  // namespace

ReferenceImage DecodeWithGiflib(const std::vector<std::uint8_t>& gif) {
  ReferenceImage image;
  GifReader reader(gif);
  if (!reader.FindImage()) return image;
  GifFileType* file = reader.get();
  image.found = true;
  image.width = file->Image.Width;
  image.height = file->Image.Height;
  // A local table takes precedence over the global one. The map belongs to giflib, so its colours
  // are copied out before the reader closes.
  const ColorMapObject* map = file->Image.ColorMap ? file->Image.ColorMap : file->SColorMap;
  if (map != nullptr) {
    for (int i = 0; i < map->ColorCount; ++i) {
      image.colourTable.push_back(map->Colors[i].Red);
      image.colourTable.push_back(map->Colors[i].Green);
      image.colourTable.push_back(map->Colors[i].Blue);
    }
  }
  // One pixel per call, so that after an error it is known how many came out right.
  // The call for the last pixel also reads the rest of the data and may fail on it
  // with its pixel already produced; that pixel is left out rather than guessed.
  const long total = static_cast<long>(image.width) * image.height;
  image.pixels.reserve(static_cast<std::size_t>(total));
  for (long i = 0; i < total; ++i) {
    GifPixelType pixel = 0;
    if (DGifGetLine(file, &pixel, 1) == GIF_ERROR) return image;
    image.pixels.push_back(pixel);
  }
  image.complete = true;
  return image;
}

CodeCensus CensusWithGiflib(const std::vector<std::uint8_t>& gif) {
  CodeCensus census;
  GifReader reader(gif);
  if (!reader.FindImage()) return census;
  census.read = true;
  const int clearCode = 1 << reader.LastByteRead();
  // The clear code is followed by the end code, then the first free slot: minimum code size 2
  // gives 4, 5 and 6.
  int tableLength = clearCode + 2;
  bool first = true;
  bool sawClear = false;
  for (;;) {
    int code = 0;
    // giflib reports the end code as -1, so neither it nor a failed read is counted.
    if (DGifGetLZCodes(reader.get(), &code) == GIF_ERROR || code == -1) break;
    ++census.codes;
    if (code == clearCode) {
      if (sawClear) ++census.midStreamClears;
      sawClear = true;
      tableLength = clearCode + 2;
      first = true;
      continue;
    }
    // The first code after a clear has no predecessor to extend, so it defines no entry and the
    // length stays put.
    if (first) {
      first = false;
      continue;
    }
    if (tableLength == 4096) {
      ++census.codesWithFullTable;
      continue;
    }
    // Compared before the length grows, because the slot is the one this very code defines. With
    // clear code 4, the codes 4 1 2 6 8 move the length from 6 to 7 to 8, and the final 8 is
    // counted.
    if (code == tableLength) ++census.codesEqualToTableLength;
    ++tableLength;
  }
  return census;
}

std::vector<std::uint8_t> EncodeWithGiflib(const ReferencePicture& picture) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* file = EGifOpen(&out, WriteToMemory, &error);
  if (file == nullptr) throw std::runtime_error("EGifOpen failed");
  EGifSetGifVersion(file, true);
  // After the first failure the remaining writes are short-circuited, yet control still reaches
  // the close and the frees below.
  bool ok = true;
  ColorMapObject* global = MakeMap(picture.globalTable);
  const int resolution = global ? global->BitsPerPixel : 8;
  ok = ok && EGifPutScreenDesc(file, picture.screenWidth, picture.screenHeight, resolution, 0,
                               global) != GIF_ERROR;
  for (const ReferenceExtension& extension : picture.extensions) {
    ok = ok && EGifPutExtensionLeader(file, extension.label) != GIF_ERROR;
    for (const auto& sub : extension.blocks) {
      ok = ok && EGifPutExtensionBlock(file, static_cast<int>(sub.size()), sub.data()) != GIF_ERROR;
    }
    ok = ok && EGifPutExtensionTrailer(file) != GIF_ERROR;
  }
  ColorMapObject* local = MakeMap(picture.localTable);
  ok = ok && EGifPutImageDesc(file, picture.left, picture.top, picture.width, picture.height,
                              picture.interlaced, local) != GIF_ERROR;
  std::vector<GifPixelType> line(static_cast<std::size_t>(picture.width));
  for (int y = 0; ok && y < picture.height; ++y) {
    // EGifPutLine takes a mutable buffer, so each row is copied out of the const picture; at width
    // 3, row 2 starts at index 6. The pixels must hold width * height entries.
    std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width,
                picture.width, line.begin());
    ok = EGifPutLine(file, line.data(), picture.width) != GIF_ERROR;
  }
  // The close stands left of && so that it runs even after an earlier failure; it also writes the
  // trailer and releases the handle.
  ok = EGifCloseFile(file, &error) != GIF_ERROR && ok;
  // giflib made its own copies of both maps, so these are still ours to free, and doing it before
  // the throw covers both outcomes. A null map is accepted.
  GifFreeMapObject(global);
  GifFreeMapObject(local);
  if (!ok) throw std::runtime_error("giflib could not write the picture, error " + std::to_string(error));
  return out;
}

}  // namespace vantorel::testing::gif
