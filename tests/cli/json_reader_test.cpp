// The JSON reader the scan tests lean on: if it let malformed text through, the JSON
// tests would prove nothing about the program's output.
#include <gtest/gtest.h>

#include "tests/cli/json_reader.h"

namespace vantorel::testing {
namespace {

TEST(JsonReader, RefusesWhatIsNotOneStrictJsonValue) {
  const char* const refused[] = {
      "",         "{",          "{\"a\":1,}",   "[1,]",        "{\"a\" 1}",   "{a:1}",  "'x'",
      "01",       "-1",         "1.5",          "1e3",         "18446744073709551616",  "\"\\x\"",
      "\"a\nb\"", "\"\xff\"",   "\"\xc0\x80\"", "\"\\ud800\"", "{} {}",       "nul",    "\"open",
  };
  for (const char* text : refused) {
    std::string error;
    EXPECT_FALSE(ReadJson(text, error).has_value()) << text;
    EXPECT_NE(error, "") << text;
  }
}

TEST(JsonReader, ReadsMembersInOrderWithUnescapedText) {
  std::string error;
  const auto value = ReadJson(
      " {\"z\":18446744073709551615,\"a\":[true,false,null],\"s\":\"q\\\"\\\\\\/\\u0041\\u00e9\\ud83d\\ude00ж\"} ",
      error);
  ASSERT_TRUE(value.has_value()) << error;
  EXPECT_EQ(value->Keys(), (std::vector<std::string>{"z", "a", "s"}));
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
