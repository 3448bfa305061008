/*
 * Looks up constants in a catalog that is built on the first call and then shared for the rest of
 * the process. A lookup goes by stem, then by block index. A miss records a test failure and
 * returns an empty object instead of stopping the test, so a caller that indexes the result needs
 * its own size check.
 */
#include "tests/data_proofs/catalog_access.h"

#include <gtest/gtest.h>

#include "tools/constant_generators/group_catalog.h"

namespace vantorel::data_proofs {

const std::vector<generators::ConstantGroup>& Catalog() {
  static const std::vector<generators::ConstantGroup> catalog = generators::ConstantCatalog();
  return catalog;
}

const generators::ConstantGroup& CatalogGroup(const std::string& stem) {
  // Static, so the reference returned on a miss stays valid after the call.
  static const generators::ConstantGroup none;
  for (const auto& group : Catalog()) {
    if (group.fileStem == stem) return group;
  }
  ADD_FAILURE() << "no generated group " << stem;
  return none;
}

const std::vector<std::uint32_t>& BlockValues(const std::string& stem, std::size_t index,
                                              std::size_t count) {
  static const std::vector<std::uint32_t> none;
  const auto& group = CatalogGroup(stem);
  if (index >= group.blocks.size()) {
    ADD_FAILURE() << stem << " has no block " << index;
    return none;
  }
  const auto& values = group.blocks[index].values;
  EXPECT_EQ(values.size(), count) << stem << " block " << index;
  return values;
}

std::vector<std::uint64_t> JoinHalves(const std::vector<std::uint32_t>& halves) {
  std::vector<std::uint64_t> words;
  for (std::size_t i = 0; i + 1 < halves.size(); i += 2) {
    // The low half comes first: {1, 2} gives 0x0000000200000001. An unpaired last half is dropped.
    words.push_back((std::uint64_t{halves[i + 1]} << 32) | halves[i]);
  }
  return words;
}

Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string HexOf(const Bytes& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::uint8_t b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

Bytes BytesOfHex(std::string_view hex) {
  // Setting bit 0x20 folds upper case to lower, so 'A' and 'a' both give 10.
  auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
  }
  return bytes;
}

}  // namespace vantorel::data_proofs
