/*
 * Holds the command line's wording in English and Russian and picks between them by one shared
 * variable, `chosen`. ChooseLanguage sets it from the environment; until it runs, texts come out
 * in English. Say, UsageText, ProblemText and ProblemCode index constant tables by enum value, so
 * the order of a table's rows is part of its meaning. SayWith and UsageText pass the picked form
 * through Fill to put in their arguments. TableText takes Russian from the message table,
 * converted to UTF-8, and English from a table kept here.
 */
#include "cli/messages.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/cp1251.h"
#include "ui/message_table.h"

namespace vantorel::cli {
namespace {

// A plain variable with no lock, so it has to be set before other threads ask for texts. Texts
// already returned do not change with it.
Language chosen = Language::English;

// One text in both languages. Each form places %1 and %2 where its own grammar wants them, since
// Fill goes by the digit and not by position; a placeholder left out of one form drops that
// argument in that language.
struct PhraseText {
  const char* english;
  const char* russian;
};

// In the order of Phrase.
constexpr PhraseText kPhrases[] = {
    {"out of memory", "недостаточно памяти"},
    {"cannot write standard output", "не могу записать стандартный вывод"},
    {"no group is named", "нет группы с именем"},
    {"cannot read", "не могу прочитать"},
    {"character with no code page 1251 form (or not UTF-8)",
     "символ, которого нет в кодовой странице 1251 (или не UTF-8)"},
    {"the previous database was kept as", "прежний MVT файл сохранен как"},
    {"out of memory recording hits; the scan stopped early",
     "недостаточно памяти для найденных значений; сканирование прервано"},
    {"standard input is closed", "стандартный ввод закрыт"},
    {"removed", "удалена"},
    {"skipped", "пропущен"},
    {"a user database was made from", "создан MVT файл пользователя из"},
    {"out of memory reading the database; nothing was done",
     "недостаточно памяти для чтения MVT файла; ничего не сделано"},
    {"not a database, and not replaced (--force puts the database there and keeps the file as .bak)",
     "это не MVT файл, он не заменен (--force запишет MVT файл, а прежний сохранит как .bak)"},
    {"internal error", "внутренняя ошибка"},
    {"(preparing the database)", "(при подготовке MVT файла)"},
    {"the group has more than 65,535 numbers; nothing was added",
     "в группе больше 65 535 чисел; ничего не добавлено"},
    {"the database is full (65,535 groups or descriptions); nothing was added",
     "MVT файл заполнен (65 535 групп или описаний); ничего не добавлено"},
    {"would have more than 65,535 references; nothing was added",
     "получило бы больше 65 535 ссылок; ничего не добавлено"},
    {"table(s) lie outside the loaded sections and have no label",
     "таблиц(ы) лежат вне загружаемых секций и остаются без метки"},
    {"its first 4 bytes are not a database's mark", "его первые 4 байта не метка MVT файла"},
    {"cut short: it ends at byte %1", "обрезан: он кончается на байте %1"},
    {"a section offset, %1, lies past its end at byte %2", "смещение секции %1 лежит за его концом (байт %2)"},
    {"the value record at byte %1 names a group or description it does not hold",
     "запись значения на байте %1 ссылается на группу или описание, которых в нем нет"},
    {"the value %1 is stored twice", "значение %1 записано дважды"},
};

// Compares the number of rows with the last enumerator, so a forgotten row does not compile; two
// swapped rows still do. An enumerator added after DamageValueTwice has to be named here instead.
static_assert(std::size(kPhrases) == static_cast<std::size_t>(Phrase::DamageValueTwice) + 1);

// In the order of Usage; %1 and %2 stand for `first` and `second`.
constexpr PhraseText kUsage[] = {
    {"no command given", "не указана команда"},
    {"unknown command '%1'", "неизвестная команда '%1'"},
    {"unknown option '%1' for %2", "неизвестный параметр '%1' для %2"},
    {"%1 takes no value", "%1 не принимает значения"},
    {"%1 needs a value", "%1: нужно значение"},
    {"%1 takes no operands", "%1 не принимает операндов"},
    {"%1 needs %2", "%1: нужен операнд %2"},
    {"%1 needs at least %2", "%1: нужен хотя бы один операнд %2"},
    {"%1 takes one %2", "%1 принимает один операнд %2"},
    {"%1 takes at most one %2", "%1 принимает не больше одного операнда %2"},
    {"--byte-order needs little, big or both", "--byte-order: нужно little, big или both"},
    {"-j needs a number from 1 to 256", "-j: нужно число от 1 до 256"},
    {"--max-size needs a number of bytes (with K, M or G: KiB, MiB, GiB)",
     "--max-size: нужно число байтов (с K, M или G: КиБ, МиБ, ГиБ)"},
    {"--base needs a hexadecimal address of at most 16 digits",
     "--base: нужен шестнадцатеричный адрес не длиннее 16 цифр"},
    {"--export needs ida, ghidra, r2 or binja", "--export: нужно ida, ghidra, r2 или binja"},
    {"--export writes a script, not a report: leave out --json, --json-lines, --summary and --hits",
     "--export пишет сценарий, а не отчет: уберите --json, --json-lines, --summary и --hits"},
    {"--export writes the script of one FILE", "--export пишет сценарий одного файла (FILE)"},
    {"export needs the form to write: --yara", "export: укажите, в каком виде писать: --yara"},
    {"--json and --json-lines are two forms of one output: give one",
     "--json и --json-lines - две формы одного вывода: укажите одну"},
    {"--all changes only the text report: the JSON forms list every group",
     "--all меняет только текстовый отчет: в JSON перечислены все группы"},
    {"--missing lists values in the text report of findings, not with --summary or JSON",
     "--missing перечисляет значения в текстовом отчете о находках, но не с --summary и не в JSON"},
    {"-0 describes the list of --files-from, which was not given",
     "-0 описывает список --files-from, а он не указан"},
    {"standard input cannot be both the list of --files-from and a FILE",
     "стандартный ввод не может быть и списком --files-from, и файлом (FILE)"},
    {"see '%1 --help'", "см. '%1 --help'"},
};
// The same count check for Usage, which holds only while SeeHelp is the last enumerator.
static_assert(std::size(kUsage) == static_cast<std::size_t>(Usage::SeeHelp) + 1);

// English forms of the message table, by index.
constexpr const char* kEnglishTable[MessageTable::kCount] = {
    "Vantorel - error",
    "cannot load the MVT file",
    "cannot save the MVT file",
    "MVT file saved",
    "Vantorel",
    "the MVT file is damaged",
    "no syntax errors found",
    "identifier \"name\" not found",
    "symbol '=' not found",
    "quotation mark not found",
    "quoted string not found",
    "description of the constant group not found (identifier or string)",
    "unknown identifier",
    "symbol '{' not found",
    "symbol '}' not found",
    "the number must be 32-bit, written as in C, Pascal or Assembler",
    "32-bit number not found",
    "a constant group of that name already exists",
    "choose a file first",
    "Choose file",
    "Scan",
    "Add constant group",
    "Group name",
    "%",
    "error loading the file",
    "the file is shorter than 4 bytes",
};

// The value of the first variable that is set and not empty, or null when there is none. An empty
// variable counts as unset: with LC_ALL empty and LANG=ru_RU.UTF-8 the result is LANG's value. The
// pointer is getenv's, so use it before the environment changes.
const char* FirstSet(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return nullptr;
}

struct ProblemInfo {
  // The same in both languages, and not unique: two rows share "out-of-memory".
  const char* code;
  // Null, like `russian`, in rows whose text ProblemText takes from elsewhere. Such a problem must
  // return inside the switch there, because the common ending would build a string from the null
  // pointer.
  const char* english;
  const char* russian;  // after the table's "Ошибка при загрузке файла: "
};

// In the order of FileProblem.
constexpr ProblemInfo kProblems[] = {
    {"no-path", nullptr, nullptr},
    {"not-found", "No such file or directory", "нет такого файла или каталога"},
    {"is-directory", "Is a directory (use -r)", "это каталог (используйте -r)"},
    {"permission-denied", "Permission denied", "доступ запрещен"},
    {"not-regular", "not a regular file (a device, pipe or socket)", "не обычный файл (устройство, канал или сокет)"},
    {"too-large", "4 GiB or larger: not supported", "4 ГиБ или больше: не поддерживается"},
    {"empty", "the file is empty", "файл пуст"},
    {"too-short", nullptr, nullptr},
    {"out-of-memory", "out of memory recording hits; the scan stopped early",
     "недостаточно памяти для найденных значений; сканирование прервано"},
    {"changed", "the file changed while it was read", "файл изменился во время чтения"},
    {"read-error", nullptr, nullptr},
    {"base-on-known-format", nullptr, nullptr},
    {"no-addresses", "plain data has no addresses to label; give its load address with --base",
     "у простых данных нет адресов для меток; укажите адрес загрузки в --base"},
    {"out-of-memory", "out of memory", "недостаточно памяти"},
};

}  // namespace

// Problems with wording of their own return from the switch. The others reach the common ending:
// the row's English alone, or the table's load error, a colon and the row's Russian.
std::string ProblemText(FileProblem problem, const std::string& systemText) {
  // The index is not range-checked, so every FileProblem value passed in needs a row at its own
  // position.
  const ProblemInfo& info = kProblems[static_cast<int>(problem)];
  switch (problem) {
    case FileProblem::NoPath: return TableText(kMsgChooseFileFirst);
    case FileProblem::OutOfMemory: return Say(Phrase::HitsOutOfMemory);
    case FileProblem::TooShort:
      return TableText(kMsgFileTooShort);
    case FileProblem::ReadError:
      if (chosen == Language::Russian) return TableText(kMsgFileLoadError) + ": " + systemText;
      return systemText;
    // Here `systemText` is no system error but the name of the format that was recognised; it
    // completes "this is ...".
    case FileProblem::BaseOnKnownFormat:
      if (chosen == Language::Russian) {
        return "--base только для файлов неизвестного формата; это " + systemText + ", адреса даны в его заголовках";
      }
      return "--base is only for files of no known format; this is " + systemText + ", whose headers give the addresses";
    case FileProblem::NoAddresses:
      // Returned here to leave out the load-error prefix that the common ending puts before
      // Russian texts.
      return chosen == Language::Russian ? info.russian : info.english;
    case FileProblem::PermissionDenied:
      // The system's own words in English, when it gave some.
      if (chosen == Language::English && !systemText.empty()) return systemText;
      // Reached in Russian, or in English when the system gave no words; the row's own text then
      // serves, "Permission denied" in English.
      break;
    default: break;
  }
  if (chosen == Language::Russian) return TableText(kMsgFileLoadError) + ": " + info.russian;
  return info.english;
}

const char* ProblemCode(FileProblem problem) { return kProblems[static_cast<int>(problem)].code; }

void ChooseLanguage() {
  // The first non-empty variable decides alone: LC_ALL=C with LANG=ru_RU.UTF-8 gives English, as
  // LANG is then not looked at.
  const char* locale = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
  // Only the first two characters count, in lower case: "ru" and "ru_RU.UTF-8" both mean Russian.
  // The null check comes first because strncmp may not be given a null pointer.
  chosen = locale != nullptr && std::strncmp(locale, "ru", 2) == 0 ? Language::Russian : Language::English;
}

Language CurrentLanguage() { return chosen; }

// Returns a pointer to constant text that lives as long as the program. Placeholders come back
// unfilled, so a phrase with %1 or %2 goes through SayWith.
const char* Say(Phrase phrase) {
  const PhraseText& text = kPhrases[static_cast<int>(phrase)];
  return chosen == Language::Russian ? text.russian : text.english;
}

namespace {
// `form` with %1 and %2 replaced by `first` and `second`.
std::string Fill(std::string_view form, std::string_view first, std::string_view second) {
  std::string out;
  for (std::size_t i = 0; i < form.size(); ++i) {
    // A '%' at the very end, or before anything but 1 or 2, is ordinary text and is copied; the
    // length test keeps form[i + 1] inside the view.
    if (form[i] == '%' && i + 1 < form.size() && (form[i + 1] == '1' || form[i + 1] == '2')) {
      out += form[i + 1] == '1' ? first : second;
      // Steps over the digit; the loop's own increment has only passed the '%'.
      ++i;
    } else {
      out += form[i];
    }
  }
  return out;
}
}  // namespace

std::string SayWith(Phrase phrase, std::string_view first, std::string_view second) {
  return Fill(Say(phrase), first, second);
}

std::string UsageText(Usage usage, std::string_view first, std::string_view second) {
  // Indexed without a range check, as in Say.
  const PhraseText& text = kUsage[static_cast<int>(usage)];
  return Fill(chosen == Language::Russian ? text.russian : text.english, first, second);
}

std::string TableText(int index) {
  // An index outside the table gives an empty string rather than a read past either language's
  // table.
  if (index < 0 || index >= MessageTable::kCount) return {};
  if (chosen == Language::Russian) return Cp1251ToUtf8(Messages()[index]);
  // Every index below kCount needs an English row: the array would accept fewer and fill up with
  // null, which cannot become a std::string.
  return kEnglishTable[index];
}

}  // namespace vantorel::cli
