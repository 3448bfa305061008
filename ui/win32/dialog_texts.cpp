// Written in UTF-8 and compiled to code page 1251 (see CMakeLists.txt).
#include "ui/win32/dialog_texts.h"

namespace vantorel {

const char kWindowTitle[] = "Vantorel v1.0";
const char kOpenFileFilter[] = "All files\0*.*\0";  // the literal adds the final NUL
// "Wait for the scan to end, then add the group again": the editor keeps the text.
const char kCommitDuringScanText[] = "Дождитесь окончания сканирования, затем добавьте группу снова";

// "The previous database file could not be read; it was kept as " and the path.
const char kDatabaseKeptAsText[] = "Прежний файл базы не удалось прочитать, он сохранен как ";

// "The scan stopped early: there was not enough memory for all the hits. The real
// percentages may be higher than those shown."
const char kScanStoppedEarlyText[] =
    "Сканирование остановлено досрочно: не хватило памяти для всех совпадений. "
    "Настоящие проценты могут быть больше показанных";

}  // namespace vantorel
