// YARA rules for groups of the constant database: one rule per group, named after it,
// with each of the group's values as a four-byte hex string in little-endian order
// ($l...) and in big-endian order ($b...), matching a file that holds every value of
// the group in one of the two orders, as a table of it does. The database keeps each
// value once and in ascending order, not the order of its table, so a rule can ask for
// the values but not for their sequence. A group of more than 4,096 values, whose
// strings one rule could not hold, is written as private rules of up to 4,096 values
// in one order, which the group's rule joins. Pure function; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "store/constant_store.h"

namespace vantorel {

// The rules for `groups` (indexes into the store, in the order given); every group of
// the store when `groups` is empty. Group names are taken as code page 1251 text.
std::string YaraRules(const ConstantStore& store, std::span<const std::uint16_t> groups);

}  // namespace vantorel
