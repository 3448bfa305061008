/*
 * Checks the definition parser in its two passes. CheckDefinition validates a writable,
 * NUL-terminated copy and rewrites it in place without changing its length; the reading methods
 * then walk that copy from the start and trust its rewritten form. ParseDefinition runs the whole
 * job on a string and returns the name and blocks, or a code and an offset. The tables cover
 * refused texts, accepted texts and the rewritten copy, and the last tests drive single readers by
 * setting the parser's public fields themselves.
 */
#include "definitions/definition_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// An exactly sized, writable copy, so that AddressSanitizer flags any read past the NUL.
struct TextCopy {
  // Copies size + 1 bytes, so the terminating NUL is included; the parser finds the end of the
  // text by it.
  explicit TextCopy(const std::string& text) : size(text.size()), bytes(new char[text.size() + 1]) {
    std::memcpy(bytes.get(), text.c_str(), text.size() + 1);
  }
  // Built from the stored size rather than up to a NUL, so a NUL written into the copy would show
  // up in a comparison.
  std::string Contents() const { return std::string(bytes.get(), size); }
  std::size_t size;
  // Owns the buffer. A parser's textBegin is a bare pointer into it, so the copy must outlive the
  // parser.
  std::unique_ptr<char[]> bytes;
};

struct ErrorCase {
  const char* name;
  std::string text;
  StatusCode code;
  // Counted in bytes from the start of the text. It fits the original as well as the rewritten
  // copy, because rewriting keeps the length.
  std::size_t offset;
};

