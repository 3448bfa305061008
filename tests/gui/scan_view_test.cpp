// Scanning from the real dialog: the summary of a file with known hits, the detail
// views of a plain file and of a PE image and the way back, refused scans, double-
// clicks while a scan runs, and closing the dialog in the middle of a scan.
#include "tests/gui/gui_fixtures.h"

#include <commctrl.h>

#include "tests/pe_builder.h"

namespace vantorel::gui_testing {
namespace {

using Cells = std::vector<std::string>;

const std::string kDelta = "\xC4\xE5\xEB\xFC\xF2\xE0";  // "Дельта" in code page 1251
const std::string kValueHeader = "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5";        // "Значение"
const std::string kDescriptionHeader = "\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5";  // "Описание"
const std::string kSectionHeader = "\xD1\xE5\xEA\xF6\xE8\xFF";              // "Секция"

// In store order; the list shows them sorted by name, Latin before Cyrillic and
// letter case aside.
const std::vector<GroupSpec> kGroups = {
    {"beta", {{"calc", {0xB0000001, 0xB0000002}}}},
    {"Alpha", {{"initialization", {0xA0000001, 0xA0000002, 0xA0000003}}}},
    {"Gamma", {{"x", {0xC0000001}}}},
    {kDelta, {{"d", {0xD0000001, 0xD0000002, 0xD0000003}}}},
};

class ScanView : public DialogTest {
 protected:
  void SetUp() override { WriteDatabase(DatabasePath(), kGroups); }

  std::vector<Cells> Rows() const { return host().Rows(); }
  // A plain file: Alpha's second value twice and its first once, one value of beta
  // and one of Delta; nothing of Gamma.
  std::string PlainFile() {
    const std::string path = ScratchPath("plain.bin");
    testing::WriteFileBytes(path, FileWithValues(256, {{0x08, 0xA0000002},
                                                        {0x20, 0xA0000001},
                                                        {0x30, 0xA0000002},
                                                        {0x50, 0xB0000001},
                                                        {0x60, 0xD0000001}}));
    return path;
  }
  const std::vector<Cells> kSummary = {
      {"Alpha", "66.66%"}, {"beta", "50.00%"}, {"Gamma", "0.00%"}, {kDelta, "33.33%"}};
};

TEST_F(ScanView, SummaryAndDetailOfAPlainFile) {
  Open();
  ScanFile(PlainFile());
  EXPECT_TRUE(catcher_.boxes().empty());
  EXPECT_EQ(host().ColumnHeaders(), (Cells{Message(kMsgGroupNameHeader), "%"}));
  EXPECT_EQ(Rows(), kSummary);

  host().DoubleClickRow(0);
  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), "Alpha");
  EXPECT_EQ(host().ColumnHeaders(), (Cells{"Offset", kValueHeader, kDescriptionHeader}));
  // Sorted by offset, whatever order the entries and their hit lists had.
  EXPECT_EQ(Rows(), (std::vector<Cells>{{"00000008", "A0000002", "initialization"},
                                        {"00000020", "A0000001", "initialization"},
                                        {"00000030", "A0000002", "initialization"}}));

  // Anywhere in the detail view, a double-click goes back to a fresh summary.
  host().DoubleClickRow(-1);
  EXPECT_EQ(dialog().detailShown, 0);
  EXPECT_EQ(Rows(), kSummary);
  EXPECT_TRUE(host().Visible(IDC_PROGRESS));
  EXPECT_FALSE(host().Visible(IDC_STATUS_FIELD));

  // A Cyrillic name is found again from the list's cell text.
  host().DoubleClickRow(3);
  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), kDelta);
  EXPECT_EQ(Rows(), (std::vector<Cells>{{"00000060", "D0000001", "d"}}));
}

TEST_F(ScanView, DetailOfAPeImageHasAddressAndSection) {
  testing::PeImage image;
  image.sections.push_back({".text", 0x1000, 0x200, 0x200});
  testing::Bytes bytes = testing::BuildPeImage(image);
  testing::Put32(bytes, 0x210, 0xA0000001);  // inside .text
  testing::Put32(bytes, 0x40, 0xA0000002);   // in the headers, outside every section
  const std::string path = ScratchPath("image.exe");
  testing::WriteFileBytes(path, bytes);
  Open();
  ScanFile(path);

  host().DoubleClickRow(0);
  EXPECT_EQ(host().ColumnHeaders(), (Cells{"Offset", "RVA", kSectionHeader, kValueHeader, kDescriptionHeader}));
  EXPECT_EQ(Rows(), (std::vector<Cells>{{"00000040", "", "", "A0000002", "initialization"},
                                        {"00000210", ".00401010", ".text", "A0000001", "initialization"}}));
}

