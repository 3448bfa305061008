// The PE parser of the address map. The section table itself is read by the dialog's
// SectionMap, so both agree on what an image is and which records it has; this adds the
// machine and the long section names. Linkers that write sections named longer than
// eight bytes (".debug_info", ".eh_frame" in images built by GNU tools) store "/N" in
// the header, N being the decimal offset of the name in the COFF string table, which
// follows the symbol table (18 bytes a symbol) and opens with its own u32 size.
#include <cstdio>

#include "formats/address_map.h"
#include "platform/byte_reader.h"
#include "scan/section_map.h"

namespace vantorel {
namespace {

constexpr std::uint32_t kMachineAt = 4;             // u16 at h + 4
constexpr std::uint32_t kSymbolTableAt = 12;        // u32 PointerToSymbolTable at h + 12
constexpr std::uint32_t kSymbolCountAt = 16;        // u32 NumberOfSymbols at h + 16
constexpr std::uint64_t kSymbolSize = 18;
constexpr std::uint64_t kLongestName = 1024;        // more is not a name anyone wrote

std::string MachineName(std::uint16_t machine) {
  switch (machine) {
    case 0x014C: return "i386";
    case 0x8664: return "x86-64";
    case 0x01C0: return "ARM";
    case 0x01C2: return "ARM Thumb";
    case 0x01C4: return "ARM Thumb-2";
    case 0xAA64: return "ARM64";
    case 0x0200: return "IA-64";
    case 0x0166: return "MIPS";
    case 0x01F0: return "PowerPC";
    case 0x5064: return "RISC-V 64";
    case 0x5032: return "RISC-V 32";
  }
  char text[24];
  std::snprintf(text, sizeof text, "machine 0x%04X", static_cast<unsigned>(machine));
  return text;
}

// The name a "/N" header stands for, or the header's own text when N is not a plain
// decimal offset inside the string table.
std::string LongName(ByteReader& in, std::uint64_t stringTable, const std::string& shortName) {
  if (shortName.size() < 2 || shortName[0] != '/' || stringTable == 0) return shortName;
  std::uint64_t offset = 0;
  for (std::size_t i = 1; i < shortName.size(); ++i) {
    if (shortName[i] < '0' || shortName[i] > '9') return shortName;
    offset = offset * 10 + static_cast<std::uint64_t>(shortName[i] - '0');
  }
  in.ClearFailure();
  const std::uint64_t tableSize = in.U32At(stringTable);
  if (!in.ok() || offset < 4 || offset >= tableSize) return shortName;
  std::string name = in.Name(stringTable + offset, std::min(tableSize - offset, kLongestName));
  return name.empty() ? shortName : name;
}

}  // namespace

bool BuildPeAddressMap(FileBytes view, AddressMap& map) {
  SectionMap table;
  table.BuildSectionMap(view);
  if (!table.isPeImage) return false;

  ByteReader in(view, ByteOrder::Little);
  const std::uint64_t h = in.U32At(pe_layout::kLfanewAt);
  const std::uint16_t machine = in.U16At(h + kMachineAt);
  const std::uint64_t symbols = in.U32At(h + kSymbolTableAt);
  const std::uint64_t symbolCount = in.U32At(h + kSymbolCountAt);
  const std::uint64_t stringTable = symbols == 0 ? 0 : symbols + kSymbolSize * symbolCount;

  AddressMap result;
  result.format = FileFormat::Pe;
  result.formatName = table.is64 ? "PE32+" : "PE32";
  result.machine = MachineName(machine);
  result.bits = table.is64 ? 64 : 32;
  result.byteOrder = ByteOrder::Little;
  result.imageBase = table.imageBase;
  for (int i = 0; i < table.sectionCount; ++i) {
    const SectionRecord& record = table.sections[static_cast<std::size_t>(i)];
    MappedSection section;
    section.name = LongName(in, stringTable, table.SectionName(i));
    section.fileOffset = record.pointerToRawData();
    // A range that wraps at 2^32 holds nothing, as in the dialog's map.
    const std::uint64_t end = std::uint64_t{record.pointerToRawData()} + record.sizeOfRawData();
    section.size = end > 0xFFFFFFFFu ? 0 : record.sizeOfRawData();
    section.address = table.imageBase + record.virtualAddress();
    section.narrow = !table.is64;
    if (section.narrow) section.address &= 0xFFFFFFFFu;
    result.sections.push_back(std::move(section));
  }
  map = std::move(result);
  return true;
}

}  // namespace vantorel
