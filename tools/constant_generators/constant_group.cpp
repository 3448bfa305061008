/*
 * Turns a full group into its shipped form in one pass that keeps block and value order, and
 * records each dropped value with its reason.
 */
#include "tools/constant_generators/constant_group.h"

#include <unordered_set>

#include "tools/constant_generators/common_values.h"

namespace vantorel::generators {

ShippedGroup Ship(const ConstantGroup& group) {
  ShippedGroup shipped;
  shipped.group.fileStem = group.fileStem;
  shipped.group.name = group.name;
  shipped.group.about = group.about;
  // Shared by all blocks of the group, so a value kept in one block counts as a repeat in a later
  // one.
  std::unordered_set<std::uint32_t> seen;
  for (const auto& block : group.blocks) {
    ConstantBlock kept{block.description, {}};
    for (std::uint32_t value : block.values) {
      // Tested before the repeat check, so a common value that occurs twice is recorded as common
      // both times and never enters the set.
      if (IsTriviallyCommon(value)) {
        shipped.leftOut.push_back({value, block.description, false});
      } else if (!seen.insert(value).second) {
        shipped.leftOut.push_back({value, block.description, true});
      } else {
        kept.values.push_back(value);
      }
    }
    if (!kept.values.empty()) shipped.group.blocks.push_back(std::move(kept));
  }
  return shipped;
}

}  // namespace vantorel::generators
