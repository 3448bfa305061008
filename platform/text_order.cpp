#include "platform/text_order.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace vantorel {
namespace {

// What one code page 1251 byte weighs in the order. Texts compare first by the
// sequence of their letters' and symbols' base weights, then by their accents (ё after
// е), then by letter case (small first), and last by where the hyphens, apostrophes,
// dashes and control bytes stand; the soft hyphen weighs nothing at all. So "co-op"
// sorts beside "coop", not among the texts that begin with a symbol.
enum class Kind : std::uint8_t { kIgnored, kBase, kPunctuation };

struct Weight {
  Kind kind = Kind::kIgnored;
  std::uint16_t base = 0;       // kBase: the order of letters, digits and symbols
  std::uint8_t accent = 0;      // 1 for ё, ѓ, ї, ќ, ў: the same letter as е, г, і, к, у
  std::uint8_t upper = 0;       // 1 for a capital letter
  std::uint8_t punctuation = 0; // kPunctuation: the order among hyphens and the like
};

using WeightTable = std::array<Weight, 256>;

// Symbols in their order, each with a weight of its own; all sort before the digits.
constexpr std::uint8_t kSymbols[] = {
    0x20, 0xA0, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, '!',  '"',  '#',  '$',  '%',  '&',
    '(',  ')',  '*',  ',',  '.',  '/',  ':',  ';',  '?',  '@',  '[',  '\\', ']',
    '^',  '_',  '`',  '{',  '|',  '}',  '~',  0xA6, 0x91, 0x92, 0x82, 0x93, 0x94,
    0x84, 0x8B, 0x9B, 0xA4, 0x88, '+',  '<',  '=',  '>',  0xB1, 0xAB, 0xBB, 0xA7,
    0xA9, 0xAC, 0xAE, 0xB0, 0xB5, 0xB6, 0xB7, 0x85, 0x86, 0x87, 0x95, 0x89, 0x98};

// Bytes that weigh only by their place: control bytes, apostrophe, hyphen, en and em
// dash, in this order.
constexpr std::uint8_t kPunctuation[] = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x0E, 0x0F, 0x10, 0x11, 0x12,
    0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x7F, '\'', '-',  0x96, 0x97};

// Letters in alphabetical order as small/capital pairs, with the accented pair that
// shares the letter's weight (0 where there is none). № and ™ sort as letters.
struct Letter {
  std::uint8_t small, capital, accentedSmall, accentedCapital;
};
constexpr Letter kLetters[] = {
    {'a', 'A', 0, 0}, {'b', 'B', 0, 0}, {'c', 'C', 0, 0}, {'d', 'D', 0, 0},
    {'e', 'E', 0, 0}, {'f', 'F', 0, 0}, {'g', 'G', 0, 0}, {'h', 'H', 0, 0},
    {'i', 'I', 0, 0}, {'j', 'J', 0, 0}, {'k', 'K', 0, 0}, {'l', 'L', 0, 0},
    {'m', 'M', 0, 0}, {'n', 'N', 0, 0}, {0xB9, 0, 0, 0},  {'o', 'O', 0, 0},
    {'p', 'P', 0, 0}, {'q', 'Q', 0, 0}, {'r', 'R', 0, 0}, {'s', 'S', 0, 0},
    {'t', 'T', 0, 0}, {0x99, 0, 0, 0},  {'u', 'U', 0, 0}, {'v', 'V', 0, 0},
    {'w', 'W', 0, 0}, {'x', 'X', 0, 0}, {'y', 'Y', 0, 0}, {'z', 'Z', 0, 0},
    // Cyrillic: а б в г(ѓ) ґ д ђ е(ё) є ж з ѕ и і(ї) й ј к(ќ) л љ м н њ о п р с т ћ
    // у(ў) ф х ц ч џ ш щ ъ ы ь э ю я
    {0xE0, 0xC0, 0, 0},       {0xE1, 0xC1, 0, 0}, {0xE2, 0xC2, 0, 0},
    {0xE3, 0xC3, 0x83, 0x81}, {0xB4, 0xA5, 0, 0}, {0xE4, 0xC4, 0, 0},
    {0x90, 0x80, 0, 0},       {0xE5, 0xC5, 0xB8, 0xA8}, {0xBA, 0xAA, 0, 0},
    {0xE6, 0xC6, 0, 0},       {0xE7, 0xC7, 0, 0}, {0xBE, 0xBD, 0, 0},
    {0xE8, 0xC8, 0, 0},       {0xB3, 0xB2, 0xBF, 0xAF}, {0xE9, 0xC9, 0, 0},
    {0xBC, 0xA3, 0, 0},       {0xEA, 0xCA, 0x9D, 0x8D}, {0xEB, 0xCB, 0, 0},
    {0x9A, 0x8A, 0, 0},       {0xEC, 0xCC, 0, 0}, {0xED, 0xCD, 0, 0},
    {0x9C, 0x8C, 0, 0},       {0xEE, 0xCE, 0, 0}, {0xEF, 0xCF, 0, 0},
    {0xF0, 0xD0, 0, 0},       {0xF1, 0xD1, 0, 0}, {0xF2, 0xD2, 0, 0},
    {0x9E, 0x8E, 0, 0},       {0xF3, 0xD3, 0xA2, 0xA1}, {0xF4, 0xD4, 0, 0},
    {0xF5, 0xD5, 0, 0},       {0xF6, 0xD6, 0, 0}, {0xF7, 0xD7, 0, 0},
    {0x9F, 0x8F, 0, 0},       {0xF8, 0xD8, 0, 0}, {0xF9, 0xD9, 0, 0},
    {0xFA, 0xDA, 0, 0},       {0xFB, 0xDB, 0, 0}, {0xFC, 0xDC, 0, 0},
    {0xFD, 0xDD, 0, 0},       {0xFE, 0xDE, 0, 0}, {0xFF, 0xDF, 0, 0}};

