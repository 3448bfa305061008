#include "exports/table_labels.h"

#include <gtest/gtest.h>

#include "tests/format_builders.h"

namespace vantorel {
namespace {

using namespace testing;

// A little ELF64 file: .rodata at 0x1000 (address 0x402000), .comment at 0x1100 not
// loaded.
AddressMap SmallLibrary() {
  ElfImage image;
  image.sections = {{".rodata", 1, 2, 0x402000, 0x1000, 0x100}, {".comment", 1, 0, 0, 0x1100, 0x100}};
  image.segments = {{1, 0, 0x400000, 0x1100, 0x1000}};
  const std::vector<std::uint8_t> bytes = BuildElf(image);
  return BuildAddressMap(bytes);
}

Occurrence At(std::uint32_t first, std::uint32_t last, std::uint32_t distinct, double chance,
              std::vector<std::uint16_t> blocks) {
  Occurrence o;
  o.first = first;
  o.last = last;
  o.distinct = distinct;
  o.chance = chance;
  o.blocks = std::move(blocks);
  return o;
}

GroupFinding Finding(std::uint16_t group, ByteOrder order, std::size_t values, std::vector<Occurrence> occurrences) {
  GroupFinding f;
  f.input.group = group;
  f.input.order = order;
  f.input.values.resize(values);
  f.input.blocks = {"initial hash H0..H7", "round constants K: cube roots"};
  f.occurrences = std::move(occurrences);
  f.best = 0;
  f.tableLikely = true;
  return f;
}

TEST(TableLabels, EachOccurrenceJudgedPresentGetsALabelAtItsAddress) {
  const std::vector<std::string> names = {"SHA-256 (32-bit words)", "MD5 (32-bit words)", "CRC-32 (\xCA\xD0\xD6)"};
  std::vector<GroupFinding> findings;
  // Two tables of SHA-256 and a run too likely by chance to be one.
  findings.push_back(Finding(0, ByteOrder::Little, 72,
                             {At(0x1010, 0x110C, 64, 1e-30, {1}), At(0x1040, 0x1044, 2, 0.5, {0}),
                              At(0x1110, 0x1120, 8, 1e-20, {0, 1})}));
  // Present only through another group's values: no label of its own.
  findings.push_back(Finding(1, ByteOrder::Little, 68, {At(0x1000, 0x1010, 5, 1e-9, {0})}));
  findings.back().sharedWith = {0};
  // Read big-endian, outside every section.
  findings.push_back(Finding(2, ByteOrder::Big, 256, {At(0x20, 0x420, 256, 1e-40, {})}));

  const std::vector<TableSpot> spots = PresentTables(findings, names);
  ASSERT_EQ(spots.size(), 3u);
  std::size_t unplaced = 0;
  const std::vector<Label> labels = TableLabels(spots, SmallLibrary(), unplaced);
  // The table in .comment has no address and the one in the headers no section.
  EXPECT_EQ(unplaced, 2u);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].address, 0x402010u);
  EXPECT_EQ(labels[0].size, 0x100u);
  EXPECT_EQ(UniqueLabelNames(labels)[0], "SHA_256_round_constants_K");
  EXPECT_EQ(labels[0].comment,
            "SHA-256 (32-bit words), little-endian: 64 of 72 values, from \"round constants K: cube roots\", "
            "chance < 1e-12");

  // Raw data at a base places every spot; a big-endian table says so in its name.
  const std::vector<Label> raw = TableLabels(spots, RawAddressMap(0x08000000), unplaced);
  EXPECT_EQ(unplaced, 0u);
  ASSERT_EQ(raw.size(), 3u);
  EXPECT_EQ(raw[2].address, 0x08000020u);
  EXPECT_EQ(raw[2].comment, "CRC-32 (\xD0\x9A\xD0\xA0\xD0\xA6), big-endian: 256 of 256 values, chance < 1e-12");
  EXPECT_EQ(UniqueLabelNames(raw), (std::vector<std::string>{"SHA_256_round_constants_K", "SHA_256_initial_hash_H0_H7",
                                                             "CRC_32_BE"}));
}

TEST(TableLabels, TablesStartingTogetherShareOneLabel) {
  // SHA-512's K read as 32-bit halves starts where SHA-256's K does, holding a smaller
  // share of its group; given in either order, SHA-256 names the label.
  TableSpot sha512{"SHA-512 (64-bit words)", "round constants K", ByteOrder::Little, 0x20, 256, 64, 160, ""};
  TableSpot sha256{"SHA-256 (32-bit words)", "round constants K", ByteOrder::Little, 0x20, 256, 64, 64, ""};
  for (const std::vector<TableSpot>& spots : {std::vector<TableSpot>{sha512, sha256}, std::vector<TableSpot>{sha256, sha512}}) {
    std::size_t unplaced = 0;
    const std::vector<Label> labels = TableLabels(spots, RawAddressMap(0x1000), unplaced);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].address, 0x1020u);
    EXPECT_EQ(UniqueLabelNames(labels)[0], "SHA_256_round_constants_K");
    EXPECT_EQ(labels[0].comment,
              "SHA-256 (32-bit words), little-endian: 64 of 64 values, from \"round constants K\"; also SHA-512 "
              "(64-bit words)");
  }
}

}  // namespace
}  // namespace vantorel
