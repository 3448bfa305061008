/*
 * Parsing comes first and judging after. ParseOptions takes the first argument as the command,
 * sorts the rest into operands and options, resolves each option with FindOption and lets Apply
 * store its value. CheckOperands and CheckCombination then look at the finished result, so the
 * order in which options were typed does not matter to them. The first problem found ends the
 * work, with Options possibly half filled. The error string must come in empty, because
 * CheckCombination takes text in it as a failure.
 */
#include "cli/options.h"

#include <cstdlib>

#include "cli/command_table.h"
#include "cli/file_format.h"
#include "cli/messages.h"

namespace vantorel::cli {
namespace {

// "N", "NK", "NM" or "NG" as a byte count. False when malformed or not below 2^63.
bool ParseSize(const std::string& text, std::uint64_t& out) {
  // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge number, so the
  // first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  unsigned shift = 0;
  if (*end == 'K' || *end == 'k') shift = 10, ++end;
  else if (*end == 'M' || *end == 'm') shift = 20, ++end;
  else if (*end == 'G' || *end == 'g') shift = 30, ++end;
  // The limit is shifted down rather than n up, so the test cannot overflow: with G, n may be at
  // most 2^33 - 1. Too many digits make strtoull return its largest value, which fails here too.
  // "4K" passes and gives 4 << 10 = 4096.
  if (*end != '\0' || n > (~0ull >> 1 >> shift)) return false;
  out = static_cast<std::uint64_t>(n) << shift;
  return true;
}

bool ParseJobs(const std::string& text, unsigned& out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text.c_str(), &end, 10);
  // Zero is refused although Options uses it for one job per processor: that default is had only
  // by leaving the option out.
  if (*end != '\0' || n == 0 || n > 256) return false;
  out = static_cast<unsigned>(n);
  return true;
}

// Searches only the options this command lists, so another command's option counts as unknown.
// Names are compared with their dashes, as typed.
const OptionSpec* FindOption(const CommandSpec& command, std::string_view name) {
  for (OptionId id : command.options) {
    const OptionSpec& option = Option(id);
    if (name == option.longName || (option.shortName != nullptr && name == option.shortName)) return &option;
  }
  return nullptr;
}

// Sets what one option says. False with `error` set when its value is wrong.
bool Apply(const OptionSpec& option, const std::string& value, Options& options, std::string& error) {
  switch (option.id) {
    case OptionId::Db: options.database = value; break;
    case OptionId::Json: options.json = true; break;
    case OptionId::JsonLines: options.jsonLines = true; break;
    case OptionId::Hits: options.hits = true; break;
    case OptionId::Summary: options.summary = true; break;
    case OptionId::Missing: options.missing = true; break;
    case OptionId::ByteOrder:
      if (value == "little") {
        options.byteOrders = ByteOrders::Little;
      } else if (value == "big") {
        options.byteOrders = ByteOrders::Big;
      } else if (value == "both") {
        options.byteOrders = ByteOrders::Both;
      } else {
        error = UsageText(Usage::ByteOrderValue);
        return false;
      }
      // Both is also the default, so only this flag shows that it was asked for.
      options.byteOrderGiven = true;
      break;
    case OptionId::All: options.all = true; break;
    case OptionId::Group:
      options.group = value;
      options.groupGiven = true;
      // A group implies hits, so a combination refused for --hits is refused for --group too.
      options.hits = true;
      break;
    case OptionId::Jobs:
      if (!ParseJobs(value, options.jobs)) {
        error = UsageText(Usage::JobsValue);
        return false;
      }
      break;
    case OptionId::Recursive: options.recursive = true; break;
    case OptionId::FilesFrom:
      options.filesFrom = value;
      options.filesFromGiven = true;
      break;
    case OptionId::Nul: options.nulSeparated = true; break;
    case OptionId::MaxSize: {
      std::uint64_t size = 0;
      if (!ParseSize(value, size)) {
        error = UsageText(Usage::MaxSizeValue);
        return false;
      }
      options.maxSize = size;
      break;
    }
    case OptionId::Base:
      if (!ParseBaseAddress(value, options.base)) {
        error = UsageText(Usage::BaseValue);
        return false;
      }
      options.baseGiven = true;
      break;
    case OptionId::Export:
      if (!ParseLabelTool(value, options.exportTool)) {
        error = UsageText(Usage::ExportValue);
        return false;
      }
      options.exportGiven = true;
      break;
    case OptionId::Yara: options.yara = true; break;
    case OptionId::Force: options.force = true; break;
  }
  return true;
}

// Options that would change nothing in the combination given are refused rather than
// ignored, so that a user who expects an effect learns there is none.
bool CheckCombination(const Options& options, std::string& error) {
  // The tests form one chain, so several clashes get the message of the first that matches:
  // --export with both --json and --recursive is told about the report form.
  if (options.exportGiven && (options.json || options.jsonLines || options.summary || options.hits)) {
    error = UsageText(Usage::ExportIsNoReport);
  } else if (options.exportGiven && (options.operands.size() != 1 || options.recursive || options.filesFromGiven)) {
    error = UsageText(Usage::ExportOfOneFile);
  } else if (options.command != nullptr && std::string_view(options.command->name) == "export" && !options.yara) {
    error = UsageText(Usage::ExportNeedsForm);
  } else if (options.json && options.jsonLines) {
    error = UsageText(Usage::TwoJsonForms);
  } else if (options.all && (options.json || options.jsonLines)) {
    error = UsageText(Usage::AllWithJson);
  } else if (options.missing && (options.json || options.jsonLines || options.summary)) {
    error = UsageText(Usage::MissingWithoutFindingsText);
  } else if (options.nulSeparated && !options.filesFromGiven) {
    error = UsageText(Usage::NulWithoutList);
  } else if (options.filesFrom == "-" && options.filesFromGiven) {
    for (const std::string& operand : options.operands) {
      if (operand == "-") error = UsageText(Usage::StandardInputTwice);
    }
  }
  return error.empty();
}

bool CheckOperands(const CommandSpec& command, const Options& options, std::string& error) {
  const std::size_t n = options.operands.size();
  // scan's files may all come from --files-from.
  const std::size_t least = options.filesFromGiven ? 0 : command.minOperands;
  const std::string name = command.name;
  if (n >= least && n <= command.maxOperands) return true;
  // From here on only the message is chosen. With both limits at 1, no operand gives NeedsOperand
  // and two give TakesOneOperand.
  if (command.maxOperands == 0) {
    error = UsageText(Usage::TakesNoOperands, name);
  } else if (n < least) {
    error = UsageText(command.maxOperands == 1 ? Usage::NeedsOperand : Usage::NeedsOperands, name, command.operands);
  } else {
    error = UsageText(command.minOperands == 0 ? Usage::TakesAtMostOneOperand : Usage::TakesOneOperand, name,
                      command.operands);
  }
  return false;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& error) {
  if (arguments.empty()) {
    error = UsageText(Usage::NoCommand);
    return false;
  }
  const CommandSpec* command = FindCommand(arguments[0]);
  if (command == nullptr) {
    error = UsageText(Usage::UnknownCommand, arguments[0]);
    return false;
  }
  options.command = command;
  bool operandsOnly = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    // An empty argument is an operand, and must be ruled out before arg[0] is looked at. After
    // "--" even "--json" is an operand.
    if (operandsOnly || arg == "-" || arg.empty() || arg[0] != '-') {
      options.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so an unknown option beside --help is still an error.
      options.help = true;
      continue;
    }
    // --name=value gives the value in the same argument.
    std::string name = arg;
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
      name = arg.substr(0, arg.find('='));
      // The first '=' splits: "--group=a=b" gives "a=b". "--group=" gives an empty value, and
      // inlineValue keeps the next argument from being taken instead.
      value = arg.substr(arg.find('=') + 1);
      inlineValue = true;
    }
    // -jN gives a short option's value in the same argument.
    if (arg.size() > 2 && arg[1] != '-') {
      const OptionSpec* attached = FindOption(*command, arg.substr(0, 2));
      // "-j8" becomes "-j" and "8". When the first two characters name no option that takes a
      // value, the argument is looked up whole, so flags are not split apart: "-r0" is not read as
      // "-r" and "-0".
      if (attached != nullptr && attached->valueName != nullptr) {
        name = arg.substr(0, 2);
        value = arg.substr(2);
        inlineValue = true;
      }
    }
    const OptionSpec* option = FindOption(*command, name);
    if (option == nullptr) {
      error = UsageText(Usage::UnknownOption, name, command->name);
      return false;
    }
    if (option->valueName == nullptr) {
      if (inlineValue) {
        error = UsageText(Usage::TakesNoValue, name);
        return false;
      }
    } else if (!inlineValue) {
      if (i + 1 >= arguments.size()) {
        error = UsageText(Usage::NeedsValue, arg);
        return false;
      }
      // The next argument is the value whatever it looks like, even "--help"; advancing i keeps
      // the loop from reading it again.
      value = arguments[++i];
    }
    if (!Apply(*option, value, options, error)) return false;
  }
  // A command's help can be asked for without its operands, so both checks are skipped.
  if (options.help) return true;
  return CheckOperands(*command, options, error) && CheckCombination(options, error);
}

}  // namespace vantorel::cli
