#include "ui/outcome_messages.h"

#include "ui/message_table.h"

namespace vantorel {

int MessageFor(ScanStart start) {
  switch (start) {
    case ScanStart::NoPath:
      return kMsgChooseFileFirst;
    case ScanStart::CannotOpen:
      return kMsgFileLoadError;
    case ScanStart::TooShort:
      return kMsgFileTooShort;
    case ScanStart::Ready:
    case ScanStart::Busy:
      break;
  }
  return -1;
}

CommitBox BoxFor(const CommitOutcome& outcome) {
  switch (outcome.result) {
    case CommitResult::NameTaken:
      return {kMsgNameTaken, kMsgErrorCaption, true};
    case CommitResult::StoreRefused:
    case CommitResult::NotSaved:
      return {kStatusCannotSave, kMsgErrorCaption, true};
    case CommitResult::Saved:
      return {kMsgSaved, kMsgProductName, false};
    case CommitResult::NotADatabase:  // the dialog sets such a file aside instead
      return {kStatusDamaged, kMsgErrorCaption, true};
    case CommitResult::SyntaxError:
    case CommitResult::RefusedWhileScanning:
    case CommitResult::DatabaseFull:  // the dialog words these itself
    case CommitResult::TooManyNumbers:
    case CommitResult::ValueFull:
    case CommitResult::Added:  // no save was asked for: nothing to report
      break;
  }
  return {};
}

}  // namespace vantorel
