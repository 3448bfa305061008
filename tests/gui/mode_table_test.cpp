// The dialog's modes and views: which control is shown and enabled in the summary
// view, the detail view and add-group mode, while a scan runs and after it, and the
// keys and commands that must change nothing.
#include "tests/gui/gui_fixtures.h"

namespace vantorel::gui_testing {
namespace {

const std::vector<GroupSpec> kGroups = {
    {"Alpha", {{"first", {0xA0000001, 0xA0000002}}}},
    {"Beta", {{"second", {0xB0000001}}}},
};

const std::vector<ControlState> kSummaryView = {
    {IDC_SELECT_FILE, true, 1}, {IDC_PATH_EDIT, true},        {IDC_SCAN, true, 1},
    {IDC_ADD_GROUP, true, 1},   {IDC_PROGRESS, true},         {IDC_RESULT_LIST, true},
    {IDC_DEFINITION_EDIT, false}, {IDC_STATUS_FIELD, false},  {IDC_GROUP_COMBO, false},
    {IDC_GROUP_COUNT, true},
};
const std::vector<ControlState> kDetailView = {
    {IDC_SELECT_FILE, true, 1}, {IDC_PATH_EDIT, true},        {IDC_SCAN, true, 1},
    {IDC_ADD_GROUP, true, 1},   {IDC_PROGRESS, false},        {IDC_RESULT_LIST, true},
    {IDC_DEFINITION_EDIT, false}, {IDC_STATUS_FIELD, true},   {IDC_GROUP_COMBO, false},
    {IDC_GROUP_COUNT, true},
};
const std::vector<ControlState> kAddGroupMode = {
    {IDC_SELECT_FILE, true, 0}, {IDC_PATH_EDIT, false},       {IDC_SCAN, true, 1},
    {IDC_ADD_GROUP, true, 1},   {IDC_PROGRESS, false},        {IDC_RESULT_LIST, false},
    {IDC_DEFINITION_EDIT, true}, {IDC_STATUS_FIELD, true},    {IDC_GROUP_COMBO, true},
    {IDC_GROUP_COUNT, true},
};

// The frame and the credit label have no id; both are always shown, the label disabled.
void ExpectFrameAndLabel(const DialogHost& host) {
  int seen = 0;
  for (HWND child = GetWindow(host.hwnd(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (static_cast<WORD>(GetDlgCtrlID(child)) != 0xFFFF) continue;
    ++seen;
    EXPECT_TRUE(IsWindowVisible(child));
    char name[32] = {};
    GetClassNameA(child, name, sizeof name);
    if (lstrcmpiA(name, "Static") == 0) {
      EXPECT_FALSE(IsWindowEnabled(child));
      char text[32] = {};
      GetWindowTextA(child, text, sizeof text);
      EXPECT_STREQ(text, "Vantorel");
    }
  }
  EXPECT_EQ(seen, 2);
}

class ModeTable : public DialogTest {
 protected:
  void SetUp() override {
    WriteDatabase(DatabasePath(), kGroups);
    file_ = ScratchPath("hits.bin");
    testing::WriteFileBytes(file_, FileWithValues(256, {{8, 0xA0000001}, {40, 0xB0000001}}));
  }
  std::string file_;
};

TEST_F(ModeTable, EachViewAndModeShowsItsControls) {
  Open();
  ScanFile(file_);
  {
    SCOPED_TRACE("summary view");
    ExpectControls(host(), kSummaryView);
    ExpectFrameAndLabel(host());
  }
  host().DoubleClickRow(0);
  {
    SCOPED_TRACE("detail view");
    ASSERT_EQ(dialog().detailShown, 1);
    ExpectControls(host(), kDetailView);
    EXPECT_EQ(host().Text(IDC_STATUS_FIELD), "Alpha");
    ExpectFrameAndLabel(host());
  }
  host().Press(IDC_ADD_GROUP);
  {
    SCOPED_TRACE("add-group mode, entered from the detail view");
    ExpectControls(host(), kAddGroupMode);
    EXPECT_EQ(host().Text(IDC_STATUS_FIELD), "");
    ExpectFrameAndLabel(host());
  }
  host().Press(IDC_SCAN);
  {
    // Leaving shows the progress bar and hides the status field whatever the list
    // holds; the list still holds the detail view, and no scan was started.
    SCOPED_TRACE("back in scan mode");
    ExpectControls(host(), kSummaryView);
    EXPECT_FALSE(dialog().scan.scanning());
    EXPECT_EQ(dialog().detailShown, 1);
    EXPECT_EQ(host().ColumnHeaders().size(), 3u);
    EXPECT_EQ(SendMessageA(host().Control(IDC_GROUP_COMBO), CB_GETCOUNT, 0, 0), 0);
  }
  host().DoubleClickRow(0);
  {
    SCOPED_TRACE("the next double-click goes back to the summary");
    EXPECT_EQ(dialog().detailShown, 0);
    EXPECT_EQ(host().ColumnHeaders().size(), 2u);
    ExpectControls(host(), kSummaryView);
  }
}

TEST_F(ModeTable, ScanIsDisabledWhileAScanRunsInEitherMode) {
  Open();
  SetWindowTextA(host().Control(IDC_PATH_EDIT), file_.c_str());
  // The worker's first progress step is a send to this thread, so until this thread
  // handles messages again the scan cannot end.
  host().Press(IDC_SCAN);
  ASSERT_TRUE(dialog().scan.scanning());
  EXPECT_FALSE(host().Enabled(IDC_SCAN));
  EXPECT_TRUE(host().Enabled(IDC_SELECT_FILE));
  EXPECT_TRUE(host().Enabled(IDC_ADD_GROUP));
  EXPECT_TRUE(host().ColumnHeaders().empty());

  host().Press(IDC_ADD_GROUP);
  EXPECT_NE(dialog().addGroupMode, 0);
  EXPECT_FALSE(host().Enabled(IDC_SCAN));

  // The end of the scan fills the hidden list and enables Scan; the mode stays.
  ASSERT_TRUE(host().WaitForScanEnd());
  EXPECT_TRUE(host().Enabled(IDC_SCAN));
  EXPECT_NE(dialog().addGroupMode, 0);
  ExpectControls(host(), kAddGroupMode);
  EXPECT_EQ(host().RowCount(), 2);
  EXPECT_TRUE(catcher_.boxes().empty());
}

TEST_F(ModeTable, EnterEscapeAndEscapeInTheEditorChangeNothing) {
  Open();
  host().Press(IDC_ADD_GROUP);
  const std::string typed = "name=\"G\"\r\n";
  host().SetEditorText(typed);
  HWND editor = host().Control(IDC_DEFINITION_EDIT);
  SetFocus(editor);

  // A multi-line edit in a dialog would post WM_CLOSE for Escape; the subclass keeps
  // it from the edit and moves the focus instead.
  SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  EXPECT_EQ(GetFocus(), host().Control(IDC_ADD_GROUP));
  // What the dialog manager sends for Escape and Enter elsewhere.
  host().Press(IDCANCEL);
  host().Press(IDOK);
  PumpPending();  // a posted WM_CLOSE would be handled by now

  EXPECT_TRUE(IsWindowVisible(host().hwnd()));
  EXPECT_EQ(host().Text(IDC_DEFINITION_EDIT), typed);
  ExpectControls(host(), kAddGroupMode);
  EXPECT_TRUE(catcher_.boxes().empty());
}

TEST_F(ModeTable, CancelledFileChoiceEmptiesThePath) {
  Open();
  const std::string previous = file_;
  SetWindowTextA(host().Control(IDC_PATH_EDIT), previous.c_str());
  previous.copy(context().scanPath, previous.size());
  context().scanPath[previous.size()] = '\0';

  host().Press(IDC_SELECT_FILE);  // the catcher cancels the open-file dialog

  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_TRUE(catcher_.boxes()[0].isFileDialog);
  EXPECT_EQ(catcher_.boxes()[0].owner, host().hwnd());
  EXPECT_EQ(host().Text(IDC_PATH_EDIT), "");
  EXPECT_EQ(context().scanPath[0], '\0');
  EXPECT_FALSE(dialog().scan.scanning());  // choosing a file starts no scan
}

}  // namespace
}  // namespace vantorel::gui_testing
