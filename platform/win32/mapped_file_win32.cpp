// Windows form of the mapped file: CreateFileW (the path made wide by WidePath, which
// knows how the program's paths are encoded), GetFileSize, CreateFileMappingA and a view
// of the whole file.
#include <windows.h>

#include "platform/win32/path_text_win32.h"
#include "store/mapped_file.h"

namespace vantorel {
namespace {
HANDLE AsHandle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }
std::intptr_t FromHandle(HANDLE h) { return reinterpret_cast<std::intptr_t>(h); }

// Maps the whole of an open file. On failure closes what it made and the file itself.
void* MapWhole(HANDLE file, DWORD protection, DWORD sizeLow, DWORD access, HANDLE& mapping) {
  mapping = CreateFileMappingA(file, nullptr, protection, 0, sizeLow, nullptr);
  void* view = mapping != nullptr ? MapViewOfFile(mapping, access, 0, 0, 0) : nullptr;
  if (view == nullptr) {
    if (mapping != nullptr) CloseHandle(mapping);
    CloseHandle(file);
    mapping = nullptr;
  }
  return view;
}
}  // namespace

const std::uint8_t* MappedFile::OpenRead(const char* path) {
  Close();
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // A pipe, console or device is no file to map.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    return nullptr;
  }
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  // The size is 32-bit: a file of 4 GiB or more is refused rather than mapped in part.
  if ((low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0) {
    CloseHandle(file);
    return nullptr;
  }
  HANDLE mapping = nullptr;
  void* view = MapWhole(file, PAGE_READONLY, 0, FILE_MAP_READ, mapping);
  if (view == nullptr) return nullptr;
  return Adopt(FromHandle(file), mapping, low, view);
}

void MappedFile::Close() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (mapping_ != nullptr) CloseHandle(static_cast<HANDLE>(mapping_));
  if (file_ != -1) CloseHandle(AsHandle(file_));
  Reset();
}

}  // namespace vantorel
