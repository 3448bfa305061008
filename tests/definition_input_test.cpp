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

}  // namespace
}  // namespace vantorel
