// Checks every address map must pass whatever bytes it was built from, shared by the
// fuzz targets of the format parsers: names are text without NULs, each section lies in
// a table entry the file could hold, and Locate agrees with a plain walk of the
// sections (the first whose file range holds the offset, its address wrapped to 32 bits
// for the sections of 32-bit images) at every offset of a small file and at every
// section's edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/address_map.h"
#include "tests/fuzz/fuzz_support.h"

namespace vantorel::fuzz {

inline void CheckLocation(const AddressMap& map, std::uint64_t offset) {
  const std::optional<Location> where = map.Locate(offset);
  for (std::size_t i = 0; i < map.sections.size(); ++i) {
    const MappedSection& s = map.sections[i];
    if (offset < s.fileOffset || offset - s.fileOffset >= s.size) continue;
    FUZZ_CHECK(where && where->section == static_cast<int>(i));
    if (!s.loaded) {
      FUZZ_CHECK(!where->address);
      return;
    }
    std::uint64_t address = s.address + (offset - s.fileOffset);
    if (s.narrow) address &= 0xFFFFFFFFu;
    FUZZ_CHECK(where->address == address);
    return;
  }
  FUZZ_CHECK(!where);
}

// `smallestEntry`: the fewest bytes of the file a section of this format is read from.
inline void CheckAddressMap(const AddressMap& map, std::span<const std::uint8_t> data, std::size_t smallestEntry) {
  FUZZ_CHECK(map.format != FileFormat::Raw);
  if (map.format == FileFormat::PlainData) {
    FUZZ_CHECK(map.sections.empty() && map.slices.empty() && !map.imageBase && map.Describe() == "plain data");
    FUZZ_CHECK(!map.Locate(0));
    return;
  }
  FUZZ_CHECK(map.bits == 32 || map.bits == 64);
  FUZZ_CHECK(!map.Describe().empty() && map.imageBase.has_value());
  // Slices of a universal file may overlap, each giving its own copy of a section.
  const std::size_t copies = map.slices.empty() ? 1 : map.slices.size();
  FUZZ_CHECK(map.sections.size() <= copies * (data.size() / smallestEntry));
  for (const MappedSection& s : map.sections) {
    FUZZ_CHECK(s.name.find('\0') == std::string::npos && s.name.size() <= 2 * 1024);
    if (!s.loaded) FUZZ_CHECK(s.address == 0);
    // Only a universal file mixes word sizes.
    if (map.format != FileFormat::MachOUniversal) FUZZ_CHECK(s.narrow == (map.bits == 32));
  }
  const std::size_t every = data.size() < 0x10000 ? data.size() : 0x10000;
  for (std::size_t offset = 0; offset <= every; ++offset) CheckLocation(map, offset);
  for (const MappedSection& s : map.sections) {
    for (std::uint64_t offset : {s.fileOffset - 1, s.fileOffset, s.fileOffset + s.size - 1, s.fileOffset + s.size})
      CheckLocation(map, offset);
  }
  // The map is a function of the bytes: a second build gives the same.
  const AddressMap again = BuildAddressMap(data);
  FUZZ_CHECK(again.Describe() == map.Describe() && again.sections.size() == map.sections.size());
}

}  // namespace vantorel::fuzz
