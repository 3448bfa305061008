#include <cstdio>

namespace vantorel {

void ReportOutOfMemoryDefault() { std::fputs("Error: Out of memory\n", stderr); }

}  // namespace vantorel
