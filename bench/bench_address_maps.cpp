/*
 * Maps each file once, then times repeated builds of its address map over the same view and keeps
 * the fastest. A path for which OpenRead returns null gets no row, so match results by their path,
 * not by position.
 */
#include "bench/bench_address_maps.h"

#include <chrono>

#include "formats/address_map.h"
#include "store/mapped_file.h"

namespace vantorel::bench {

std::vector<AddressMapTiming> TimeAddressMaps(const std::vector<std::string>& paths, int repeat) {
  std::vector<AddressMapTiming> timings;
  for (const std::string& path : paths) {
    MappedFile file;
    if (file.OpenRead(path.c_str()) == nullptr) continue;
    const std::span<const std::uint8_t> view = file.bytes();
    AddressMapTiming t;
    t.path = path;
    t.size = view.size();
    t.seconds = 1e9;
    for (int i = 0; i < repeat; ++i) {
      const auto start = std::chrono::steady_clock::now();
      // The clock stops before Describe runs and the map is destroyed, so neither is counted.
      const AddressMap map = BuildAddressMap(view);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (took < t.seconds) t.seconds = took;
      t.format = map.Describe();
      t.sections = map.sections.size();
    }
    timings.push_back(std::move(t));
  }
  return timings;
}

}  // namespace vantorel::bench
