// Turning a definition file (UTF-8, any line ends) into the editor's form the parser
// reads (code page 1251, CR LF line ends), and mapping a parser offset back to the
// file's line and column, so errors can be named as FILE:LINE:COLUMN.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct SourcePosition {
  std::size_t line = 1;    // 1-based
  std::size_t column = 1;  // 1-based, in characters of the file
};

class DefinitionInput {
 public:
  // Converts `utf8`. False when a character is malformed or has no code page 1251 form;
  // error() then gives its position.
  bool Convert(std::string_view utf8);
  const std::string& text() const { return text_; }
  SourcePosition error() const { return error_; }
  // Where byte `offset` of text() came from; text().size() maps past the last character.
  SourcePosition PositionOf(std::size_t offset) const;

 private:
  std::string text_;
  std::vector<SourcePosition> positions_;  // one per byte of text_, plus the end
  SourcePosition error_;
};

}  // namespace vantorel
