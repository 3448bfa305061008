// How the store reports an exhausted heap: the "Out of memory" box with caption "Error"
// and no owner in the Windows program, a line on standard error elsewhere. A front end
// (the command line, a test) may install its own reporter. Called from any thread.
#pragma once

namespace vantorel {

using OutOfMemoryReporter = void (*)();

void ReportOutOfMemory();
// Installs a reporter; nullptr restores the platform's default. Returns the previous one.
OutOfMemoryReporter SetOutOfMemoryReporter(OutOfMemoryReporter reporter);

}  // namespace vantorel
