#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/text_order.h"
#include "ui/message_table.h"

namespace vantorel {
namespace {

TEST(MessageTable, TextsAreTheProgramsCodePageBytes) {
  struct Case {
    int index;
    std::string bytes;
  } cases[] = {
      {0, "Vantorel - \xEE\xF8\xE8\xE1\xEA\xE0"},
      {4, "Vantorel"},
      {7, "\xED\xE5 \xED\xE0\xE9\xE4\xE5\xED \xE8\xE4\xE5\xED\xF2\xE8\xF4\xE8\xEA\xE0\xF2\xEE\xF0 \"name\""},
      {23, "%"},
      {25, "\xC4\xEB\xE8\xED\xE0 \xF4\xE0\xE9\xEB\xE0 \xEC\xE5\xED\xFC\xF8\xE5 4 \xE1\xE0\xE9\xF2"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(Messages()[c.index]), c.bytes) << c.index;
  EXPECT_STREQ(Messages()[26], "");
  EXPECT_STREQ(Messages()[-1], "");
  EXPECT_EQ(Cp1251ToUtf8(Messages()[3]), "MVT файл сохранен");
}

TEST(Cp1251, ConvertsBothWaysAndNamesTheFirstBadCharacter) {
  const std::string utf8 = "Ёж ёлка №5 — «x» Ґ €";
  std::string cp;
  std::size_t bad = 99;
  ASSERT_TRUE(Utf8ToCp1251(utf8, cp, bad));
  EXPECT_EQ(cp, "\xA8\xE6 \xB8\xEB\xEA\xE0 \xB9" "5 \x97 \xABx\xBB \xA5 \x88");
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
  for (int b = 0; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in the code page
    const std::string one(1, static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(Utf8ToCp1251(Cp1251ToUtf8(one), back, bad)) << b;
    EXPECT_EQ(back, one);
  }
  struct Case {
    std::string text;
    std::size_t offset;
  } cases[] = {{"ab\xE4\xB8\xAD", 2}, {"x\xC3", 1}, {"\xC0\x80", 0}, {"ok\xFF", 2}};
  for (const Case& c : cases) {
    EXPECT_FALSE(Utf8ToCp1251(c.text, cp, bad));
    EXPECT_EQ(bad, c.offset);
  }
}

TEST(Cp1251, LiteralsAreConvertedByTheCompiler) {
  // High-half characters become one byte each, an embedded NUL stays, and the text ends
  // in a NUL however much shorter it is than its UTF-8 form.
  constexpr const char* text = "Ё\0№ я"_cp1251;
  EXPECT_EQ(std::string(text, 6), std::string("\xA8\0\xB9 \xFF\0", 6));
}

TEST(TextOrder, LettersFirstThenAccentsThenCaseThenHyphens) {
  // Each text sorts strictly before the next one (tests/text_order compares the whole
  // order with lstrcmpA's under Wine).
  const std::vector<std::string> ordered = {
      "", " a", "(", "_", "+",
      "1", "10", "9",                         // digits by digit, not by number
      "a", "A", "ab", "ab-", "a'b", "a-b",    // hyphens count last, a later one first;
      "-ab", "aB",                            // apostrophe before hyphen; case before both
      "Ab", "AB", "abc",
      "CRC32 (x)", "CRC32 slicing", "CRC-32/BZIP2", "CRC-64/XZ",
      "md5", "MD5", "SHA1", "sha256", "z",
      "\xE0",       // а
      "\xE5",       // е
      "\xC5",       // Е
      "\xB8",       // ё: е with an accent, after it ...
      "\xA8",       // Ё
      "\xB8\xE0",   // ёа: ... but only when the letters tie
      "\xE5\xE1",   // еб
      "\xE6",       // ж
      "\xFF",       // я
  };
  for (std::size_t i = 0; i + 1 < ordered.size(); ++i) {
    const char* a = ordered[i].c_str();
    const char* b = ordered[i + 1].c_str();
    EXPECT_LT(CompareTextOrderPortable(a, b), 0) << a << " / " << b;
    EXPECT_GT(CompareTextOrderPortable(b, a), 0) << a << " / " << b;
  }
  EXPECT_EQ(CompareTextOrderPortable("same", "same"), 0);
  EXPECT_EQ(CompareTextOrderPortable("a\xAD" "b", "ab"), 0);  // a soft hyphen weighs nothing
  EXPECT_LT(CompareTextOrder("md5", "SHA1"), 0);  // also true of the platform's order
}

}  // namespace
}  // namespace vantorel
