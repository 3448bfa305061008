#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "platform/text_order.h"
#include "platform/utf8.h"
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

// The one decoder behind the definition files, the code page conversion, the terminal and
// JSON escapes and the label scripts: each length at its edges, and each way a sequence
// can be wrong.
TEST(Utf8CharAt, TakesShortestFormsAndRefusesTheRest) {
  struct Case {
    std::string bytes;
    std::size_t length;  // 0: refused
    char32_t codePoint;
  } cases[] = {
      {"A", 1, 0x41},
      {std::string(1, '\0'), 1, 0},
      {"\x7F", 1, 0x7F},
      {"\xC2\x80", 2, 0x80},
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE0\xA0\x80", 3, 0x800},
      {"\xED\x9F\xBF", 3, 0xD7FF},
      {"\xEE\x80\x80", 3, 0xE000},
      {"\xEF\xBF\xBF", 3, 0xFFFF},
      {"\xF0\x90\x80\x80", 4, 0x10000},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
      {"\xD0\x90tail", 2, 0x410},           // only the character counts
      {"\x80", 0, 0},                         // a continuation byte alone
      {"\xBF", 0, 0},
      {"\xC0\x80", 0, 0},                     // overlong NUL
      {"\xC1\xBF", 0, 0},                     // overlong U+007F
      {"\xE0\x9F\xBF", 0, 0},                 // overlong U+07FF
      {"\xF0\x8F\xBF\xBF", 0, 0},             // overlong U+FFFF
      {"\xED\xA0\x80", 0, 0},                 // high surrogate
      {"\xED\xBF\xBF", 0, 0},                 // low surrogate
      {"\xF4\x90\x80\x80", 0, 0},             // past U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xF8\x88\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\xE4\xB8", 0, 0},                     // cut short
      {"\xF0\x90\x80", 0, 0},
      {"\xE4" "A\xAD", 0, 0},                // a continuation byte missing
      {"\xC3\xC3", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    char32_t codePoint = 0xABCD;
    ASSERT_EQ(Utf8CharAt(c.bytes, 0, codePoint), c.length);
    if (c.length != 0) {
      EXPECT_EQ(codePoint, c.codePoint);
    }
    // After other text, and cut short by the end of the text.
    const std::string text = "ab" + c.bytes;
    EXPECT_EQ(Utf8CharAt(text, 2, codePoint), c.length);
    if (c.length > 1 && c.length == c.bytes.size()) {
      EXPECT_EQ(Utf8CharAt(std::string_view(text).substr(0, text.size() - 1), 2, codePoint), 0u);
    }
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
