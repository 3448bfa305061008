// Builds small ELF and Mach-O files for tests, laid out as their formats document them:
// an ELF header, program headers, section data, a name table and a section header
// table; a Mach-O header with segment commands and section records, and universal
// files around such images. Made to be read, not run. Header-only; pure functions.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/elf_layout.h"
#include "formats/macho_layout.h"

namespace vantorel::testing {

// PutNumber and PutText write fields at absolute positions and lengthen the byte vector when
// needed. BuildElf and BuildMachO use them to turn a description into a header and its tables,
// then extend the file to the farthest byte range described. Section and segment contents stay
// zero, so a caller that needs data there writes it into the returned vector. BuildUniversal wraps
// finished images without looking inside them. Offsets, addresses and sizes are stored as the
// caller gave them, with no check that they agree.
inline void PutNumber(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, unsigned width,
                      bool big) {
  if (bytes.size() < at + width) bytes.resize(at + width);
  for (unsigned i = 0; i < width; ++i) {
    // For 0x01020304 in four bytes, the first shift is 24 in big order, giving 01, and 0 in little
    // order, giving 04. Bits above the width are dropped; width must not exceed 8, as a 64-bit
    // value cannot be shifted further.
    const unsigned shift = 8 * (big ? width - 1 - i : i);
    bytes[at + i] = static_cast<std::uint8_t>(value >> shift);
  }
}
// Writes no terminator: a fixed-size name field relies on the bytes after the text already being
// zero.
inline void PutText(std::vector<std::uint8_t>& bytes, std::size_t at, const std::string& text) {
  if (bytes.size() < at + text.size()) bytes.resize(at + text.size());
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at));
}

// BuildElf fills one of these by position for ".shstrtab", so the order of the fields matters.
struct ElfSection {
  std::string name;
  std::uint32_t type = 1;  // SHT_PROGBITS
  std::uint64_t flags = 2; // SHF_ALLOC
  std::uint64_t address = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};
// There is no separate memory size or physical address: BuildElf writes filesz and vaddr a second
// time for those.
struct ElfSegment {
  std::uint32_t type = 1;  // PT_LOAD
  std::uint64_t offset = 0, vaddr = 0, filesz = 0, align = 0x1000;
};
struct ElfImage {
  bool wide = true;
  bool big = false;
  std::uint16_t machine = 62;
  std::vector<ElfSection> sections;  // after the null section; ".shstrtab" is added last
  std::vector<ElfSegment> segments;
  // When false, BuildElf returns before adding the name table; the header's section fields stay
  // zero and `tableAt` is not written.
  bool withSectionTable = true;
  bool extendedCounts = false;  // e_shnum 0 and e_shstrndx 0xFFFF, the real ones in section 0
};

