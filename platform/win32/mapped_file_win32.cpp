// Windows form of the mapped file: CreateFileW (the path made wide by WidePath, which
// knows how the program's paths are encoded), GetFileSize, CreateFileMappingA and views
// of it.
#include <windows.h>

#include "platform/win32/path_text_win32.h"
#include "store/mapped_file.h"

namespace vantorel {
namespace {
HANDLE AsHandle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }
std::intptr_t FromHandle(HANDLE h) { return reinterpret_cast<std::intptr_t>(h); }
}  // namespace

// Windows maps every file, small ones too (readLimit is not used here): the lock that
// makes maps and unmaps from many threads queue, and so small files worth reading
// instead, is that of the POSIX systems.
bool MappedFile::OpenHandles(const char* path, std::uint32_t) {
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A pipe, console or device is no file to map.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  // The size is 32-bit: a file of 4 GiB or more is refused rather than read in part.
  // An empty file has no mapping (CreateFileMapping refuses it).
  if ((low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0 || low == 0) {
    CloseHandle(file);
    return false;
  }
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) {
    CloseHandle(file);
    return false;
  }
  file_ = FromHandle(file);
  mapping_ = mapping;
  size_ = low;
  return true;
}

void* MappedFile::MapPart(std::uint64_t start, std::size_t length) const {
  return MapViewOfFile(static_cast<HANDLE>(mapping_), FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                       static_cast<DWORD>(start), length);
}

void MappedFile::UnmapPart(void* base, std::size_t) const { UnmapViewOfFile(base); }

void MappedFile::CloseHandles() {
  if (mapping_ != nullptr) CloseHandle(static_cast<HANDLE>(mapping_));
  if (file_ != -1) CloseHandle(AsHandle(file_));
  mapping_ = nullptr;
  file_ = -1;
}

}  // namespace vantorel
