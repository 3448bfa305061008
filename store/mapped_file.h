// A whole file seen through one memory-mapped view: read-only, or created at a fixed
// size for writing. The object owns its handles and closes them on every failure path
// and when destroyed; it is move-only and not safe for use from two threads at once
// (another thread may read the view while the owner keeps the object open).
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
  // closed) when the file cannot be opened or mapped, is empty, or is 4 GiB or more.
  const std::uint8_t* OpenRead(const char* path);
  // Creates (or cuts to zero and regrows) the file at exactly `size` zero bytes and
  // maps it writable. nullptr, object closed, on failure. `size` must not be 0.
  std::uint8_t* CreateWrite(const char* path, std::uint32_t size);
  // Writes a writable view's pages and the file's data to the disk. False on failure.
  bool Flush();
  // Unmaps the view, then closes the mapping and the file. Harmless when closed.
  void Close();

  bool IsOpen() const { return view_ != nullptr; }
  std::uint32_t size() const { return size_; }
  const std::uint8_t* view() const { return static_cast<const std::uint8_t*>(view_); }
  std::span<const std::uint8_t> bytes() const { return {view(), view_ ? size_ : 0u}; }

 private:
  void Reset() noexcept;
  // Takes over what an opening made and returns the view.
  std::uint8_t* Adopt(std::intptr_t file, void* mapping, std::uint32_t size, void* view, bool writable);

  std::intptr_t file_ = -1;   // file descriptor or file handle; -1 when none
  void* mapping_ = nullptr;   // file-mapping handle (Windows only)
  std::uint32_t size_ = 0;    // kept after Close, as the caller may still ask
  void* view_ = nullptr;
  bool writable_ = false;
};

}  // namespace vantorel
