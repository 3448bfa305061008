// Turning a definition file (UTF-8, any line ends) into the form the parser reads (code
// page 1251; a line feed outside quotes gets the CR the editor would have written, as
// a comment ends at CR), and mapping a parser offset back to the file's line and
// column, so errors can be named as FILE:LINE:COLUMN. CR, LF and CR LF each end a line.
// Inside quotes every byte stays as given. Memory: the text and a few words per line.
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
  // Converts `utf8`. False when a character is malformed (a bad sequence, an overlong
  // form, a surrogate) or has no code page 1251 form; error() then gives its position.
  bool Convert(std::string_view utf8);
  const std::string& text() const { return text_; }
  SourcePosition error() const { return error_; }
  // Where byte `offset` of text() came from (an added CR: where its LF came from);
  // text().size() maps past the last character.
  SourcePosition PositionOf(std::size_t offset) const;

 private:
  std::string text_;
  std::vector<std::size_t> lineStarts_;  // offset in text_ where each line begins
  std::vector<std::size_t> addedCrs_;    // offsets of the CRs added before an LF, ascending
  SourcePosition error_;
};

}  // namespace vantorel
