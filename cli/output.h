// The command line's two output streams, every write checked. A write that fails ends
// nothing by itself: it is remembered, later writes to that stream are dropped, and
// FinishOutput (called once, last, by main) flushes and closes standard output and says
// on standard error what went wrong. A write into a closed pipe ends the process quietly
// at once, as a broken pipe conventionally does (SIGPIPE on POSIX systems). Safe from
// any thread: each write goes out whole, under one lock.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vantorel::cli {

// Appends to standard output / standard error. False when the stream has failed.
bool WriteOut(std::string_view text);
bool WriteErr(std::string_view text);
// The pieces one after another, as one write (no allocation: usable when memory is out).
bool WriteErr(std::initializer_list<std::string_view> pieces);
// Pushes what standard output holds to the file or pipe (so a reader sees a finished
// report at once). False when the stream has failed.
bool FlushOut();
// True once a write to standard output has failed: the caller may stop producing.
bool OutputFailed();
// Flushes and closes standard output; on a failed write or close prints why and
// returns false. Call once, from main, after everything else.
bool FinishOutput();

// Where a report goes: standard output, or a string to print later.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(std::string_view text) = 0;
  void Write(char c) { Write(std::string_view(&c, 1)); }
};

class StandardOutputSink final : public TextSink {
 public:
  void Write(std::string_view text) override { WriteOut(text); }
};

class StringSink final : public TextSink {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace vantorel::cli
