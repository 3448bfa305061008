/*
 * Turns definition text into a name and blocks in UTF-8, or into one error with its place. Names
 * and descriptions are converted back from code page 1251 only after both conversion and parsing
 * succeed, so a failed read leaves name and blocks empty.
 */
#include "tests/data_proofs/definition_file_reader.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "definitions/definition_input.h"
#include "platform/cp1251.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

std::string Where(SourcePosition at) {
  return std::to_string(at.line) + ":" + std::to_string(at.column) + ": ";
}

}  // namespace

DefinitionFile ReadDefinitionText(std::string_view utf8) {
  DefinitionFile file;
  DefinitionInput input;
  if (!input.Convert(utf8)) {
    file.error = Where(input.error()) + "not UTF-8 or no code page 1251 form";
    return file;
  }
  ParsedDefinition parsed = ParseDefinition(input.text());
  if (parsed.code != kStatusOk) {
    // The offset counts in the converted text, so the same input object must map it to a line and
    // column, as in "2:9: status 16" for an empty list.
    file.error =
        Where(input.PositionOf(parsed.errorOffset)) + "status " + std::to_string(parsed.code);
    return file;
  }
  file.name = Cp1251ToUtf8(parsed.name);
  for (DefinitionBlock& block : parsed.blocks) {
    block.description = Cp1251ToUtf8(block.description);
    file.blocks.push_back(std::move(block));
  }
  return file;
}

std::string ReadWholeFile(const std::string& path) {
  // Binary mode keeps line ends as stored, which the byte-for-byte comparison with the generator's
  // output relies on.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DefinitionPath(const std::string& stem) {
  return testing::SourcePath("data/" + stem + ".def");
}

}  // namespace vantorel::data_proofs
