// A writer of one-line JSON objects into a sink, passing its text on in pieces so that a
// long line never sits whole in memory. Strings given as code page 1251 come out as
// UTF-8; strings given as UTF-8 have every byte that is not well-formed UTF-8 replaced
// by U+FFFD, so the output is always valid JSON in UTF-8. One writer per output line;
// not thread-safe. A writer takes a text buffer an earlier writer gave back, so a worker
// writing report after report does not grow a new one each time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/output.h"
#include "platform/scratch_pool.h"

namespace vantorel::cli {

class JsonWriter {
 public:
  explicit JsonWriter(TextSink& sink);
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void String(std::string_view cp1251);
  void Utf8String(std::string_view utf8);
  void Number(std::uint64_t value);
  // A number already written as JSON allows ("33.33"), or a double in C's %.3g form.
  void Decimal(std::string_view digits);
  void Double(double value);
  void Bool(bool value);
  void Null();
  // A value already written as JSON (one or more, comma-separated), passed on as it is.
  void Raw(std::string_view json);
  // Ends the line (LF) and passes everything on to the sink.
  void EndLine();
  void Flush();

 private:
  void Separate();
  void Escaped(std::string_view utf8);
  void Spill();
  TextSink& sink_;
  const ScratchPool<std::string>::Lease buffer_;
  std::string& out_;  // the leased buffer
  bool first_ = true;
  bool afterKey_ = false;
};

}  // namespace vantorel::cli
