// The benchmark's inputs, made on the spot: corpora of a given size (system binaries
// concatenated, random bytes, zeros) and databases of n distinct values (the shipped
// database's values first, then random ones). Single-threaded; everything it writes
// goes under the folder it is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::bench {

// Writes `size` bytes to `path`: the regular ELF files under the given folders,
// whole and in name order, one after another, cut at `size`; repeated from the
// start if there are fewer. False when nothing could be read or written.
bool MakeBinariesCorpus(const std::string& path, std::uint64_t size, const std::vector<std::string>& folders);
bool MakeRandomCorpus(const std::string& path, std::uint64_t size, std::uint64_t seed);
bool MakeZeroCorpus(const std::string& path, std::uint64_t size);

// `count` distinct values: an even spread of `shipped` when it has enough, else all of
// it and random values after. Ascending.
std::vector<std::uint32_t> DatabaseValues(const std::vector<std::uint32_t>& shipped, std::size_t count,
                                          std::uint64_t seed);
// Saves a database of one group holding `values` to `path`. False on failure.
bool SaveDatabase(const std::string& path, const std::vector<std::uint32_t>& values);

}  // namespace vantorel::bench
