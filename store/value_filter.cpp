#include "store/value_filter.h"

namespace vantorel {

void ValueFilter::Build(const std::vector<std::uint32_t>& values) {
  passAll_ = false;
  if (values.empty()) {
    words_.clear();
    return;
  }
  words_.assign((std::size_t{1} << kBits) / 64, 0);
  for (std::uint32_t v : values) {
    const std::uint32_t b = Bucket(v);
    words_[b >> 6] |= std::uint64_t{1} << (b & 63);
  }
}

}  // namespace vantorel
