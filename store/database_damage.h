// What a database file that would not load was found to hold wrong, and where, so that a
// front end can say more than "damaged": the first fault the loader met, as the loader
// met it. Only facts live here; the texts belong to the front ends.
#pragma once

#include <cstdint>

namespace vantorel {

enum class DatabaseDamage {
  None,              // the last load found no damage
  WrongMagic,        // the first four bytes are not the database's mark
  CutShort,          // a count, string or record runs past the end: the file ends at `fileSize`
  OffsetPastEnd,     // a section offset (`at`) lies past the end of the file
  UnknownReference,  // the value record at `at` names a group or description that does not exist
  ValueTwice,        // the value `at` is stored in two records
};

struct DamageReport {
  DatabaseDamage kind = DatabaseDamage::None;
  std::uint64_t at = 0;
  std::uint64_t fileSize = 0;
};

}  // namespace vantorel
