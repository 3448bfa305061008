// Fuzz target for the ELF parser of the address map. Any bytes are examined as a scanned
// file: the map must take only what lies inside them, agree with the identification
// bytes on class and byte order, and pass the checks every map passes.
#include "formats/elf_layout.h"
#include "tests/fuzz/address_map_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantorel;
  AddressMap map;
  const bool elf = BuildElfAddressMap({data, size}, map);
  if (!elf) {
    FUZZ_CHECK(map.format == FileFormat::PlainData && map.sections.empty());
    return 0;
  }
  FUZZ_CHECK(map.format == FileFormat::Elf);
  FUZZ_CHECK(size >= elf_layout::kHeader32.size && data[0] == 0x7F && data[1] == 'E');
  const bool wide = data[elf_layout::kClassAt] == elf_layout::kClass64;
  FUZZ_CHECK(map.bits == (wide ? 64 : 32) && (!wide || size >= elf_layout::kHeader64.size));
  FUZZ_CHECK((map.byteOrder == ByteOrder::Big) == (data[elf_layout::kDataAt] == elf_layout::kDataBig));
  // A program header (32 bytes in ELF32) is the smallest entry a section is read from.
  fuzz::CheckAddressMap(map, {data, size}, elf_layout::kSegment32.entrySize);
  return 0;
}
