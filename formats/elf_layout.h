// Where the address map looks in an ELF file: the identification bytes and the fields of
// the file header, section header and program header it reads, for both classes.
// Shared with the tests' ELF builder.
#pragma once

#include <cstdint>

namespace vantorel::elf_layout {

inline constexpr std::uint8_t kMagic[4] = {0x7F, 'E', 'L', 'F'};
inline constexpr std::uint32_t kClassAt = 4;  // 1: 32-bit, 2: 64-bit
inline constexpr std::uint32_t kDataAt = 5;   // 1: little-endian, 2: big-endian
inline constexpr std::uint8_t kClass32 = 1, kClass64 = 2;
inline constexpr std::uint8_t kDataLittle = 1, kDataBig = 2;

// Field offsets of the file header (32-bit class, 64-bit class).
struct HeaderFields {
  std::uint32_t machine, phoff, shoff, phentsize, phnum, shentsize, shnum, shstrndx, size;
};
inline constexpr HeaderFields kHeader32 = {18, 28, 32, 42, 44, 46, 48, 50, 52};
inline constexpr HeaderFields kHeader64 = {18, 32, 40, 54, 56, 58, 60, 62, 64};

// Field offsets of a section header.
struct SectionFields {
  std::uint32_t name, type, flags, addr, offset, size, link, entrySize;
};
inline constexpr SectionFields kSection32 = {0, 4, 8, 12, 16, 20, 24, 40};
inline constexpr SectionFields kSection64 = {0, 4, 8, 16, 24, 32, 40, 64};

// Field offsets of a program header.
struct SegmentFields {
  std::uint32_t type, offset, vaddr, filesz, align, entrySize;
};
inline constexpr SegmentFields kSegment32 = {0, 4, 8, 16, 28, 32};
inline constexpr SegmentFields kSegment64 = {0, 8, 16, 32, 48, 56};

inline constexpr std::uint32_t kSectionNull = 0;     // SHT_NULL
inline constexpr std::uint32_t kSectionNoBits = 8;   // SHT_NOBITS: no bytes in the file
inline constexpr std::uint64_t kFlagAlloc = 2;       // SHF_ALLOC: loaded with the image
inline constexpr std::uint32_t kSegmentLoad = 1;     // PT_LOAD
inline constexpr std::uint16_t kIndexExtended = 0xFFFF;  // SHN_XINDEX in e_shstrndx

}  // namespace vantorel::elf_layout