TEST(DefinitionParserTest, EveryErrorHasItsCodeAndPosition) {
  const std::string kHead = "name=\"A\" ";  // 9 bytes; a block starts at offset 9
  const std::string kList = kHead + "\"d\"=";  // the "{" is expected at offset 13
  // The offset is not always where the text broke off. A header with no block points at the name's
  // first byte, 6 in name="A", and a list cut after a number points at that number: in kList +
  // "{1,2" the brace is at 13 and the 2 at 16. Where something else was expected, the offending
  // byte is named: in "{1,,2}" the second comma, also at 16.
  const ErrorCase cases[] = {
      {"empty text", "", kStatusNoNameIdentifier, 0},
      {"blanks and comments only", " ;\r\n// x\r\n\t", kStatusNoNameIdentifier, 11},
      {"comment to the end", "  // no CR", kStatusNoNameIdentifier, 10},
      {"first token is a string", "\"A\" init={1}", kStatusNoNameIdentifier, 0},
      {"first token is a digit", "1name=\"A\"", kStatusNoNameIdentifier, 0},
      {"name2", "  name2=\"A\" init={1}", kStatusNoNameIdentifier, 2},
      {"names", "names=\"A\" init={1}", kStatusNoNameIdentifier, 0},
      {"no-break space is no blank", "\xA0name=\"A\" init={1}", kStatusNoNameIdentifier, 0},
      {"name then string", "name \"A\"", kStatusNoEquals, 5},
      {"name at the end", "name", kStatusNoEquals, 4},
      {"Cyrillic letter ends the identifier", "name\xE8=\"A\"", kStatusNoEquals, 4},
      {"name unquoted", "name=A init={1}", kStatusNoQuote, 5},
      {"name unterminated", "name= \"AB\r\n", kStatusNoQuote, 6},
      {"name ends after a doubled quote", "name=\"A\"\"", kStatusNoQuote, 5},
      {"text ends before the name", "name=", kStatusNoQuotedString, 5},
      {"comment where the name should be", "name= // x", kStatusNoQuotedString, 10},
      {"header alone", "name=\"A\"", kStatusNoDescription, 6},
      {"header and a comment", "name=\"A\" // x\r\n;", kStatusNoDescription, 6},
      {"header alone, empty name", "name=\"\"", kStatusNoDescription, 6},
      // The span "A""B" at 5..10 becomes blank, marker, A, quote, B, marker.
      {"header alone, doubled quote", "name=\"A\"\"B\" ", kStatusNoDescription, 7},
      {"block starts with a digit", kHead + "1={2}", kStatusNoDescription, 9},
      {"single slash", kHead + "/ init={1}", kStatusNoDescription, 9},
      {"description unterminated", kHead + "\"d={1}", kStatusNoDescription, 9},
      {"unknown identifier", kHead + "foo={1}", kStatusUnknownIdentifier, 9},
      {"init followed by digits", kHead + "init2={1}", kStatusUnknownIdentifier, 9},
      {"second header", kHead + "init={1} name=\"B\" init={2}", kStatusUnknownIdentifier, 18},
      {"keyword then string", kHead + "init\"x\"={1}", kStatusNoEquals, 13},
      {"text ends after a description", kHead + "init", kStatusNoEquals, 13},
      {"text ends after a string description", kHead + "\"d\" // c", kStatusNoEquals, 17},
      {"no brace", kList + "1}", kStatusNoOpenBrace, 13},
      {"no brace at the end", kList, kStatusNoOpenBrace, 13},
      {"ends after a number", kList + "{1,2", kStatusNoCloseBrace, 16},
      {"ends after a number and a comment", kList + "{1 // c", kStatusNoCloseBrace, 14},
      {"ends after a suffixed number", kList + "{0x10h ", kStatusNoCloseBrace, 14},
      {"ends after a comma", kList + "{1,", kStatusBadNumber, 16},
      {"ends after the brace", kList + "{", kStatusBadNumber, 14},
      {"nine digits", kList + "{0x100000000}", kStatusBadNumber, 14},
      {"nine digits, no prefix", kList + "{1 123456789}", kStatusBadNumber, 16},
      {"prefix 0x alone", kList + "{0x}", kStatusBadNumber, 14},
      {"prefix $ alone", kList + "{1 $}", kStatusBadNumber, 16},
      {"bad byte after a number", kList + "{12g}", kStatusBadNumber, 16},
      {"comma first", kList + "{,1}", kStatusBadNumber, 14},
      {"x after a number", kList + "{0x1 x}", kStatusBadNumber, 18},
      {"h after a blank", kList + "{1 h}", kStatusBadNumber, 16},
      {"two commas", kList + "{1,,2}", kStatusBadNumber, 16},
      {"Cyrillic in a list", kList + "{1 \xE0}", kStatusBadNumber, 16},
      {"empty list", kList + "{}", kStatusNoNumber, 14},
      {"empty list with a comment", kList + "{ // c\r\n}", kStatusNoNumber, 21},
      {"comma then brace", kList + "{1,}", kStatusNoNumber, 16},
      {"comma, comment, brace", kList + "{1, // c\r\n }", kStatusNoNumber, 24},
      {"error in the second block", kList + "{1} calc={2 3 x}", kStatusBadNumber, 27},
      {"marker byte in a string", "name=\"A\x01\" init={1}", kStatusNoQuote, 7},
      {"marker byte in a comment", "// \x01\r\nname=\"A\" init={1}", kStatusNoQuote, 3},
      {"marker byte where a string starts", "name=\x01" "A\x01 init={1}", kStatusNoQuote, 5},
      // The marker byte is refused before any other check.
      {"marker byte after another error", "foo \x01", kStatusNoQuote, 4},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextCopy copy(c.text);
    DefinitionParser parser;
    // The start of the text is all that CheckDefinition needs to be given.
    parser.textBegin = copy.bytes.get();
    EXPECT_EQ(parser.CheckDefinition(), c.code);
    EXPECT_EQ(parser.status, c.code);
    EXPECT_EQ(parser.ErrorOffset(), c.offset);
    EXPECT_EQ(std::strlen(copy.bytes.get()), c.text.size()) << "the length never changes";

    // Takes the original text, since the copy above may already be partly rewritten. A failure
    // must return no partial name or blocks, even when the error lies in the second block.
    const ParsedDefinition parsed = ParseDefinition(c.text);
    EXPECT_EQ(parsed.code, c.code);
    EXPECT_EQ(parsed.errorOffset, c.offset);
    EXPECT_TRUE(parsed.name.empty());
    EXPECT_TRUE(parsed.blocks.empty());
  }
}

