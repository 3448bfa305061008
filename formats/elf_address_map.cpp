// The ELF parser of the address map. Sections come from the section header table, their
// names from the section named by e_shstrndx; a file without a usable section table
// (stripped of it, or cut before it) is mapped by its PT_LOAD segments instead, named
// LOAD0, LOAD1, ... in table order. Large files keep the real section count in the
// first section header's sh_size (e_shnum 0) and the real name table index in its
// sh_link (e_shstrndx 0xFFFF). Every header is read only where it lies wholly inside the
// view, so a cut table gives the entries before the cut.
#include <cstdio>

#include "formats/address_map.h"
#include "formats/elf_layout.h"
#include "platform/byte_reader.h"

namespace vantorel {
namespace {

using namespace elf_layout;

constexpr std::uint64_t kLongestName = 1024;

std::string MachineName(std::uint16_t machine) {
  switch (machine) {
    case 2: return "SPARC";
    case 3: return "i386";
    case 4: return "m68k";
    case 8: return "MIPS";
    case 15: return "PA-RISC";
    case 20: return "PowerPC";
    case 21: return "PowerPC64";
    case 22: return "S/390";
    case 40: return "ARM";
    case 42: return "SuperH";
    case 43: return "SPARC V9";
    case 50: return "IA-64";
    case 62: return "x86-64";
    case 83: return "AVR";
    case 94: return "Xtensa";
    case 105: return "MSP430";
    case 183: return "AArch64";
    case 243: return "RISC-V";
    case 258: return "LoongArch";
    case 0x9026: return "Alpha";
  }
  char text[24];
  std::snprintf(text, sizeof text, "machine %u", static_cast<unsigned>(machine));
  return text;
}

struct Table {
  std::uint64_t at = 0;
  std::uint64_t entrySize = 0;
  std::uint64_t count = 0;
};

// The whole entries of `table` that lie inside the reader's bytes.
std::uint64_t WholeEntries(const ByteReader& in, const Table& table) {
  if (table.at == 0 || table.entrySize == 0) return 0;
  if (!in.Fits(table.at, 0)) return 0;
  const std::uint64_t room = (in.size() - table.at) / table.entrySize;
  return table.count < room ? table.count : room;
}

void ReadSections(ByteReader& in, bool wide, const Table& table, std::uint64_t namesIndex,
                  std::vector<MappedSection>& out) {
  const SectionFields& f = wide ? kSection64 : kSection32;
  const std::uint64_t whole = WholeEntries(in, table);
  // The name table, when its header is one of the whole entries.
  std::uint64_t namesAt = 0, namesSize = 0;
  if (namesIndex < whole) {
    const std::uint64_t h = table.at + namesIndex * table.entrySize;
    namesAt = in.WordAt(h + f.offset, wide);
    namesSize = in.WordAt(h + f.size, wide);
  }
  for (std::uint64_t i = 0; i < whole; ++i) {
    const std::uint64_t h = table.at + i * table.entrySize;
    const std::uint32_t type = in.U32At(h + f.type);
    if (type == kSectionNull || type == kSectionNoBits) continue;
    MappedSection section;
    const std::uint64_t nameOffset = in.U32At(h + f.name);
    if (nameOffset < namesSize && in.Fits(namesAt, 0)) {
      section.name = in.Name(namesAt + nameOffset, std::min(namesSize - nameOffset, kLongestName));
    }
    section.loaded = (in.WordAt(h + f.flags, wide) & kFlagAlloc) != 0;
    section.address = section.loaded ? in.WordAt(h + f.addr, wide) : 0;
    section.fileOffset = in.WordAt(h + f.offset, wide);
    section.size = in.WordAt(h + f.size, wide);
    out.push_back(std::move(section));
  }
}

// The PT_LOAD segments, and the image base: the lowest load address rounded down to its
// segment's alignment, as loaders and disassemblers place the first page.
void ReadSegments(ByteReader& in, bool wide, const Table& table, std::vector<MappedSection>* out,
                  std::optional<std::uint64_t>& base) {
  const SegmentFields& f = wide ? kSegment64 : kSegment32;
  const std::uint64_t whole = WholeEntries(in, table);
  int loads = 0;
  for (std::uint64_t i = 0; i < whole; ++i) {
    const std::uint64_t h = table.at + i * table.entrySize;
    if (in.U32At(h + f.type) != kSegmentLoad) continue;
    const std::uint64_t vaddr = in.WordAt(h + f.vaddr, wide);
    const std::uint64_t align = in.WordAt(h + f.align, wide);
    const std::uint64_t start = align > 1 && (align & (align - 1)) == 0 ? vaddr & ~(align - 1) : vaddr;
    if (!base || start < *base) base = start;
    if (out != nullptr) {
      MappedSection segment;
      segment.name = "LOAD" + std::to_string(loads);
      segment.fileOffset = in.WordAt(h + f.offset, wide);
      segment.size = in.WordAt(h + f.filesz, wide);
      segment.address = vaddr;
      out->push_back(std::move(segment));
    }
    ++loads;
  }
}

}  // namespace

bool BuildElfAddressMap(FileBytes view, AddressMap& map) {
  if (view.size() < 6) return false;
  for (int i = 0; i < 4; ++i) {
    if (view[static_cast<std::uint64_t>(i)] != kMagic[i]) return false;
  }
  const std::uint8_t fileClass = view[kClassAt], data = view[kDataAt];
  if ((fileClass != kClass32 && fileClass != kClass64) || (data != kDataLittle && data != kDataBig))
    return false;
  const bool wide = fileClass == kClass64;
  const ByteOrder order = data == kDataLittle ? ByteOrder::Little : ByteOrder::Big;
  ByteReader in(view, order);
  const HeaderFields& h = wide ? kHeader64 : kHeader32;
  const std::uint16_t machine = in.U16At(h.machine);
  Table segments{in.WordAt(h.phoff, wide), in.U16At(h.phentsize), in.U16At(h.phnum)};
  Table sections{in.WordAt(h.shoff, wide), in.U16At(h.shentsize), in.U16At(h.shnum)};
  std::uint64_t namesIndex = in.U16At(h.shstrndx);
  // A header cut before its tables is not an ELF file worth mapping.
  if (!in.ok()) return false;

  const SectionFields& sf = wide ? kSection64 : kSection32;
  const SegmentFields& pf = wide ? kSegment64 : kSegment32;
  // Entries shorter than the fields read would put the next entry's bytes in them.
  if (sections.entrySize < sf.entrySize) sections.entrySize = 0;
  if (segments.entrySize < pf.entrySize) segments.entrySize = 0;
  if (sections.entrySize != 0 && WholeEntries(in, {sections.at, sections.entrySize, 1}) == 1) {
    const std::uint64_t first = sections.at;
    if (sections.count == 0) sections.count = in.WordAt(first + sf.size, wide);
    if (namesIndex == kIndexExtended) namesIndex = in.U32At(first + sf.link);
  }

  AddressMap result;
  result.format = FileFormat::Elf;
  result.formatName = wide ? "ELF64" : "ELF32";
  result.machine = MachineName(machine);
  result.bits = wide ? 64 : 32;
  result.byteOrder = order;
  ReadSections(in, wide, sections, namesIndex, result.sections);
  ReadSegments(in, wide, segments, result.sections.empty() ? &result.sections : nullptr, result.imageBase);
  if (!result.imageBase) result.imageBase = 0;
  for (MappedSection& section : result.sections) section.narrow = !wide;
  map = std::move(result);
  return true;
}

}  // namespace vantorel
