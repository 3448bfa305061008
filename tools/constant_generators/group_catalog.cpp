/*
 * Calls the six family generators in turn and moves their groups into one list, so catalog order
 * is family order.
 */
#include "tools/constant_generators/group_catalog.h"

namespace vantorel::generators {

std::vector<ConstantGroup> ConstantCatalog() {
  std::vector<ConstantGroup> all;
  for (auto family : {HashGroups, ChecksumGroups, CipherGroups, BlockCipherGroups, OtherGroups,
                      CurveGroups}) {
    for (auto& group : family()) all.push_back(std::move(group));
  }
  return all;
}

}  // namespace vantorel::generators
