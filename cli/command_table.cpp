/*
 * Holds constant tables of options and commands and derives lookups and help text from them. A
 * command row lists the OptionIds it takes, Option() turns an id into its row, and Synopsis() and
 * CommandHelp() print from that row, so an option is worded once however many commands share it.
 * The rows handed out are static constant data, valid for the whole run and not to be freed; the
 * help texts are built anew at each call. A new option needs an enumerator, a row at the same
 * position here, and its id in the list of each command that takes it.
 */
#include "cli/command_table.h"

#include <string>

#include "cli/commands.h"
#include "cli/program_name.h"

namespace vantorel::cli {
namespace {

// The rows stand in the order of the OptionId enumerators, because Option() uses the id as an
// index and does not look at the id field. JsonLines is enumerator 2, so its row must be
// kOptions[2]; a row inserted or moved without the same change to the enum gives options each
// other's names and help, with no compile error. The help texts carry line breaks but no
// indentation, which CommandHelp() adds.
constexpr OptionSpec kOptions[] = {
    {OptionId::Db, "--db", nullptr, "PATH",
     "the database to read (and for add and remove, to write); default: $VANTOREL_DB, else\n"
     "the installed share/vantorel/vantorel.mvt, else vantorel.mvt beside the program"},
    {OptionId::Json, "--json", nullptr, nullptr, "print one JSON object per file per line (docs/json.md)"},
    {OptionId::JsonLines, "--json-lines", nullptr, nullptr,
     "JSON with one line per file, then one line per hit, each with a \"type\"\n"
     "field, so no line grows with the number of hits (docs/json.md)"},
    {OptionId::Summary, "--summary", nullptr, nullptr,
     "print the percentage table alone (little-endian unless --byte-order says\n"
     "otherwise); with --json, the object of version 1"},
    {OptionId::All, "--all", nullptr, nullptr,
     "text only: list the groups seen by chance too (with --summary, the groups at 0.00%)"},
    {OptionId::Missing, "--missing", nullptr, nullptr, "text findings only: list each group's values not found"},
    {OptionId::Hits, "--hits", nullptr, nullptr, "list every hit of each group found (offset, address, value)"},
    {OptionId::Group, "--group", nullptr, "NAME",
     "only the group NAME, with every occurrence and its hits (implies --hits)"},
    {OptionId::ByteOrder, "--byte-order", nullptr, "little|big|both",
     "the byte orders values are read in; default: both (little for --summary)"},
    {OptionId::Jobs, "--jobs", "-j", "N",
     "scan N files at a time, 1 to 256; reports still come in the files' order;\n"
     "default: one per processor"},
    {OptionId::Recursive, "--recursive", "-r", nullptr,
     "scan the files in each FOLDER and its subfolders, by name; links to files\n"
     "are followed, links to folders are not"},
    {OptionId::FilesFrom, "--files-from", nullptr, "LIST",
     "also scan the files named in LIST, one a line (- reads standard input)"},
    {OptionId::Nul, "--null", "-0", nullptr, "the names in LIST end with NUL bytes, not line ends"},
    {OptionId::MaxSize, "--max-size", nullptr, "N",
     "skip files larger than N bytes (suffix K, M or G for KiB, MiB, GiB) with a\n"
     "note on standard error; default: no limit below 4 GiB"},
    {OptionId::Base, "--base", nullptr, "ADDR",
     "a file of no known format (a flash dump) is loaded at ADDR (hexadecimal, 0x\n"
     "optional): hits get ADDR + offset; refused for PE, ELF and Mach-O files"},
    {OptionId::Export, "--export", nullptr, "ida|ghidra|r2|binja",
     "instead of the report, a script that labels each table found in the one FILE:\n"
     "IDAPython, a Ghidra Script Manager script, commands for r2 -i, or a Binary\n"
     "Ninja snippet; plain data needs --base"},
    {OptionId::Yara, "--yara", nullptr, nullptr,
     "YARA rules: one per group, each value as a 4-byte string in both byte orders,\n"
     "matching a file that holds all of a group's values in one order"},
    {OptionId::Force, "--force", nullptr, nullptr,
     "write the database where a file lies that is not one (a text, say), keeping\n"
     "that file as PATH.bak; without it add refuses and writes nothing"},
};

// This order is also the order in the synopsis and in the command's help. Yara and Force are
// absent, so Accepts() answers false for them with scan.
constexpr OptionId kScanOptions[] = {
    OptionId::Db,      OptionId::Json,      OptionId::JsonLines, OptionId::Summary, OptionId::All,
    OptionId::Missing, OptionId::Hits,      OptionId::Group,     OptionId::ByteOrder, OptionId::Jobs,
    OptionId::Recursive, OptionId::FilesFrom, OptionId::Nul,     OptionId::MaxSize, OptionId::Base,
    OptionId::Export};
// Shared by remove, show and groups: an option added here reaches all three.
constexpr OptionId kDatabaseOnly[] = {OptionId::Db};
constexpr OptionId kExportOptions[] = {OptionId::Db, OptionId::Yara};
constexpr OptionId kAddOptions[] = {OptionId::Db, OptionId::Force};

// ProgramHelp() lists the commands in this order. A command without operands or details has ""
// there, not nullptr, since the first character is read to see whether there is text. Details end
// with their own line break because CommandHelp() adds none after them. The operand bounds are
// inclusive: help has 0 and 1, groups 0 and 0.
constexpr CommandSpec kCommands[] = {
    {"scan", "FILE...", 1, kAnyNumber, kScanOptions,
     "report which constant tables each FILE holds",
     "Per file: the format line, then each group judged present as\n"
     "  PERCENT  ORDER  NAME  FOUND/TOTAL\n"
     "    START-END  [ADDRESS SECTION]  N values  stride S  chance C  [in BLOCKS]\n"
     "PERCENT   share of the group's constants found anywhere, in that byte order\n"
     "ORDER     little or big: the byte order the values were read in\n"
     "START-END first and last byte offset of one occurrence (hits of the group\n"
     "          at most 64 bytes apart); ADDRESS and SECTION where the file maps them\n"
     "N values  distinct constants of the group in the occurrence\n"
     "stride S  the usual distance in bytes between its hits\n"
     "chance C  bound on the chance that so dense a cluster arises at random\n"
     "          places; a group is present when its best is below 1e-06\n"
     "BLOCKS    the group's blocks (descriptions) the occurrence holds values of\n"
     "\"values shared with G\" marks a group whose tables lie inside tables of the\n"
     "present groups G ([big] or [little] when read the other way); \"also seen,\n"
     "likely by chance\" counts the groups with hits but no table.\n"
     "\n"
     "PE, ELF (section headers, else PT_LOAD segments as LOAD0, LOAD1, ...) and Mach-O\n"
     "files, thin or universal, give each hit and table its load address and section.\n"
     "\n"
     "A FILE of - is standard input. With --recursive a FILE may be a folder. On\n"
     "Windows, where no shell expands them, '*' and '?' in the last part of a FILE\n"
     "stand for the names that match, in name order.\n"
     "Exit status: 0 when every file was scanned, 1 when any could not be, 2 wrong usage.\n",
     RunScan},
    {"check", "DEFINITION_FILE|-", 1, 1, {},
     "check a group definition and name its first error as FILE:LINE:COLUMN", "", RunCheck},
    {"add", "DEFINITION_FILE|-", 1, 1, kAddOptions,
     "check a definition and add its group to the database",
     "Without --db or VANTOREL_DB an installed program writes the user's database,\n"
     "$XDG_DATA_HOME/vantorel/vantorel.mvt (~/.local/share/...), made from the shipped one\n"
     "on first use.\n",
     RunAdd},
    {"remove", "GROUP", 1, 1, kDatabaseOnly, "remove a stored group from the database",
     "The database is written as add writes it (the user's database when installed).\n"
     "A database that cannot be read whole (damaged, not a database) is never written.\n",
     RunRemove},
    {"show", "GROUP", 1, 1, kDatabaseOnly, "print a stored group as definition text", "", RunShow},
    {"groups", "", 0, 0, kDatabaseOnly, "list the stored groups with their number of constants", "", RunGroups},
    {"export", "[GROUP...]", 0, kAnyNumber, kExportOptions,
     "write YARA rules (--yara) for the groups named, or for every group", "", RunExport},
    {"help", "[COMMAND]", 0, 1, {}, "print this help, or a command's", "", RunHelp},
};

// Returns one line without a line break, which the callers add. For remove it gives the program's
// name followed by " remove [--db PATH] GROUP".
std::string Synopsis(const CommandSpec& command) {
  std::string line = std::string(ProgramName()) + " " + command.name;
  for (OptionId id : command.options) {
    const OptionSpec& option = Option(id);
    line += " [";
    // The short name wins where there is one, which keeps scan's long line down: [-j N], not
    // [--jobs N]. The long name is the fallback, so it must not be nullptr.
    line += option.shortName != nullptr ? option.shortName : option.longName;
    if (option.valueName != nullptr) line += std::string(" ") + option.valueName;
    line += "]";
  }
  // Without this test a command that takes no operands, such as groups, would end in a stray
  // space.
  if (command.operands[0] != '\0') line += std::string(" ") + command.operands;
  return line;
}

}  // namespace

std::span<const CommandSpec> Commands() { return kCommands; }

// The match is exact and case-sensitive: "sc" or "Scan" does not find scan. An unknown or empty
// name gives nullptr, which the caller must test for.
const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// There is no range check, so the id must be a declared enumerator with a row in kOptions.
const OptionSpec& Option(OptionId id) { return kOptions[static_cast<int>(id)]; }

// An empty option list, as check has, gives false for every id.
bool Accepts(const CommandSpec& command, OptionId id) {
  for (OptionId accepted : command.options) {
    if (accepted == id) return true;
  }
  return false;
}

std::string ProgramHelp() {
  std::string text = "usage:\n";
  for (const CommandSpec& command : kCommands) text += "  " + Synopsis(command) + "\n";
  text += std::string("  ") + ProgramName() + " --help | --version\n\n";
  for (const CommandSpec& command : kCommands) {
    std::string name = command.name;
    // Pads the name to nine columns so that the summaries line up: "scan" gets five spaces,
    // "groups" three. resize() also cuts, so a name of nine characters would touch its summary and
    // a longer one would lose its end; such a name needs a larger width here.
    name.resize(9, ' ');
    text += name + command.summary + "\n";
  }
  text += std::string("\n'") + ProgramName() + " COMMAND --help' describes a command and its options.\n";
  text +=
      "Group names and definitions are UTF-8 text, and so are file names on Windows\n"
      "(in arguments and LIST files; any bytes elsewhere). Output to files and pipes\n"
      "is UTF-8; a Windows console shows it whatever its code page.\n";
  return text;
}

std::string CommandHelp(const CommandSpec& command) {
  std::string text = "usage: " + Synopsis(command) + "\n\n" + command.summary + "\n";
  if (command.details[0] != '\0') text += std::string("\n") + command.details;
  if (!command.options.empty()) text += "\noptions:\n";
  for (OptionId id : command.options) {
    const OptionSpec& option = Option(id);
    std::string names = "  ";
    if (option.shortName != nullptr) names += std::string(option.shortName) + ", ";
    names += option.longName;
    if (option.valueName != nullptr) names += std::string(" ") + option.valueName;
    text += names + "\n";
    std::string help = option.help;
    std::size_t start = 0;
    // Takes the help text apart at its line breaks so that each line gets the same indent. For
    // "ab\ncd" start goes 0, 3, 6, and the loop stops because 6 is past the size of 5.
    while (start < help.size()) {
      std::size_t end = help.find('\n', start);
      // The last line has no break after it. Left at npos, end + 1 would wrap to 0 and the loop
      // would start over without end.
      if (end == std::string::npos) end = help.size();
      text += "      " + help.substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  // Help has no OptionId and so no row in kOptions; it is added by hand, for commands with an
  // empty option list too.
  text += "  -h, --help\n      print this help\n";
  return text;
}

}  // namespace vantorel::cli
