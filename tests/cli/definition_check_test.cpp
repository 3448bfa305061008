// vantorel check and add on definition files: UTF-8 in, errors named FILE:LINE:COLUMN
// (1-based, columns in characters of the file) with the message table's text, exit 1;
// a file with Unix line ends keeps its "//" comments to their own line.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

struct ErrorCase {
  const char* what;
  std::string definition;  // UTF-8
  const char* position;    // "LINE:COLUMN"
  const char* message;
};

const ErrorCase kErrorCases[] = {
    {"empty file", "", "1:1", text::kNoName},
    // 2:19 counts characters; the byte offset in the line would give column 27.
    {"Cyrillic line", "name = \"Тест\"\r\n\"описание\" = { 1, Ж }\r\n", "2:19", text::kBadNumber},
    {"Cyrillic before the error on line 1", "name = \"Ёж\" init = {}", "1:21", text::kNoNumber},
    // Read as the editor's CR LF text, the comment ends with its line; were the LFs left
    // alone it would run to the end and the file would have no block.
    {"Unix line ends and a comment", "name = \"A\" // the name\ninit = { 1 }\nnope = { 2 }\n", "3:1",
     text::kUnknownIdentifier},
    {"CR LF line ends and a comment", "name = \"A\" // the name\r\ninit = { 1 }\r\nnope = { 2 }\r\n", "3:1",
     text::kUnknownIdentifier},
    {"comment inside a list", "name = \"A\"\ninit = { 1 // one\n 2\n", "3:2", text::kNoClosingBrace},
    {"text ends after a comma", "name = \"A\"\ninit = {1,", "2:11", text::kBadNumber},
    {"header without blocks", "name = \"ab\"\n// nothing more\n", "1:9", text::kNoDescription},
    {"description without =", "name = \"A\"\n\n  init { 1 }", "3:8", text::kNoEquals},
    {"name not quoted", "name = A", "1:8", text::kNoQuote},
};

class DefinitionTest : public CliTest {};

TEST_F(DefinitionTest, ErrorsNameLineAndColumn) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.what);
    const std::string file = Write("bad.def", c.definition);
    const std::string expected = file + ":" + c.position + ": " + c.message + "\n";
    const ChildResult checked = Vantorel({"check", file});
    EXPECT_EQ(checked.exitCode, 1) << Describe(checked);
    EXPECT_EQ(checked.err, expected);
    EXPECT_EQ(checked.out, "");
    // add reports the same and leaves no database behind.
    const ChildResult added = Vantorel({"add", "--db", "new.mvt", file});
    EXPECT_EQ(added.exitCode, 1) << Describe(added);
    EXPECT_EQ(added.err, expected);
    EXPECT_FALSE(Exists("new.mvt"));
  }
}

TEST_F(DefinitionTest, StandardInputIsNamedStdin) {
  const ChildResult checked = Vantorel({"check", "-"}, "name = \"A\"\ninit = { 1 }\n  x = { 2 }\n");
  EXPECT_EQ(checked.exitCode, 1) << Describe(checked);
  EXPECT_EQ(checked.err, std::string("<stdin>:3:3: ") + text::kUnknownIdentifier + "\n");
}

TEST_F(DefinitionTest, CharactersWithoutACp1251FormAreErrorsAtTheirPosition) {
  struct Case {
    const char* what;
    std::string definition;
    const char* position;
  };
  const Case cases[] = {
      {"CJK character", "name = \"x\"\n\"ок 中\" = { 1 }\n", "2:5"},
      {"emoji", "name = \"😀\"\ninit = { 1 }\n", "1:9"},
      {"byte that is not UTF-8", "name = \"a\xff\"\ninit = { 1 }\n", "1:10"},
      {"UTF-8 cut short at the end", "name = \"a\"\ninit = { 1 } \xd0", "2:14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Write("odd.def", c.definition);
    const ChildResult checked = Vantorel({"check", file});
    EXPECT_EQ(checked.exitCode, 1) << Describe(checked);
    EXPECT_EQ(checked.err.rfind(file + ":" + c.position + ": ", 0), 0u) << checked.err;
    EXPECT_EQ(checked.out, "");
  }
}

TEST_F(DefinitionTest, ValidDefinitionPrintsNoErrorsFound) {
  // Characters that code page 1251 has beyond Cyrillic ("€", "№") are accepted.
  const std::string file = Write("good.def", "name = \"Знаки € №\"\r\ninit = { 1 }\r\n\"d\" = { 2, 3 }\r\n");
  const ChildResult checked = Vantorel({"check", file});
  EXPECT_EQ(checked.exitCode, 0) << Describe(checked);
  EXPECT_EQ(checked.out.rfind(text::kNoErrors, 0), 0u) << checked.out;
  EXPECT_EQ(checked.err, "");
}

TEST_F(DefinitionTest, AnUnreadableDefinitionFileIsAnError) {
  const ChildResult checked = Vantorel({"check", "absent.def"});
  EXPECT_EQ(checked.exitCode, 1) << Describe(checked);
  EXPECT_NE(checked.err.find("absent.def"), std::string::npos) << checked.err;
  const ChildResult added = Vantorel({"add", "--db", "new.mvt", "absent.def"});
  EXPECT_EQ(added.exitCode, 1) << Describe(added);
  EXPECT_FALSE(Exists("new.mvt"));
}

}  // namespace
}  // namespace vantorel::testing