constexpr WeightTable BuildWeights() {
  WeightTable table{};  // every byte not listed (the soft hyphen 0xAD) is ignored
  std::uint16_t base = 1;
  for (std::uint8_t c : kSymbols) table[c] = {Kind::kBase, base++, 0, 0, 0};
  for (int d = '0'; d <= '9'; ++d) table[d] = {Kind::kBase, base++, 0, 0, 0};
  for (const Letter& l : kLetters) {
    table[l.small] = {Kind::kBase, base, 0, 0, 0};
    if (l.capital != 0) table[l.capital] = {Kind::kBase, base, 0, 1, 0};
    if (l.accentedSmall != 0) table[l.accentedSmall] = {Kind::kBase, base, 1, 0, 0};
    if (l.accentedCapital != 0) table[l.accentedCapital] = {Kind::kBase, base, 1, 1, 0};
    ++base;
  }
  std::uint8_t rank = 1;
  for (std::uint8_t c : kPunctuation) table[c] = {Kind::kPunctuation, 0, 0, 0, rank++};
  return table;
}

constexpr WeightTable kWeights = BuildWeights();

const Weight& WeightOf(char c) { return kWeights[static_cast<std::uint8_t>(c)]; }

// The next byte of `text` at or after `i` that has a base weight, or the terminator.
std::size_t NextBase(const char* text, std::size_t i) {
  while (text[i] != '\0' && WeightOf(text[i]).kind != Kind::kBase) ++i;
  return i;
}

// Compares the texts' base-weighted bytes, pair by pair, by `field`; a text whose
// bytes run out first sorts first.
template <typename Field>
int CompareBaseLevel(const char* a, const char* b, Field field) {
  std::size_t i = NextBase(a, 0);
  std::size_t j = NextBase(b, 0);
  for (; a[i] != '\0' && b[j] != '\0'; i = NextBase(a, i + 1), j = NextBase(b, j + 1)) {
    const int x = field(WeightOf(a[i]));
    const int y = field(WeightOf(b[j]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a[i] == '\0' && b[j] == '\0') return 0;
  return a[i] == '\0' ? -1 : 1;
}

// The next punctuation byte at or after `i`; `place` counts the weighted bytes before
// it (the ignored soft hyphen does not count).
std::size_t NextPunctuation(const char* text, std::size_t i, std::size_t& place) {
  for (; text[i] != '\0'; ++i) {
    const Kind kind = WeightOf(text[i]).kind;
    if (kind == Kind::kPunctuation) return i;
    if (kind == Kind::kBase) ++place;
  }
  return i;
}

// The last level: punctuation compared by place, a later place first (so "ab-" comes
// before "a-b" and "-ab"), then by its own order; a text with fewer of them first.
int ComparePunctuation(const char* a, const char* b) {
  std::size_t placeA = 0, placeB = 0;
  std::size_t i = NextPunctuation(a, 0, placeA);
  std::size_t j = NextPunctuation(b, 0, placeB);
  while (a[i] != '\0' && b[j] != '\0') {
    if (placeA != placeB) return placeA > placeB ? -1 : 1;
    const int x = WeightOf(a[i]).punctuation;
    const int y = WeightOf(b[j]).punctuation;
    if (x != y) return x < y ? -1 : 1;
    ++placeA;
    ++placeB;
    i = NextPunctuation(a, i + 1, placeA);
    j = NextPunctuation(b, j + 1, placeB);
  }
  if (a[i] == '\0' && b[j] == '\0') return 0;
  return a[i] == '\0' ? -1 : 1;
}

}  // namespace

int CompareTextOrderPortable(const char* a, const char* b) {
  if (int r = CompareBaseLevel(a, b, [](const Weight& w) { return int{w.base}; })) return r;
  if (int r = CompareBaseLevel(a, b, [](const Weight& w) { return int{w.accent}; })) return r;
  if (int r = CompareBaseLevel(a, b, [](const Weight& w) { return int{w.upper}; })) return r;
  return ComparePunctuation(a, b);
}

}  // namespace vantorel
