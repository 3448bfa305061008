// A small strict reader for the definition files in data/, which keep to a subset of
// the definition language: comments, name="...", then blocks of a quoted description
// or init/calc/null, "=", and a brace list of 0x-numbers of at most 8 digits. Used by
// the data proofs only; one call per file, any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/constant_generators/constant_group.h"

namespace vantorel::data_proofs {

struct DefinitionFile {
  std::string name;
  std::vector<generators::ConstantBlock> blocks;
  std::string error;  // empty when the text was read; else what is wrong and where
};

// Reads the text as the database build sees it: LF line ends become CR LF first, and
// a comment runs to the next CR.
DefinitionFile ReadDefinitionText(const std::string& text);
// The file's text; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// The definition file of a group: data/<stem>.def in the source tree.
std::string DefinitionPath(const std::string& stem);

}  // namespace vantorel::data_proofs
