#include "platform/fault_injection.h"

#include <array>

namespace vantorel {
namespace {
// Per kind, how many more calls pass before one fails; 0 means disarmed.
std::array<int, 8> countdown{};
FaultObserver observer = nullptr;
}  // namespace

void SetFaultObserver(FaultObserver watcher) { observer = watcher; }

void ArmFault(FaultPoint point, int n) { countdown[static_cast<int>(point)] = n; }

void DisarmFaults() { countdown.fill(0); }

bool CheckFault(FaultPoint point) {
  if (observer != nullptr) observer(point);
  int& left = countdown[static_cast<int>(point)];
  if (left == 0) return false;
  return --left == 0;
}

}  // namespace vantorel
