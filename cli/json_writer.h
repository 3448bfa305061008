// A small writer of one-line JSON objects. Strings given to it are code page 1251 and
// come out as UTF-8 with JSON escapes. Not thread-safe; one writer per output line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel::cli {

class JsonWriter {
 public:
  void BeginObject() { Separate(), out_ += '{', first_ = true; }
  void EndObject() { out_ += '}', first_ = false; }
  void BeginArray() { Separate(), out_ += '[', first_ = true; }
  void EndArray() { out_ += ']', first_ = false; }
  void Key(std::string_view key);
  void String(std::string_view cp1251);
  void Utf8String(std::string_view utf8);
  void Number(std::uint64_t value);
  // A number already written as JSON allows ("33.33"), or a double in C's %.3g form.
  void Decimal(std::string_view digits);
  void Double(double value);
  void Bool(bool value);
  void Null();
  const std::string& text() const { return out_; }

 private:
  void Separate();
  void Escaped(std::string_view utf8);
  std::string out_;
  bool first_ = true;
  bool afterKey_ = false;
};

}  // namespace vantorel::cli
