#include "scan/section_map.h"

#include <new>
#include <utility>

#include "platform/fault_injection.h"
#include "platform/hex_text.h"
#include "platform/byte_reader.h"

namespace vantorel {
void SectionMap::Clear() {
  isPeImage = 0;
  is64 = false;
  imageBase = 0;
  sectionCount = 0;
  sections.clear();
}

void SectionMap::BuildSectionMap(FileBytes view) {
  using namespace pe_layout;
  Clear();
  ByteReader in(view);
  if (in.ReadAt(0, 2) != kDosMagic) return;
  const std::uint64_t h = in.ReadAt(kLfanewAt, 4);
  if (!in.ok() || in.ReadAt(h, 2) != kPeSignature) return;

  const auto count = static_cast<std::uint16_t>(in.ReadAt(h + kSectionCountAt, 2));
  const std::uint64_t optionalSize = in.ReadAt(h + kOptionalSizeAt, 2);
  const std::uint64_t magic = in.ReadAt(h + kOptionalHeaderAt, 2);
  // Any magic but PE32+'s is read with the PE32 layout, as images always were here.
  const bool wide = magic == kMagicPe32Plus;
  const std::uint64_t base = wide ? in.ReadAt(h + kImageBase64At, 8) : in.ReadAt(h + kImageBase32At, 4);
  // Without its file header and image base the file cannot be translated: plain data.
  if (!in.ok()) return;

  // The loader finds the table after the optional header, whatever its size; for the
  // usual PE32 header (224 bytes) that is h + 248.
  const std::uint64_t table = h + kOptionalHeaderAt + optionalSize;
  std::vector<SectionRecord> records;
  if (CheckFault(FaultPoint::Allocate)) throw std::bad_alloc();
  records.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = table + kSectionHeaderSize * i;
    if (!in.Fits(at, SectionRecord::kSize)) break;  // a cut table keeps what is whole
    SectionRecord record;
    view.Copy(at, SectionRecord::kSize, record.bytes.data());
    records.push_back(record);
  }

  isPeImage = 1;
  is64 = wide;
  imageBase = base;
  sections = std::move(records);
  sectionCount = static_cast<int>(sections.size());
}

std::uint64_t SectionMap::TranslateOffset(std::uint32_t offset, int& sectionIndex) const {
  sectionIndex = -1;
  for (int i = 0; i < sectionCount; ++i) {
    const SectionRecord& s = sections[static_cast<std::size_t>(i)];
    const std::uint32_t start = s.pointerToRawData();
    // The end is taken modulo 2^32 as the section header's own arithmetic would be, so a
    // range that wraps holds nothing, exactly as in the 32-bit program.
    const std::uint32_t end = start + s.sizeOfRawData();
    if (start <= offset && offset < end) {
      const std::uint32_t within = offset - start;
      std::uint64_t address;
      if (is64) {
        address = imageBase + s.virtualAddress() + within;
      } else {
        address = static_cast<std::uint32_t>(static_cast<std::uint32_t>(imageBase) +
                                             s.virtualAddress() + within);
      }
      if (address == 0) return 0;  // 0 means "no section", even when it is a real sum
      sectionIndex = i;
      return address;
    }
  }
  return 0;
}

std::string SectionMap::SectionName(int i) const {
  if (i < 0 || i >= sectionCount) return {};
  const auto name = sections[static_cast<std::size_t>(i)].name();
  std::string text;
  for (std::uint8_t c : name) {
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::string FormatAddress(std::uint64_t address) {
  std::string text = ".";
  AppendHex(text, address, 8);
  return text;
}

}  // namespace vantorel
