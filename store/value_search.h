// The store's search form, built once from its sorted values and never changed after:
// the values alone (contiguous, for the binary search), the filter in front of them
// and the exact value -> entry index the scan looks candidates up in. Entry i is the
// i-th value given to Build. Any number of threads may read one at once.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "store/value_filter.h"
#include "store/value_index.h"

namespace vantorel {

class ValueSearch {
 public:
  // From distinct values in ascending unsigned order; nullptr when memory ran out.
  static std::unique_ptr<const ValueSearch> Build(std::vector<std::uint32_t> sortedValues) noexcept;

  ValueSearch(const ValueSearch&) = delete;
  ValueSearch& operator=(const ValueSearch&) = delete;

  // How many values (entries) it was built from.
  std::uint32_t size() const { return static_cast<std::uint32_t>(values_.size()); }
  std::span<const std::uint32_t> values() const { return values_; }
  const ValueFilter& filter() const { return filter_; }
  const ValueIndex& index() const { return index_; }

 private:
  ValueSearch() = default;

  std::vector<std::uint32_t> values_;
  ValueFilter filter_;
  ValueIndex index_;
};

}  // namespace vantorel
