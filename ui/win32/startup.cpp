/*
 * Copies a text whole or not at all: a field of 8 bytes takes up to 7 and the NUL.
 */
#include "ui/win32/startup.h"

#include <cstring>

namespace vantorel {

bool CopyIntoField(std::string_view text, std::span<char> field) {
  if (field.empty()) return false;
  if (text.size() >= field.size()) {
    field[0] = '\0';
    return false;
  }
  std::memcpy(field.data(), text.data(), text.size());
  field[text.size()] = '\0';
  return true;
}

}  // namespace vantorel
