/*
 * Orders two strings with lstrcmpA, by the user's locale rather than by byte values.
 */
#include <windows.h>

#include "platform/text_order.h"

namespace vantorel {

int CompareTextOrder(const char* a, const char* b) { return lstrcmpA(a, b); }

}  // namespace vantorel
