// The texts are written here in UTF-8 and this file alone is compiled with
// -fexec-charset=CP1251, so the table holds the program's 8-bit bytes.
#include "ui/message_table.h"

namespace vantorel {
namespace {

constexpr const char* kTexts[MessageTable::kCount] = {
    "Vantorel - ошибка",
    "Не могу загрузить MVT файл",
    "Не могу сохранить MVT файл",
    "MVT файл сохранен",
    "Vantorel",
    "MVT файл поврежден",
    "синтаксических ошибок не найдено",
    "не найден идентификатор \"name\"",
    "не найден символ '='",
    "не найден символ кавычки",
    "не найдена строка заключанная в кавычки",
    "не найдено описание группы констант (идентификатор или строка)",
    "неизвестный идентификатор",
    "не найден символ '{'",
    "не найден символ '}'",
    "число должно быть 32-битное, заданное как в C, Pascal или Assembler",
    "не найдено 32-битное число",
    "Группа констант с таким именем уже задана",
    "Сначала выберите файл",
    "Выбрать файл",
    "Сканировать",
    "Добавить группу констант",
    "Название группы",
    "%",
    "Ошибка при загрузке файла",
    "Длина файла меньше 4 байт",
};

const MessageTable kTable;

}  // namespace

const char* MessageTable::operator[](int n) const {
  return n >= 0 && n < kCount ? kTexts[n] : "";
}

const MessageTable& Messages() { return kTable; }

}  // namespace vantorel
