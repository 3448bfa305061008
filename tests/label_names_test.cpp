#include <gtest/gtest.h>

#include "exports/label_script.h"

namespace vantorel {
namespace {

TEST(LabelNames, IdentifiersEveryToolTakes) {
  struct Case {
    std::string text, identifier;
  } const cases[] = {
      {"SHA-256 (32-bit words)", "SHA_256_32_bit_words"},
      {"  __CRC-32__  ", "CRC_32"},
      {"3DES", "_3DES"},
      {"", "table"},
      {"!!! ()", "table"},
      {"\xD0\x9A\xD1\x80 CAST", "CAST"},
      // Cut at 64 characters, and no '_' left at the cut.
      {std::string(63, 'a') + " b", std::string(63, 'a')},
      {std::string(70, 'z'), std::string(64, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LabelIdentifier(c.text), c.identifier);
  }
}

TEST(LabelNames, TakenNamesGetANumber) {
  const std::vector<Label> labels = {{1, 4, "A", ""}, {2, 4, "A", ""}, {3, 4, "A_2", ""}, {4, 4, "A", ""}};
  // "A_2" as wished is taken by then, so it becomes A_2_2; the fourth A skips to A_3.
  EXPECT_EQ(UniqueLabelNames(labels), (std::vector<std::string>{"A", "A_2", "A_2_2", "A_3"}));
  LabelTool tool;
  EXPECT_TRUE(ParseLabelTool("binja", tool));
  EXPECT_EQ(tool, LabelTool::BinaryNinja);
  EXPECT_FALSE(ParseLabelTool("IDA", tool));
}

}  // namespace
}  // namespace vantorel
