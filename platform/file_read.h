// Reading a whole (small) file into memory with plain reads, and the stamp that tells
// whether a file was replaced or rewritten since it was read. Reads never map the file,
// so one that shrinks while it is read gives a short read, never a signal. Only regular
// files are read: a FIFO, device, socket or folder is refused before anything could
// block on it. Safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

enum class ReadOutcome {
  Read,
  Missing,      // nothing at the path
  NotRegular,   // a folder, FIFO, device or socket
  TooLarge,     // 4 GiB or more, or more than the caller's limit
  CannotRead,   // could not be opened or a read failed
  Changed,      // the file grew or shrank while it was read
  OutOfMemory,
};

// Identity and last change of a file: equal stamps mean the same file, unchanged (the
// same device and file number, size and modification time). `exists` false compares
// equal only to another missing file.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t fileNumber = 0;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds (POSIX) or 100-ns units (Windows)
  bool operator==(const FileStamp&) const = default;
};

// Reads all of `path` into `out` (at most `limit` bytes; a larger file is TooLarge)
// and, when `stamp` is not null, the stamp of the very file read.
ReadOutcome ReadWholeFile(const char* path, std::vector<std::uint8_t>& out, std::uint64_t limit,
                          FileStamp* stamp = nullptr);
// The current stamp of `path` (exists false when nothing can be found there).
FileStamp StampOf(const char* path);

}  // namespace vantorel
