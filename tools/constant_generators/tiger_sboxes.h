// Tiger's published initial state, and its four S-boxes made the way its designers made
// them: start from identity columns and swap bytes under the control of Tiger's own
// compression function, run over a fixed text with the tables as they stand. Also the
// compression function, which the proofs reuse. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vantorel::generators {

using TigerState = std::array<std::uint64_t, 3>;

// Tiger's initial state a, b, c as its designers published it; the first two words are
// the bytes 01 23 45 ... EF and FE DC ... 10 read as big-endian 64-bit numbers.
TigerState TigerInitialState();
// One 64-byte block (eight little-endian words) into `state`, with `tables` the 1024
// words of t1..t4.
void TigerCompress(const std::uint64_t* tables, const std::uint64_t block[8], TigerState& state);
// t1..t4, 1024 64-bit words, from 5 passes of the generation.
std::vector<std::uint64_t> TigerSboxes();

}  // namespace vantorel::generators
