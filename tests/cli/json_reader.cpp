/*
 * Turns one JSON text into a tree of JsonValue by recursive descent. Value looks at the next
 * character and hands over to the method for that kind, and Array and Object call Value again for
 * what they hold. The methods share one cursor, at_, which moves past whatever has been accepted.
 * A false return unwinds the whole descent, and Document then reports the recorded reason with the
 * cursor's position. JsonValue's lookups at the end work on the finished tree.
 */
#include "tests/cli/json_reader.h"

#include <cstdlib>
#include <utility>

namespace vantorel::testing {
namespace {

// An object is good for one call of Document, since neither at_ nor error_ is ever reset.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<JsonValue> Document(std::string& error) {
    JsonValue value;
    SkipBlanks();
    if (Value(value, 0)) {
      SkipBlanks();
      // The value must reach the end of the text: "1 2" stops with at_ at 2 and gives "text after
      // the value at byte 2". On success error is left untouched.
      if (at_ == text_.size()) return value;
      Fail("text after the value");
    }
    error = error_ + " at byte " + std::to_string(at_);
    return std::nullopt;
  }

 private:
  // Deep enough for any output of ours; a bound keeps a runaway text from the stack.
  static constexpr int kMaxDepth = 32;

  // Keeps the first reason only, and returns false so that callers can fail in a single statement.
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  bool More() const { return at_ < text_.size(); }
  // The '\0' at the end matches no token, so callers can compare without a bounds check. A real
  // NUL byte looks the same, which is why String asks More() first.
  char Peek() const { return More() ? text_[at_] : '\0'; }
  void SkipBlanks() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  bool Literal(std::string_view word) {
    // substr clips at the end of the text, so a cut-off "tru" simply compares unequal.
    if (text_.substr(at_, word.size()) != word) return Fail("unknown literal");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    // The outermost value has depth 0, so 33 arrays may nest if the innermost is empty; an element
    // in that one would have depth 33 and is refused.
    if (depth > kMaxDepth) return Fail("nested too deep");
    switch (Peek()) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind = JsonValue::Kind::String; return String(value.text);
      case 't': value.kind = JsonValue::Kind::Bool, value.boolean = true; return Literal("true");
      case 'f': value.kind = JsonValue::Kind::Bool, value.boolean = false; return Literal("false");
      case 'n': value.kind = JsonValue::Kind::Null; return Literal("null");
      default: return Integer(value);
    }
  }

  bool Integer(JsonValue& value) {
    // A minus sign, a stray character and the end of the text all end up here.
    if (Peek() < '0' || Peek() > '9') return Fail("expected a value");
    const std::size_t start = at_;
    std::uint64_t n = 0;
    while (Peek() >= '0' && Peek() <= '9') {
      const unsigned digit = static_cast<unsigned>(Peek() - '0');
      // Tests before multiplying, so n cannot wrap. With n at 1844674407370955161 a next digit 5
      // gives exactly UINT64_MAX and passes, while 6 lowers the limit to 1844674407370955160 and
      // fails. The integer part of a decimal is held to the same bound.
      if (n > (UINT64_MAX - digit) / 10) return Fail("integer beyond 64 bits");
      n = n * 10 + digit;
      ++at_;
    }
    // "0" and "0.5" pass because their integer part is one digit long; "007" fails.
    if (text_[start] == '0' && at_ - start > 1) return Fail("leading zero");
    if (Peek() == '.' || Peek() == 'e' || Peek() == 'E') return Decimal(value, start);
    value.kind = JsonValue::Kind::Integer;
    value.integer = n;
    return true;
  }

  // The fraction and exponent after an integer part, as JSON writes them.
  bool Decimal(JsonValue& value, std::size_t start) {
    auto digits = [&] {
      const std::size_t first = at_;
      while (Peek() >= '0' && Peek() <= '9') ++at_;
      return at_ > first;
    };
    if (Peek() == '.') {
      ++at_;
      if (!digits()) return Fail("a fraction needs digits");
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!digits()) return Fail("an exponent needs digits");
    }
    value.kind = JsonValue::Kind::Decimal;
    value.text = std::string(text_.substr(start, at_ - start));
    // strtod needs a terminated string, which the copy in value.text provides and the view does
    // not.
    value.decimal = std::strtod(value.text.c_str(), nullptr);
    return true;
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    SkipBlanks();
    // The empty array is settled before the loop, which demands a value after each comma and so
    // refuses "[1,]".
    if (Peek() == ']') return ++at_, true;
    for (;;) {
      JsonValue item;
      SkipBlanks();
      if (!Value(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
      SkipBlanks();
      if (Peek() == ']') return ++at_, true;
      if (Peek() != ',') return Fail("expected , or ]");
      ++at_;
    }
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++at_;
    SkipBlanks();
    if (Peek() == '}') return ++at_, true;
    for (;;) {
      SkipBlanks();
      std::string key;
      if (Peek() != '"') return Fail("expected a member name");
      if (!String(key)) return false;
      SkipBlanks();
      if (Peek() != ':') return Fail("expected :");
      ++at_;
      SkipBlanks();
      JsonValue member;
      if (!Value(member, depth + 1)) return false;
      // Repeated names are all kept, in order.
      value.members.push_back({std::move(key), std::move(member)});
      SkipBlanks();
      if (Peek() == '}') return ++at_, true;
      if (Peek() != ',') return Fail("expected , or }");
      ++at_;
    }
  }

  // Expects a code point up to 0x10FFFF that is no surrogate, as Escape ensures. 0x20AC, for
  // example, becomes E2 82 AC.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Hex4(std::uint32_t& code) {
    code = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = Peek();
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return Fail("bad \\u escape");
    }
    return true;
  }

  bool Escape(std::string& out) {
    const char c = Peek();
    ++at_;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return Fail("unknown escape");
    }
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail("lone low surrogate");
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return Fail("lone high surrogate");
      at_ += 2;
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("lone high surrogate");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  // One UTF-8 character starting at at_, copied to out; shortest forms only.
  bool Utf8Character(std::string& out) {
    const auto lead = static_cast<unsigned char>(Peek());
    std::size_t length = 0;
    std::uint32_t code = 0, least = 0;
    // C0 and C1 are left out because they could only start overlong forms, and F5 upwards would
    // exceed 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07, least = 0x10000;
    else return Fail("not UTF-8");
    // Must come before the loop, which indexes text_ without a check of its own.
    if (length > text_.size() - at_) return Fail("not UTF-8");
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text_[at_ + i]);
      if ((next & 0xC0) != 0x80) return Fail("not UTF-8");
      code = (code << 6) | (next & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 82 AC decodes to 0xAC, below its least of 0x800,
    // and ED A0 80 to the surrogate 0xD800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return Fail("not UTF-8");
    out.append(text_.substr(at_, length));
    at_ += length;
    return true;
  }

  // Appends to out without clearing it, so callers pass an empty string.
  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (!More()) return Fail("string not closed");
      // Where plain char is signed, bytes from 0x80 up would be negative and be taken for control
      // characters without this cast.
      const auto c = static_cast<unsigned char>(Peek());
      if (c == '"') return ++at_, true;
      if (c < 0x20) return Fail("control character in a string");
      if (c == '\\') {
        ++at_;
        if (!Escape(out)) return false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        ++at_;
      } else if (!Utf8Character(out)) {
        return false;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

// With repeated names the first one wins. The pointer leads into members, so it lasts only while
// this value lives and its members are unchanged.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& [name, value] : members) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::vector<std::string> JsonValue::Keys() const {
  std::vector<std::string> keys;
  for (const auto& member : members) keys.push_back(member.name);
  return keys;
}

// The result holds copies of its strings, so it may outlive text.
std::optional<JsonValue> ReadJson(std::string_view text, std::string& error) {
  return Reader(text).Document(error);
}

}  // namespace vantorel::testing