struct AcceptCase {
  const char* name;
  std::string text;
  std::string groupName;
  // In written order. Two blocks with the same description stay two, and a number written twice
  // stays twice.
  std::vector<DefinitionBlock> blocks;
};

TEST(DefinitionParserTest, ReadingPassYieldsNameDescriptionsAndNumbers) {
  // Numbers are hexadecimal with or without a mark, so 10, 0x10, $10 and 10h all give 16. A suffix
  // or a new prefix ends a number without a separator: "10h20" is 0x10 and 0x20. Leading zeros do
  // not count towards the limit of eight digits, so 0x000000001 is 1, although 0x100000000 is
  // refused above. Only a CR ends a comment: in "{1 // one\n2\r\n}" the 2 is still part of it.
  const AcceptCase cases[] = {
      {"spaced out", "name = \"A\" init = { 1 }", "A", {{"initialization", {1}}}},
      {"keywords in any case", "NAME=\"A\" INIT={1} Calc={2} nUlL={3}", "A",
       {{"initialization", {1}}, {"calculation", {2}}, {"", {3}}}},
      {"header in mixed case", "nAmE=\"A\" \"d\"={1}", "A", {{"d", {1}}}},
      {"comments and semicolons everywhere",
       "// lead\r\n\r\n;name;=;\"A\";//c\r\n;init;=;{;1;//c\r\n2;,;3;};// tail", "A",
       {{"initialization", {1, 2, 3}}}},
      {"blanks 0x02 to 0x20", "\x02\x1Fname\t=\x0B\"A\"\x20init\r\n=\n{1}", "A",
       {{"initialization", {1}}}},
      {"doubled quote in a name", "name=\"A\"\"B\" init={1}", "A\"B", {{"initialization", {1}}}},
      {"four quotes are one quote", "name=\"\"\"\" init={1}", "\"", {{"initialization", {1}}}},
      {"two quotes are the empty name", "name=\"\" init={1}", "", {{"initialization", {1}}}},
      {"doubled quotes in a description", "name=\"A\" \"x\"\"\"\"y\"\"\"={1}", "A",
       {{"x\"\"y\"", {1}}}},
      {"Cyrillic, line breaks, // and ; in strings",
       "name=\"\xC3\xF0\xF3\xEF\xEF\xE0\r\n// ;\" \"\xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xA0\"={1}",
       "\xC3\xF0\xF3\xEF\xEF\xE0\r\n// ;", {{"\xEE\xEF\xE8\xF1\xE0\xED\xE8\xE5 \xA0", {1}}}},
      {"separators", "name=\"A\" \"a\"={1 2 3} \"b\"={1,2,3} \"c\"={1;2;3} \"d\"={1, 2 ,3}", "A",
       {{"a", {1, 2, 3}}, {"b", {1, 2, 3}}, {"c", {1, 2, 3}}, {"d", {1, 2, 3}}}},
      {"notations", "name=\"A\" \"n\"={10 0x10 0X10 $10 10h 10H 0x10h $10h 1Fh ab FFFFFFFF}", "A",
       {{"n", {16, 16, 16, 16, 16, 16, 16, 16, 0x1F, 0xAB, 0xFFFFFFFF}}}},
      {"numbers run together", "name=\"A\" \"n\"={10h20 $10$20 0x1$2}", "A",
       {{"n", {0x10, 0x20, 0x10, 0x20, 1, 2}}}},
      {"leading zeros", "name=\"A\" \"z\"={0x000000001 00000000FFFFFFFF $000012345678}", "A",
       {{"z", {1, 0xFFFFFFFF, 0x12345678}}}},
      {"zeros", "name=\"A\" \"z\"={0 00h $0 0x0 0x00h 0H}", "A", {{"z", {0, 0, 0, 0, 0, 0}}}},
      {"comment inside a list", "name=\"A\" \"d\"={1 // one\r\n2}", "A", {{"d", {1, 2}}}},
      {"comment straight after a number", "name=\"A\" \"d\"={1// one\r\n}", "A", {{"d", {1}}}},
      {"LF alone does not end a comment", "name=\"A\" \"d\"={1 // one\n2\r\n}", "A", {{"d", {1}}}},
      {"same description twice", "name=\"A\" \"d\" = { 1 } \"d\" = { 2 }", "A",
       {{"d", {1}}, {"d", {2}}}},
      {"blocks without blanks", "name=\"A\"init={1}\"d\"={2}calc={3}", "A",
       {{"initialization", {1}}, {"d", {2}}, {"calculation", {3}}}},
      {"number written twice", "name=\"A\" init={5 5}", "A", {{"initialization", {5, 5}}}},
  };
  for (const AcceptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedDefinition parsed = ParseDefinition(c.text);
    ASSERT_EQ(parsed.code, kStatusOk);
    // Zero is also a real error position, as for an empty text, so the code has to be looked at
    // before the offset.
    EXPECT_EQ(parsed.errorOffset, 0u);
    EXPECT_EQ(parsed.name, c.groupName);
    EXPECT_EQ(parsed.blocks, c.blocks);
  }
}

