// The group definition language: DefinitionParser, a cursor over a caller-owned,
// writable, NUL-terminated copy of a definition text, and ParseDefinition, which runs
// both passes over its own copy. The parser allocates nothing and never changes the
// text's length; it holds no state between uses. Any one thread per parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/status_codes.h"

namespace vantorel {

// Byte 0x01 stands for the quotes of a string once the checking pass has rewritten it.
inline constexpr char kStringMarker = '\x01';

// The cursor of both passes. The caller owns the text; the parser writes into it only
// during the checking pass. Usage:
//   parser.textBegin = copy;  code = parser.CheckDefinition();
//   if (code == kStatusOk) { parser.cursor = parser.textBegin; ...reading pass... }
// Readers return 1 on success and 0 on failure; in the checking pass a failure leaves
// its code in `status` and the position to report in `tokenStart`.
//
// Byte 0x01 in the typed text: the language reserves it for the string marker, so the
// checking pass refuses a text that holds one anywhere (comments included) with
// kStatusNoQuote at the first such byte, before looking at anything else. Every 0x01
// the reading pass meets was therefore written by the checking pass, and the two
// passes cannot disagree about where a string starts or ends.
struct DefinitionParser {
  char* textBegin = nullptr;        // first byte of the copy; positions are offsets from it
  StatusCode status = kStatusOk;    // kStatusOk, or the code of the first error
  char* cursor = nullptr;           // next byte to read
  const char* tokenStart = nullptr; // last token read; after a failure, the error position
  std::int32_t tokenLength = 0;     // identifier length, string content length or keyword text length
  std::uint32_t numberValue = 0;    // value of the last number read

  // Moves `cursor` past blanks (bytes 2..32 and ';') and "//" comments, which end at
  // a CR (not consumed) or the end of the text.
  void SkipBlanks();
  // Token <- the run of letters and digits at `cursor` (possibly empty); moves past
  // it and the blanks after it. Always 1.
  int ReadIdentifier();
  // Lower-cases A..Z of the current token in the copy (kept whatever the result), then
  // 1 if the token equals `keyword` exactly, else 0.
  int MatchKeyword(const char* keyword);
  // A quoted string (checking pass, rewritten in place to marker form) or a marked
  // string (reading pass). On success the token is the content and `cursor` stands
  // after the string and its trailing blanks. Failures: 10 at the end of the text,
  // 9 at a byte that is not a quote, 9 at the opening quote of an unterminated string.
  int ReadQuoted();
  // A keyword (token <- its text in the keyword table, outside the copy) or a string.
  // Failures: 12 at an unknown identifier, 11 where the description was expected.
  int ReadDescription();
  // One number into `numberValue`. At a "}" it steps over the brace and returns 0
  // without touching `status`, which ends a list in the reading pass. Failure: 15 at
  // the number's first byte.
  int ReadHexNumber();
  // "{", numbers, "}" (checking pass); rewrites separating commas to blanks.
  int ReadNumberList();
  // "name", "=", the group's name as a string; the token is the name's content.
  int ReadGroupHeader();
  // description, "=", number list (checking pass).
  int ReadBlock();
  // One expected byte ("=" after the header's identifier or a description, "{" opening
  // a list) and the blanks after it. Failure: `missing` at the byte where it was expected.
  int ReadSymbol(char symbol, StatusCode missing);
  // The checking pass over the whole text at `textBegin`; sets `cursor` and `status`
  // itself. Returns kStatusOk or 7..16 and leaves `tokenStart` at the error.
  StatusCode CheckDefinition();
  // Reading pass: token <- the byte at `cursor`, steps over it (never over the end of
  // the text), then SkipBlanks.
  void StepOver();
  // Copies the token into `destination`, which holds tokenLength + 1 bytes: at most
  // tokenLength bytes, fewer if a NUL comes first, then a NUL.
  void CopyToken(char* destination) const;

  // The token as a view (empty when tokenLength <= 0); stops at a NUL like CopyToken.
  std::string_view Token() const;
  // Offset of `tokenStart` from `textBegin`; meaningful only when the token is in the copy.
  std::size_t ErrorOffset() const { return static_cast<std::size_t>(tokenStart - textBegin); }
};

// One block of a definition as written: its description and its numbers in order.
struct DefinitionBlock {
  std::string description;
  std::vector<std::uint32_t> numbers;
  bool operator==(const DefinitionBlock&) const = default;
};

// What ParseDefinition found. On kStatusOk, `name` and `blocks` hold the definition
// (blocks in written order, a description written twice appears twice) and
// `errorOffset` is 0; otherwise they are empty and `errorOffset` is the byte offset
// in the given text of the error, the place for the editor's caret.
struct ParsedDefinition {
  StatusCode code = kStatusOk;
  std::size_t errorOffset = 0;
  std::string name;
  std::vector<DefinitionBlock> blocks;
};

// Texts this long or longer are refused with kStatusNoQuote at this offset: a token's
// length is a signed 32-bit number.
inline constexpr std::size_t kMaxDefinitionLength = 0x7FFFFFFF;

// Runs the checking pass and, on success, the reading pass over a private copy of
// `text` (CP1251 bytes). A NUL byte inside `text` is refused like byte 0x01 (code 9
// at that byte), so nothing after it can be silently dropped. Touches no store; throws
// only std::bad_alloc.
ParsedDefinition ParseDefinition(std::string_view text);

}  // namespace vantorel
