#include "cli/json_writer.h"

#include <cstdio>

#include "platform/cp1251.h"

namespace vantorel::cli {

void JsonWriter::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

void JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::String(std::string_view cp1251) { Utf8String(Cp1251ToUtf8(cp1251)); }

void JsonWriter::Utf8String(std::string_view utf8) {
  Separate();
  Escaped(utf8);
}

void JsonWriter::Escaped(std::string_view utf8) {
  out_ += '"';
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out_ += escape;
    } else {
      out_ += c;
    }
  }
  out_ += '"';
}

void JsonWriter::Number(std::uint64_t value) {
  Separate();
  out_ += std::to_string(value);
}

void JsonWriter::Decimal(std::string_view digits) {
  Separate();
  out_ += digits;
}

void JsonWriter::Double(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", value);
  Decimal(text);
}

void JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  out_ += "null";
}

}  // namespace vantorel::cli
