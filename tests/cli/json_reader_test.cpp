// The JSON reader the scan tests lean on: if it let malformed text through, the JSON
// tests would prove nothing about the program's output.
#include <gtest/gtest.h>

#include "tests/cli/json_reader.h"

namespace vantorel::testing {
namespace {

TEST(JsonReader, RefusesWhatIsNotOneStrictJsonValue) {
  const char* const refused[] = {
      "",         "{",          "{\"a\":1,}",   "[1,]",        "{\"a\" 1}",   "{a:1}",  "'x'",
      "01",       "-1",         "1.",           "1e",          "18446744073709551616",  "\"\\x\"",
      ".5",       "1e+",        "-0.5",
      "\"a\nb\"", "\"\xff\"",   "\"\xc0\x80\"", "\"\\ud800\"", "{} {}",       "nul",    "\"open",
  };
  for (const char* text : refused) {
    // Fresh for each text, so a message left by an earlier refusal cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(ReadJson(text, error).has_value()) << text;
    EXPECT_NE(error, "") << text;
  }
}

TEST(JsonReader, ReadsDecimalsWithTheirText) {
  std::string error;
  const auto value = ReadJson("[75.00,1e-12,3.1E+05,0.5]", error);
  ASSERT_TRUE(value.has_value()) << error;
  ASSERT_EQ(value->items.size(), 4u);
  EXPECT_EQ(value->items[0].kind, JsonValue::Kind::Decimal);
  // The source spelling is kept beside the number, since the double 75.0 alone could not show that
  // two decimals were written.
  EXPECT_EQ(value->items[0].text, "75.00");
  EXPECT_DOUBLE_EQ(value->items[0].decimal, 75.0);
  EXPECT_DOUBLE_EQ(value->items[1].decimal, 1e-12);
  EXPECT_DOUBLE_EQ(value->items[2].decimal, 3.1e5);
  EXPECT_DOUBLE_EQ(value->items[3].decimal, 0.5);
}

TEST(JsonReader, ReadsMembersInOrderWithUnescapedText) {
  std::string error;
  const auto value = ReadJson(
      " {\"z\":18446744073709551615,\"a\":[true,false,null],\"s\":\"q\\\"\\\\\\/\\u0041\\u00e9\\ud83d\\ude00ж\"} ",
      error);
  ASSERT_TRUE(value.has_value()) << error;
  // Document order, not sorted order, which would give a, s, z.
  EXPECT_EQ(value->Keys(), (std::vector<std::string>{"z", "a", "s"}));
  // UINT64_MAX has to be kept as an integer: a double would round it to 2^64.
  EXPECT_EQ(value->Find("z")->integer, UINT64_MAX);
  const JsonValue& a = *value->Find("a");
  ASSERT_EQ(a.items.size(), 3u);
  EXPECT_TRUE(a.items[0].boolean);
  EXPECT_EQ(a.items[1].kind, JsonValue::Kind::Bool);
  EXPECT_FALSE(a.items[1].boolean);
  EXPECT_TRUE(a.items[2].isNull());
  EXPECT_EQ(value->Find("s")->text, "q\"\\/Aé😀ж");
  EXPECT_EQ(value->Find("missing"), nullptr);
}

}  // namespace
}  // namespace vantorel::testing
