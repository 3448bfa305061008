/*
 * Makes the benchmark's inputs: corpus files written in blocks of 1 MiB up to an exact size, and
 * value sets saved through a ConstantStore. The binaries corpus first gathers a sorted list of ELF
 * files, then copies them in turn until the size is reached. Random data and values come from
 * seeded generators, so the same arguments give the same bytes.
 */
#include "bench/bench_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "store/constant_store.h"

namespace vantorel::bench {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened or holds fewer than four bytes fails the read and counts as not
// ELF.
bool IsElf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

std::vector<fs::path> ElfFiles(const std::vector<std::string>& folders) {
  std::vector<fs::path> out;
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::vector<fs::path> here;
    // An error while advancing ends the walk of this folder only; files already found in it are
    // kept.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      // Links would only repeat files already taken.
      if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
      if (IsElf(it->path())) here.push_back(it->path());
    }
    // Directory iteration has no fixed order, so sorting keeps the corpus repeatable. Each folder
    // is sorted by itself, which keeps the folders in the order given.
    std::sort(here.begin(), here.end());
    out.insert(out.end(), here.begin(), here.end());
  }
  return out;
}

}  // namespace

bool MakeBinariesCorpus(const std::string& path, std::uint64_t size, const std::vector<std::string>& folders) {
  const std::vector<fs::path> files = ElfFiles(folders);
  if (files.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> buffer(1 << 20);
  std::uint64_t written = 0;
  // Set once a pass copies something. If no file yields a byte any more, the outer loop ends
  // instead of spinning, and the size check at the end returns false.
  bool progress = true;
  while (written < size && progress) {
    progress = false;
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      while (written < size && in) {
        // The last read is cut to what is still needed: for a size of 1,500,000 the first asks for
        // 1,048,576 bytes and the second for at most 451,424.
        in.read(buffer.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(buffer.size(), size - written)));
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        out.write(buffer.data(), got);
        written += static_cast<std::uint64_t>(got);
        progress = true;
      }
      if (written >= size) break;
    }
  }
  return out.good() && written == size;
}

bool MakeRandomCorpus(const std::string& path, std::uint64_t size, std::uint64_t seed) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::mt19937_64 rng(seed);
  std::vector<std::uint64_t> block(1 << 17);
  for (std::uint64_t written = 0; written < size;) {
    // The whole block is refilled even when only part of it is written, so with one seed a shorter
    // corpus is a prefix of a longer one.
    for (auto& w : block) w = rng();
    const std::uint64_t n = std::min<std::uint64_t>(block.size() * 8, size - written);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
    written += n;
  }
  return out.good();
}

bool MakeZeroCorpus(const std::string& path, std::uint64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::vector<char> block(1 << 20, 0);
  for (std::uint64_t written = 0; written < size;) {
    const std::uint64_t n = std::min<std::uint64_t>(block.size(), size - written);
    out.write(block.data(), static_cast<std::streamsize>(n));
    written += n;
  }
  return out.good();
}

std::vector<std::uint32_t> DatabaseValues(const std::vector<std::uint32_t>& shipped, std::size_t count,
                                          std::uint64_t seed) {
  std::set<std::uint32_t> values;
  if (shipped.size() >= count) {
    // Ten shipped values and a count of 4 pick indices 0, 2, 5 and 7. Repeated values collapse in
    // the set, and the random loop below makes up the difference.
    for (std::size_t i = 0; i < count; ++i) values.insert(shipped[i * shipped.size() / count]);
  } else {
    values.insert(shipped.begin(), shipped.end());
  }
  // Only the low 32 bits of the seed matter here.
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  while (values.size() < count) values.insert(static_cast<std::uint32_t>(rng()));
  return {values.begin(), values.end()};
}

bool SaveDatabase(const std::string& path, const std::vector<std::uint32_t>& values) {
  ConstantStore store;
  const int group = store.AppendGroup("bench");
  const int desc = store.FindOrAppendDescription("value");
  // Checked before the casts below, which would turn -1 into 65535.
  if (group < 0 || desc < 0) return false;
  for (std::uint32_t v : values) {
    if (!store.AddValue(v, static_cast<std::uint16_t>(group), static_cast<std::uint16_t>(desc))) return false;
  }
  store.SortValues();
  return store.Save(path.c_str()) == kStatusOk;
}

}  // namespace vantorel::bench
