/*
 * Shows a modal error box and waits until it is dismissed.
 */
#include <windows.h>

namespace vantorel {

void ReportOutOfMemoryDefault() { MessageBoxA(nullptr, "Out of memory", "Error", MB_ICONERROR); }

}  // namespace vantorel
