#include "store/database_path.h"

namespace vantorel {

std::string DatabasePathFor(std::string_view modulePath) {
  if (modulePath.empty()) return {};
  const std::size_t slash = modulePath.find_last_of("/\\:");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = modulePath.rfind('.');
  std::string path(modulePath);
  if (dot == std::string_view::npos || dot < nameStart) {
    // Walking left to the last dot of the whole path would cut into a folder's name.
    path += ".mvt";
  } else {
    path.resize(dot + 1);
    path += "mvt";
  }
  return path;
}

std::string DatabasePathForProgram(std::string_view modulePath) {
  std::string module(modulePath);
  const std::size_t nameAt = module.find_last_of("/\\:") + 1;  // 0 when there is no folder
  std::size_t stemEnd = module.rfind('.');
  if (stemEnd == std::string::npos || stemEnd < nameAt) stemEnd = module.size();
  constexpr std::string_view kSuffix = "-cli";
  if (stemEnd - nameAt > kSuffix.size() && module.compare(stemEnd - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
    module.erase(stemEnd - kSuffix.size(), kSuffix.size());
  }
  return DatabasePathFor(module);
}

}  // namespace vantorel
