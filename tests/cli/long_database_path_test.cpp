// A database whose full path is 258 or 259 bytes, the longest the ANSI calls take:
// add must save it, twice (the second save reads the first back and replaces it),
// although the temporary and lock files beside it have longer names.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class LongPathTest : public CliTest {};

TEST_F(LongPathTest, ADatabasePathAtTheLimitIsSavedAgainAndAgain) {
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  const std::string folder = dir_.root().string() + separator + std::string(120, 'd') + separator + std::string(40, 'e');
  std::filesystem::create_directories(folder);
  for (const std::size_t length : {258u, 259u}) {
    SCOPED_TRACE(length);
    const std::string stem = folder + separator;
    if (stem.size() + 5 >= length) GTEST_SKIP() << "the scratch folder is too deep: " << stem;
    const std::string database = stem + std::string(length - stem.size() - 4, 'f') + ".mvt";
    ASSERT_EQ(database.size(), length);
    for (const char* group : {"first", "second"}) {
      const std::string definition = Write(std::string(group) + ".def", "name=\"" + std::string(group) + "\"\ninit={1}\n");
      const ChildResult added = Vantorel({"add", "--db", database, definition});
      EXPECT_EQ(added.exitCode, 0) << Describe(added);
    }
    const ChildResult listed = Vantorel({"groups", "--db", database});
    EXPECT_EQ(Lines(listed.out), (std::vector<std::string>{"    1  first", "    1  second"})) << Describe(listed);
  }
}

}  // namespace
}  // namespace vantorel::testing
