// A FindingsPlan made on a thread of its own while the caller goes on to its first scan,
// for the findings that follow it: the plan takes as long as a good part of a scan of a
// library, and a run of one file would otherwise wait for it before its report. Where
// no thread can start, or the thread ran short of memory, the plan is made by the first
// Get instead. A PlanAhead made to wait makes nothing until asked: a run that needs no
// findings pays nothing for them. Get may be called from any number of threads.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "platform/thread.h"
#include "scan/findings_orders.h"
#include "scan/store_findings.h"

namespace vantorel {

enum class PlanStart {
  Now,         // on a thread of its own, at once
  OnFirstUse,  // by the first Get
};

class PlanAhead {
 public:
  // `ordered` must outlive the PlanAhead and not change.
  PlanAhead(const OrderedStore& ordered, PlanStart start);
  ~PlanAhead();  // waits for the plan's thread
  PlanAhead(const PlanAhead&) = delete;
  PlanAhead& operator=(const PlanAhead&) = delete;

  // The plan, once it is made. Throws std::bad_alloc when it cannot be made.
  const FindingsPlan& Get();

 private:
  static void MakeOnThread(void* self);

  const OrderedStore& ordered_;
  std::mutex lock_;  // held by a Get that joins the thread or makes the plan
  std::optional<FindingsPlan> plan_;
  std::atomic<const FindingsPlan*> ready_{nullptr};
  Thread thread_;  // after plan_: joined before the plan it writes goes
};

}  // namespace vantorel
