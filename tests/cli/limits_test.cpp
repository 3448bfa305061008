// add refuses, with a line that says why and exit 1, a group beyond the 16-bit limits
// of the database: more than 65,535 numbers, or a value's 65,536th reference. Nothing
// of the refused group is written.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class LimitsTest : public CliTest {
 protected:
  std::string Repeated(const std::string& file, const std::string& name, const std::string& value,
                       std::size_t count) const {
    std::string text = "name=\"" + name + "\"\ninit={";
    for (std::size_t i = 0; i < count; ++i) text += value + " ";
    return Write(file, text + "}\n");
  }
};

TEST_F(LimitsTest, AGroupBeyondTheLimitsIsRefusedWithItsReason) {
  // The reasons in English, whatever the tests' language.
  const std::vector<std::string> english = {"LC_ALL=C"};
  const ChildResult tooMany =
      VantorelWith(english, {"add", "--db", "db.mvt", Repeated("big.def", "big", "9", 65536)});
  EXPECT_EQ(tooMany.exitCode, 1) << Describe(tooMany);
  EXPECT_NE(tooMany.err.find("more than 65,535 numbers"), std::string::npos) << Describe(tooMany);
  EXPECT_FALSE(Exists("db.mvt"));

  AddGroups("db.mvt", {"name=\"full\"\ninit={" + [] {
                         std::string numbers;
                         for (int i = 0; i < 65535; ++i) numbers += "7 ";
                         return numbers;
                       }() + "}\n"});
  const std::string before = Read("db.mvt");
  const ChildResult oneMore =
      VantorelWith(english, {"add", "--db", "db.mvt", Repeated("more.def", "more", "7", 1)});
  EXPECT_EQ(oneMore.exitCode, 1) << Describe(oneMore);
  EXPECT_NE(oneMore.err.find("0x00000007 would have more than 65,535 references"), std::string::npos)
      << Describe(oneMore);
  EXPECT_EQ(Read("db.mvt"), before);
  const ChildResult listed = Vantorel({"groups", "--db", "db.mvt"});
  EXPECT_EQ(Lines(listed.out), (std::vector<std::string>{"65535  full"}));
}

}  // namespace
}  // namespace vantorel::testing
