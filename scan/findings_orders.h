// The store a scan in both byte orders reads: the database's groups once per byte order
// asked for, the big-endian copy of a group holding each of its values byte-swapped, so
// that one pass of the unchanged scan engine finds both orders. A value whose swapped
// form is itself is looked up once, as little-endian, when both orders are read. Descriptions keep their indexes.
// Built once per run and then only read, so any number of scans may share it.
#pragma once

#include <cstdint>

#include "scan/byte_order.h"
#include "store/constant_store.h"

namespace vantorel {

enum class ByteOrders : std::uint8_t { Little, Big, Both };

// Where a group of the ordered store comes from.
struct OrderedGroup {
  std::uint16_t source = 0;  // the database's group
  ByteOrder order = ByteOrder::Little;
};

class OrderedStore {
 public:
  // False when memory or the store's limits ran out (the store is then unusable).
  bool Build(const ConstantStore& source, ByteOrders orders);

  const ConstantStore& store() const { return store_; }
  const ConstantStore& source() const { return *source_; }
  // Group g of store() (little-endian groups first, in the source's order, then the
  // big-endian ones).
  OrderedGroup Origin(std::uint16_t group) const;
  // The group of store() that reads `source` in `order`, or -1 when not scanned.
  int GroupFor(std::uint16_t source, ByteOrder order) const;
  bool reads(ByteOrder order) const {
    return orders_ == ByteOrders::Both || (order == ByteOrder::Little) == (orders_ == ByteOrders::Little);
  }

 private:
  ConstantStore store_;
  const ConstantStore* source_ = nullptr;
  ByteOrders orders_ = ByteOrders::Little;
  std::uint16_t sourceGroups_ = 0;
};

}  // namespace vantorel
