// The command line's arguments, parsed once in main and read by the commands.
#pragma once

#include <string>
#include <vector>

#include "scan/findings_orders.h"

namespace vantorel::cli {

struct Options {
  std::string command;          // scan, check, add, show, groups; or help, version
  std::string database;         // --db PATH; empty: the one beside the executable
  bool json = false;            // --json
  bool hits = false;            // --hits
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
  std::vector<std::string> operands;
};

// Fills `options` from argv. False with a message in `error` on wrong usage.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

extern const char* const kUsage;

}  // namespace vantorel::cli
