#include "definitions/definition_input.h"

#include <algorithm>

#include "platform/cp1251.h"

namespace vantorel {
namespace {

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // malformed: Utf8ToCp1251 reports it
}

}  // namespace

bool DefinitionInput::Convert(std::string_view utf8) {
  text_.clear();
  positions_.clear();
  SourcePosition at;
  // Editors on Windows may start a UTF-8 file with a byte order mark; it is no character
  // of the definition.
  std::size_t i = utf8.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (i < utf8.size()) {
    const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    std::string bytes;
    std::size_t bad = 0;
    if (!Utf8ToCp1251(utf8.substr(i, length), bytes, bad)) {
      error_ = at;
      return false;
    }
    const bool lf = bytes == "\n";
    // A "//" comment ends at a CR, so a bare LF becomes CR LF, as the editor writes it.
    if (lf && (text_.empty() || text_.back() != '\r')) {
      text_ += '\r';
      positions_.push_back(at);
    }
    text_ += bytes;
    positions_.push_back(at);
    i += length;
    if (lf) {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  positions_.push_back(at);
  return true;
}

SourcePosition DefinitionInput::PositionOf(std::size_t offset) const {
  if (positions_.empty()) return {};
  return positions_[std::min(offset, positions_.size() - 1)];
}

}  // namespace vantorel
