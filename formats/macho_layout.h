// Where the address map looks in a Mach-O file: the magic numbers, the header, the
// segment load commands and their section records (32- and 64-bit), and the universal
// header. Shared with the tests' Mach-O builder.
#pragma once

#include <cstdint>

namespace vantorel::macho_layout {

// The first u32 read little-endian.
inline constexpr std::uint32_t kMagic32 = 0xFEEDFACE;     // 32-bit, little-endian file
inline constexpr std::uint32_t kMagic64 = 0xFEEDFACF;     // 64-bit, little-endian file
inline constexpr std::uint32_t kMagic32Big = 0xCEFAEDFE;  // 32-bit, big-endian file
inline constexpr std::uint32_t kMagic64Big = 0xCFFAEDFE;  // 64-bit, big-endian file
// The first u32 read big-endian (universal headers are always big-endian).
inline constexpr std::uint32_t kUniversal = 0xCAFEBABE;
inline constexpr std::uint32_t kUniversal64 = 0xCAFEBABF;

inline constexpr std::uint32_t kCpuTypeAt = 4, kCpuSubtypeAt = 8, kCommandCountAt = 16,
                               kCommandsSizeAt = 20;
inline constexpr std::uint32_t kHeaderSize32 = 28, kHeaderSize64 = 32;

inline constexpr std::uint32_t kSegment32 = 0x1;   // LC_SEGMENT
inline constexpr std::uint32_t kSegment64 = 0x19;  // LC_SEGMENT_64

// Field offsets of a segment command and of its section records.
struct SegmentFields {
  std::uint32_t name, vmaddr, fileoff, filesize, sectionCount, size;
};
inline constexpr SegmentFields kSegmentFields32 = {8, 24, 32, 36, 48, 56};
inline constexpr SegmentFields kSegmentFields64 = {8, 24, 40, 48, 64, 72};
struct SectionFields {
  std::uint32_t name, segment, addr, size, offset, flags, recordSize;
};
inline constexpr SectionFields kSectionFields32 = {0, 16, 32, 36, 40, 56, 68};
inline constexpr SectionFields kSectionFields64 = {0, 16, 32, 40, 48, 64, 80};
inline constexpr std::uint32_t kNameSize = 16;

// Section types (flags & 0xFF) whose bytes are zeros made at load time, not in the file.
inline constexpr std::uint32_t kZeroFill = 0x1, kGigabyteZeroFill = 0xC, kThreadLocalZeroFill = 0x12;

// Universal header: the slice count at 4, then one record per slice at 8.
inline constexpr std::uint32_t kSliceCountAt = 4, kSlicesAt = 8;
inline constexpr std::uint32_t kSliceRecord32 = 20, kSliceRecord64 = 32;
// Java class files open with the same magic; their version (45 and up) stands where a
// universal file keeps its slice count, which is small.
inline constexpr std::uint32_t kMostSlices = 44;

inline constexpr std::uint32_t kCpuArch64 = 0x01000000, kCpuArch64With32BitPointers = 0x02000000;

}  // namespace vantorel::macho_layout