// Outer quotes become 0x01 marker bytes, so a quote left inside a string is plain content to the
// reading pass. Each doubled quote shrinks to one, and the text before it moves right with a blank
// filling the gap in front: the six bytes "a""b" become blank, marker, a, quote, b, marker.
// Outside strings, commas turn into blanks and keywords into lower case, while numbers keep their
// spelling.
TEST(DefinitionParserTest, CheckingPassRewritesTheCopyInPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::string rewritten;
  };
  // Literals are split after \x01 where a hexadecimal digit follows, because the escape would
  // otherwise take in that digit too.
  const Case cases[] = {
      {"empty string", "name=\"\" init={1}", "name=\x01\x01 init={1}"},
      {"plain string", "name=\"ab\" init={1}", "name=\x01" "ab\x01 init={1}"},
      {"doubled quote", "name=\"a\"\"b\" init={1}", "name= \x01" "a\"b\x01 init={1}"},
      {"four quotes", "name=\"\"\"\" init={1}", "name= \x01\"\x01 init={1}"},
      {"two doubled quotes", "name=\"\"\"x\"\"\" init={1}", "name=  \x01\"x\"\x01 init={1}"},
      {"identifiers and commas", "NaMe=\"Q\" INIT={1,2 ,3;4} \"D\"={0XAbh}",
       "name=\x01Q\x01 init={1 2  3;4} \x01" "D\x01={0XAbh}"},
      {"commas inside strings stay", "name=\"a,b\" calc={1}", "name=\x01" "a,b\x01 calc={1}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextCopy copy(c.text);
    DefinitionParser parser;
    parser.textBegin = copy.bytes.get();
    ASSERT_EQ(parser.CheckDefinition(), kStatusOk);
    EXPECT_EQ(copy.Contents(), c.rewritten);
    EXPECT_EQ(std::strlen(copy.bytes.get()), c.text.size());
  }
}