// The table's file offset is returned in `tableAt` when asked for.
inline std::vector<std::uint8_t> BuildElf(const ElfImage& image, std::size_t* tableAt = nullptr) {
  using namespace elf_layout;
  const bool w = image.wide, big = image.big;
  const HeaderFields& h = w ? kHeader64 : kHeader32;
  const SectionFields& sf = w ? kSection64 : kSection32;
  const SegmentFields& pf = w ? kSegment64 : kSegment32;
  const unsigned word = w ? 8 : 4;
  // Starting from zeros means every header field not written below, such as the entry point, reads
  // as 0.
  std::vector<std::uint8_t> bytes(h.size, 0);
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = kMagic[i];
  bytes[kClassAt] = w ? kClass64 : kClass32;
  bytes[kDataAt] = big ? kDataBig : kDataLittle;
  bytes[6] = 1;  // EI_VERSION
  PutNumber(bytes, 16, 3, 2, big);  // ET_DYN
  PutNumber(bytes, h.machine, image.machine, 2, big);
  PutNumber(bytes, 20, 1, 4, big);
  // e_ehsize sits at 40 in the 32-bit header and 52 in the 64-bit one, because three address-sized
  // fields before it each grow by 4 bytes.
  PutNumber(bytes, 40 + (w ? 12 : 0), h.size, 2, big);  // e_ehsize
  // Program headers right after the file header.
  const std::size_t ph = h.size;
  PutNumber(bytes, h.phoff, image.segments.empty() ? 0 : ph, word, big);
  PutNumber(bytes, h.phentsize, pf.entrySize, 2, big);
  PutNumber(bytes, h.phnum, image.segments.size(), 2, big);
  for (std::size_t i = 0; i < image.segments.size(); ++i) {
    const ElfSegment& s = image.segments[i];
    const std::size_t at = ph + i * pf.entrySize;
    bytes.resize(std::max(bytes.size(), at + pf.entrySize));
    PutNumber(bytes, at + pf.type, s.type, 4, big);
    PutNumber(bytes, at + pf.offset, s.offset, word, big);
    PutNumber(bytes, at + pf.vaddr, s.vaddr, word, big);
    PutNumber(bytes, at + pf.vaddr + word, s.vaddr, word, big);  // p_paddr
    PutNumber(bytes, at + pf.filesz, s.filesz, word, big);
    PutNumber(bytes, at + pf.filesz + word, s.filesz, word, big);  // p_memsz
    PutNumber(bytes, at + pf.align, s.align, word, big);
  }
  std::size_t end = bytes.size();
  for (const ElfSection& s : image.sections) {
    // A no-bits section takes no room in the file, so a large one must not lengthen it.
    if (s.type != kSectionNoBits) end = std::max<std::size_t>(end, s.offset + s.size);
  }
  for (const ElfSegment& s : image.segments) end = std::max<std::size_t>(end, s.offset + s.filesz);
  bytes.resize(end);
  if (!image.withSectionTable) return bytes;

  std::vector<ElfSection> all = image.sections;
  // The leading zero byte makes name offset 0 the empty name, which the null section uses.
  std::string names(1, '\0');
  std::vector<std::size_t> nameAt;
  // The offset is taken before the name is appended. With one section ".text", the offsets are 1
  // for it and 7 for ".shstrtab", and the table is 17 bytes long.
  for (const ElfSection& s : all) nameAt.push_back(names.size()), names += s.name + '\0';
  nameAt.push_back(names.size());
  names += std::string(".shstrtab") + '\0';
  // Comes after its own name is appended, so that the size covers it.
  all.push_back({".shstrtab", 3, 0, 0, end, names.size()});
  PutText(bytes, end, names);
  // Rounds up to a multiple of 8: names ending at 0x2011 put the table at 0x2018.
  const std::size_t table = (bytes.size() + 7) / 8 * 8;
  if (tableAt != nullptr) *tableAt = table;
  const std::size_t count = all.size() + 1;
  bytes.resize(table + count * sf.entrySize);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ElfSection& s = all[i];
    // Entry 0 is the null section and stays zero here, hence i + 1.
    const std::size_t at = table + (i + 1) * sf.entrySize;
    PutNumber(bytes, at + sf.name, nameAt[i], 4, big);
    PutNumber(bytes, at + sf.type, s.type, 4, big);
    PutNumber(bytes, at + sf.flags, s.flags, word, big);
    PutNumber(bytes, at + sf.addr, s.address, word, big);
    PutNumber(bytes, at + sf.offset, s.offset, word, big);
    PutNumber(bytes, at + sf.size, s.size, word, big);
  }
  PutNumber(bytes, h.shoff, table, word, big);
  PutNumber(bytes, h.shentsize, sf.entrySize, 2, big);
  if (image.extendedCounts) {
    PutNumber(bytes, h.shnum, 0, 2, big);
    PutNumber(bytes, h.shstrndx, kIndexExtended, 2, big);
    // With one described section, count is 3 and the name table's index is 2, as it is always the
    // last entry.
    PutNumber(bytes, table + sf.size, count, word, big);
    PutNumber(bytes, table + sf.link, count - 1, 4, big);
  } else {
    PutNumber(bytes, h.shnum, count, 2, big);
    PutNumber(bytes, h.shstrndx, count - 1, 2, big);
  }
  return bytes;
}

struct MachOSection {
  std::string segment, name;
  std::uint64_t address = 0, size = 0;
  std::uint32_t offset = 0, flags = 0;
};
struct MachOSegment {
  std::string name;
  std::uint64_t vmaddr = 0, vmsize = 0, fileoff = 0, filesize = 0;
  std::vector<MachOSection> sections;
};
struct MachOImage {
  bool wide = true;
  bool big = false;
  std::uint32_t cpu = 0x0100000C, subtype = 0;  // arm64
  std::vector<MachOSegment> segments;
  std::uint32_t extraCommands = 0;  // LC_UUID-sized commands placed before the segments
};

