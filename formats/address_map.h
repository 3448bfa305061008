// What an executable file is and where its bytes are loaded: the format, machine, word
// size, byte order and image base of a file, and its sections (file range, load address,
// name), so that a file offset can be turned into an address and a section name. Built
// from the headers and tables of a file view (PE, ELF, Mach-O thin and universal), or for
// raw data from a base address the user gives. The map owns copies of everything it
// keeps and holds no pointer into the view. Plain values: safe to copy between threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/file_bytes.h"

namespace vantorel {

enum class FileFormat {
  PlainData,       // nothing recognised, no base given: offsets only
  Raw,             // raw data loaded at a base the user gave
  Pe,              // PE32 or PE32+ image
  Elf,             // ELF32 or ELF64, either byte order
  MachO,           // one Mach-O image
  MachOUniversal,  // a universal (fat) file holding several Mach-O slices
};

struct MappedSection {
  std::string name;
  std::uint64_t fileOffset = 0;  // from the start of the whole file
  std::uint64_t size = 0;        // bytes in the file
  std::uint64_t address = 0;     // load address of the first byte
  bool loaded = true;            // false: the section is not part of the loaded image
                                 // (ELF sections without SHF_ALLOC), so it has no address
  bool narrow = false;           // of a 32-bit image: its addresses wrap at 2^32
};

// One slice of a universal file.
struct MachOSlice {
  std::string machine;
  std::uint64_t fileOffset = 0;
  std::uint64_t size = 0;
  int bits = 0;
  ByteOrder byteOrder = ByteOrder::Little;
};

struct Location {
  std::optional<std::uint64_t> address;  // empty when the section is not loaded
  int section = -1;                      // index into sections, -1 for raw data
};

struct AddressMap {
  FileFormat format = FileFormat::PlainData;
  std::string formatName = "plain data";  // "PE32", "PE32+", "ELF64", "Mach-O", "raw", ...
  std::string machine;                    // "x86-64", "arm64", ...; empty when none
  int bits = 0;                           // 32 or 64 (a universal file: its first slice's);
                                          // 0 for raw and plain data
  ByteOrder byteOrder = ByteOrder::Little;
  std::optional<std::uint64_t> imageBase;
  std::vector<MappedSection> sections;  // in the file's table order
  std::vector<MachOSlice> slices;       // universal files only

  // Where the byte at `offset` is loaded: the first section in table order whose file
  // range holds it, its address wrapped at 2^32 when the section is narrow. Raw data:
  // base + offset, no section. Empty for plain data and for offsets no section holds.
  std::optional<Location> Locate(std::uint64_t offset) const;

  // The one-line description: "ELF64 x86-64 little-endian", "PE32 i386, base
  // 0x7BC00000", "Mach-O arm64", "Mach-O universal (x86_64, arm64)", "raw, base
  // 0x08000000", "plain data".
  std::string Describe() const;

  // Whether offsets of this file can be turned into addresses at all.
  bool HasAddresses() const { return format != FileFormat::PlainData; }
};

// Examines the headers of `view` and returns the map of the first format that
// recognises it (PE, ELF, Mach-O), else plain data. Reads only headers and tables, each
// checked to lie inside the view; a damaged table gives the entries that lie wholly
// inside it and no more.
AddressMap BuildAddressMap(FileBytes view);

// Raw data loaded at `base`.
AddressMap RawAddressMap(std::uint64_t base);

// The format parsers BuildAddressMap tries, in its order; each returns false, leaving
// `map` untouched, when the view is not of its format.
bool BuildPeAddressMap(FileBytes view, AddressMap& map);
bool BuildElfAddressMap(FileBytes view, AddressMap& map);
bool BuildMachOAddressMap(FileBytes view, AddressMap& map);

// "0x" and the address as the detail view writes it: at least 8 upper-case digits.
std::string FormatBase(std::uint64_t address);

}  // namespace vantorel
