#include "cli/database_load.h"

#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/text_escape.h"
#include "platform/alert.h"

namespace vantorel::cli {

DatabaseLoad LoadDatabase(const std::string& path, ConstantStore& store, StatusCode& code) {
  // The store reports memory running out through the program's reporter; here the one
  // line said is this function's, with the database's name.
  const OutOfMemoryReporter previous = SetOutOfMemoryReporter([] {});
  code = store.Load(path.c_str());
  SetOutOfMemoryReporter(previous);
  if (store.loadRanOutOfMemory()) {
    PrintError(EscapeForTerminal(path) + ": " + Say(Phrase::DatabaseOutOfMemory));
    return DatabaseLoad::OutOfMemory;
  }
  return code == kStatusOk ? DatabaseLoad::Loaded : DatabaseLoad::Failed;
}

}  // namespace vantorel::cli
