// The table of commands: each one's name, the options it takes, its operands, its help
// and the function that runs it. The parser, the help and main read only this table.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace vantorel::cli {

enum class OptionId {
  Db,
  Json,
  JsonLines,
  Summary,
  All,
  Missing,
  Hits,
  Group,
  ByteOrder,
  Jobs,
  Recursive,
  FilesFrom,
  Nul,
  MaxSize,
  Base,
  Export,
  Yara,
  Force,
};

struct OptionSpec {
  OptionId id;
  const char* longName;   // "--db"
  const char* shortName;  // "-j", or nullptr
  const char* valueName;  // "PATH", or nullptr for a flag
  const char* help;       // one or more lines, the default included
};

using CommandRun = int (*)(const Options& options);

struct CommandSpec {
  const char* name;
  const char* operands;  // as the synopsis shows them
  std::size_t minOperands;
  std::size_t maxOperands;  // kAnyNumber: no upper bound
  std::span<const OptionId> options;
  const char* summary;  // one line for the list of commands
  const char* details;  // further lines for the command's own help, or ""
  CommandRun run;
};

inline constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

std::span<const CommandSpec> Commands();
const CommandSpec* FindCommand(std::string_view name);
const OptionSpec& Option(OptionId id);
bool Accepts(const CommandSpec& command, OptionId id);

// The help texts: the whole program's (for `vantorel help`, `--help`) and one command's.
std::string ProgramHelp();
std::string CommandHelp(const CommandSpec& command);

}  // namespace vantorel::cli
