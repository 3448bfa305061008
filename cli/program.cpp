/*
 * Takes one command line from raw arguments to exit status. RunProgram sets the language and the
 * out-of-memory reporter before anything is printed, then Dispatch answers the leading global
 * options itself or parses the rest and calls the chosen command. An exception out of Dispatch
 * becomes a message and a failure status.
 */
#include "cli/program.h"

#include <exception>
#include <new>

#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/output.h"
#include "cli/program_name.h"
#include "platform/alert.h"
#include "vantorel_version.h"

namespace vantorel::cli {
namespace {

int Dispatch(const std::vector<std::string>& arguments) {
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    WriteOut(ProgramHelp());
    return kExitOk;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    WriteOut("vantorel " VANTOREL_VERSION "\n");
    return kExitOk;
  }
  Options options;
  std::string error;
  if (!ParseOptions(arguments, options, error)) {
    PrintError(error);
    // Parsing can fail before or after the command is known; the hint names the command only when
    // it is set.
    const std::string named = std::string(ProgramName()) + (options.command != nullptr ? " " : "") +
                              (options.command != nullptr ? options.command->name : "");
    WriteErr(UsageText(Usage::SeeHelp, named) + "\n");
    return kExitUsage;
  }
  // A successful parse must leave command set, because it is dereferenced from here on without a
  // check.
  if (options.help) {
    WriteOut(CommandHelp(*options.command));
    return kExitOk;
  }
  return options.command->run(options);
}

}  // namespace

void PrintError(std::string_view text) { WriteErr({"vantorel: ", text, "\n"}); }

int RunHelp(const Options& options) {
  if (options.operands.empty()) {
    WriteOut(ProgramHelp());
    return kExitOk;
  }
  const CommandSpec* command = FindCommand(options.operands[0]);
  if (command == nullptr) {
    PrintError(UsageText(Usage::UnknownCommand, options.operands[0]));
    WriteErr(UsageText(Usage::SeeHelp, ProgramName()) + "\n");
    return kExitUsage;
  }
  WriteOut(CommandHelp(*command));
  return kExitOk;
}

int RunProgram(const std::vector<std::string>& arguments) {
  ChooseLanguage();
  // The store's out-of-memory report is a line on standard error here, never a box.
  SetOutOfMemoryReporter([] { PrintError(Say(Phrase::OutOfMemory)); });
  int status = kExitFailure;
  try {
    status = Dispatch(arguments);
  } catch (const std::bad_alloc&) {
    PrintError(Say(Phrase::OutOfMemory));
    status = kExitFailure;
  } catch (const std::exception& e) {
    PrintError(e.what());
    status = kExitFailure;
  } catch (...) {
    PrintError(Say(Phrase::InternalError));
    status = kExitFailure;
  }
  // FinishOutput stands first in the condition so that it runs whatever the status. Its failure
  // replaces only success: a usage error keeps its own status.
  if (!FinishOutput() && status == kExitOk) status = kExitFailure;
  return status;
}

}  // namespace vantorel::cli
