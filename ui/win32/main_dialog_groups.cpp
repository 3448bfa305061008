// The dialog's half of group entry and group listing: CommitGroup hands the editor's
// text to CommitDefinition and shows the outcome (status field, caret, message box);
// RenderGroup puts the chosen group's definition text into the editor.
#include "ui/win32/main_dialog.h"

#include <string>

#include "definitions/group_entry.h"
#include "definitions/group_listing.h"
#include "ui/outcome_messages.h"
#include "ui/win32/dialog_texts.h"

namespace vantorel {

void MainDialog::CommitGroup() {
  const int length = GetWindowTextLengthA(definitionEdit.hwnd);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(definitionEdit.hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));

  // During a scan the worker reads the store without a lock, so the commit is refused
  // (the definition is still checked and the editor keeps its text for a later try).
  const CommitOutcome outcome = CommitDefinition(context.store, text, context.databasePath, scan.scanning());
  // Any new values were sorted in among the old: the last scan's hits go with theirs.
  if (!scan.scanning()) scan.FollowStore(context.store);
  statusField.SetText(context.Text(outcome.parseCode));
  SetFocus(definitionEdit.hwnd);
  // One byte is one character in code page 1251, so the byte offset is the caret's.
  const auto caret = static_cast<WPARAM>(outcome.caretOffset);
  SendMessageA(definitionEdit.hwnd, EM_SETSEL, caret, static_cast<LPARAM>(caret));
  definitionEdit.ScrollCaret();

  if (outcome.result == CommitResult::RefusedWhileScanning) {
    ErrorBox(kCommitDuringScanText);
    return;
  }
  // The 16-bit limits: refused whole, in words of the dialog's own.
  if (outcome.result == CommitResult::DatabaseFull || outcome.result == CommitResult::TooManyNumbers) {
    ErrorBox(outcome.result == CommitResult::DatabaseFull ? kDatabaseFullText : kTooManyNumbersText);
    return;
  }
  if (outcome.result == CommitResult::ValueFull) {
    char refusal[160];
    wsprintfA(refusal, kValueFullFormat, static_cast<unsigned long>(outcome.refusedValue));
    ErrorBox(refusal);
    return;
  }
  const CommitBox box = BoxFor(outcome);
  if (box.text >= 0)
    MessageBoxA(hwnd, context.Text(box.text), context.Text(box.caption), box.error ? MB_ICONERROR : MB_OK);
  // The database read at start-up was damaged or unreadable: the save kept it aside
  // rather than overwrite it, and the user is told where it is.
  if (outcome.result == CommitResult::Saved && !context.store.backupPath().empty()) {
    const std::string note = std::string(kDatabaseKeptAsText) + context.store.backupPath();
    MessageBoxA(hwnd, note.c_str(), context.Text(kMsgProductName), MB_OK);
  }
}

void MainDialog::RenderGroup() {
  SendMessageA(definitionEdit.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  const LRESULT selected = SendMessageA(groupCombo.hwnd, CB_GETCURSEL, 0, 0);
  if (selected < 0 || selected >= context.store.groupCount()) return;
  const std::string text = RenderGroupText(context.store, static_cast<std::uint16_t>(selected));
  definitionEdit.SetText(text.c_str());
}

}  // namespace vantorel
