// The command line's arguments, parsed once in main against the command table and read
// by the commands. Which options a command takes, and its operands, are the table's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exports/label_script.h"
#include "scan/findings_orders.h"

namespace vantorel::cli {

struct CommandSpec;

struct Options {
  const CommandSpec* command = nullptr;
  bool help = false;            // --help / -h: print the command's help instead
  std::string database;         // --db PATH; empty: the installed or beside-the-program one
  bool json = false;            // --json
  bool jsonLines = false;       // --json-lines: one line per file and per hit
  bool hits = false;            // --hits (or --group)
  bool all = false;             // --all
  bool summary = false;         // --summary: the percentage table alone
  bool missing = false;         // --missing
  // --byte-order; when not given, both for the findings and little for --summary (the
  // table as it always was).
  ByteOrders byteOrders = ByteOrders::Both;
  bool byteOrderGiven = false;
  std::string group;            // --group NAME (as given)
  bool groupGiven = false;      // --group was given: "" names the group of the empty name
  unsigned jobs = 0;            // -j N; 0: one per processor
  bool recursive = false;       // -r / --recursive
  std::string filesFrom;        // --files-from LIST ("-": standard input)
  bool filesFromGiven = false;
  bool nulSeparated = false;    // -0: LIST is NUL-separated
  std::optional<std::uint64_t> maxSize;  // --max-size N
  bool baseGiven = false;       // --base ADDR: plain data is raw data loaded at ADDR
  std::uint64_t base = 0;
  bool exportGiven = false;     // scan --export TOOL: a label script instead of the report
  LabelTool exportTool = LabelTool::Ida;
  bool yara = false;            // export --yara
  bool force = false;           // add --force: replace a file that is not a database
  std::vector<std::string> operands;
};

// Fills `options` from the arguments after the program name. On wrong usage returns
// false with a one-line message in `error` and, when the command is known,
// options.command set (for the hint naming its help).
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error);

}  // namespace vantorel::cli
