/*
 * Reads a whole file into memory, or takes just its identity, size and write time. ReadWholeFile
 * sorts out missing names and directories by their attributes, then opens the file, checks its
 * type and size, and reads exactly that many bytes. After the open, the first failure settles the
 * outcome and skips the later steps, but control still reaches the one CloseHandle.
 */
#include <windows.h>

#include <new>

#include "platform/file_read.h"
#include "platform/win32/path_text_win32.h"

namespace vantorel {
namespace {

FileStamp StampFrom(const BY_HANDLE_FILE_INFORMATION& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = info.dwVolumeSerialNumber;
  // The high half is widened before the shift, which would otherwise overflow 32 bits: high 1 and
  // low 5 give 4294967301.
  stamp.fileNumber = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                                             info.ftLastWriteTime.dwLowDateTime);
  return stamp;
}

// Opens for reading with every sharing mode, so a writer may still replace the file.
HANDLE OpenShared(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ReadOutcome ReadWholeFile(const char* path, std::vector<std::uint8_t>& out, std::uint64_t limit,
                          FileStamp* stamp) {
  out.clear();
  const std::wstring wide = WidePath(path);
  const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A name that is no text of the path encoding names nothing.
    const DWORD error = wide.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadOutcome::Missing
                                                                          : ReadOutcome::CannotRead;
  }
  // Tested before the open, since CreateFileW without backup semantics fails on a directory and
  // the result would be CannotRead.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ReadOutcome::NotRegular;
  HANDLE file = OpenShared(wide);
  if (file == INVALID_HANDLE_VALUE) return ReadOutcome::CannotRead;
  BY_HANDLE_FILE_INFORMATION info;
  ReadOutcome outcome = ReadOutcome::Read;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    outcome = ReadOutcome::NotRegular;
  } else if (!GetFileInformationByHandle(file, &info)) {
    outcome = ReadOutcome::CannotRead;
  } else if (info.nFileSizeHigh != 0 || info.nFileSizeLow > limit) {
    // Files of 4 GiB or more are refused whatever the limit, so the low half alone is the size and
    // fits ReadFile's DWORD count.
    outcome = ReadOutcome::TooLarge;
  }
  if (outcome == ReadOutcome::Read) {
    try {
      out.resize(info.nFileSizeLow);
    } catch (const std::bad_alloc&) {
      outcome = ReadOutcome::OutOfMemory;
    }
  }
  std::size_t done = 0;
  while (outcome == ReadOutcome::Read && done < out.size()) {
    DWORD n = 0;
    if (!ReadFile(file, out.data() + done, static_cast<DWORD>(out.size() - done), &n, nullptr)) {
      outcome = ReadOutcome::CannotRead;
    } else if (n == 0) {
      // End of file before the expected size: the file was cut after its size was taken.
      outcome = ReadOutcome::Changed;
    } else {
      done += n;
    }
  }
  if (outcome == ReadOutcome::Read) {
    // One byte past the expected size is tried, as a file that grew meanwhile would otherwise pass
    // as complete.
    std::uint8_t extra;
    DWORD n = 0;
    if (!ReadFile(file, &extra, 1, &n, nullptr)) outcome = ReadOutcome::CannotRead;
    else if (n != 0) outcome = ReadOutcome::Changed;
  }
  if (outcome == ReadOutcome::Read && stamp != nullptr) *stamp = StampFrom(info);
  CloseHandle(file);
  // A failed read leaves no partial bytes with the caller.
  if (outcome != ReadOutcome::Read) out.clear();
  return outcome;
}

FileStamp StampOf(const char* path) {
  HANDLE file = OpenShared(WidePath(path));
  // A file that cannot be opened gives the same default stamp as one whose information cannot be
  // read.
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info;
  FileStamp stamp;
  if (GetFileInformationByHandle(file, &info)) stamp = StampFrom(info);
  CloseHandle(file);
  return stamp;
}

}  // namespace vantorel
