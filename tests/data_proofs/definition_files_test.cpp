// Every definition file in data/ is what the generators produce for its group, keeps
// to the definition language, and ships no value that ordinary files hold by chance.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <unordered_set>

#include "tests/data_proofs/catalog_access.h"
#include "tests/data_proofs/definition_file_reader.h"
#include "tests/test_support.h"
#include "tools/constant_generators/common_values.h"
#include "tools/constant_generators/definition_writer.h"
#include "tools/constant_generators/group_catalog.h"

namespace vantorel::data_proofs {
namespace {

using generators::Ship;

// Byte for byte what the generator writes (so no hand edit goes unnoticed), and read
// by the program's own reader to exactly the generator's group (so the writer and the
// reader agree on every name, description and value).
TEST(DefinitionFiles, EachFileEqualsItsGeneratedGroup) {
  for (const auto& group : Catalog()) {
    SCOPED_TRACE(group.fileStem);
    const std::string text = ReadWholeFile(DefinitionPath(group.fileStem));
    ASSERT_FALSE(text.empty()) << "missing or empty data/" << group.fileStem << ".def";
    EXPECT_TRUE(text == generators::WriteDefinition(Ship(group)))
        << "data/" << group.fileStem << ".def is not the generator's output: rewrite it with "
        << "constant_generators --write data";
    const DefinitionFile file = ReadDefinitionText(text);
    ASSERT_EQ(file.error, "");
    const auto shipped = Ship(group).group;
    EXPECT_EQ(file.name, shipped.name);
    ASSERT_EQ(file.blocks.size(), shipped.blocks.size());
    for (std::size_t b = 0; b < shipped.blocks.size(); ++b) {
      SCOPED_TRACE(shipped.blocks[b].description);
      EXPECT_EQ(file.blocks[b].description, shipped.blocks[b].description);
      EXPECT_EQ(file.blocks[b].numbers, shipped.blocks[b].values);
    }
  }
}

// data/README.md's naming rule: the algorithm, then in parentheses the table (where
// the algorithm has several groups) and, last, the form the values take in memory.
TEST(DefinitionFiles, GroupNamesEndWithTheirFormInParentheses) {
  const std::regex rule(
      R"(^[^ ()][^()]* \(([^()]+, )?([^(),]* )?(words|entries|bytes|bytes swapped|text|limbs)\)$)");
  std::set<std::string> names;
  for (const auto& group : Catalog()) {
    EXPECT_TRUE(std::regex_match(group.name, rule)) << group.name;
    EXPECT_TRUE(names.insert(group.name).second) << "two groups named " << group.name;
  }
}

TEST(DefinitionFiles, EveryFileInDataBelongsToAGeneratedGroup) {
  std::set<std::string> stems;
  for (const auto& group : Catalog()) {
    EXPECT_TRUE(stems.insert(group.fileStem).second) << "two groups write " << group.fileStem;
  }
  const std::filesystem::path data(testing::SourcePath("data"));
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    if (entry.path().extension() != ".def") continue;
    EXPECT_TRUE(stems.count(entry.path().stem().string()))
        << entry.path().filename().string() << " has no generator";
  }
}

TEST(DefinitionFiles, ShipOnlyTellingValuesEachOnce) {
  std::set<std::string> names;
  for (const auto& group : Catalog()) {
    SCOPED_TRACE(group.fileStem);
    const std::string text = ReadWholeFile(DefinitionPath(group.fileStem));
    const DefinitionFile file = ReadDefinitionText(text);
    ASSERT_EQ(file.error, "");
    EXPECT_TRUE(names.insert(file.name).second) << "group name used twice: " << file.name;
    // A group total counts each listed pair, so a repeat would keep it below 100%.
    std::unordered_set<std::uint32_t> seen;
    for (const auto& block : file.blocks) {
      for (std::uint32_t value : block.numbers) {
        EXPECT_FALSE(generators::IsTriviallyCommon(value)) << std::hex << value;
        EXPECT_TRUE(seen.insert(value).second) << "listed twice: " << std::hex << value;
      }
    }
    EXPECT_FALSE(seen.empty());
    EXPECT_NE(text.find("// Left out of every group:"), std::string::npos);
  }
}

TEST(DefinitionFiles, TextsConvertToCodePage1251Unchanged) {
  // Printable ASCII only: the same bytes in UTF-8 and in code page 1251, and no byte
  // 0x01 (the parser's string marker) or stray control byte.
  for (const auto& group : Catalog()) {
    SCOPED_TRACE(group.fileStem);
    for (unsigned char c : ReadWholeFile(DefinitionPath(group.fileStem))) {
      EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int{c};
    }
  }
}

// The proofs' reading of a file fails, naming the place, wherever the build's would.
TEST(DefinitionFiles, ReaderRefusesWhatTheBuildRefusesAndSaysWhere) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"no name", "\"d\" = { 0x12345678 }\n", "1:1: status 7"},
      {"no block", "name=\"G\"\n// nothing else\n", "1:7: status 11"},
      {"nine digits", "name=\"G\"\n\"d\" = { 0x123456789 }\n", "2:9: status 15"},
      {"empty list", "name=\"G\"\n\"d\" = { }\n", "2:9: status 16"},
      {"open string", "name=\"G\"\n\"d = { 0x12345678 }\n", "2:1: status 11"},
      {"a comment runs to the line's end, swallowing the brace",
       "name=\"G\" \"d\" = // {\n 0x1 }\n", "2:2: status 13"},
      {"not UTF-8", "name=\"\xFF\"\n\"d\" = { 0x1 }\n", "1:7: not UTF-8 or no code page 1251 form"},
      {"no code page 1251 form", "name=\"\xE4\xB8\xAD\"\n\"d\" = { 0x1 }\n",
       "1:7: not UTF-8 or no code page 1251 form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DefinitionFile file = ReadDefinitionText(c.text);
    EXPECT_EQ(file.error, c.error);
    EXPECT_EQ(file.name, "");
    EXPECT_TRUE(file.blocks.empty());
  }
  const DefinitionFile ok = ReadDefinitionText(
      "// c\nname=\"A\"\"B \xD0\x96\"\ninit = { 0x1 0x00000002 } \"x\" = { 0xABCDEF01 }\n");
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.name, "A\"B \xD0\x96");  // Cyrillic comes back as the UTF-8 it was
  ASSERT_EQ(ok.blocks.size(), 2u);
  EXPECT_EQ(ok.blocks[0].description, generators::kInitialization);
  EXPECT_EQ(ok.blocks[0].numbers, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(ok.blocks[1].description, "x");
  EXPECT_EQ(ok.blocks[1].numbers, (std::vector<std::uint32_t>{0xABCDEF01u}));
}

TEST(CommonValues, TellApartChanceValuesFromConstants) {
  for (std::uint32_t v :
       {0x0u, 0xFFu, 0xFFFFFFFFu, 0xFFFFFF00u, 0x80000000u, 0x00010000u, 0x7FFFFFFFu, 0x0000FFFFu,
        0xFFFF0000u, 0x00FF00FFu, 0xFF0000FFu, 0x20202020u, 0xCCCCCCCCu}) {
    EXPECT_TRUE(generators::IsTriviallyCommon(v)) << std::hex << v;
  }
  for (std::uint32_t v : {0x101u, 0xFFFFFEFFu, 0x67452301u, 0x9E3779B9u, 0x80000001u, 0x0000FF01u,
                          0x01000100u, 0xEDB88320u}) {
    EXPECT_FALSE(generators::IsTriviallyCommon(v)) << std::hex << v;
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