TEST(DefinitionParserTest, ReadersOnTheAcceptedCopy) {
  TextCopy copy("name=\"G\"\"1\" init={1,2} \"d\"={3}");
  DefinitionParser parser;
  parser.textBegin = copy.bytes.get();
  ASSERT_EQ(parser.CheckDefinition(), kStatusOk);

  // The reading pass starts again at the top of the copy that the checking pass has just
  // rewritten.
  parser.cursor = parser.textBegin;
  parser.SkipBlanks();
  ASSERT_EQ(parser.ReadGroupHeader(), 1);
  ASSERT_EQ(parser.tokenLength, 3);
  // Room for the three bytes of the token, with the doubled quote now one, and the NUL that
  // CopyToken adds.
  char name[4];
  parser.CopyToken(name);
  EXPECT_STREQ(name, "G\"1");

  ASSERT_EQ(parser.ReadDescription(), 1);
  // The token is the full description, which stands nowhere in the text, yet the cursor has still
  // moved past the keyword: the next step meets the equals sign.
  EXPECT_EQ(parser.Token(), "initialization");
  parser.StepOver();
  // StepOver leaves tokenStart on the character it has just passed.
  EXPECT_EQ(*parser.tokenStart, '=');
  parser.StepOver();
  EXPECT_EQ(*parser.tokenStart, '{');
  std::vector<std::uint32_t> numbers;
  while (parser.ReadHexNumber()) numbers.push_back(parser.numberValue);
  // The comma was blanked by the checking pass, so the numbers follow each other directly. Reading
  // stops at this block's brace and does not run on into "d".
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(parser.status, kStatusOk) << "the closing brace is no error";
}

TEST(DefinitionParserTest, ReadingPassNeverRunsPastTheEnd) {
  // An unchecked copy with an opening marker and no closing one: the reader stops at
  // the NUL instead of searching on.
  TextCopy copy("\x01" "abc");
  DefinitionParser parser;
  parser.textBegin = copy.bytes.get();
  parser.cursor = parser.textBegin;
  // A missing end marker is no failure here: what stands before the NUL is the token.
  ASSERT_EQ(parser.ReadQuoted(), 1);
  EXPECT_EQ(parser.Token(), "abc");
  EXPECT_EQ(*parser.cursor, '\0');
  // At the end of the text a step must not move the cursor, or the next read would be outside the
  // buffer.
  parser.StepOver();
  EXPECT_EQ(*parser.cursor, '\0');
}

TEST(DefinitionParserTest, CopyTokenHonoursLengthAndNul) {
  // Eight bytes with the final NUL, so the length 7 in the last case stays inside the array and
  // reaches past the inner NUL.
  const char source[] = "abc\0def";
  struct Case {
    const char* name;
    std::int32_t length;
    const char* expected;
  };
  const Case cases[] = {
      {"zero length", 0, ""}, {"negative length", -5, ""}, {"part", 2, "ab"}, {"stops at NUL", 7, "abc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefinitionParser parser;
    parser.tokenStart = source;
    parser.tokenLength = c.length;
    char destination[8];
    // Leaves no NUL in the buffer, so the comparison with an empty string holds only if CopyToken
    // writes the terminator for zero and negative lengths too.
    std::memset(destination, 'x', sizeof destination);
    parser.CopyToken(destination);
    EXPECT_STREQ(destination, c.expected);
    EXPECT_EQ(parser.Token(), c.expected);
  }
}

TEST(DefinitionParserTest, MatchKeywordLowerCasesWhateverTheResult) {
  TextCopy copy("NAMES\xC0");
  DefinitionParser parser;
  parser.textBegin = copy.bytes.get();
  parser.cursor = parser.textBegin;
  parser.ReadIdentifier();
  EXPECT_EQ(parser.tokenLength, 5);
  // A keyword has to match the whole token; "name" is only the start of "names". The token is put
  // into lower case in the copy even so.
  EXPECT_EQ(parser.MatchKeyword("name"), 0) << "the bytes after the token take no part";
  EXPECT_EQ(copy.Contents(), "names\xC0");
  EXPECT_EQ(parser.MatchKeyword("names"), 1);
}

TEST(DefinitionParserTest, NulInsideTheTextIsRefusedAtThatByte) {
  // The explicit length carries the text past its inner NUL, which would otherwise end the literal
  // at 17 bytes. Without the refusal, the "calc" block after it would be lost in silence.
  const std::string text("name=\"A\" init={1}\0 calc={2}", 27);
  const ParsedDefinition parsed = ParseDefinition(text);
  EXPECT_EQ(parsed.code, kStatusNoQuote);
  EXPECT_EQ(parsed.errorOffset, 17u);
}

}  // namespace
}  // namespace vantorel
