// Fuzz target for the Mach-O parser of the address map (thin and universal files). Any
// bytes are examined as a scanned file: slices must start inside the file and their
// sections after their slice, and the map must pass the checks every map passes.
#include "formats/macho_layout.h"
#include "tests/fuzz/address_map_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantorel;
  AddressMap map;
  if (!BuildMachOAddressMap({data, size}, map)) {
    FUZZ_CHECK(map.format == FileFormat::PlainData && map.sections.empty());
    return 0;
  }
  FUZZ_CHECK(map.format == FileFormat::MachO || map.format == FileFormat::MachOUniversal);
  FUZZ_CHECK(map.format == FileFormat::MachOUniversal || map.slices.empty());
  for (const MachOSlice& slice : map.slices) FUZZ_CHECK(slice.fileOffset < size);
  for (const MappedSection& section : map.sections) {
    if (map.format == FileFormat::MachO) continue;
    // Each section names its slice and lies at or after that slice's start.
    bool inSlice = false;
    for (const MachOSlice& slice : map.slices) {
      inSlice |= section.name.compare(0, slice.machine.size() + 1, slice.machine + ":") == 0 &&
                 section.fileOffset >= slice.fileOffset;
    }
    FUZZ_CHECK(inSlice);
  }
  // A segment command without sections (56 bytes) is the smallest source of a section.
  fuzz::CheckAddressMap(map, {data, size}, macho_layout::kSegmentFields32.size);
  return 0;
}
