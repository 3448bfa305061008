#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

#include "platform/file_read.h"

namespace vantorel {
namespace {

FileStamp StampFrom(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.fileNumber = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

ReadOutcome ReadWholeFile(const char* path, std::vector<std::uint8_t>& out, std::uint64_t limit,
                          FileStamp* stamp) {
  out.clear();
  // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::CannotRead;
  struct stat st;
  ReadOutcome outcome = ReadOutcome::Read;
  if (fstat(fd, &st) != 0) {
    outcome = ReadOutcome::CannotRead;
  } else if (!S_ISREG(st.st_mode)) {
    outcome = ReadOutcome::NotRegular;
  } else if (static_cast<std::uint64_t>(st.st_size) > limit ||
             static_cast<std::uint64_t>(st.st_size) > 0xFFFFFFFFull) {
    outcome = ReadOutcome::TooLarge;
  }
  if (outcome == ReadOutcome::Read) {
    try {
      out.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
      outcome = ReadOutcome::OutOfMemory;
    }
  }
  std::size_t done = 0;
  while (outcome == ReadOutcome::Read && done < out.size()) {
    const ssize_t n = read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) outcome = ReadOutcome::CannotRead;
    else if (n == 0) outcome = ReadOutcome::Changed;  // cut while we read
    else done += static_cast<std::size_t>(n);
  }
  if (outcome == ReadOutcome::Read) {
    // A byte past the size seen at the start means the file grew meanwhile.
    std::uint8_t extra;
    ssize_t n;
    do {
      n = read(fd, &extra, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 0) outcome = n > 0 ? ReadOutcome::Changed : ReadOutcome::CannotRead;
  }
  if (outcome == ReadOutcome::Read && stamp != nullptr) *stamp = StampFrom(st);
  close(fd);
  if (outcome != ReadOutcome::Read) out.clear();
  return outcome;
}

FileStamp StampOf(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return {};
  return StampFrom(st);
}

}  // namespace vantorel
