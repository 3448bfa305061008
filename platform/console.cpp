/*
 * Hands the argument to Utf8ToCp1251 and drops the bad character's offset.
 */
#include "platform/console.h"

#include "platform/cp1251.h"

namespace vantorel {

bool ArgumentToCp1251(const char* argument, std::string& out) {
  std::size_t bad = 0;
  return Utf8ToCp1251(argument, out, bad);
}

}  // namespace vantorel
