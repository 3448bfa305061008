/*
 * Turns file offsets into load addresses and words a one-line description of the format.
 * BuildAddressMap takes the first parser that accepts the view, RawAddressMap only a base; Locate
 * and Describe then read the finished map, branching on its format.
 */
#include "formats/address_map.h"

#include "scan/section_map.h"

namespace vantorel {

std::optional<Location> AddressMap::Locate(std::uint64_t offset) const {
  if (format == FileFormat::Raw) return Location{imageBase.value_or(0) + offset, -1};
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const MappedSection& s = sections[i];
    // The lower bound is tested first so the subtraction cannot wrap, and no fileOffset + size is
    // formed that could overflow. With fileOffset 0x400 and size 0x200, offset 0x5FF is held and
    // 0x600 is not.
    if (offset < s.fileOffset || offset - s.fileOffset >= s.size) continue;
    Location where;
    where.section = static_cast<int>(i);
    if (s.loaded) {
      std::uint64_t address = s.address + (offset - s.fileOffset);
      // A 32-bit image's addresses wrap as its loader's arithmetic would.
      if (s.narrow) address &= 0xFFFFFFFFu;
      where.address = address;
    }
    // An unloaded section also ends the search, with address left empty, even if a later section
    // overlaps it.
    return where;
  }
  return std::nullopt;
}

// "0x" replaces the first character of FormatAddress's text.
std::string FormatBase(std::uint64_t address) { return "0x" + FormatAddress(address).substr(1); }

std::string AddressMap::Describe() const {
  switch (format) {
    case FileFormat::PlainData:
      return "plain data";
    case FileFormat::Raw:
      return "raw, base " + FormatBase(imageBase.value_or(0));
    case FileFormat::Pe:
      return formatName + " " + machine + ", base " + FormatBase(imageBase.value_or(0));
    case FileFormat::Elf:
      return formatName + " " + machine + (byteOrder == ByteOrder::Little ? " little-endian" : " big-endian");
    case FileFormat::MachO:
      return formatName + " " + machine;
    case FileFormat::MachOUniversal: {
      std::string text = formatName + " (";
      for (std::size_t i = 0; i < slices.size(); ++i) text += (i ? ", " : "") + slices[i].machine;
      return text + ")";
    }
  }
  return formatName;
}

AddressMap BuildAddressMap(FileBytes view) {
  AddressMap map;
  if (BuildPeAddressMap(view, map) || BuildElfAddressMap(view, map) || BuildMachOAddressMap(view, map))
    return map;
  return AddressMap{};
}

AddressMap RawAddressMap(std::uint64_t base) {
  AddressMap map;
  map.format = FileFormat::Raw;
  map.formatName = "raw";
  map.imageBase = base;
  return map;
}

}  // namespace vantorel
