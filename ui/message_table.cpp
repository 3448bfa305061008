// The texts are written here in UTF-8; the _cp1251 suffix makes the compiler store them
// as the program's 8-bit code page bytes.
#include "ui/message_table.h"

#include "platform/cp1251.h"

namespace vantorel {
namespace {

// The position of a text is its id, so the order must stay in step with MessageId and the status
// codes: kMsgNameTaken is 17, the eighteenth text. An extra text fails to compile, but a missing
// one leaves a null pointer at the end, which operator[] would return.
constexpr const char* kTexts[MessageTable::kCount] = {
    "Vantorel - ошибка"_cp1251,
    "Не могу загрузить MVT файл"_cp1251,
    "Не могу сохранить MVT файл"_cp1251,
    "MVT файл сохранен"_cp1251,
    "Vantorel"_cp1251,
    "MVT файл поврежден"_cp1251,
    "синтаксических ошибок не найдено"_cp1251,
    "не найден идентификатор \"name\""_cp1251,
    "не найден символ '='"_cp1251,
    "не найден символ кавычки"_cp1251,
    "не найдена строка заключанная в кавычки"_cp1251,
    "не найдено описание группы констант (идентификатор или строка)"_cp1251,
    "неизвестный идентификатор"_cp1251,
    "не найден символ '{'"_cp1251,
    "не найден символ '}'"_cp1251,
    "число должно быть 32-битное, заданное как в C, Pascal или Assembler"_cp1251,
    "не найдено 32-битное число"_cp1251,
    "Группа констант с таким именем уже задана"_cp1251,
    "Сначала выберите файл"_cp1251,
    "Выбрать файл"_cp1251,
    "Сканировать"_cp1251,
    "Добавить группу констант"_cp1251,
    "Название группы"_cp1251,
    "%"_cp1251,
    "Ошибка при загрузке файла"_cp1251,
    "Длина файла меньше 4 байт"_cp1251,
};

// Holds no data of its own; it only gives Messages() an object to return, while the texts stay in
// kTexts.
const MessageTable kTable;

}  // namespace

// Both -1, which MessageFor returns for no message, and 26 give the empty text rather than a null
// pointer.
const char* MessageTable::operator[](int n) const {
  return n >= 0 && n < kCount ? kTexts[n] : "";
}

const MessageTable& Messages() { return kTable; }

}  // namespace vantorel
