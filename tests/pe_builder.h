// Builds small PE32 and PE32+ images for tests: a DOS header, the "PE" signature, a file
// header, an optional header of the usual size and a section table, with zeroed raw
// data the test may write values into. The images are made to be read, not loaded.
// Header-only, so any test can use it; pure functions, safe from any thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/section_map.h"
#include "tests/test_support.h"

namespace vantorel::testing {

struct PeSection {
  std::string name;  // up to 8 bytes are written; longer names are cut
  std::uint32_t virtualAddress = 0;
  std::uint32_t sizeOfRawData = 0;
  std::uint32_t pointerToRawData = 0;
  std::uint32_t virtualSize = 0;  // 0: the same as sizeOfRawData
};

struct PeImage {
  bool pe32Plus = false;
  std::uint64_t imageBase = 0x00400000;
  std::uint32_t lfanew = 0x80;  // where "PE" goes; for a far e_lfanew patch offset 60 after
                                // building rather than grow the image to reach it
  std::optional<std::uint16_t> optionalHeaderMagic;   // default 0x10B or 0x20B
  std::optional<std::uint16_t> sizeOfOptionalHeader;  // default 224 or 240
  std::optional<std::uint16_t> numberOfSections;      // default sections.size()
  std::vector<PeSection> sections;
  // Size of the file; 0 makes it just long enough for the headers and every section's
  // raw data.
  std::uint32_t fileSize = 0;
};

// File offset of section header i in an image built from `image`.
inline std::size_t SectionHeaderOffset(const PeImage& image, std::size_t i) {
  const std::uint16_t optional = image.sizeOfOptionalHeader.value_or(
      image.pe32Plus ? pe_layout::kOptionalSize64 : pe_layout::kOptionalSize32);
  return image.lfanew + pe_layout::kOptionalHeaderAt + optional + pe_layout::kSectionHeaderSize * i;
}

inline std::vector<std::uint8_t> BuildPeImage(const PeImage& image) {
  using namespace pe_layout;
  std::vector<std::uint8_t> bytes;
  const std::size_t h = image.lfanew;
  const std::uint16_t optionalSize =
      image.sizeOfOptionalHeader.value_or(image.pe32Plus ? kOptionalSize64 : kOptionalSize32);
  const std::size_t headersEnd = SectionHeaderOffset(image, image.sections.size());

  bytes.resize(headersEnd);
  Put16(bytes, 0, kDosMagic);
  Put32(bytes, kLfanewAt, image.lfanew);
  Put32(bytes, h, 0x00004550);  // "PE\0\0"
  // File header.
  Put16(bytes, h + 4, image.pe32Plus ? 0x8664 : 0x014C);  // Machine
  Put16(bytes, h + kSectionCountAt,
        image.numberOfSections.value_or(static_cast<std::uint16_t>(image.sections.size())));
  Put16(bytes, h + kOptionalSizeAt, optionalSize);
  Put16(bytes, h + 22, image.pe32Plus ? 0x0022 : 0x0102);  // Characteristics: executable
  // Optional header: the fields a reader of images looks at first.
  const std::size_t o = h + kOptionalHeaderAt;
  if (optionalSize >= 2)
    Put16(bytes, o, image.optionalHeaderMagic.value_or(image.pe32Plus ? kMagicPe32Plus : kMagicPe32));
  if (optionalSize >= 64) {
    if (image.pe32Plus) {
      Put64(bytes, h + kImageBase64At, image.imageBase);
    } else {
      Put32(bytes, h + kImageBase32At, static_cast<std::uint32_t>(image.imageBase));
    }
    Put32(bytes, o + 32, 0x1000);  // SectionAlignment
    Put32(bytes, o + 36, 0x200);   // FileAlignment
  }

  std::size_t end = headersEnd;
  for (std::size_t i = 0; i < image.sections.size(); ++i) {
    const PeSection& s = image.sections[i];
    const std::size_t at = SectionHeaderOffset(image, i);
    for (std::size_t c = 0; c < s.name.size() && c < 8; ++c)
      bytes[at + c] = static_cast<std::uint8_t>(s.name[c]);
    Put32(bytes, at + 8, s.virtualSize != 0 ? s.virtualSize : s.sizeOfRawData);
    Put32(bytes, at + 12, s.virtualAddress);
    Put32(bytes, at + 16, s.sizeOfRawData);
    Put32(bytes, at + 20, s.pointerToRawData);
    Put32(bytes, at + 36, 0x60000020);  // Characteristics: code, readable, executable
    if (s.sizeOfRawData != 0)
      end = std::max<std::size_t>(end, std::size_t{s.pointerToRawData} + s.sizeOfRawData);
  }
  bytes.resize(image.fileSize != 0 ? image.fileSize : end);
  return bytes;
}

}  // namespace vantorel::testing
