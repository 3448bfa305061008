// The resources linked into the program: dialog template 101 with its twelve controls
// in tab and z-order, the icon, and the three skin images.
#include "tests/gui/gui_fixtures.h"

#include <cstring>

namespace vantorel::gui_testing {
namespace {

using Resources = DialogTest;

// Walks the dialog's children from the top of the z-order, which in a newly created dialog is the
// template's order, so a swapped control fails at its own position.
TEST_F(Resources, TheTemplateHoldsTheTwelveControlsInOrder) {
  WriteDatabase(DatabasePath(), {});
  Open();
  const struct {
    int id;
    const char* className;
  } expected[] = {
      {IDC_SELECT_FILE, "Button"},        {IDC_PATH_EDIT, "Edit"},          {IDC_SCAN, "Button"},
      {IDC_ADD_GROUP, "Button"},          {IDC_PROGRESS, "msctls_progress32"}, {IDC_RESULT_LIST, "SysListView32"},
      {IDC_DEFINITION_EDIT, "Edit"},      {0xFFFF, "Button"},               {0xFFFF, "Static"},
      {IDC_STATUS_FIELD, "Edit"},         {IDC_GROUP_COMBO, "ComboBox"},    {IDC_GROUP_COUNT, "Edit"},
  };
  HWND child = GetWindow(host().hwnd(), GW_CHILD);
  for (const auto& control : expected) {
    SCOPED_TRACE(control.id);
    ASSERT_NE(child, nullptr);
    char name[64] = {};
    GetClassNameA(child, name, sizeof name);
    // The cast keeps the low 16 bits, so an id of -1 also compares equal to the table's 0xFFFF.
    EXPECT_EQ(static_cast<WORD>(GetDlgCtrlID(child)), control.id);
    EXPECT_EQ(lstrcmpiA(name, control.className), 0) << name;
    child = GetWindow(child, GW_HWNDNEXT);
  }
  // After twelve steps a null sibling proves there is no thirteenth control.
  EXPECT_EQ(child, nullptr);

  const LONG style = GetWindowLongA(host().hwnd(), GWL_STYLE);
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the two checks tell a thin border from a
  // caption.
  EXPECT_EQ(style & (WS_POPUP | WS_BORDER), WS_POPUP | WS_BORDER);
  EXPECT_EQ(style & WS_DLGFRAME, 0);  // no caption bar: the program draws its own
  RECT units = {0, 0, 408, 231};
  // Dialog units scale with the dialog's font: with base units 6 by 13, 408 becomes 408 * 6 / 4 =
  // 612 pixels.
  MapDialogRect(host().hwnd(), &units);
  RECT client;
  GetClientRect(host().hwnd(), &client);
  EXPECT_EQ(client.right, units.right);
  EXPECT_EQ(client.bottom, units.bottom);
}

TEST(ResourceFile, HoldsTheIconAndTheSkinImages) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HICON icon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  // GetIconInfo creates both bitmaps for the caller, so they are deleted separately from the icon.
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour{};
  GetObjectA(info.hbmColor, sizeof colour, &colour);
  EXPECT_EQ(colour.bmWidth, 32);
  EXPECT_EQ(colour.bmHeight, 32);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);

  for (const char* name : {SKIN_STRIP_NAME, SKIN_BACKGROUND_NAME, SKIN_TITLE_NAME}) {
    SCOPED_TRACE(name);
    HRSRC found = FindResourceA(instance, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(instance, found));
    ASSERT_NE(bytes, nullptr);
    // The size is checked before four bytes are read; "GIF8" matches both GIF87a and GIF89a.
    ASSERT_GE(SizeofResource(instance, found), 6u);
    EXPECT_EQ(std::memcmp(bytes, "GIF8", 4), 0);
  }
}

}  // namespace
}  // namespace vantorel::gui_testing
