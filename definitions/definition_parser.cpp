#include "definitions/definition_parser.h"

#include <cstring>

namespace vantorel {
namespace {

constexpr bool IsBlank(unsigned char c) { return (c >= 2 && c <= 32) || c == ';'; }
constexpr bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr bool IsHexDigit(unsigned char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr std::uint32_t HexDigitValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a') return c - 'a' + 10;
  return c - 'A' + 10;
}

constexpr unsigned char At(const char* p) { return static_cast<unsigned char>(*p); }

struct Keyword {
  const char* word;
  const char* text;  // the description the keyword stands for
  std::int32_t length;
};

// Searched in this order.
constexpr Keyword kKeywords[] = {
    {"init", "initialization", 14},
    {"calc", "calculation", 11},
    {"null", "", 0},
};

constexpr int kMaxSignificantDigits = 8;

}  // namespace

void DefinitionParser::SkipBlanks() {
  for (;;) {
    if (IsBlank(At(cursor))) {
      ++cursor;
    } else if (cursor[0] == '/' && cursor[1] == '/') {
      // A comment ends at CR only; an LF alone belongs to it.
      while (*cursor != '\r' && *cursor != '\0') ++cursor;
    } else {
      return;
    }
  }
}

int DefinitionParser::ReadIdentifier() {
  tokenStart = cursor;
  while (IsLetter(At(cursor)) || IsDigit(At(cursor))) ++cursor;
  tokenLength = static_cast<std::int32_t>(cursor - tokenStart);
  SkipBlanks();
  return 1;
}

int DefinitionParser::MatchKeyword(const char* keyword) {
  // The token is always in the copy when a keyword is matched (ReadIdentifier set it),
  // so the writable address is recovered from the copy's own start.
  char* token = textBegin + (tokenStart - textBegin);
  for (std::int32_t i = 0; i < tokenLength; ++i) {
    if (token[i] >= 'A' && token[i] <= 'Z') token[i] = static_cast<char>(token[i] - 'A' + 'a');
  }
  const std::size_t length = std::strlen(keyword);
  return static_cast<std::size_t>(tokenLength) == length &&
         std::memcmp(token, keyword, length) == 0;
}

// Checking pass: scan the quoted string to find where it ends, then rewrite the span
// from the opening to the closing quote in place. Walking the content backwards, a
// quote is always the second of a doubled pair (a lone quote would have closed the
// string), so each pair is written as one quote and the content slides right by one
// per pair; the write position never passes the read position, so nothing unread is
// overwritten. The k freed bytes at the front become blanks, then the two markers go
// where the content now begins and where the closing quote stood.
//
// Reading pass: the string is already marker, content, marker.
int DefinitionParser::ReadQuoted() {
  if (*cursor == kStringMarker) {
    tokenStart = cursor + 1;
    char* end = cursor + 1;
    // The checking pass guarantees a closing marker; the NUL test keeps a misuse on
    // an unchecked copy inside the text.
    while (*end != kStringMarker && *end != '\0') ++end;
    tokenLength = static_cast<std::int32_t>(end - tokenStart);
    cursor = (*end == kStringMarker) ? end + 1 : end;
    SkipBlanks();
    return 1;
  }

  tokenStart = cursor;
  tokenLength = 0;
  if (*cursor == '\0') {
    status = kStatusNoQuotedString;
    return 0;
  }
  if (*cursor != '"') {
    status = kStatusNoQuote;
    return 0;
  }
  char* const open = cursor;
  char* p = open + 1;
  std::int32_t doubled = 0;
  for (;;) {
    if (*p == '\0') {
      cursor = p;
      status = kStatusNoQuote;
      return 0;
    }
    if (*p == '"') {
      if (p[1] != '"') break;  // the closing quote
      ++doubled;
      p += 2;
    } else {
      ++p;
    }
  }
  char* const close = p;

  char* write = close - 1;
  const char* read = close - 1;
  while (read > open) {
    if (*read == '"') {
      *write-- = '"';
      read -= 2;
    } else {
      *write-- = *read--;
    }
  }
  // `write` now stands doubled bytes after the opening quote.
  for (char* b = open; b < write; ++b) *b = ' ';
  *write = kStringMarker;
  *close = kStringMarker;

  tokenStart = write + 1;
  tokenLength = static_cast<std::int32_t>(close - tokenStart);
  cursor = close + 1;
  SkipBlanks();
  return 1;
}

int DefinitionParser::ReadDescription() {
  tokenStart = cursor;
  char* const expected = cursor;
  if (IsLetter(At(cursor))) {
    ReadIdentifier();
    for (const Keyword& keyword : kKeywords) {
      if (MatchKeyword(keyword.word)) {
        tokenStart = keyword.text;
        tokenLength = keyword.length;
        return 1;
      }
    }
    tokenStart = expected;
    status = kStatusUnknownIdentifier;
    return 0;
  }
  if (ReadQuoted()) return 1;
  tokenStart = expected;
  status = kStatusNoDescription;
  return 0;
}

int DefinitionParser::ReadHexNumber() {
  tokenStart = cursor;
  if (*cursor == '}') {
    ++cursor;
    return 0;
  }
  if (*cursor == '$') {
    ++cursor;
  } else if (cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X')) {
    cursor += 2;
  }
  bool sawZero = false;
  while (*cursor == '0') {
    sawZero = true;
    ++cursor;
  }
  numberValue = 0;
  int digits = 0;
  while (IsHexDigit(At(cursor))) {
    numberValue = numberValue * 16 + HexDigitValue(At(cursor));
    ++digits;
    ++cursor;
  }
  if ((digits == 0 && !sawZero) || digits > kMaxSignificantDigits) {
    status = kStatusBadNumber;
    return 0;
  }
  if (*cursor == 'h' || *cursor == 'H') ++cursor;
  SkipBlanks();
  return 1;
}

int DefinitionParser::ReadNumberList() {
  if (!ReadSymbol('{', kStatusNoOpenBrace)) return 0;
  if (*cursor == '}') {
    tokenStart = cursor;
    status = kStatusNoNumber;
    return 0;
  }
  if (!ReadHexNumber()) return 0;
  for (;;) {
    if (*cursor == '\0') {
      // tokenStart still holds the first byte of the last number read.
      status = kStatusNoCloseBrace;
      return 0;
    }
    if (*cursor == '}') {
      ++cursor;
      SkipBlanks();
      return 1;
    }
    tokenStart = cursor;
    if (*cursor == ',') {
      *cursor = ' ';
      ++cursor;
      SkipBlanks();
      if (*cursor == '}') {
        tokenStart = cursor;
        status = kStatusNoNumber;
        return 0;
      }
    } else if (!IsHexDigit(At(cursor)) && *cursor != '$') {
      status = kStatusBadNumber;
      return 0;
    }
    if (!ReadHexNumber()) return 0;
  }
}

int DefinitionParser::ReadGroupHeader() {
  tokenStart = cursor;
  if (!IsLetter(At(cursor))) {
    status = kStatusNoNameIdentifier;
    return 0;
  }
  ReadIdentifier();
  if (!MatchKeyword("name")) {
    status = kStatusNoNameIdentifier;
    return 0;
  }
  if (!ReadSymbol('=', kStatusNoEquals)) return 0;
  return ReadQuoted();
}

int DefinitionParser::ReadBlock() {
  if (!ReadDescription()) return 0;
  if (!ReadSymbol('=', kStatusNoEquals)) return 0;
  return ReadNumberList();
}

int DefinitionParser::ReadSymbol(char symbol, StatusCode missing) {
  // Never steps past the end of the text: a NUL is no symbol and fails here.
  tokenStart = cursor;
  if (*cursor != symbol) {
    status = missing;
    return 0;
  }
  ++cursor;
  SkipBlanks();
  return 1;
}

StatusCode DefinitionParser::CheckDefinition() {
  cursor = textBegin;
  status = kStatusOk;
  // Refuse the reserved marker byte up front, so that no string the checking pass
  // reads can start with, or contain, a byte the reading pass would take for a marker.
  for (char* p = textBegin; *p != '\0'; ++p) {
    if (*p == kStringMarker) {
      tokenStart = p;
      status = kStatusNoQuote;
      return status;
    }
  }
  SkipBlanks();
  if (!ReadGroupHeader()) return status;
  if (*cursor == '\0') {
    // tokenStart is left on the name's first content byte, as ReadQuoted set it.
    status = kStatusNoDescription;
    return status;
  }
  while (ReadBlock()) {
    if (*cursor == '\0') return status;
  }
  return status;
}

void DefinitionParser::StepOver() {
  tokenStart = cursor;
  if (*cursor != '\0') ++cursor;
  SkipBlanks();
}

void DefinitionParser::CopyToken(char* destination) const {
  std::int32_t i = 0;
  for (; i < tokenLength && tokenStart[i] != '\0'; ++i) destination[i] = tokenStart[i];
  destination[i] = '\0';
}

std::string_view DefinitionParser::Token() const {
  if (tokenLength <= 0) return {};
  std::size_t length = 0;
  while (length < static_cast<std::size_t>(tokenLength) && tokenStart[length] != '\0') ++length;
  return {tokenStart, length};
}

ParsedDefinition ParseDefinition(std::string_view text) {
  ParsedDefinition result;
  if (text.size() >= kMaxDefinitionLength) {
    result.code = kStatusNoQuote;
    result.errorOffset = kMaxDefinitionLength;
    return result;
  }
  // The copy is the parser's writable text. A NUL inside the caller's text would end
  // it early; turning it into the reserved marker makes the checking pass refuse it.
  std::string copy(text);
  for (char& c : copy) {
    if (c == '\0') c = kStringMarker;
  }

  DefinitionParser parser;
  parser.textBegin = copy.data();
  result.code = parser.CheckDefinition();
  if (result.code != kStatusOk) {
    result.errorOffset = parser.ErrorOffset();
    return result;
  }

  // Reading pass: no checks; the accepted copy holds markers, blanks for the commas
  // and lower-case identifiers.
  parser.cursor = parser.textBegin;
  parser.SkipBlanks();
  parser.ReadGroupHeader();
  result.name = std::string(parser.Token());
  while (*parser.cursor != '\0') {
    DefinitionBlock block;
    parser.ReadDescription();
    block.description = std::string(parser.Token());
    parser.StepOver();  // "="
    parser.StepOver();  // "{"
    while (parser.ReadHexNumber()) block.numbers.push_back(parser.numberValue);
    parser.SkipBlanks();
    result.blocks.push_back(std::move(block));
  }
  return result;
}

}  // namespace vantorel
