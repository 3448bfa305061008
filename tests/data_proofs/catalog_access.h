// The generated groups as the proofs read them: by file name, block by block, with
// 32-bit halves joined back into the 64-bit words they came from. One catalog is built
// once per test process; read-only afterwards, so any thread may read it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/constant_generators/constant_group.h"

namespace vantorel::data_proofs {

using Bytes = std::vector<std::uint8_t>;

// Every generated group, built once.
const std::vector<generators::ConstantGroup>& Catalog();
// The group written to data/<stem>.def; fails the test (and returns an empty group)
// when there is none.
const generators::ConstantGroup& CatalogGroup(const std::string& stem);
// Block `index` of that group; must exist and hold exactly `count` values.
const std::vector<std::uint32_t>& BlockValues(const std::string& stem, std::size_t index,
                                              std::size_t count);
// Pairs (low, high) joined into 64-bit words.
std::vector<std::uint64_t> JoinHalves(const std::vector<std::uint32_t>& halves);

Bytes TextBytes(std::string_view text);
// Lower-case hexadecimal of the bytes.
std::string HexOf(const Bytes& bytes);
// Bytes of an even-length hexadecimal text.
Bytes BytesOfHex(std::string_view hex);

}  // namespace vantorel::data_proofs
