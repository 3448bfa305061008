#include "cli/json_writer.h"

#include <algorithm>
#include <charconv>

#include "cli/text_escape.h"
#include "platform/cp1251.h"

namespace vantorel::cli {
namespace {

constexpr std::size_t kSpillSize = 64u << 10;
// A buffer that grew past this (a name or text of megabytes) is not kept for the next
// report.
constexpr std::size_t kLargestKept = 1u << 20;

}  // namespace

JsonWriter::JsonWriter(TextSink& sink)
    : sink_(sink), buffer_(ScratchPool<std::string>::Shared().Take()), out_(*buffer_) {
  out_.clear();
}

JsonWriter::~JsonWriter() {
  Flush();
  if (out_.capacity() > kLargestKept) std::string().swap(out_);
}

void JsonWriter::Spill() {
  if (out_.size() >= kSpillSize) Flush();
}

void JsonWriter::Flush() {
  if (out_.empty()) return;
  sink_.Write(out_);
  out_.clear();
}

void JsonWriter::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_) out_ += ',';
  first_ = false;
}

void JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  first_ = true;
}

void JsonWriter::EndObject() {
  out_ += '}';
  first_ = false;
  Spill();
}

void JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_ = true;
}

void JsonWriter::EndArray() {
  out_ += ']';
  first_ = false;
}

void JsonWriter::Key(std::string_view key) {
  Separate();
  Escaped(key);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::String(std::string_view cp1251) {
  Separate();
  // Below 0x80 code page 1251 is ASCII, as UTF-8 is: most names need no conversion.
  const bool ascii =
      std::all_of(cp1251.begin(), cp1251.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    Escaped(cp1251);
  } else {
    Escaped(Cp1251ToUtf8(cp1251));
  }
}

void JsonWriter::Utf8String(std::string_view utf8) {
  Separate();
  if (IsValidUtf8(utf8)) {
    Escaped(utf8);
  } else {
    Escaped(ReplaceInvalidUtf8(utf8));
  }
}

void JsonWriter::Escaped(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  // Runs of characters that need no escape are copied whole: every report names each
  // group, so this is on the path of every file scanned.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto u = static_cast<unsigned char>(utf8[i]);
    if (u >= 0x20 && u != '"' && u != '\\') continue;
    out_.append(utf8.substr(plain, i - plain));
    if (u < 0x20) {
      out_ += "\\u00";
      out_ += kHex[u >> 4];
      out_ += kHex[u & 15];
    } else {
      out_ += '\\';
      out_ += utf8[i];
    }
    plain = i + 1;
  }
  out_.append(utf8.substr(plain));
  out_ += '"';
}

void JsonWriter::Number(std::uint64_t value) {
  Separate();
  char text[24];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  out_.append(text, written.ptr);
}

void JsonWriter::Decimal(std::string_view digits) {
  Separate();
  out_ += digits;
}

void JsonWriter::Double(double value) {
  // Scientific with a precision is C's %.2e, digit for digit, without its locale.
  char text[32];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 2);
  Decimal(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

void JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  Separate();
  out_ += "null";
}

void JsonWriter::Raw(std::string_view json) {
  Separate();
  out_ += json;
  Spill();
}

void JsonWriter::EndLine() {
  out_ += '\n';
  first_ = true;
  afterKey_ = false;
  Flush();
}

}  // namespace vantorel::cli
