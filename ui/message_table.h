// The program's 26 user texts, indexed by the status codes (store/status_codes.h) and
// by the message ids below. The texts are NUL-terminated code page 1251 bytes,
// read-only, valid for the life of the process.
#pragma once

#include "store/status_codes.h"

namespace vantorel {

// Indexes of the plain texts.
enum MessageId : int {
  kMsgErrorCaption = 0,
  kMsgSaved = 3,
  kMsgProductName = 4,
  kMsgNameTaken = 17,
  kMsgChooseFileFirst = 18,
  kMsgSelectFileButton = 19,
  kMsgScanButton = 20,
  kMsgAddGroupButton = 21,
  kMsgGroupNameHeader = 22,
  kMsgPercentHeader = 23,
  kMsgFileLoadError = 24,
  kMsgFileTooShort = 25,
};

class MessageTable {
 public:
  static constexpr int kCount = 26;
  // Text n for 0 <= n < kCount; an empty text for any other n.
  const char* operator[](int n) const;
};

// The one table of the process.
const MessageTable& Messages();

}  // namespace vantorel
