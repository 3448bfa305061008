// What the command line says, in English or in Russian. The language is chosen once at
// start from the environment (LC_ALL, else LC_MESSAGES, else LANG: a value starting
// with "ru" means Russian, anything else English); the dialog's message-table texts
// appear in their Russian form converted to UTF-8, or in English. Every text is UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "cli/file_facts.h"

namespace vantorel::cli {

enum class Language { English, Russian };

// Decides the language from the environment; call once from main before any output.
void ChooseLanguage();
Language CurrentLanguage();

// Texts of the command line's own.
enum class Phrase {
  OutOfMemory,
  CannotWriteOutput,
  NoSuchGroup,
  CannotRead,
  NotCp1251,
  PreviousKept,
  HitsOutOfMemory,
  StandardInputClosed,
  GroupRemoved,
  Skipped,
  UserDatabaseSeeded,
  DatabaseOutOfMemory,
  NotADatabase,
  InternalError,
  PreparingDatabase,
  GroupHasTooManyNumbers,
  DatabaseIsFull,
  ValueHasTooManyReferences,
  TablesWithoutLabel,
  // Why a database is damaged, as the loader found it (%1, %2: numbers).
  DamageWrongMagic,
  DamageCutShort,
  DamageOffsetPastEnd,
  DamageUnknownReference,
  DamageValueTwice,
};
const char* Say(Phrase phrase);
// The phrase with %1 and %2 replaced by `first` and `second`.
std::string SayWith(Phrase phrase, std::string_view first, std::string_view second = {});

// Wrong usage, refused before any work: the line after "vantorel: ". Some name what was
// wrong, given as `first` and `second` (an option, a command, its operands).
enum class Usage {
  NoCommand,
  UnknownCommand,         // first: the command
  UnknownOption,          // first: the option, second: the command
  TakesNoValue,           // first: the option
  NeedsValue,             // first: the option
  TakesNoOperands,        // first: the command
  NeedsOperand,           // first: the command, second: its operands
  NeedsOperands,          // the same, where several may be given
  TakesOneOperand,        // the same
  TakesAtMostOneOperand,  // the same
  ByteOrderValue,
  JobsValue,
  MaxSizeValue,
  BaseValue,
  ExportValue,
  ExportIsNoReport,
  ExportOfOneFile,
  ExportNeedsForm,
  TwoJsonForms,
  AllWithJson,
  MissingWithoutFindingsText,
  NulWithoutList,
  StandardInputTwice,
  SeeHelp,                // first: the program and command, as typed
};
std::string UsageText(Usage usage, std::string_view first = {}, std::string_view second = {});

// Why a file was not scanned, for people ("No such file or directory") and for
// programs (the JSON error code, "not-found"). `systemText` is the system's reason for
// ReadError and PermissionDenied.
std::string ProblemText(FileProblem problem, const std::string& systemText);
const char* ProblemCode(FileProblem problem);

// A message-table text (a StatusCode or MessageId) in the chosen language.
std::string TableText(int index);

}  // namespace vantorel::cli
