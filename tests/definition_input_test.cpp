#include "definitions/definition_input.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

TEST(DefinitionInput, BareLineFeedsBecomeTheEditorsLineEnds) {
  DefinitionInput input;
  ASSERT_TRUE(input.Convert("a\nb\r\nc"));
  EXPECT_EQ(input.text(), "a\r\nb\r\nc");
  // Every byte maps back to the character it came from; the inserted CR to its LF.
  struct Case {
    std::size_t offset, line, column;
  } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 2}, {3, 2, 1}, {4, 2, 2}, {6, 3, 1}, {7, 3, 2}, {99, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(input.PositionOf(c.offset).line, c.line);
    EXPECT_EQ(input.PositionOf(c.offset).column, c.column);
  }
}

TEST(DefinitionInput, CyrillicIsOneByteAndOneColumnAndTheMarkIsDropped) {
  DefinitionInput input;
  ASSERT_TRUE(input.Convert("\xEF\xBB\xBF\xD0\x96x"));  // byte order mark, Ж, x
  EXPECT_EQ(input.text(), "\xC6x");
  EXPECT_EQ(input.PositionOf(1).column, 2u);
}

TEST(DefinitionInput, ACharacterWithoutACodePage1251FormIsLocated) {
  DefinitionInput input;
  EXPECT_FALSE(input.Convert("ok\n  \xE4\xB8\xAD"));  // 中 on line 2, column 3
  EXPECT_EQ(input.error().line, 2u);
  EXPECT_EQ(input.error().column, 3u);
}

// CR, LF and CR LF each end one line; the column counts the file's characters.
TEST(DefinitionInput, EveryKindOfLineEndStartsANewLine) {
  struct Case {
    const char* source;
    std::size_t line, column;  // of the 'x'
  } cases[] = {
      {"a\rbc x", 2, 4},    {"a\nbc x", 2, 4},       {"a\r\nbc x", 2, 4},        {"\r\r\rx", 4, 1},
      {"\n\r\n\rx", 4, 1}, {"ab\r\n\r\ncd x", 3, 4}, {"\xD0\x96\r\xD0\x96x", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    DefinitionInput input;
    ASSERT_TRUE(input.Convert(c.source));
    const std::size_t x = input.text().find('x');
    ASSERT_NE(x, std::string::npos);
    EXPECT_EQ(input.PositionOf(x).line, c.line);
    EXPECT_EQ(input.PositionOf(x).column, c.column);
  }
}

// Inside quotes the bytes stay as given: an LF is not made CR LF there, so a name or
// description written with an LF is stored with it. Outside quotes, and in a comment
// (which only a CR ends), an LF gets its CR.
TEST(DefinitionInput, LineFeedsInsideQuotesStayAsGiven) {
  struct Case {
    const char* source;
    const char* text;
  } cases[] = {
      {"name=\"a\nb\"\n", "name=\"a\nb\"\r\n"},
      {"\"x\"\"\ny\"\n", "\"x\"\"\ny\"\r\n"},          // a doubled quote stays inside
      {"// say \"\nname=\"\n\"", "// say \"\r\nname=\"\n\""},  // a quote in a comment opens nothing
      {"\"//\"\n", "\"//\"\r\n"},                        // nor does // in quotes comment
      {"\"a\r\nb\"", "\"a\r\nb\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    DefinitionInput input;
    ASSERT_TRUE(input.Convert(c.source));
    EXPECT_EQ(input.text(), c.text);
  }
}

// Overlong forms, surrogates and code points past U+10FFFF are refused at their place.
TEST(DefinitionInput, MalformedUtf8IsRefusedWhereItStands) {
  const char* const bad[] = {
      "ab\xE0\x90\x90",      // U+0410 in three bytes
      "ab\xC0\x80",           // NUL in two
      "ab\xC1\xBF",           // U+007F in two
      "ab\xF0\x80\x90\x90",  // U+0410 in four
      "ab\xED\xA0\x80",      // a surrogate
      "ab\xF4\x90\x80\x80",  // past U+10FFFF
      "ab\x80",               // a continuation byte alone
      "ab\xD0",               // cut short
  };
  for (const char* source : bad) {
    SCOPED_TRACE(source);
    DefinitionInput input;
    EXPECT_FALSE(input.Convert(source));
    EXPECT_EQ(input.error().line, 1u);
    EXPECT_EQ(input.error().column, 3u);
  }
  DefinitionInput input;
  ASSERT_TRUE(input.Convert("\xD0\x90"));  // the same letter, well formed
  EXPECT_EQ(input.text(), "\xC0");
}

}  // namespace
}  // namespace vantorel
