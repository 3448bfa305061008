// What every command-line test needs: the real vantorel executable run in a scratch
// directory of the test's own (relative names in, so outputs read the same on every
// platform), the message texts it must print (UTF-8), and small text helpers. Test
// thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/test_support.h"

namespace vantorel::testing {

// The texts the command line prints, as UTF-8, in the language the tests run it in:
// English natively (the harness sets LANG=C), Russian under Wine, whose tests run with
// LC_ALL=ru_RU.UTF-8 for the code page; the Russian ones are the message table's.
namespace text {
#ifdef _WIN32
inline constexpr const char* kProgram = "vantorel-cli";  // as its usage names it
inline constexpr const char* kCannotLoad = "Не могу загрузить MVT файл";
inline constexpr const char* kCannotSave = "Не могу сохранить MVT файл";
inline constexpr const char* kSaved = "MVT файл сохранен";
inline constexpr const char* kDamaged = "MVT файл поврежден";
inline constexpr const char* kNoErrors = "синтаксических ошибок не найдено";
inline constexpr const char* kNoName = "не найден идентификатор \"name\"";
inline constexpr const char* kNoEquals = "не найден символ '='";
inline constexpr const char* kNoQuote = "не найден символ кавычки";
inline constexpr const char* kNoDescription = "не найдено описание группы констант (идентификатор или строка)";
inline constexpr const char* kUnknownIdentifier = "неизвестный идентификатор";
inline constexpr const char* kNoClosingBrace = "не найден символ '}'";
inline constexpr const char* kBadNumber = "число должно быть 32-битное, заданное как в C, Pascal или Assembler";
inline constexpr const char* kNoNumber = "не найдено 32-битное число";
inline constexpr const char* kNameTaken = "Группа констант с таким именем уже задана";
inline constexpr const char* kChooseFile = "Сначала выберите файл";
inline constexpr const char* kNotFound = "Ошибка при загрузке файла: нет такого файла или каталога";
inline constexpr const char* kIsFolder = "Ошибка при загрузке файла: это каталог (используйте -r)";
inline constexpr const char* kEmpty = "Ошибка при загрузке файла: файл пуст";
inline constexpr const char* kFileTooShort = "Длина файла меньше 4 байт";
inline constexpr const char* kNotADatabase = "это не MVT файл, он не заменен";
inline constexpr const char* kDatabaseOutOfMemory = "недостаточно памяти для чтения MVT файла";
#else
inline constexpr const char* kProgram = "vantorel";
inline constexpr const char* kCannotLoad = "cannot load the MVT file";
inline constexpr const char* kCannotSave = "cannot save the MVT file";
inline constexpr const char* kSaved = "MVT file saved";
inline constexpr const char* kDamaged = "the MVT file is damaged";
inline constexpr const char* kNoErrors = "no syntax errors found";
inline constexpr const char* kNoName = "identifier \"name\" not found";
inline constexpr const char* kNoEquals = "symbol '=' not found";
inline constexpr const char* kNoQuote = "quotation mark not found";
inline constexpr const char* kNoDescription = "description of the constant group not found (identifier or string)";
inline constexpr const char* kUnknownIdentifier = "unknown identifier";
inline constexpr const char* kNoClosingBrace = "symbol '}' not found";
inline constexpr const char* kBadNumber = "the number must be 32-bit, written as in C, Pascal or Assembler";
inline constexpr const char* kNoNumber = "32-bit number not found";
inline constexpr const char* kNameTaken = "a constant group of that name already exists";
inline constexpr const char* kChooseFile = "choose a file first";
inline constexpr const char* kNotFound = "No such file or directory";
inline constexpr const char* kIsFolder = "Is a directory (use -r)";
inline constexpr const char* kEmpty = "the file is empty";
inline constexpr const char* kFileTooShort = "the file is shorter than 4 bytes";
inline constexpr const char* kNotADatabase = "not a database, and not replaced";
inline constexpr const char* kDatabaseOutOfMemory = "out of memory reading the database";
#endif
}  // namespace text

// The text split at LF; a last line without LF counts, an empty text has no lines.
std::vector<std::string> Lines(const std::string& text);

// Four bytes of `value`, little-endian, written into `bytes` at `offset` (grown to fit).
void PutValue(Bytes& bytes, std::size_t offset, std::uint32_t value);

// Everything a failed expectation should show about a run.
std::string Describe(const ChildResult& result);

class CliTest : public ::testing::Test {
 protected:
  // Runs vantorel with `arguments` in the scratch directory, in the tests' language.
  ChildResult Vantorel(const std::vector<std::string>& arguments, const std::string& input = {}) const;
  // The same with further changes to its environment ("NAME=VALUE", or "NAME" to remove).
  ChildResult VantorelWith(const std::vector<std::string>& environment, const std::vector<std::string>& arguments,
                           const std::string& input = {}) const;
  // Writes a file into the scratch directory and returns its name there.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Write(const std::string& name, const Bytes& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Adds each UTF-8 definition to `database` with vantorel add; a failing add fails the
  // test.
  void AddGroups(const std::string& database, const std::vector<std::string>& definitions) const;

  TempDir dir_;
};

}  // namespace vantorel::testing
