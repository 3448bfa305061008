// The PE section map: whether the last scanned file is a PE image, its image base and a
// copy of every section header's first 24 bytes, so hit offsets can be turned into load
// addresses after the file has been unmapped. The map owns its copies and never keeps a
// pointer into the view it was built from. Not thread-safe: its owner's thread only.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "platform/file_bytes.h"

namespace vantorel {

// Where the map looks in a PE file; shared with the tests' image builder.
namespace pe_layout {
inline constexpr std::uint16_t kDosMagic = 0x5A4D;        // "MZ" at offset 0
inline constexpr std::uint32_t kLfanewAt = 60;            // u32: offset h of "PE"
inline constexpr std::uint16_t kPeSignature = 0x4550;     // "PE" at h (next 2 bytes unchecked)
inline constexpr std::uint32_t kSectionCountAt = 6;       // u16 NumberOfSections at h + 6
inline constexpr std::uint32_t kOptionalSizeAt = 20;      // u16 SizeOfOptionalHeader at h + 20
inline constexpr std::uint32_t kOptionalHeaderAt = 24;    // optional header at h + 24
inline constexpr std::uint16_t kMagicPe32 = 0x10B;        // u16 at h + 24
inline constexpr std::uint16_t kMagicPe32Plus = 0x20B;
inline constexpr std::uint32_t kImageBase32At = 24 + 28;  // u32 at h + 52
inline constexpr std::uint32_t kImageBase64At = 24 + 24;  // u64 at h + 48
inline constexpr std::uint32_t kOptionalSize32 = 224;     // the usual sizes of the
inline constexpr std::uint32_t kOptionalSize64 = 240;     // optional header
inline constexpr std::uint32_t kSectionHeaderSize = 40;   // of which 24 bytes are kept
}  // namespace pe_layout

// The first 24 bytes of an IMAGE_SECTION_HEADER, byte for byte (little-endian numbers).
struct SectionRecord {
  static constexpr std::size_t kSize = 24;
  std::array<std::uint8_t, kSize> bytes{};

  // Name, NUL-padded; eight characters leave no terminating NUL.
  std::span<const std::uint8_t, 8> name() const { return std::span(bytes).first<8>(); }
  std::uint32_t virtualSize() const { return Field(8); }
  std::uint32_t virtualAddress() const { return Field(12); }
  std::uint32_t sizeOfRawData() const { return Field(16); }
  std::uint32_t pointerToRawData() const { return Field(20); }

 private:
  std::uint32_t Field(std::size_t at) const { return LoadLittleEndian32(bytes.data() + at); }
};

class SectionMap {
 public:
  int isPeImage = 0;            // 1 when the last file built from was a PE image
  bool is64 = false;            // PE32+ (optional header magic 0x20B)
  std::uint64_t imageBase = 0;  // ImageBase; 32-bit for PE32 images
  int sectionCount = 0;         // records in `sections`
  std::vector<SectionRecord> sections;  // in the file's order

  // Empties the map, then examines `view`. A file is a PE image when it starts with
  // "MZ", the u32 at 60 points at "PE", and the file header and the optional header's
  // magic and ImageBase all lie inside the view; anything else is plain data and leaves
  // the map empty. The section table starts right after the optional header (its size
  // taken from SizeOfOptionalHeader); only the records that lie wholly inside the view
  // are kept, so a truncated table gives fewer records than NumberOfSections says.
  // Never reads outside `view`.
  void BuildSectionMap(FileBytes view);

  // Empties the map: plain data, no sections.
  void Clear();

  // The load address of the byte at file offset `offset`: imageBase + VirtualAddress +
  // (offset - PointerToRawData) of the first section, in table order, whose raw data
  // holds the offset, and that section's index in `sectionIndex`. PE32 addresses wrap
  // at 2^32, PE32+ addresses at 2^64. 0 when no section holds the offset (or the address
  // works out to 0); `sectionIndex` is then -1.
  std::uint64_t TranslateOffset(std::uint32_t offset, int& sectionIndex) const;

  // The name of record i: its Name up to the first NUL, at most 8 bytes. Empty for an
  // index that names no record.
  std::string SectionName(int i) const;
};

// An address as the detail view shows it: a full stop and at least 8 upper-case
// hexadecimal digits (".%08lX"), more when the address needs them (PE32+ images).
std::string FormatAddress(std::uint64_t address);

}  // namespace vantorel
