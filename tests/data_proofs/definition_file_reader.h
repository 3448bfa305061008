// The definition files in data/ read as the program reads them: DefinitionInput turns
// the UTF-8 text into the editor's form and ParseDefinition reads that, as the database
// build does, so a file the proofs accept is a file the build accepts with the same
// values. Used by the data proofs only; one call per file, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "definitions/definition_parser.h"

namespace vantorel::data_proofs {

struct DefinitionFile {
  std::string name;                     // UTF-8
  std::vector<DefinitionBlock> blocks;  // descriptions in UTF-8, init and calc spelt out
  // Empty when the text was read; else "LINE:COLUMN: " and what is wrong there: the
  // parser's status code, or a character the conversion refused.
  std::string error;
};

DefinitionFile ReadDefinitionText(std::string_view utf8);
// The file's text; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// The definition file of a group: data/<stem>.def in the source tree.
std::string DefinitionPath(const std::string& stem);

}  // namespace vantorel::data_proofs
