// The Mach-O parser of the address map. A thin image's load commands are walked for its
// segments; each section with bytes in the file is a mapped section named
// "SEGMENT,section", and a segment without sections (__LINKEDIT) is mapped as a whole.
// A universal file maps each slice at its own offset, the section names led by the
// slice's machine ("arm64:__TEXT,__const"). Commands are read only while they lie inside
// the view and inside the size the header gives them.
#include <cstdio>

#include "formats/address_map.h"
#include "formats/macho_layout.h"
#include "platform/byte_reader.h"

namespace vantorel {
namespace {

using namespace macho_layout;

std::string MachineName(std::uint32_t cpu, std::uint32_t subtype) {
  switch (cpu) {
    case 7: return "i386";
    case 7 | kCpuArch64: return "x86_64";
    case 12: return "arm";
    case 12 | kCpuArch64: return (subtype & 0xFF) == 2 ? "arm64e" : "arm64";
    case 12 | kCpuArch64With32BitPointers: return "arm64_32";
    case 18: return "ppc";
    case 18 | kCpuArch64: return "ppc64";
  }
  char text[32];
  std::snprintf(text, sizeof text, "cputype 0x%X", static_cast<unsigned>(cpu));
  return text;
}

struct Thin {
  std::string machine;
  int bits = 0;
  ByteOrder order = ByteOrder::Little;
  std::optional<std::uint64_t> base;  // of the segment at file offset 0, else the first
  bool baseAtFileStart = false;
  std::vector<MappedSection> sections;
};

bool IsZeroFill(std::uint32_t flags) {
  const std::uint32_t type = flags & 0xFF;
  return type == kZeroFill || type == kGigabyteZeroFill || type == kThreadLocalZeroFill;
}

void ReadSegment(ByteReader& in, bool wide, std::uint64_t at, std::uint64_t commandSize,
                 std::uint64_t sliceOffset, Thin& image) {
  const SegmentFields& f = wide ? kSegmentFields64 : kSegmentFields32;
  const SectionFields& s = wide ? kSectionFields64 : kSectionFields32;
  if (commandSize < f.size) return;
  const std::string segment = in.Name(at + f.name, kNameSize);
  const std::uint64_t vmaddr = in.WordAt(at + f.vmaddr, wide);
  const std::uint64_t fileoff = in.WordAt(at + f.fileoff, wide);
  const std::uint64_t filesize = in.WordAt(at + f.filesize, wide);
  const std::uint64_t count = in.U32At(at + f.sectionCount);
  // The image's base: its first page, the segment mapped from the file's start (__TEXT).
  if (filesize != 0 && !image.baseAtFileStart) {
    if (fileoff == 0) image.baseAtFileStart = true;
    if (fileoff == 0 || !image.base) image.base = vmaddr;
  }
  const std::uint64_t room = (commandSize - f.size) / s.recordSize;
  const std::uint64_t records = count < room ? count : room;
  bool mapped = false;
  for (std::uint64_t i = 0; i < records; ++i) {
    const std::uint64_t r = at + f.size + i * s.recordSize;
    const std::uint32_t flags = in.U32At(r + s.flags);
    if (IsZeroFill(flags)) continue;
    MappedSection section;
    section.name = in.Name(r + s.segment, kNameSize) + "," + in.Name(r + s.name, kNameSize);
    section.address = in.WordAt(r + s.addr, wide);
    section.size = in.WordAt(r + s.size, wide);
    section.fileOffset = sliceOffset + in.U32At(r + s.offset);
    image.sections.push_back(std::move(section));
    mapped = true;
  }
  if (!mapped && count == 0 && filesize != 0) {
    MappedSection whole;
    whole.name = segment;
    whole.address = vmaddr;
    whole.size = filesize;
    whole.fileOffset = sliceOffset + fileoff;
    image.sections.push_back(std::move(whole));
  }
}

// The thin image in `bytes` (a slice `sliceOffset` bytes into the file); false when the
// bytes do not open with a Mach-O header.
bool ReadThin(FileBytes bytes, std::uint64_t sliceOffset, Thin& image) {
  ByteReader probe(bytes, ByteOrder::Little);
  const std::uint32_t magic = probe.U32At(0);
  if (!probe.ok()) return false;
  const bool wide = magic == kMagic64 || magic == kMagic64Big;
  if (!wide && magic != kMagic32 && magic != kMagic32Big) return false;
  image.order = magic == kMagic32 || magic == kMagic64 ? ByteOrder::Little : ByteOrder::Big;
  image.bits = wide ? 64 : 32;
  ByteReader in(bytes, image.order);
  const std::uint32_t cpu = in.U32At(kCpuTypeAt), subtype = in.U32At(kCpuSubtypeAt);
  const std::uint64_t commands = in.U32At(kCommandCountAt);
  const std::uint64_t commandsSize = in.U32At(kCommandsSizeAt);
  const std::uint64_t headerSize = wide ? kHeaderSize64 : kHeaderSize32;
  if (!in.ok() || !in.Fits(0, headerSize)) return false;
  image.machine = MachineName(cpu, subtype);

  const std::uint64_t end = headerSize + commandsSize;
  std::uint64_t at = headerSize;
  for (std::uint64_t i = 0; i < commands; ++i) {
    const std::uint64_t cmd = in.U32At(at), size = in.U32At(at + 4);
    // A command must hold its own two words and end inside the commands and the view.
    if (!in.ok() || size < 8 || size > end - at || !in.Fits(at, size)) break;
    if (cmd == kSegment32 || cmd == kSegment64) ReadSegment(in, cmd == kSegment64, at, size, sliceOffset, image);
    at += size;
    if (at >= end) break;
  }
  // Each slice wraps as its own word size says: an i386 slice beside an x86_64 one.
  for (MappedSection& section : image.sections) section.narrow = !wide;
  return true;
}

bool BuildUniversal(FileBytes view, AddressMap& map) {
  ByteReader in(view, ByteOrder::Big);
  const std::uint32_t magic = in.U32At(0);
  const std::uint32_t count = in.U32At(kSliceCountAt);
  if (!in.ok() || (magic != kUniversal && magic != kUniversal64) || count == 0 || count > kMostSlices)
    return false;
  const bool wide = magic == kUniversal64;
  const std::uint64_t record = wide ? kSliceRecord64 : kSliceRecord32;
  AddressMap result;
  result.format = FileFormat::MachOUniversal;
  result.formatName = "Mach-O universal";
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t r = kSlicesAt + i * record;
    if (!in.Fits(r, record)) break;
    const std::uint64_t offset = wide ? in.U64At(r + 8) : in.U32At(r + 8);
    const std::uint64_t size = wide ? in.U64At(r + 16) : in.U32At(r + 12);
    if (!in.Fits(offset, 0)) continue;
    const std::uint64_t room = view.size() - offset;
    Thin image;
    if (!ReadThin(view.subspan(offset, size < room ? size : room), offset, image)) continue;
    for (MappedSection& section : image.sections) section.name = image.machine + ":" + section.name;
    if (result.slices.empty()) {
      result.bits = image.bits;
      result.byteOrder = image.order;
      result.imageBase = image.base.value_or(0);
    }
    result.slices.push_back({image.machine, offset, size, image.bits, image.order});
    for (MappedSection& section : image.sections) result.sections.push_back(std::move(section));
  }
  if (result.slices.empty()) return false;
  for (std::size_t i = 0; i < result.slices.size(); ++i) result.machine += (i ? ", " : "") + result.slices[i].machine;
  map = std::move(result);
  return true;
}

}  // namespace

bool BuildMachOAddressMap(FileBytes view, AddressMap& map) {
  Thin image;
  if (ReadThin(view, 0, image)) {
    AddressMap result;
    result.format = FileFormat::MachO;
    result.formatName = "Mach-O";
    result.machine = image.machine;
    result.bits = image.bits;
    result.byteOrder = image.order;
    result.imageBase = image.base.value_or(0);
    result.sections = std::move(image.sections);
    map = std::move(result);
    return true;
  }
  return BuildUniversal(view, map);
}

}  // namespace vantorel
