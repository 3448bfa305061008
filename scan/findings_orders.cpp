/*
 * Copies a source store's values into a store with one set of groups per byte order read, and maps
 * group numbers both ways. Build fixes the layout, from which Origin and GroupFor work by
 * arithmetic on sourceGroups_ and orders_ alone, so it must succeed before they are used. The
 * source is kept by pointer and must stay alive while source() is used.
 */
#include "scan/findings_orders.h"

namespace vantorel {

bool OrderedStore::Build(const ConstantStore& source, ByteOrders orders) {
  source_ = &source;
  orders_ = orders;
  sourceGroups_ = source.groupCount();
  const int copies = orders == ByteOrders::Both ? 2 : 1;
  // Checked before the first append, so too many groups fail with nothing added; reading both
  // orders halves how many the source may have.
  if (static_cast<std::size_t>(sourceGroups_) * copies > ConstantStore::kMaxGroups) return false;
  for (int copy = 0; copy < copies; ++copy) {
    for (std::uint16_t g = 0; g < sourceGroups_; ++g) {
      if (store_.AppendGroup(source.groupName(g)) < 0) return false;
    }
  }
  for (const std::string& text : source.descriptions()) {
    if (store_.FindOrAppendDescription(text) < 0) return false;
  }
  const std::uint16_t bigBase = orders == ByteOrders::Both ? sourceGroups_ : 0;
  for (const ValueEntry& entry : source.entries()) {
    for (const GroupRef& ref : entry.refs) {
      if (reads(ByteOrder::Little) && !store_.AddValue(entry.value, ref.group, ref.desc)) return false;
      // Read in both orders, a value equal to its swapped form is found once, as
      // little-endian; read in big-endian alone, it is found there.
      const bool twice = orders == ByteOrders::Both && IsByteSwapPalindrome(entry.value);
      if (reads(ByteOrder::Big) && !twice &&
          !store_.AddValue(SwapBytes(entry.value), static_cast<std::uint16_t>(bigBase + ref.group), ref.desc)) {
        return false;
      }
    }
  }
  store_.SortValues();
  store_.RecomputeTotals();
  return true;
}

// Undoes the offset Build adds: with 10 source groups in both orders, 13 is group 3 big-endian; in
// a single order the number is unchanged.
OrderedGroup OrderedStore::Origin(std::uint16_t group) const {
  if (orders_ == ByteOrders::Both) {
    return group >= sourceGroups_ ? OrderedGroup{static_cast<std::uint16_t>(group - sourceGroups_), ByteOrder::Big}
                                  : OrderedGroup{group, ByteOrder::Little};
  }
  return {group, orders_ == ByteOrders::Big ? ByteOrder::Big : ByteOrder::Little};
}

int OrderedStore::GroupFor(std::uint16_t source, ByteOrder order) const {
  if (source >= sourceGroups_ || !reads(order)) return -1;
  return orders_ == ByteOrders::Both && order == ByteOrder::Big ? sourceGroups_ + source : source;
}

}  // namespace vantorel
