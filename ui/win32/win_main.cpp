// The program's entry point and its two process-wide objects. The context and the
// dialog are statics, destroyed after WinMain returns; the dialog goes first, and it
// has let any scan finish before it ended (MainDialog::Close), so no worker still
// reads the store or the mapped file when they are destroyed.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

#include "platform/file_system.h"
#include "resources/resource_ids.h"
#include "ui/win32/app_context.h"
#include "ui/win32/main_dialog.h"
#include "ui/win32/main_dialog_proc.h"
#include "store/database_path.h"
#include "ui/win32/startup.h"

namespace {

vantorel::AppContext theContext;
vantorel::MainDialog theDialog{theContext};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace vantorel;
  InitCommonControls();
  theContext.messages = &Messages();
  // The C runtime has split the command line by the platform's rules (blanks separate,
  // double quotes group, backslashes before a quote escape it).
  if (__argc > 1 && __argv[1] != nullptr)
    theContext.scanPathRefused = !CopyIntoField(__argv[1], theContext.scanPath);
  // A module path without a usable database path leaves the field empty: the load
  // then fails with its own message and a save with its own.
  CopyIntoField(DatabasePathFor(ModulePath()), theContext.databasePath);
  theContext.instance = instance;
  theContext.icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_PROGRAM));
  RunMainDialog(theDialog);
  return 0;
}
