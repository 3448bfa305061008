// constant_generators: writes the definition files of the shipped database from the
// generators. `constant_generators --write DIR` (re)writes DIR/<stem>.def for every
// group; `constant_generators STEM...` prints those groups' files; no argument lists
// the stems and group names.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/constant_generators/definition_writer.h"
#include "tools/constant_generators/group_catalog.h"

using namespace vantorel::generators;

int main(int argc, char** argv) {
  const auto catalog = ConstantCatalog();
  if (argc == 1) {
    for (const auto& group : catalog)
      std::printf("%s\t%s\n", group.fileStem.c_str(), group.name.c_str());
    return 0;
  }
  const std::string first = argv[1];
  if (first == "--write") {
    if (argc != 3) {
      std::fprintf(stderr, "usage: constant_generators --write DIR\n");
      return 2;
    }
    for (const auto& group : catalog) {
      const std::string path = std::string(argv[2]) + "/" + group.fileStem + ".def";
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << WriteDefinition(Ship(group));
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    bool found = false;
    for (const auto& group : catalog) {
      if (group.fileStem == argv[i]) {
        std::fputs(WriteDefinition(Ship(group)).c_str(), stdout);
        found = true;
      }
    }
    if (!found) {
      std::fprintf(stderr, "no group with the file name %s\n", argv[i]);
      status = 1;
    }
  }
  return status;
}
