/*
 * Loads a database for a command and words the refusals. After Failed, the caller hands the code
 * and the same store to LoadRefusalText(), which reads the damage report kept in that store.
 */
#include "cli/database_load.h"

#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/text_escape.h"
#include "platform/alert.h"
#include "platform/hex_text.h"

namespace vantorel::cli {

DatabaseLoad LoadDatabase(const std::string& path, ConstantStore& store, StatusCode& code) {
  // The store reports memory running out through the program's reporter; here the one
  // line said is this function's, with the database's name.
  const OutOfMemoryReporter previous = SetOutOfMemoryReporter([] {});
  code = store.Load(path.c_str());
  SetOutOfMemoryReporter(previous);
  // Asked before the code is looked at, so a load that ran short of memory ends the command
  // whatever status it returned.
  if (store.loadRanOutOfMemory()) {
    PrintError(EscapeForTerminal(path) + ": " + Say(Phrase::DatabaseOutOfMemory));
    return DatabaseLoad::OutOfMemory;
  }
  return code == kStatusOk ? DatabaseLoad::Loaded : DatabaseLoad::Failed;
}

std::string LoadRefusalText(StatusCode code, const ConstantStore& store) {
  std::string text = TableText(code);
  if (code != kStatusDamaged) return text;
  const DamageReport& damage = store.loadDamage();
  const std::string at = std::to_string(damage.at);
  const std::string end = std::to_string(damage.fileSize);
  switch (damage.kind) {
    case DatabaseDamage::None: return text;
    case DatabaseDamage::WrongMagic: return text + ": " + Say(Phrase::DamageWrongMagic);
    case DatabaseDamage::CutShort: return text + ": " + SayWith(Phrase::DamageCutShort, end);
    case DatabaseDamage::OffsetPastEnd: return text + ": " + SayWith(Phrase::DamageOffsetPastEnd, at, end);
    case DatabaseDamage::UnknownReference: return text + ": " + SayWith(Phrase::DamageUnknownReference, at);
    // Here damage.at is the repeated value itself, not a file position, hence hexadecimal:
    // 0x44332211 rather than 1144201745.
    case DatabaseDamage::ValueTwice: {
      std::string value = "0x";
      AppendHex(value, damage.at, 8);
      return text + ": " + SayWith(Phrase::DamageValueTwice, value);
    }
  }
  // Reached by a kind without a case above; the general text still stands.
  return text;
}

}  // namespace vantorel::cli
