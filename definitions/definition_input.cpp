#include "definitions/definition_input.h"

#include <algorithm>

#include "platform/cp1251.h"
#include "platform/utf8.h"

namespace vantorel {
namespace {

// Where the converted text stands, for the line feeds that need a CR.
enum class Region { Code, Quoted, Comment };

}  // namespace

bool DefinitionInput::Convert(std::string_view utf8) {
  text_.clear();
  lineStarts_.assign(1, 0);
  addedCrs_.clear();
  error_ = {};
  // Room for every CR a line feed may gain, so the text is never copied as it grows
  // (a copy would hold the old and the doubled buffer at once).
  text_.reserve(utf8.size() + static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n')));
  SourcePosition at;
  Region region = Region::Code;
  // Editors on Windows may start a UTF-8 file with a byte order mark; it is no character
  // of the definition.
  std::size_t i = utf8.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (i < utf8.size()) {
    char32_t codePoint = 0;
    const std::size_t length = Utf8CharAt(utf8, i, codePoint);
    const int byte = length == 0 ? -1 : cp1251::ByteFor(codePoint);
    if (byte < 0) {
      error_ = at;
      return false;
    }
    const char c = static_cast<char>(static_cast<unsigned char>(byte));
    if (c == '\n' && region != Region::Quoted && (text_.empty() || text_.back() != '\r')) {
      addedCrs_.push_back(text_.size());
      text_ += '\r';
    }
    text_ += c;
    i += length;
    switch (region) {
      case Region::Code:
        if (c == '"') region = Region::Quoted;
        if (c == '/' && text_.size() >= 2 && text_[text_.size() - 2] == '/') region = Region::Comment;
        break;
      case Region::Quoted:
        if (c == '"') region = Region::Code;  // a doubled quote opens again at once
        break;
      case Region::Comment:
        if (c == '\r' || c == '\n') region = Region::Code;
        break;
    }
    // A CR with an LF after it ends its line at the LF.
    const bool endsLine = c == '\n' || (c == '\r' && (i >= utf8.size() || utf8[i] != '\n'));
    if (endsLine) {
      ++at.line;
      at.column = 1;
      lineStarts_.push_back(text_.size());
    } else {
      ++at.column;
    }
  }
  return true;
}

SourcePosition DefinitionInput::PositionOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto line = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - 1;
  SourcePosition position;
  position.line = static_cast<std::size_t>(line - lineStarts_.begin()) + 1;
  position.column = offset - *line + 1;
  // The LF after an added CR stands where the CR does: the file has one character there.
  if (offset > *line && std::binary_search(addedCrs_.begin(), addedCrs_.end(), offset - 1)) --position.column;
  return position;
}

}  // namespace vantorel
