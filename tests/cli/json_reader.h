// A strict reader of one JSON text, for checking the command line's output: objects keep
// their members in the order written, numbers must be non-negative: integers that fit
// 64 bits, or decimals with a fraction or an exponent (kept as text and as a double);
// strings must be valid UTF-8 and are returned unescaped. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel::testing {

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Integer, Decimal, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::uint64_t integer = 0;
  double decimal = 0;  // for Decimal
  std::string text;    // UTF-8; for Decimal, the number as written
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // a named struct: std::pair may not hold an incomplete type

  bool isNull() const { return kind == Kind::Null; }
  // The member named `key`, or nullptr (also when this is no object).
  const JsonValue* Find(std::string_view key) const;
  // The members' names in order.
  std::vector<std::string> Keys() const;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// The value `text` holds, blanks around it allowed; nothing when it is not exactly one
// JSON value of the kinds above, with the reason and byte offset in `error`.
std::optional<JsonValue> ReadJson(std::string_view text, std::string& error);

}  // namespace vantorel::testing
