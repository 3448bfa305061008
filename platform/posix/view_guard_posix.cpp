#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/view_guard.h"

namespace vantorel {
namespace {

// A slot is free while begin is 0. The handler reads the slots without a lock, so each
// field is atomic and begin is written last when a slot is taken, first when freed.
struct Slot {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> changed{false};
};

// Slots come in blocks chained one after another: as many views as are open at once
// (scans on many threads) are each guarded. A block, once chained, stays for the life
// of the process, so the handler can walk the chain at any moment.
constexpr int kSlotsPerBlock = 256;
struct SlotBlock {
  Slot slots[kSlotsPerBlock];
  std::atomic<SlotBlock*> next{nullptr};
};

SlotBlock firstBlock;
std::mutex growth;
std::uintptr_t pageSize = 4096;
struct sigaction previousAction;
std::once_flag installOnce;

Slot* SlotAt(int index) {
  if (index < 0) return nullptr;
  SlotBlock* block = &firstBlock;
  for (int skip = index / kSlotsPerBlock; skip > 0 && block != nullptr; --skip)
    block = block->next.load(std::memory_order_acquire);
  return block != nullptr ? &block->slots[index % kSlotsPerBlock] : nullptr;
}

// Passes a fault that is not ours on as if this handler were not there.
void PassOn(int signal, siginfo_t* info, void* context) {
  if ((previousAction.sa_flags & SA_SIGINFO) != 0 && previousAction.sa_sigaction != nullptr) {
    previousAction.sa_sigaction(signal, info, context);
    return;
  }
  if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
    previousAction.sa_handler(signal);
    return;
  }
  // The default action: the faulting access runs again and ends the process.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (SlotBlock* block = &firstBlock; block != nullptr; block = block->next.load(std::memory_order_acquire)) {
    for (Slot& slot : block->slots) {
    const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
      if (begin == 0 || at < begin || at >= end) continue;
      // Every page from the one touched to the end of the view lies past the file's new
      // end or soon may: zeros in their place, once, rather than a signal per page.
      const std::uintptr_t from = at & ~(pageSize - 1);
      const std::uintptr_t to = (end + pageSize - 1) & ~(pageSize - 1);
      slot.changed.store(true, std::memory_order_release);
      if (mmap(reinterpret_cast<void*>(from), to - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
               0) == MAP_FAILED) {
        PassOn(signal, info, context);
      }
      return;
    }
  }
  PassOn(signal, info, context);
}

void Install() {
  const long page = sysconf(_SC_PAGESIZE);
  if (page > 0) pageSize = static_cast<std::uintptr_t>(page);
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previousAction);
}

}  // namespace

int GuardView(const void* begin, std::size_t size) {
  if (begin == nullptr || size == 0) return -1;
  std::call_once(installOnce, Install);
  const auto first = reinterpret_cast<std::uintptr_t>(begin);
  for (;;) {
    int index = 0;
    SlotBlock* last = nullptr;
    for (SlotBlock* block = &firstBlock; block != nullptr; block = block->next.load(std::memory_order_acquire)) {
      for (Slot& slot : block->slots) {
        std::uintptr_t expected = 0;
        // Claimed with a placeholder so no other thread takes it; the range follows.
        if (slot.begin.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
          slot.changed.store(false, std::memory_order_relaxed);
          slot.end.store(first + size, std::memory_order_release);
          slot.begin.store(first, std::memory_order_release);
          return index;
        }
        ++index;
      }
      last = block;
    }
    // Every slot is taken: chain one more block, unless another thread just did.
    const std::lock_guard<std::mutex> lock(growth);
    if (last->next.load(std::memory_order_acquire) == nullptr) {
      SlotBlock* fresh = new (std::nothrow) SlotBlock;
      if (fresh == nullptr) return -1;
      last->next.store(fresh, std::memory_order_release);
    }
  }
}

void UnguardView(int slot) {
  Slot* at = SlotAt(slot);
  if (at == nullptr) return;
  at->end.store(0, std::memory_order_release);
  at->begin.store(0, std::memory_order_release);
}

bool ViewChanged(int slot) {
  const Slot* at = SlotAt(slot);
  return at != nullptr && at->changed.load(std::memory_order_acquire);
}

}  // namespace vantorel
