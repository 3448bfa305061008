// Fuzz target for the PE section map. Any bytes are examined as a scanned file; the map
// must take only what lies inside them, and every offset of the file (and the edges of
// every section's raw range) must translate exactly as a plain walk of the records
// says: the first section whose range [P, P + S mod 2^32) holds the offset wins, and
// its address wraps at 32 bits for PE32, at 64 for PE32+, 0 meaning "no section". The
// address map built from the same bytes must hold the same records.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/little_endian.h"
#include "scan/section_map.h"
#include "tests/fuzz/address_map_checks.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using vantorel::SectionMap;
using vantorel::SectionRecord;

bool Fits(std::uint64_t at, std::uint64_t width, std::size_t size) {
  return width <= size && at <= size - width;
}

std::uint64_t ExpectedAddress(const SectionMap& map, std::uint32_t offset, int& index) {
  index = -1;
  for (int i = 0; i < map.sectionCount; ++i) {
    const SectionRecord& s = map.sections[static_cast<std::size_t>(i)];
    const std::uint32_t start = s.pointerToRawData();
    const std::uint32_t end = start + s.sizeOfRawData();
    if (offset < start || offset >= end) continue;
    const std::uint64_t within = offset - start;
    const std::uint64_t address =
        map.is64 ? map.imageBase + s.virtualAddress() + within
                 : static_cast<std::uint32_t>(map.imageBase + s.virtualAddress() + within);
    if (address != 0) index = i;
    return address;
  }
  return 0;
}

void CheckTranslation(const SectionMap& map, std::uint32_t offset) {
  int index = 7;
  const std::uint64_t address = map.TranslateOffset(offset, index);
  int expectedIndex = 0;
  const std::uint64_t expected = ExpectedAddress(map, offset, expectedIndex);
  FUZZ_CHECK(address == expected);
  FUZZ_CHECK(index == expectedIndex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantorel::pe_layout;
  // One map for the whole run, as the dialog keeps one: every build must start afresh.
  static SectionMap map;
  map.BuildSectionMap({data, size});

  FUZZ_CHECK(map.sectionCount >= 0 && map.sections.size() == static_cast<std::size_t>(map.sectionCount));
  if (!map.isPeImage) {
    FUZZ_CHECK(map.sections.empty() && map.imageBase == 0 && !map.is64);
  } else {
    // "MZ", e_lfanew and "PE" must have been read from inside the file.
    FUZZ_CHECK(size >= 64 && vantorel::LoadLittleEndian(data, 2) == kDosMagic);
    const std::uint64_t h = vantorel::LoadLittleEndian(data + kLfanewAt, 4);
    FUZZ_CHECK(Fits(h, 2, size) && vantorel::LoadLittleEndian(data + h, 2) == kPeSignature);
    FUZZ_CHECK(Fits(h + kOptionalHeaderAt, 2, size));
    const bool wide = vantorel::LoadLittleEndian(data + h + kOptionalHeaderAt, 2) == kMagicPe32Plus;
    FUZZ_CHECK(map.is64 == wide);
    const std::uint64_t baseAt = h + (wide ? kImageBase64At : kImageBase32At);
    FUZZ_CHECK(Fits(baseAt, wide ? 8 : 4, size));
    FUZZ_CHECK(map.imageBase == vantorel::LoadLittleEndian(data + baseAt, wide ? 8 : 4));
    // The records are the table's entries, each whole inside the file, in order.
    const std::uint64_t declared = vantorel::LoadLittleEndian(data + h + kSectionCountAt, 2);
    FUZZ_CHECK(static_cast<std::uint64_t>(map.sectionCount) <= declared);
    const std::uint64_t table = h + kOptionalHeaderAt + vantorel::LoadLittleEndian(data + h + kOptionalSizeAt, 2);
    for (int i = 0; i < map.sectionCount; ++i) {
      const std::uint64_t at = table + kSectionHeaderSize * static_cast<std::uint64_t>(i);
      FUZZ_CHECK(Fits(at, SectionRecord::kSize, size));
      FUZZ_CHECK(std::memcmp(map.sections[static_cast<std::size_t>(i)].bytes.data(), data + at,
                             SectionRecord::kSize) == 0);
    }
    // A table is cut only where the file ends.
    if (static_cast<std::uint64_t>(map.sectionCount) < declared) {
      FUZZ_CHECK(!Fits(table + kSectionHeaderSize * static_cast<std::uint64_t>(map.sectionCount),
                       SectionRecord::kSize, size));
    }
  }

  for (int i = -1; i <= map.sectionCount; ++i) {
    const std::string name = map.SectionName(i);
    if (i < 0 || i == map.sectionCount) {
      FUZZ_CHECK(name.empty());
      continue;
    }
    const auto raw = map.sections[static_cast<std::size_t>(i)].name();
    FUZZ_CHECK(name.size() <= 8 && name.find('\0') == std::string::npos);
    FUZZ_CHECK(std::memcmp(name.data(), raw.data(), name.size()) == 0);
    FUZZ_CHECK(name.size() == 8 || raw[name.size()] == 0);
  }

  // The address map's PE parser sees the same records, under their long names.
  vantorel::AddressMap addresses;
  FUZZ_CHECK(vantorel::BuildPeAddressMap({data, size}, addresses) == (map.isPeImage != 0));
  if (map.isPeImage) {
    FUZZ_CHECK(addresses.sections.size() == map.sections.size() && addresses.imageBase == map.imageBase);
    for (int i = 0; i < map.sectionCount; ++i) {
      const vantorel::MappedSection& s = addresses.sections[static_cast<std::size_t>(i)];
      FUZZ_CHECK(s.fileOffset == map.sections[static_cast<std::size_t>(i)].pointerToRawData());
      if (map.SectionName(i).empty() || map.SectionName(i)[0] != '/') FUZZ_CHECK(s.name == map.SectionName(i));
    }
    vantorel::fuzz::CheckAddressMap(addresses, {data, size}, kSectionHeaderSize);
  }

  if (!map.isPeImage) return 0;
  const auto last = static_cast<std::uint32_t>(std::min<std::size_t>(size, 0xFFFFFFFFu));
  for (std::uint32_t offset = 0; offset < last; ++offset) CheckTranslation(map, offset);
  CheckTranslation(map, 0xFFFFFFFFu);
  for (const SectionRecord& s : map.sections) {
    const std::uint32_t p = s.pointerToRawData();
    const std::uint32_t end = p + s.sizeOfRawData();
    for (std::uint32_t offset : {p - 1, p, end - 1, end}) CheckTranslation(map, offset);
  }

  // Addresses are shown as ".%08lX", wider only when needed, and read back the same.
  int index = 0;
  for (std::uint64_t address : {map.imageBase, map.TranslateOffset(0, index), ~std::uint64_t{0}}) {
    const std::string text = vantorel::FormatAddress(address);
    FUZZ_CHECK(text.size() >= 9 && text.size() <= 17 && text[0] == '.');
    std::uint64_t back = 0;
    for (std::size_t c = 1; c < text.size(); ++c) {
      const char digit = text[c];
      FUZZ_CHECK((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'));
      back = back << 4 | static_cast<std::uint64_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
    }
    FUZZ_CHECK(back == address);
    FUZZ_CHECK(text.size() == 9 || text[1] != '0');
  }
  return 0;
}