TEST_F(ScanView, DoubleClicksThatSwitchNoView) {
  Open();
  const std::string file = PlainFile();
  SetWindowTextA(host().Control(IDC_PATH_EDIT), file.c_str());
  host().Press(IDC_SCAN);
  ASSERT_TRUE(dialog().scan.scanning());

  // While the worker owns the hits a double-click only swaps the bar for the field.
  host().DoubleClickRow(0);
  EXPECT_FALSE(host().Visible(IDC_PROGRESS));
  EXPECT_TRUE(host().Visible(IDC_STATUS_FIELD));
  EXPECT_EQ(dialog().detailShown, 0);
  EXPECT_TRUE(host().ColumnHeaders().empty());
  ASSERT_TRUE(host().WaitForScanEnd());
  EXPECT_EQ(Rows(), kSummary);
  EXPECT_FALSE(host().Visible(IDC_PROGRESS));  // until the next Scan command
  EXPECT_TRUE(host().Visible(IDC_STATUS_FIELD));

  host().Press(IDC_SCAN);
  EXPECT_TRUE(host().Visible(IDC_PROGRESS));
  EXPECT_FALSE(host().Visible(IDC_STATUS_FIELD));
  ASSERT_TRUE(host().WaitForScanEnd());

  // A double-click below the last row: the field shows, empty; the summary stays.
  host().DoubleClickRow(-1);
  EXPECT_EQ(dialog().detailShown, 0);
  EXPECT_TRUE(host().Visible(IDC_STATUS_FIELD));
  EXPECT_EQ(host().Text(IDC_STATUS_FIELD), "");
  EXPECT_EQ(Rows(), kSummary);
}

TEST_F(ScanView, RefusedScansShowTheirErrorAndKeepTheResults) {
  struct Case {
    const char* name;
    testing::Bytes bytes;  // written to the file; no file when `exists` is false
    bool exists;
    bool emptyPath;
    int message;
  };
  const Case cases[] = {
      {"empty path", {}, false, true, kMsgChooseFileFirst},
      {"missing file", {}, false, false, kMsgFileLoadError},
      {"empty file", {}, true, false, kMsgFileLoadError},
      {"three bytes", {1, 2, 3}, true, false, kMsgFileTooShort},
  };
  Open();
  ScanFile(PlainFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    catcher_.Clear();
    const std::string path = ScratchPath(std::string("refused-") + std::to_string(c.message) + c.name);
    if (c.exists) testing::WriteFileBytes(path, c.bytes);
    SetWindowTextA(host().Control(IDC_PATH_EDIT), c.emptyPath ? "" : path.c_str());
    host().Press(IDC_SCAN);
    PumpPending();

    ASSERT_EQ(catcher_.boxes().size(), 1u);
    EXPECT_EQ(catcher_.boxes()[0].text, Message(c.message));
    EXPECT_EQ(catcher_.boxes()[0].caption, Message(kMsgErrorCaption));
    EXPECT_TRUE(catcher_.boxes()[0].hasIcon);
    EXPECT_EQ(catcher_.boxes()[0].owner, host().hwnd());
    EXPECT_FALSE(dialog().scan.scanning());
    EXPECT_TRUE(host().Enabled(IDC_SCAN));
    EXPECT_EQ(Rows(), kSummary);
  }
}

TEST_F(ScanView, ATypedPathLongerThanTheFieldIsRefusedNotCut) {
  // A file whose path is exactly 259 bytes, and a typed path that starts with it: cut
  // to the field, the typed path would scan that other file.
  const std::string folder = ScratchPath("");
  const std::string fits = folder + std::string(kPathField - 1 - folder.size(), 'f');
  ASSERT_EQ(fits.size(), static_cast<std::size_t>(kPathField - 1));
  testing::WriteFileBytes(fits, FileWithValues(64, {{0, 0xA0000001}}));
  ASSERT_TRUE(testing::PathExists(fits));
  Open();
  SetWindowTextA(host().Control(IDC_PATH_EDIT), (fits + "-longer").c_str());
  host().Press(IDC_SCAN);
  PumpPending();

  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, Message(kMsgFileLoadError));
  EXPECT_FALSE(dialog().scan.scanning());
  EXPECT_TRUE(host().ColumnHeaders().empty());
}

TEST_F(ScanView, ClosingDuringAScanLetsItFinishFirst) {
  // Big enough that the worker has many progress steps ahead when the close comes.
  const std::string path = ScratchPath("big.bin");
  testing::WriteFileBytes(path, FileWithValues(8u << 20, {{0x100, 0xA0000001}, {(8u << 20) - 4, 0xB0000001}}));
  Open();
  SetWindowTextA(host().Control(IDC_PATH_EDIT), path.c_str());
  host().Press(IDC_SCAN);
  ASSERT_TRUE(dialog().scan.scanning());

  SendMessageA(host().hwnd(), WM_CLOSE, 0, 0);

  // When WM_CLOSE returns the scan has ended: the worker is done with the store and
  // the file, which the program destroys after the dialog.
  EXPECT_FALSE(dialog().scan.scanning());
  EXPECT_TRUE(dialog().scan.view().empty());
  EXPECT_FALSE(IsWindowVisible(host().hwnd()));
  EXPECT_EQ(Rows(), (std::vector<Cells>{{"Alpha", "33.33%"}, {"beta", "50.00%"}, {"Gamma", "0.00%"}, {kDelta, "0.00%"}}));
  EXPECT_EQ(SendMessageA(host().Control(IDC_PROGRESS), PBM_GETPOS, 0, 0), 100);
}

}  // namespace
}  // namespace vantorel::gui_testing
