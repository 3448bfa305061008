// CreateProcessW with inheritable file handles as the child's standard streams. The
// tests' texts are UTF-8 and reach the child as UTF-16, as a Windows shell passes them,
// so names outside the ANSI code page arrive whole. The command line is quoted by the
// rules the C runtime's argument parser undoes, so every argument arrives as given,
// blanks, quotes and empty ones included.
#include <windows.h>

#include "tests/cli/child_process.h"
#include "tests/test_support.h"

namespace vantorel::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// Backslashes count only before a quote: 2n backslashes and a quote stand for n
// backslashes and the quote's own meaning, 2n+1 and a quote for n and a literal quote.
std::string Quote(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

HANDLE OpenInherited(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The child's text-mode streams end lines with CR LF; the tests compare LF lines.
std::string FileText(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += static_cast<char>(bytes[i]);
  }
  return text;
}

// Applies the run's environment changes to this process for the child to inherit, and
// puts the previous values back when it goes.
class EnvironmentChanges {
 public:
  explicit EnvironmentChanges(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
      const std::size_t equals = change.find('=');
      const std::string name = change.substr(0, equals);
      wchar_t old[32768];
      const DWORD n = GetEnvironmentVariableW(Wide(name).c_str(), old, 32768);
      saved_.push_back({Wide(name), std::wstring(old, n < 32768 ? n : 0), n != 0});
      const std::wstring value = Wide(equals == std::string::npos ? std::string() : change.substr(equals + 1));
      SetEnvironmentVariableW(Wide(name).c_str(), equals == std::string::npos ? nullptr : value.c_str());
    }
  }
  ~EnvironmentChanges() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      SetEnvironmentVariableW(it->name.c_str(), it->present ? it->value.c_str() : nullptr);
  }
  EnvironmentChanges(const EnvironmentChanges&) = delete;
  EnvironmentChanges& operator=(const EnvironmentChanges&) = delete;

 private:
  struct Saved {
    std::wstring name;
    std::wstring value;
    bool present;
  };
  std::vector<Saved> saved_;
};

}  // namespace

ChildResult RunChild(const ChildRun& run) {
  ChildResult result;
  TempDir captures;
  const std::string inPath = captures.Path("stdin");
  const std::string outPath = captures.Path("stdout");
  const std::string errPath = captures.Path("stderr");
  WriteFileText(inPath, run.input);
  {
    Handle in(OpenInherited(inPath, false));
    Handle out(OpenInherited(outPath, true));
    Handle err(OpenInherited(errPath, true));
    if (!in.valid() || !out.valid() || !err.valid()) {
      result.startError = "cannot open the capture files in " + captures.root().string();
      return result;
    }
    std::string commandLine = Quote(run.program);
    for (const std::string& argument : run.arguments) commandLine += " " + Quote(argument);
    std::wstring wideCommandLine = Wide(commandLine);
    const std::wstring folder = Wide(run.workingDirectory);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in.get();
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION process{};
    const EnvironmentChanges environment(run.environment);
    if (!CreateProcessW(Wide(run.program).c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
      result.startError = "CreateProcessW failed with error " + std::to_string(GetLastError()) + " for " +
                          run.program;
      return result;
    }
    Handle thread(process.hThread);
    Handle child(process.hProcess);
    WaitForSingleObject(child.get(), INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(child.get(), &code)) result.exitCode = static_cast<int>(code);
  }  // our copies of the capture handles close before the files are read
  result.out = FileText(outPath);
  result.err = FileText(errPath);
  return result;
}

}  // namespace vantorel::testing
