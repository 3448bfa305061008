// The process-wide context of the Windows program: instance and icon, the path of the
// file to scan and of the database, the constant store and the message table. One
// static object owned by win_main.cpp (tests make their own); dialog thread only,
// except that a running scan's worker reads the store (see MainDialog).
#pragma once

#include <windows.h>

#include <cstdint>

#include "store/constant_store.h"
#include "ui/message_table.h"

namespace vantorel {

// Both path fields hold at most 259 bytes and a NUL.
inline constexpr int kPathField = 260;

struct AppContext {
  HICON icon = nullptr;
  HINSTANCE instance = nullptr;
  char scanPath[kPathField] = {};
  char databasePath[kPathField] = {};
  ConstantStore store;
  const MessageTable* messages = nullptr;
  // Set when the first command-line argument did not fit scanPath: the dialog then
  // reports the file as unloadable instead of scanning a cut path.
  bool scanPathRefused = false;

  const char* Text(int n) const { return (messages != nullptr ? *messages : Messages())[n]; }
};

}  // namespace vantorel
