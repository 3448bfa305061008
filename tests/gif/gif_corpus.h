// The conformance corpus: GIFs written by giflib's encoder and by our own, covering
// every colour-table size, offset and interlaced images, local tables, each extension
// kind, mid-stream clear codes, self-referencing codes, a full table, and data cut off
// early. Built in memory, deterministically; test-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::testing::gif {

struct CorpusEntry {
  std::string name;
  std::vector<std::uint8_t> bytes;
  // What the entry's code stream must show, checked so the corpus cannot quietly
  // stop covering it.
  bool wantsMidStreamClears = false;
  bool wantsCodeEqualToTableLength = false;
  bool wantsFullTable = false;
  bool truncated = false;
  // For pictures written by our encoder: the indexes they were made from.
  std::vector<std::uint8_t> source;
};

std::vector<CorpusEntry> BuildCorpus();

}  // namespace vantorel::testing::gif
