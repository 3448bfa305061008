// Written in UTF-8; the _cp1251 suffix stores the texts as code page 1251 bytes.
#include "ui/win32/dialog_texts.h"

#include "platform/cp1251.h"
#include "vantorel_version.h"

namespace vantorel {

const char kWindowTitle[] = "Vantorel v" VANTOREL_VERSION;
const char kOpenFileFilter[] = "All files\0*.*\0";  // the literal adds the final NUL
// "Wait for the scan to end, then add the group again": the editor keeps the text.
const char* const kCommitDuringScanText =
    "Дождитесь окончания сканирования, затем добавьте группу снова"_cp1251;

// "The database is full (65,535 groups or descriptions): the group was not added."
const char* const kDatabaseFullText = "База заполнена (65535 групп или описаний): группа не добавлена"_cp1251;
// "The group has more than 65,535 numbers: it was not added."
const char* const kTooManyNumbersText = "В группе больше 65535 чисел: группа не добавлена"_cp1251;
// "The value 0x... would be given more than 65,535 times: the group was not added."
const char* const kValueFullFormat = "Число 0x%08lX было бы задано больше 65535 раз: группа не добавлена"_cp1251;

// "The previous database file could not be read; it was kept as " and the path.
const char* const kDatabaseKeptAsText = "Прежний файл базы не удалось прочитать, он сохранен как "_cp1251;

// "The scan stopped early: there was not enough memory for all the hits. The real
// percentages may be higher than those shown."
const char* const kScanStoppedEarlyText =
    "Сканирование остановлено досрочно: не хватило памяти для всех совпадений. "
    "Настоящие проценты могут быть больше показанных"_cp1251;

}  // namespace vantorel
