#include "ui/win32/main_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include "resources/resource_ids.h"
#include "ui/win32/dialog_texts.h"

namespace vantorel {

void MainDialog::InitDialog() {
  pathEdit.hwnd = GetDlgItem(hwnd, IDC_PATH_EDIT);
  pathEdit.SetText(context.scanPath);
  SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(context.icon));
  definitionEdit.hwnd = GetDlgItem(hwnd, IDC_DEFINITION_EDIT);
  // The edit's default limit (about 30,000 characters) would stop the user typing
  // or pasting a long definition; a rendered group is already not bound by it.
  SendMessageA(definitionEdit.hwnd, EM_LIMITTEXT, 0, 0);
  resultList.hwnd = GetDlgItem(hwnd, IDC_RESULT_LIST);
  SendMessageA(resultList.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
  ShowWindow(definitionEdit.hwnd, SW_HIDE);
  groupCountField.hwnd = GetDlgItem(hwnd, IDC_GROUP_COUNT);
  statusField.hwnd = GetDlgItem(hwnd, IDC_STATUS_FIELD);
  ShowWindow(statusField.hwnd, SW_HIDE);
  groupCombo.hwnd = GetDlgItem(hwnd, IDC_GROUP_COMBO);
  ShowWindow(groupCombo.hwnd, SW_HIDE);

  HDC screen = GetDC(nullptr);
  const int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  editorFont = FontHandle(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0,
                                      "Courier"));
  if (editorFont) {
    SendMessageA(definitionEdit.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(editorFont.get()), TRUE);
    SendMessageA(resultList.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(editorFont.get()), TRUE);
  }

  // The box comes up before the dialog is visible; start-up goes on in every case.
  const StatusCode loaded = context.store.Load(context.databasePath);
  if (loaded != kStatusOk) ErrorBoxFor(loaded);

  char count[16];
  wsprintfA(count, "%lu", static_cast<unsigned long>(context.store.groupCount()));
  groupCountField.SetText(count);

  SetDlgItemTextA(hwnd, IDC_SELECT_FILE, context.Text(kMsgSelectFileButton));
  SetDlgItemTextA(hwnd, IDC_SCAN, context.Text(kMsgScanButton));
  SetDlgItemTextA(hwnd, IDC_ADD_GROUP, context.Text(kMsgAddGroupButton));

  if (context.scanPathRefused) {
    // A first argument longer than the path field: scanning a cut path could scan
    // some other file, so report the file as one that cannot be loaded.
    ErrorBoxFor(kMsgFileLoadError);
  } else if (context.scanPath[0] != '\0') {
    PostMessageA(hwnd, WM_COMMAND, IDC_SCAN, 0);
  }
}

void MainDialog::OnCommand(WPARAM wParam, LPARAM) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case IDC_SELECT_FILE:
      ChooseFile();
      break;
    case IDC_SCAN:
      ShowControl(IDC_PROGRESS, true);
      ShowControl(IDC_STATUS_FIELD, false);
      ShowControl(IDC_PATH_EDIT, true);
      ShowControl(IDC_GROUP_COMBO, false);
      if (addGroupMode != 0)
        LeaveAddGroupMode();
      else
        StartScan();
      break;
    case IDC_ADD_GROUP:
      if (addGroupMode != 0)
        CommitGroup();
      else
        EnterAddGroupMode();
      break;
    case IDC_GROUP_COMBO:
      if (code == CBN_SELCHANGE) RenderGroup();
      break;
    default:
      // IDOK and IDCANCEL (Enter and Escape) do nothing: the dialog ends only by WM_CLOSE.
      break;
  }
}

void MainDialog::EnterAddGroupMode() {
  addGroupMode = -1;
  ShowControl(IDC_RESULT_LIST, false);
  ShowControl(IDC_PROGRESS, false);
  ShowControl(IDC_PATH_EDIT, false);
  ShowControl(IDC_DEFINITION_EDIT, true);
  ShowControl(IDC_STATUS_FIELD, true);
  ShowControl(IDC_GROUP_COMBO, true);
  EnableControl(IDC_SELECT_FILE, false);
  definitionEdit.SetText("");
  statusField.SetText("");
  groupCombo.ResetContent();
  // Unsorted, in store order: combo item i is group i, which RenderGroup relies on.
  for (const std::string& name : context.store.groupNames())
    SendMessageA(groupCombo.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void MainDialog::LeaveAddGroupMode() {
  addGroupMode = ~addGroupMode;
  ShowControl(IDC_RESULT_LIST, true);
  ShowControl(IDC_DEFINITION_EDIT, false);
  EnableControl(IDC_SELECT_FILE, true);
  statusField.SetText("");
  groupCombo.ResetContent();
}

void MainDialog::ChooseFile() {
  OPENFILENAMEA dialog{};
  // The 76-byte form of the structure: the fields every Windows version knows.
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
  dialog.hwndOwner = hwnd;
  dialog.hInstance = context.instance;
  dialog.lpstrFilter = kOpenFileFilter;
  dialog.lpstrFile = context.scanPath;
  dialog.nMaxFile = kPathField;
  dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  if (GetOpenFileNameA(&dialog) == 0) context.scanPath[0] = '\0';
  pathEdit.SetText(context.scanPath);
}

void MainDialog::ReleaseFont() { editorFont.Reset(); }

void MainDialog::Close() {
  if (closing_) return;
  closing_ = true;
  WaitForScanToEnd();
  ReleaseFont();
  EndDialog(hwnd, 0);
}

// Closing during a scan: the worker reads the store and the mapped file, which the
// program destroys once the dialog has ended, so the dialog first waits for the scan
// to end. The worker's progress steps are synchronous sends to this thread and its end
// is a posted WM_SCAN_DONE, so the wait keeps handling messages; the dialog is disabled
// meanwhile so that no click starts anything new. A WM_QUIT met here is put back.
void MainDialog::WaitForScanToEnd() {
  if (!scan.scanning()) return;
  EnableWindow(hwnd, FALSE);
  bool quit = false;
  WPARAM quitCode = 0;
  while (scan.scanning()) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (!scan.scanning()) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  EnableWindow(hwnd, TRUE);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

void MainDialog::ErrorBox(const char* text) const {
  MessageBoxA(hwnd, text, context.Text(kMsgErrorCaption), MB_ICONERROR);
}

void MainDialog::ShowControl(int id, bool shown) const {
  ShowWindow(GetDlgItem(hwnd, id), shown ? SW_SHOW : SW_HIDE);
}

void MainDialog::EnableControl(int id, bool enabled) const {
  EnableWindow(GetDlgItem(hwnd, id), enabled ? TRUE : FALSE);
}

}  // namespace vantorel