inline std::vector<std::uint8_t> BuildMachO(const MachOImage& image) {
  using namespace macho_layout;
  const bool w = image.wide, big = image.big;
  const SegmentFields& gf = w ? kSegmentFields64 : kSegmentFields32;
  const SectionFields& sf = w ? kSectionFields64 : kSectionFields32;
  const unsigned word = w ? 8 : 4;
  const std::size_t header = w ? kHeaderSize64 : kHeaderSize32;
  std::vector<std::uint8_t> bytes(header, 0);
  // The magic goes out in the image's own byte order, which is how a reader learns it: a
  // little-endian 64-bit file starts CF FA ED FE.
  PutNumber(bytes, 0, w ? 0xFEEDFACF : 0xFEEDFACE, 4, big);
  PutNumber(bytes, kCpuTypeAt, image.cpu, 4, big);
  PutNumber(bytes, kCpuSubtypeAt, image.subtype, 4, big);
  PutNumber(bytes, 12, 2, 4, big);  // MH_EXECUTE
  std::size_t at = header;
  // The step must equal the command size written below, since readers add that size to reach the
  // next command.
  for (std::uint32_t i = 0; i < image.extraCommands; ++i, at += 24) {
    PutNumber(bytes, at, 0x1B, 4, big);  // LC_UUID
    PutNumber(bytes, at + 4, 24, 4, big);
  }
  for (const MachOSegment& g : image.segments) {
    // The command size includes its section records: in 64-bit, two sections give 72 + 2 * 80 =
    // 232.
    const std::size_t size = gf.size + g.sections.size() * sf.recordSize;
    bytes.resize(at + size);
    PutNumber(bytes, at, w ? kSegment64 : kSegment32, 4, big);
    PutNumber(bytes, at + 4, size, 4, big);
    // A name of full kNameSize length has no terminator; a shorter one is padded by the zeros from
    // the resize.
    PutText(bytes, at + gf.name, g.name.substr(0, kNameSize));
    PutNumber(bytes, at + gf.vmaddr, g.vmaddr, word, big);
    PutNumber(bytes, at + gf.vmaddr + word, g.vmsize, word, big);
    PutNumber(bytes, at + gf.fileoff, g.fileoff, word, big);
    PutNumber(bytes, at + gf.filesize, g.filesize, word, big);
    PutNumber(bytes, at + gf.sectionCount, g.sections.size(), 4, big);
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
      const MachOSection& s = g.sections[i];
      const std::size_t r = at + gf.size + i * sf.recordSize;
      PutText(bytes, r + sf.name, s.name.substr(0, kNameSize));
      PutText(bytes, r + sf.segment, s.segment.substr(0, kNameSize));
      PutNumber(bytes, r + sf.addr, s.address, word, big);
      PutNumber(bytes, r + sf.size, s.size, word, big);
      // The file offset is 4 bytes wide in 64-bit records too, unlike address and size.
      PutNumber(bytes, r + sf.offset, s.offset, 4, big);
      PutNumber(bytes, r + sf.flags, s.flags, 4, big);
    }
    at += size;
  }
  // Written last because the total size of the commands is known only once `at` has passed them
  // all.
  PutNumber(bytes, kCommandCountAt, image.extraCommands + image.segments.size(), 4, big);
  PutNumber(bytes, kCommandsSizeAt, at - header, 4, big);
  std::size_t end = bytes.size();
  // Only segment ranges lengthen the file; a section's offset and size do not.
  for (const MachOSegment& g : image.segments) end = std::max<std::size_t>(end, g.fileoff + g.filesize);
  bytes.resize(end);
  return bytes;
}

// The cpu and subtype go into the slice record as given and are not read from the image.
struct UniversalSlice {
  std::uint32_t cpu = 0, subtype = 0;
  std::vector<std::uint8_t> image;
};

// A universal file with each slice at the next multiple of 0x1000.
inline std::vector<std::uint8_t> BuildUniversal(const std::vector<UniversalSlice>& slices) {
  using namespace macho_layout;
  // The first 0x1000 bytes hold the header and the slice records, so the records must fit there: 8
  // + 204 * 20 = 4088 allows 204 slices.
  std::vector<std::uint8_t> bytes(0x1000, 0);
  // The universal header and its records are big-endian whatever the order of the images inside.
  PutNumber(bytes, 0, kUniversal, 4, true);
  PutNumber(bytes, kSliceCountAt, slices.size(), 4, true);
  std::size_t at = 0x1000;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    const std::size_t r = kSlicesAt + i * kSliceRecord32;
    PutNumber(bytes, r, slices[i].cpu, 4, true);
    PutNumber(bytes, r + 4, slices[i].subtype, 4, true);
    PutNumber(bytes, r + 8, at, 4, true);
    PutNumber(bytes, r + 12, slices[i].image.size(), 4, true);
    PutNumber(bytes, r + 16, 12, 4, true);  // align 2^12
    // Pads the previous slice up to this one's offset; the last slice gets no padding.
    bytes.resize(at);
    bytes.insert(bytes.end(), slices[i].image.begin(), slices[i].image.end());
    // A first image of 0x1234 bytes ends at 0x2234, so the next starts at 0x3000. This rounding
    // must agree with the 2^12 alignment in the record.
    at = (bytes.size() + 0xFFF) / 0x1000 * 0x1000;
  }
  return bytes;
}

}  // namespace vantorel::testing
