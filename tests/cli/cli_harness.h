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

// The message table's texts the command line prints, as UTF-8.
namespace text {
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
inline constexpr const char* kFileError = "Ошибка при загрузке файла";
inline constexpr const char* kFileTooShort = "Длина файла меньше 4 байт";
}  // namespace text

// A UTF-8 text as a command-line argument: unchanged on POSIX systems, code page 1251
// (the ANSI code page the program runs with) on Windows.
std::string Arg(const std::string& utf8);

// The text split at LF; a last line without LF counts, an empty text has no lines.
std::vector<std::string> Lines(const std::string& text);

// Four bytes of `value`, little-endian, written into `bytes` at `offset` (grown to fit).
void PutValue(Bytes& bytes, std::size_t offset, std::uint32_t value);

// Everything a failed expectation should show about a run.
std::string Describe(const ChildResult& result);

class CliTest : public ::testing::Test {
 protected:
  // Runs vantorel with `arguments` in the scratch directory.
  ChildResult Vantorel(const std::vector<std::string>& arguments, const std::string& input = {}) const;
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
