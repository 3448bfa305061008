// A file read through read-only memory-mapped views: one view of the whole file when it
// fits the process's address space with room to spare, else a window that moves along
// the file (a 32-bit process cannot map a file of a few GiB at once). Files are never
// written through a mapping (a full disk would be a signal, not an error). On POSIX
// every view is guarded: a file cut while mapped reads as zeros from the cut on, and
// changed() says so, never a signal. A small file is read instead, where the system
// makes that cheaper, into memory the object keeps from file to file; it is then seen
// whole like a mapped one, and a size that changed while it was read reads as a cut
// (zeros from where the read ended) and changed() says so. The object owns its handles and views and closes
// them on every failure path and when destroyed; it is move-only and not safe for use
// from two threads at once (another thread may read or move the window while the owner
// keeps the object open).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/file_bytes.h"

namespace vantorel {

// The largest file mapped in one view: any with 64-bit addresses; a quarter of a GiB
// with 32-bit ones, leaving the rest of the address space to the scan's results.
inline constexpr std::uint64_t kWholeViewLimit = sizeof(void*) >= 8 ? 0xFFFFFFFFull : 256ull << 20;
// Offsets a moving window holds.
inline constexpr std::uint32_t kWindowSize = 64u << 20;
// What window starts are multiples of: Windows maps views only at multiples of its
// allocation granularity (64 KiB), and every page size divides it.
inline constexpr std::uint32_t kWindowAlignment = 64u << 10;

// Files up to this size are read rather than mapped where the platform reads small
// files (POSIX: every map and unmap takes the process's one address-space lock, and an
// unmap interrupts the other processors running its threads, so many scans at once
// would queue on it; a copy of a small file costs less than either).
inline constexpr std::uint32_t kReadLimit = 1u << 20;

// How a file is to be viewed; the defaults suit every caller, tests set small windows.
struct ViewPlan {
  std::uint64_t wholeLimit = kWholeViewLimit;  // larger files are read through windows
  std::uint32_t windowSize = kWindowSize;      // rounded up to a multiple of kWindowAlignment
  std::uint32_t readLimit = kReadLimit;        // files no larger (nor than wholeLimit) may be read
};

class MappedFile final : private ByteSource {
 public:
  MappedFile() = default;
  ~MappedFile() { Close(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  // Opens an existing file read-only and maps its first window (the whole file when it
  // is at most plan.wholeLimit bytes, or when a window would hold it all; a whole view
  // that cannot be had falls back to windows). Returns the file's first byte, or nullptr
  // (object closed) when the file cannot be opened or mapped, is empty, is 4 GiB or
  // more, or is not a regular file (a FIFO, device or folder is refused without waiting
  // on it).
  const std::uint8_t* OpenRead(const char* path) { return OpenRead(path, ViewPlan{}); }
  const std::uint8_t* OpenRead(const char* path, const ViewPlan& plan);

  // The window whose offsets begin at `start`, a multiple of windowSize() below size():
  // the bytes from `start` to windowSize() + 3 bytes on, or to the end of the file, so
  // that every 4-byte value starting in it lies in it whole, and windows side by side
  // overlap by 3 bytes. Replaces the previous window, whose bytes must no longer be read.
  // Empty when it cannot be mapped (no room left in the address space).
  std::span<const std::uint8_t> Window(std::uint32_t start);
  // Offsets a window holds: size() when one view holds the whole file.
  std::uint32_t windowSize() const { return windowSize_; }
  bool whole() const { return whole_; }

  // The whole file, for reading its headers and tables at any offset: the whole view,
  // or reads through a small view of its own that leaves the window where it is. Valid
  // while the file is open; empty when closed.
  FileBytes headers() const;

  // True once a read of a view found the file cut since it was mapped: the bytes read
  // from there on were zeros, not the file's.
  bool changed() const;
  // Unmaps the views, then closes the mapping and the file. Harmless when closed.
  void Close();

  bool IsOpen() const { return file_ != -1; }
  std::uint32_t size() const { return size_; }
  // Start of the current window (of the whole file, when whole()).
  const std::uint8_t* view() const { return static_cast<const std::uint8_t*>(window_.base); }
  // The whole file when one view holds it; empty when closed or read through windows.
  std::span<const std::uint8_t> bytes() const {
    return whole_ && window_.base != nullptr ? std::span(view(), size_) : std::span<const std::uint8_t>();
  }

 private:
  // One mapped view: `length` bytes of the file from `start`.
  struct Part {
    void* base = nullptr;
    std::uint64_t start = 0;
    std::size_t length = 0;
    int guard = -1;  // its guard slot; -1 when unguarded
  };

  // Platform parts: opening the file and its mapping object (size_ set), mapping and
  // unmapping views, closing the handles. A file of at most `readLimit` bytes may be
  // read into ReadRoom's memory instead (read_ set; changed_ when its size changed
  // meanwhile).
  bool OpenHandles(const char* path, std::uint32_t readLimit);
  void* MapPart(std::uint64_t start, std::size_t length) const;
  void UnmapPart(void* base, std::size_t length) const;
  void CloseHandles();

  // Room for `size` + 1 bytes (one past the end tells that the file grew) in the memory
  // kept for reads; nullptr when there is no memory for it.
  std::uint8_t* ReadRoom(std::size_t size);

  // Maps `length` bytes from `start` into `part`, replacing what it held.
  bool Move(Part& part, std::uint64_t start, std::size_t length) const;
  void Release(Part& part) const;
  bool CopyAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const override;

  std::intptr_t file_ = -1;   // file descriptor or file handle; -1 when none
  void* mapping_ = nullptr;   // file-mapping handle (Windows only)
  std::uint32_t size_ = 0;    // kept after Close, as the caller may still ask
  bool whole_ = false;
  std::uint32_t windowSize_ = 0;
  Part window_;
  // The view the header reads go through when the file is read through windows.
  mutable Part header_;
  // A view released after it saw the file cut, or a read that ended short or long.
  mutable bool changed_ = false;
  // The file was read into readBuffer_ (window_ shows it; nothing is mapped).
  bool read_ = false;
  std::unique_ptr<std::uint8_t[]> readBuffer_;  // kept from file to file
  std::size_t readRoom_ = 0;
};

}  // namespace vantorel
