// vantorel-build-db OUT.mvt FILE.def...: builds the shipped database from definition
// files through the same commit path a user's group takes, starting from an empty
// store. Fails, naming FILE:LINE:COLUMN, on the first definition that does not parse,
// on a name given twice, and when the file cannot be written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "definitions/definition_input.h"
#include "definitions/group_entry.h"
#include "platform/cp1251.h"
#include "platform/file_system.h"
#include "store/constant_store.h"
#include "ui/message_table.h"

int main(int argc, char** argv) {
  using namespace vantorel;
  if (argc < 3) {
    std::fputs("usage: vantorel-build-db OUT.mvt FILE.def...\n", stderr);
    return 2;
  }
  const std::string out = argv[1];
  const std::string building = out + ".building";
  RemoveFile(building.c_str());
  ConstantStore store;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DefinitionInput input;
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "%s: cannot read\n", argv[i]);
      return 1;
    }
    if (!input.Convert(raw)) {
      std::fprintf(stderr, "%s:%zu:%zu: not UTF-8 or no code page 1251 form\n", argv[i],
                   input.error().line, input.error().column);
      return 1;
    }
    const CommitOutcome outcome = CommitDefinition(store, input.text(), building.c_str());
    if (outcome.parseCode != kStatusOk) {
      const SourcePosition at = input.PositionOf(outcome.caretOffset);
      std::fprintf(stderr, "%s:%zu:%zu: %s\n", argv[i], at.line, at.column,
                   Cp1251ToUtf8(Messages()[outcome.parseCode]).c_str());
      return 1;
    }
    if (outcome.result != CommitResult::Saved || outcome.valuesNotAdded != 0) {
      std::fprintf(stderr, "%s: the group was not added (name taken, store full or save failed)\n", argv[i]);
      return 1;
    }
  }
  if (!MoveFileReplacing(building.c_str(), out.c_str())) {
    std::fprintf(stderr, "%s: cannot write\n", out.c_str());
    return 1;
  }
  std::printf("%s: %u groups, %u values\n", out.c_str(), static_cast<unsigned>(store.groupCount()),
              static_cast<unsigned>(store.entryCount()));
  return 0;
}
