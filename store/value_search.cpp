/*
 * Builds the filter and the index from one stored list of values and hands the search out only
 * when both succeeded; otherwise the partial object is freed.
 */
#include "store/value_search.h"

#include <new>
#include <utility>

namespace vantorel {

std::unique_ptr<const ValueSearch> ValueSearch::Build(std::vector<std::uint32_t> sortedValues) noexcept {
  std::unique_ptr<ValueSearch> search(new (std::nothrow) ValueSearch);
  if (!search) return nullptr;
  search->values_ = std::move(sortedValues);
  try {
    search->filter_.Build(search->values_);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (!search->index_.Rebuild(search->values_)) return nullptr;
  return search;
}

}  // namespace vantorel
