// Working memory that a piece of work takes for its length and gives back after it, for
// the next piece on any thread to find grown: a corpus's files are worked one after
// another by a few workers, and most of the work of a small file would otherwise be
// allocating. A pool holds at most as many objects as were ever in use at once.
//
// In place of thread-local objects, whose destructors the Windows toolchain's thread
// library runs at thread exit in a way that can leave its key lock held: the process
// then hangs in exit, waiting for it. A pool made by Shared() lives as long as the
// process, so no thread still working at exit finds it gone.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace vantorel {

template <typename T>
class ScratchPool {
 public:
  // One object, back in the pool when the lease goes.
  class Lease {
   public:
    Lease(ScratchPool& pool, std::unique_ptr<T> item) : pool_(pool), item_(std::move(item)) {}
    ~Lease() { pool_.GiveBack(std::move(item_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    T& operator*() const { return *item_; }
    T* operator->() const { return item_.get(); }

   private:
    ScratchPool& pool_;
    std::unique_ptr<T> item_;
  };

  // An object an earlier piece of work gave back, as it left it, or a new one. Throws
  // std::bad_alloc when a new one cannot be made.
  Lease Take() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (!free_.empty()) {
        std::unique_ptr<T> item = std::move(free_.back());
        free_.pop_back();
        return Lease(*this, std::move(item));
      }
    }
    return Lease(*this, std::make_unique<T>());
  }

  // The process's one pool of T, never destroyed.
  static ScratchPool& Shared() {
    static ScratchPool* const pool = new ScratchPool;
    return *pool;
  }

 private:
  void GiveBack(std::unique_ptr<T> item) noexcept {
    try {
      std::lock_guard<std::mutex> hold(lock_);
      free_.push_back(std::move(item));
    } catch (...) {
      // No room to keep it: it goes, and the next piece of work makes another.
    }
  }

  std::mutex lock_;
  std::vector<std::unique_ptr<T>> free_;
};

}  // namespace vantorel
