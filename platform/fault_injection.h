// A test seam that makes the N-th file operation of a kind fail, so tests can show
// that a failed save loses nothing. Disarmed it costs two comparisons per operation.
// Not thread-safe: tests arm it on the thread that runs the operation.
#pragma once

namespace vantorel {

// ShortWrite: the write takes only part of what it was given, as write() may, and the
// caller must go on with the rest. DiskFull: the write fails as on a full disk.
enum class FaultPoint { Create, Write, Flush, Rename, Allocate, ThreadStart, ShortWrite, DiskFull };

// Arms the seam: the n-th call (1-based) of CheckFault(point) from now on fails.
void ArmFault(FaultPoint point, int n);
void DisarmFaults();
// Called by the platform layer before each operation; true means "fail this one".
bool CheckFault(FaultPoint point);
// A test's look at each operation as it comes, before CheckFault answers: a child
// process may stop itself there, to be killed in the middle of a save. nullptr ends it.
using FaultObserver = void (*)(FaultPoint point);
void SetFaultObserver(FaultObserver observer);

}  // namespace vantorel
