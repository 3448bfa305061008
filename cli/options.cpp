#include "cli/options.h"

#include <cstdlib>

namespace vantorel::cli {

const char* const kUsage =
    "usage:\n"
    "  vantorel scan [--db PATH] [--json] [--summary] [--all] [--missing] [--hits]\n"
    "                [--group NAME] [--byte-order little|big|both] [-j N] FILE...\n"
    "  vantorel check DEFINITION_FILE|-\n"
    "  vantorel add [--db PATH] DEFINITION_FILE|-\n"
    "  vantorel show [--db PATH] GROUP\n"
    "  vantorel groups [--db PATH]\n"
    "  vantorel --help | --version\n"
    "\n"
    "scan     report which constant tables each FILE holds. Per file: the format line, then\n"
    "         each group judged present as\n"
    "           PERCENT  ORDER  NAME  FOUND/TOTAL\n"
    "             START-END  [ADDRESS SECTION]  N values  stride S  chance C  [in BLOCKS]\n"
    "         PERCENT   share of the group's constants found anywhere, in that byte order\n"
    "         ORDER     little or big: the byte order the values were read in\n"
    "         START-END first and last byte offset of one occurrence (hits of the group\n"
    "                   at most 64 bytes apart); ADDRESS and SECTION where the file maps them\n"
    "         N values  distinct constants of the group in the occurrence\n"
    "         stride S  the usual distance in bytes between its hits\n"
    "         chance C  bound on the chance that so dense a cluster arises at random\n"
    "                   places; a group is present when its best is below 1e-06\n"
    "         BLOCKS    the group's blocks (descriptions) the occurrence holds values of\n"
    "         \"values shared with G\" marks a group whose tables lie inside tables of the\n"
    "         present groups G ([big] or [little] when read the other way); \"also seen,\n"
    "         likely by chance\" counts the groups with hits but no table.\n"
    "         --all lists those too, --missing the values not found, --group NAME only\n"
    "         that group (with every occurrence); --byte-order (default both) picks the\n"
    "         orders read; --summary prints the percentage table alone (little-endian\n"
    "         unless --byte-order says otherwise; --all adds groups at 0.00%); --hits\n"
    "         lists every hit; --json prints one JSON object per file (docs/json.md;\n"
    "         with --summary, the object of earlier versions)\n"
    "check    check a group definition and name its first error as FILE:LINE:COLUMN\n"
    "add      check a definition and add its group to the database\n"
    "show     print a stored group as definition text\n"
    "groups   list the stored groups with their number of constants\n"
    "The database defaults to vantorel.mvt beside the executable.\n";

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  if (argc < 2) {
    error = "no command given";
    return false;
  }
  options.command = argv[1];
  if (options.command == "--help" || options.command == "-h") {
    options.command = "help";
    return true;
  }
  if (options.command == "--version") {
    options.command = "version";
    return true;
  }
  const bool scan = options.command == "scan";
  const bool takesDb = scan || options.command == "add" || options.command == "show" ||
                       options.command == "groups";
  if (!takesDb && options.command != "check") {
    error = "unknown command '" + options.command + "'";
    return false;
  }
  bool operandsOnly = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (operandsOnly || arg == "-" || arg.empty() || arg[0] != '-') {
      options.operands.push_back(arg);
    } else if (arg == "--") {
      operandsOnly = true;
    } else if (arg == "--db" && takesDb) {
      const char* v = value("--db");
      if (v == nullptr) return false;
      options.database = v;
    } else if (arg == "--json" && scan) {
      options.json = true;
    } else if (arg == "--summary" && scan) {
      options.summary = true;
    } else if (arg == "--missing" && scan) {
      options.missing = true;
    } else if (arg == "--byte-order" && scan) {
      const char* v = value("--byte-order");
      if (v == nullptr) return false;
      const std::string order = v;
      if (order == "little") {
        options.byteOrders = ByteOrders::Little;
      } else if (order == "big") {
        options.byteOrders = ByteOrders::Big;
      } else if (order == "both") {
        options.byteOrders = ByteOrders::Both;
      } else {
        error = "--byte-order needs little, big or both";
        return false;
      }
      options.byteOrderGiven = true;
    } else if (arg == "--hits" && scan) {
      options.hits = true;
    } else if (arg == "--all" && scan) {
      options.all = true;
    } else if (arg == "--group" && scan) {
      const char* v = value("--group");
      if (v == nullptr) return false;
      options.group = v;
      options.groupGiven = true;
      options.hits = true;
    } else if ((arg == "-j" || arg == "--jobs") && scan) {
      const char* v = value("-j");
      if (v == nullptr) return false;
      char* end = nullptr;
      const unsigned long n = std::strtoul(v, &end, 10);
      if (*v == '\0' || *end != '\0' || n == 0 || n > 256) {
        error = "-j needs a number from 1 to 256";
        return false;
      }
      options.jobs = static_cast<unsigned>(n);
    } else {
      error = "unknown option '" + arg + "' for " + options.command;
      return false;
    }
  }
  const std::size_t n = options.operands.size();
  if (scan && n == 0) error = "scan needs at least one FILE";
  if ((options.command == "check" || options.command == "add") && n != 1) {
    error = options.command + " needs one DEFINITION_FILE (or - for standard input)";
  }
  if (options.command == "show" && n != 1) error = "show needs one GROUP name";
  if (options.command == "groups" && n != 0) error = "groups takes no operands";
  return error.empty();
}

}  // namespace vantorel::cli
