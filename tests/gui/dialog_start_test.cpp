// Start-up of the real dialog: without an argument, with a file to scan, with a file
// that cannot be scanned, and with the database missing or damaged.
#include "tests/gui/gui_fixtures.h"

#include <commctrl.h>

#include <cstdio>

#include "vantorel_version.h"

namespace vantorel::gui_testing {
namespace {

// Opens the real dialog in different start-up states and checks what the user would see: controls,
// captions, message boxes and the first scan's summary. Each test puts the database on disk first,
// then calls Open, because the dialog reads it while starting, and then pumps messages so that
// work posted during start-up runs before the checks. Two groups of unequal size serve as data:
// Alpha has two values and Beta one, so one value found in Alpha gives 50.00%.
const std::vector<GroupSpec> kTwoGroups = {
    {"Alpha", {{"first", {0xA0000001, 0xA0000002}}}},
    {"Beta", {{"second", {0xB0000001}}}},
};

using DialogStart = DialogTest;

TEST_F(DialogStart, WithoutArgumentShowsAnIdleEmptyScanModeWithTheTexts) {
  WriteDatabase(DatabasePath(), kTwoGroups);
  Open();
  PumpPending();  // a scan, had one been posted, would start here

  EXPECT_TRUE(catcher_.boxes().empty());
  EXPECT_EQ(host().Text(IDC_PATH_EDIT), "");
  EXPECT_FALSE(dialog().scan.scanning());
  EXPECT_EQ(host().RowCount(), 0);
  EXPECT_TRUE(host().ColumnHeaders().empty());
  EXPECT_EQ(SendMessageA(host().Control(IDC_PROGRESS), PBM_GETPOS, 0, 0), 0);
  EXPECT_EQ(host().Text(IDC_GROUP_COUNT), "2");
  // Entries without a third value check visibility only, since `enabled` then stays -1.
  ExpectControls(host(), {{IDC_SELECT_FILE, true, 1},
                          {IDC_PATH_EDIT, true},
                          {IDC_SCAN, true, 1},
                          {IDC_ADD_GROUP, true, 1},
                          {IDC_PROGRESS, true},
                          {IDC_RESULT_LIST, true},
                          {IDC_DEFINITION_EDIT, false},
                          {IDC_STATUS_FIELD, false},
                          {IDC_GROUP_COMBO, false},
                          {IDC_GROUP_COUNT, true}});

  // The captions come from the message table as code page 1251 bytes, and Wine shows
  // them as the Cyrillic texts.
  const struct {
    int id;
    int message;
    const wchar_t* shown;
  } buttons[] = {{IDC_SELECT_FILE, 19, L"Выбрать файл"},
                 {IDC_SCAN, 20, L"Сканировать"},
                 {IDC_ADD_GROUP, 21, L"Добавить группу констант"}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.message);
    // This compares the raw bytes. The wide text read below also depends on how those bytes are
    // converted, so it can fail even when this passes.
    EXPECT_EQ(host().Text(button.id), Message(button.message));
    wchar_t wide[64] = {};
    GetWindowTextW(host().Control(button.id), wide, 64);
    EXPECT_STREQ(wide, button.shown);
  }
  char title[64] = {};
  GetWindowTextA(host().hwnd(), title, sizeof title);
  EXPECT_STREQ(title, "Vantorel v" VANTOREL_VERSION);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(host().hwnd(), WM_GETICON, ICON_BIG, 0)), context().icon);

  // The 9-point Courier font goes to the editor and the list, and to nothing else.
  ASSERT_TRUE(dialog().editorFont);
  // WM_GETFONT gives null for a control that still uses the system font. The assertion above rules
  // out a null editor font, so the path edit's inequality below holds in that case too.
  const auto fontOf = [&](int id) { return reinterpret_cast<HFONT>(SendMessageA(host().Control(id), WM_GETFONT, 0, 0)); };
  EXPECT_EQ(fontOf(IDC_DEFINITION_EDIT), dialog().editorFont.get());
  EXPECT_EQ(fontOf(IDC_RESULT_LIST), dialog().editorFont.get());
  EXPECT_NE(fontOf(IDC_PATH_EDIT), dialog().editorFont.get());
  LOGFONTA font{};
  GetObjectA(dialog().editorFont.get(), sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, "Courier");

  // WM_CLOSE ends the dialog and releases the font.
  EXPECT_TRUE(host().Close());
  // The host, and the dialog object in it, lives until TearDown, so its members can still be read
  // after the window has closed.
  EXPECT_FALSE(dialog().editorFont);
}

