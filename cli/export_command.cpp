// export --yara [GROUP...]: YARA rules for groups of the database, on standard output.
#include <vector>

#include "cli/commands.h"
#include "cli/database_load.h"
#include "cli/database_location.h"
#include "cli/messages.h"
#include "cli/output.h"
#include "cli/text_escape.h"
#include "exports/yara_rules.h"
#include "platform/console.h"
#include "store/constant_store.h"

namespace vantorel::cli {

// Resolves every operand before writing, so one unknown name ends the command with nothing on
// standard output. Without operands the group list goes to YaraRules empty.
int RunExport(const Options& options) {
  const DatabaseLocation location = LocateDatabase(options);
  ConstantStore store;
  StatusCode loaded = kStatusOk;
  const DatabaseLoad load = LoadDatabase(location.read, store, loaded);
  if (load == DatabaseLoad::OutOfMemory) return kExitFailure;
  if (load != DatabaseLoad::Loaded) {
    PrintError(EscapeForTerminal(location.read) + ": " + LoadRefusalText(loaded, store));
    return kExitFailure;
  }
  std::vector<std::uint16_t> groups;
  for (const std::string& operand : options.operands) {
    std::string name;
    // Store names are looked up in code page 1251. An operand that cannot be converted gets -1 and
    // is reported just like a name the store does not have.
    const int g = ArgumentToCp1251(operand.c_str(), name) ? store.FindGroup(name) : -1;
    if (g < 0) {
      PrintError(std::string(Say(Phrase::NoSuchGroup)) + " " + EscapeForTerminal(operand));
      return kExitFailure;
    }
    // The cast comes after the negative check, so -1 cannot turn into 65535. A group named twice
    // is pushed twice.
    groups.push_back(static_cast<std::uint16_t>(g));
  }
  WriteOut(YaraRules(store, groups));
  return kExitOk;
}

}  // namespace vantorel::cli
