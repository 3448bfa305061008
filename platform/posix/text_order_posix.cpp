#include "platform/text_order.h"

namespace vantorel {

int CompareTextOrder(const char* a, const char* b) { return CompareTextOrderPortable(a, b); }

}  // namespace vantorel
