// Draws the three skin pictures and writes them as GIF files into the given directory
// (the source tree's resources/ when run through the skin_images target):
// skin.gif (GIF87a), skinbg.gif and skintm.gif (GIF89a).
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/skin_images/gif_encoder.h"
#include "tools/skin_images/skin_art.h"

namespace {

// The stream's failure state sticks, so one test at the end covers the open, the write and the
// close. Opening empties an existing file, so a write that fails afterwards does not leave the old
// picture in place.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may reach the disk only here, so the state is read after the close; the
  // destructor would lose such an error.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  using namespace vantorel::tools;
  const std::string directory = argv[1];
  try {
    struct Output {
      const char* name;
      GifPicture picture;
      GifVersion version;
    };
    // All three pictures are drawn before the first file is opened, so an exception while drawing
    // leaves the directory untouched. Encoding runs per file, so a failure there can leave earlier
    // files already written.
    const Output outputs[] = {
        {"skin.gif", DrawSkinStrip(), GifVersion::k87a},
        {"skinbg.gif", DrawBackgroundTile(), GifVersion::k89a},
        {"skintm.gif", DrawTitleTile(), GifVersion::k89a},
    };
    for (const Output& output : outputs) {
      const std::string path = directory + "/" + output.name;
      if (!WriteFile(path, EncodeGif(output.picture, output.version))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("%s: %u x %u, %zu colours\n", path.c_str(), output.picture.width,
                  output.picture.height, output.picture.palette.size() / 3);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot draw the skin images: %s\n", error.what());
    return 1;
  }
  return 0;
}
