#include "scan/plan_ahead.h"

namespace vantorel {

PlanAhead::PlanAhead(const OrderedStore& ordered, PlanStart start) : ordered_(ordered) {
  // A thread that cannot start leaves the plan to the first Get.
  if (start == PlanStart::Now) thread_.Start(MakeOnThread, this);
}

PlanAhead::~PlanAhead() { thread_.Join(); }

void PlanAhead::MakeOnThread(void* self) {
  auto* ahead = static_cast<PlanAhead*>(self);
  try {
    ahead->plan_.emplace(ahead->ordered_);
  } catch (...) {
    // Made again by Get, on a thread that reports what it cannot do; nothing may leave
    // a thread's routine.
    ahead->plan_.reset();
  }
}

const FindingsPlan& PlanAhead::Get() {
  if (const FindingsPlan* ready = ready_.load(std::memory_order_acquire)) return *ready;
  std::lock_guard<std::mutex> hold(lock_);
  if (const FindingsPlan* ready = ready_.load(std::memory_order_relaxed)) return *ready;
  // Joining orders the thread's writes of the plan before what follows.
  thread_.Join();
  if (!plan_) plan_.emplace(ordered_);
  ready_.store(&*plan_, std::memory_order_release);
  return *plan_;
}

}  // namespace vantorel
