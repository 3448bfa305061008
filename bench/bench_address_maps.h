// Timing of the address maps on real files: how long building the map of each file's
// headers takes, best of many runs, with the file already mapped (the scan maps it
// anyway). POSIX only, like the rest of the benchmark.
#pragma once

#include <string>
#include <vector>

namespace vantorel::bench {

struct AddressMapTiming {
  std::string path;
  std::string format;      // the map's format line
  std::size_t sections = 0;
  unsigned long long size = 0;
  double seconds = 0;      // best of the runs
};

// The files in `paths` that exist, each mapped once and its map built `repeat` times.
std::vector<AddressMapTiming> TimeAddressMaps(const std::vector<std::string>& paths, int repeat);

}  // namespace vantorel::bench
