/*
 * Runs the command-line program for the tests and handles the files it reads and leaves behind.
 * Runs go through VantorelWith, which fills in a ChildRun and hands it to RunChild. File helpers
 * resolve names against the same scratch directory the child starts in, so a name returned by
 * Write can be passed straight on as an argument.
 */
#include "tests/cli/cli_harness.h"

#include <sstream>

#include "platform/little_endian.h"

namespace vantorel::testing {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final LF adds no empty line, but an inner one does: "a\n\nb\n" gives "a", "", "b".
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void PutValue(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  StoreLittleEndian(bytes.data() + offset, value, 4);
}

std::string Describe(const ChildResult& result) {
  std::ostringstream out;
  out << "exit " << result.exitCode;
  if (!result.startError.empty()) out << " (" << result.startError << ")";
  out << "\n--- stdout ---\n" << result.out << "--- stderr ---\n" << result.err << "---";
  return out.str();
}

ChildResult CliTest::Vantorel(const std::vector<std::string>& arguments, const std::string& input) const {
  return VantorelWith({}, arguments, input);
}

ChildResult CliTest::VantorelWith(const std::vector<std::string>& environment,
                                  const std::vector<std::string>& arguments, const std::string& input) const {
  ChildRun run;
#ifndef _WIN32
  // English, whatever the machine's locale; under Wine the locale must stay Russian.
  run.environment = {"LC_ALL", "LC_MESSAGES", "LANG=C"};
#endif
  // Placed after the defaults, so a test's own LC_ALL=... follows the entry that removes LC_ALL.
  run.environment.insert(run.environment.end(), environment.begin(), environment.end());
  run.program = VANTOREL_CLI_PATH;
#ifdef _WIN32
  for (char& c : run.program) {
    if (c == '/') c = '\\';
  }
#endif
  run.arguments = arguments;
  run.input = input;
  run.workingDirectory = dir_.root().string();
  return RunChild(run);
}

std::string CliTest::Write(const std::string& name, const std::string& bytes) const {
  WriteFileText(dir_.Path(name), bytes);
  return name;
}

std::string CliTest::Write(const std::string& name, const Bytes& bytes) const {
  WriteFileBytes(dir_.Path(name), bytes);
  return name;
}

std::string CliTest::Read(const std::string& name) const {
  const Bytes bytes = ReadFileBytes(dir_.Path(name));
  return std::string(bytes.begin(), bytes.end());
}

bool CliTest::Exists(const std::string& name) const { return PathExists(dir_.Path(name)); }

// ASSERT_EQ returns from this function only, so later definitions are skipped while the calling
// test runs on. Each call numbers its files from group0.def again, overwriting those of an earlier
// call.
void CliTest::AddGroups(const std::string& database, const std::vector<std::string>& definitions) const {
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    const std::string name = Write("group" + std::to_string(i) + ".def", definitions[i]);
    const ChildResult added = Vantorel({"add", "--db", database, name});
    ASSERT_EQ(added.exitCode, 0) << definitions[i] << "\n" << Describe(added);
  }
}

}  // namespace vantorel::testing
