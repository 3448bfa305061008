#include "ui/win32/startup.h"

#include <cstring>

namespace vantorel {

std::string DatabasePathFor(std::string_view modulePath) {
  if (modulePath.empty()) return {};
  const std::size_t nameStart = modulePath.find_last_of("\\/:");
  const std::size_t dot = modulePath.find_last_of('.');
  const bool dotInName = dot != std::string_view::npos && (nameStart == std::string_view::npos || dot > nameStart);
  // The plain rule would walk left past the file name into a folder's name and cut
  // the path there; a database beside the program is what is meant, so append instead.
  if (!dotInName) return std::string(modulePath) + ".mvt";
  return std::string(modulePath.substr(0, dot + 1)) + "mvt";
}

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
