// A whole file seen through one read-only memory-mapped view. Files are never written
// through a mapping (a full disk would be a signal, not an error). On POSIX the view is
// guarded: a file cut while mapped reads as zeros from the cut on, and changed() says
// so, never a signal. The object owns its handles and closes them on every failure
// path and when destroyed; it is move-only and not safe for use from two threads at
// once (another thread may read the view while the owner keeps the object open).
#pragma once

#include <cstdint>
#include <span>

namespace vantorel {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Close(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;

  // Maps an existing file read-only. Returns its first byte, or nullptr (object
  // closed) when the file cannot be opened or mapped, is empty, is 4 GiB or more, or is
  // not a regular file (a FIFO, device or folder is refused without waiting on it).
  const std::uint8_t* OpenRead(const char* path);
  // True once a read of the view found the file cut since it was mapped: the bytes
  // read from there on were zeros, not the file's.
  bool changed() const;
  // Unmaps the view, then closes the mapping and the file. Harmless when closed.
  void Close();

  bool IsOpen() const { return view_ != nullptr; }
  std::uint32_t size() const { return size_; }
  const std::uint8_t* view() const { return static_cast<const std::uint8_t*>(view_); }
  std::span<const std::uint8_t> bytes() const { return {view(), view_ ? size_ : 0u}; }

 private:
  void Reset() noexcept;
  // Takes over what an opening made and returns the view.
  const std::uint8_t* Adopt(std::intptr_t file, void* mapping, std::uint32_t size, void* view);

  std::intptr_t file_ = -1;   // file descriptor or file handle; -1 when none
  void* mapping_ = nullptr;   // file-mapping handle (Windows only)
  std::uint32_t size_ = 0;    // kept after Close, as the caller may still ask
  void* view_ = nullptr;
  int guard_ = -1;            // the view's guard slot; -1 when unguarded
};

}  // namespace vantorel