TEST_F(DialogStart, WithAFileArgumentScansItAtOnce) {
  WriteDatabase(DatabasePath(), kTwoGroups);
  const std::string file = ScratchPath("hits.bin");
  // The value is stored as the bytes 01 00 00 A0 at offsets 4 to 7. One of Alpha's two values is
  // present and Beta's is not, hence 50.00% and 0.00%.
  testing::WriteFileBytes(file, FileWithValues(64, {{4, 0xA0000001}}));
  Open(file);

  EXPECT_EQ(host().Text(IDC_PATH_EDIT), file);
  // Not scanning is also true before the scan has begun, so the wait needs the summary's two
  // columns as well.
  ASSERT_TRUE(PumpUntil([&] { return host().ColumnHeaders().size() == 2 && !dialog().scan.scanning(); }));
  EXPECT_TRUE(catcher_.boxes().empty());
  ASSERT_EQ(host().RowCount(), 2);
  EXPECT_EQ(host().Row(0), (std::vector<std::string>{"Alpha", "50.00%"}));
  EXPECT_EQ(host().Row(1), (std::vector<std::string>{"Beta", "0.00%"}));
  EXPECT_EQ(SendMessageA(host().Control(IDC_PROGRESS), PBM_GETPOS, 0, 0), 100);
  EXPECT_TRUE(host().Enabled(IDC_SCAN));
}

TEST_F(DialogStart, AnArgumentThatCannotBeScannedShowsTheFileError) {
  struct Case {
    const char* name;
    bool tooLong;  // the entry point refused an argument longer than the path field
  };
  for (const Case& c : {Case{"missing file", false}, Case{"argument longer than 259 bytes", true}}) {
    SCOPED_TRACE(c.name);
    WriteDatabase(DatabasePath(), kTwoGroups);
    // The catcher belongs to the fixture and outlives each dialog, so boxes from the previous case
    // would spoil the count of one.
    catcher_.Clear();
    const std::string missing = ScratchPath("does-not-exist.bin");
    // An argument that was too long never reaches the path field: the path stays empty and only
    // the flag tells the dialog about it.
    Open(c.tooLong ? "" : missing, [&](AppContext& context) { context.scanPathRefused = c.tooLong; });
    ASSERT_TRUE(PumpUntil([&] { return !catcher_.boxes().empty(); }));
    // Pumping on after the first box lets a second one, if posted, show up in the count.
    PumpPending();

    ASSERT_EQ(catcher_.boxes().size(), 1u);
    const CaughtBox& box = catcher_.boxes()[0];
    EXPECT_EQ(box.text, Message(kMsgFileLoadError));
    EXPECT_EQ(box.caption, Message(kMsgErrorCaption));
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.owner, host().hwnd());
    EXPECT_FALSE(dialog().scan.scanning());
    EXPECT_TRUE(host().Enabled(IDC_SCAN));
    EXPECT_TRUE(host().ColumnHeaders().empty());
  }
}

TEST_F(DialogStart, ADatabaseThatCannotBeLoadedIsReportedAndCountsNoGroups) {
  struct Case {
    const char* name;
    testing::Bytes file;  // empty: no file at all
    int message;
  };
  const Case cases[] = {
      {"missing", {}, 1},
      {"not a database", testing::Bytes(64, 0x5A), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    catcher_.Clear();
    // Removing the file keeps the missing case independent of the order of the cases. The result
    // is ignored because the file may not exist yet.
    if (c.file.empty())
      std::remove(DatabasePath().c_str());
    else
      testing::WriteFileBytes(DatabasePath(), c.file);
    Open();
    PumpPending();

    ASSERT_EQ(catcher_.boxes().size(), 1u);
    const CaughtBox& box = catcher_.boxes()[0];
    EXPECT_EQ(box.text, Message(c.message));
    EXPECT_EQ(box.caption, Message(kMsgErrorCaption));
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(box.owner, host().hwnd());
    // Start-up went on after the box.
    EXPECT_EQ(host().Text(IDC_GROUP_COUNT), "0");
    EXPECT_EQ(host().Text(IDC_SCAN), Message(kMsgScanButton));
    EXPECT_TRUE(IsWindowVisible(host().hwnd()));
  }
}

}  // namespace
}  // namespace vantorel::gui_testing
