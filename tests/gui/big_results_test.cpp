// Big results in the real dialog: detail views of thousands to millions of hits appear
// without a repaint per row, a group of ten million hits leaves the program running, a
// scan that ran out of hit memory says so over its summary, and the double-clicks and
// focus around them. The time bounds are generous on purpose: they catch a fill that
// costs per row what a repaint costs (minutes), not a slow machine; the figures belong
// to the GUI benchmark.
#include "tests/gui/gui_fixtures.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <set>

#include "scan/result_views.h"
#include "ui/win32/dialog_texts.h"

namespace vantorel::gui_testing {
namespace {

using Cells = std::vector<std::string>;

constexpr long long kGenerousMs = 10000;

// `size` bytes of `value` repeated little-endian, so it is found at every offset that
// is a multiple of 4 and (for a value whose rotations differ) nowhere else.
void WritePatternFile(const std::string& path, std::size_t size, std::uint32_t value) {
  std::vector<char> chunk(1u << 16);
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>(value >> (8 * (i % 4)));
  std::ofstream out(path, std::ios::binary);
  for (std::size_t written = 0; written < size; written += chunk.size())
    out.write(chunk.data(), static_cast<std::streamsize>(std::min(chunk.size(), size - written)));
  ASSERT_TRUE(out.good()) << path;
}

// `size` zero bytes, written as one byte at the end so the file system may keep it sparse.
void WriteZeroFile(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  out.seekp(static_cast<std::streamoff>(size - 1));
  out.put('\0');
  ASSERT_TRUE(out.good()) << path;
}

class BigResults : public DialogTest {
 protected:
  // Double-clicks `row` and returns how long the dialog took to answer.
  long long TimedDoubleClick(int row) {
    const auto start = std::chrono::steady_clock::now();
    host().DoubleClickRow(row);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }
  int SummaryRowOf(const std::string& name) {
    for (int i = 0; i < host().RowCount(); ++i)
      if (host().Row(i)[0] == name) return i;
    ADD_FAILURE() << "no summary row " << name;
    return -1;
  }
};

// The shipped database over a real system file (Wine's ntdll.dll, a PE image): the
// group with the most hits shows them all, in the order the rows function gives, and
// the summary comes back the same.
TEST_F(BigResults, TheBiggestGroupOfARealFileShowsQuickly) {
  Open("", [](AppContext& context) {
    const std::string shipped = testing::BinaryPath("bin/vantorel.mvt");
    ASSERT_LT(shipped.size(), static_cast<std::size_t>(kPathField));
    shipped.copy(context.databasePath, shipped.size());
    context.databasePath[shipped.size()] = '\0';
  });
  char system[MAX_PATH] = {};
  ASSERT_NE(GetSystemDirectoryA(system, MAX_PATH), 0u);
  ScanFile(std::string(system) + "\\ntdll.dll");
  ASSERT_TRUE(dialog().scan.sectionMap().isPeImage != 0);
  const std::vector<Cells> summary = host().Rows();

  std::uint16_t biggest = 0;
  std::size_t most = 0;
  for (std::uint16_t g = 0; g < context().store.groupCount(); ++g) {
    const std::size_t hits = DetailRows(context().store, dialog().scan.hits(), g, dialog().scan.sectionMap()).size();
    if (hits > most) most = hits, biggest = g;
  }
  ASSERT_GT(most, 1000u) << "ntdll.dll should hold a table of some thousand hits";
  std::vector<DetailRow> expected =
      DetailRows(context().store, dialog().scan.hits(), biggest, dialog().scan.sectionMap());
  SortRowsLikeList(expected);

  const int row = SummaryRowOf(context().store.groupNames()[biggest]);
  EXPECT_LT(TimedDoubleClick(row), kGenerousMs);
  ASSERT_EQ(dialog().detailShown, 1);
  ASSERT_EQ(host().RowCount(), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(host().Row(static_cast<int>(i)), expected[i].Cells(true)) << i;

  EXPECT_LT(TimedDoubleClick(0), kGenerousMs);
  EXPECT_EQ(host().Rows(), summary);
}

TEST_F(BigResults, TwoHundredThousandAndTenMillionHitsShowWithoutEndingTheProgram) {
  WriteDatabase(DatabasePath(), {{"Big", {{"pattern", {0x44332211}}}}, {"Other", {{"x", {0x55555555}}}}});
  struct Case {
    std::size_t size;
    const char* lastOffset;
  };
  for (const Case& c : {Case{800000, "000C34FC"}, Case{40u << 20, "027FFFFC"}}) {
    SCOPED_TRACE(c.size);
    const std::string path = ScratchPath("pattern.bin");
    WritePatternFile(path, c.size, 0x44332211);
    Open();
    ScanFile(path);
    const std::vector<Cells> summary = {{"Big", "100.00%"}, {"Other", "0.00%"}};
    ASSERT_EQ(host().Rows(), summary);

    EXPECT_LT(TimedDoubleClick(0), kGenerousMs);
    EXPECT_TRUE(catcher_.boxes().empty());
    ASSERT_EQ(dialog().detailShown, 1);
    ASSERT_EQ(host().RowCount(), static_cast<int>(c.size / 4));
    EXPECT_EQ(host().Row(0), (Cells{"00000000", "44332211", "pattern"}));
    EXPECT_EQ(host().Row(1), (Cells{"00000004", "44332211", "pattern"}));
    EXPECT_EQ(host().Row(host().RowCount() - 1), (Cells{c.lastOffset, "44332211", "pattern"}));
    // The list reads back what it shows, past the rows on screen as well.
    char text[16] = {};
    dialog().resultList.GetCellText(text, sizeof text, host().RowCount() / 2);
    EXPECT_EQ(std::string(text), host().Row(host().RowCount() / 2)[0]);

    // Typing in the list finds offsets by their first digits, whatever the size.
    struct Find {
      const char* text;
      UINT flags;
      int start;
      int row;
    };
    const int last = host().RowCount() - 1;
    const Find finds[] = {
        {"0000001", LVFI_PARTIAL | LVFI_STRING, -1, 4},  // offsets 0x10 to 0x1F: rows 4 to 7
        {c.lastOffset, LVFI_STRING, -1, last},
        {"00000002", LVFI_STRING, -1, -1},  // no hit there
        {"1", LVFI_PARTIAL | LVFI_STRING, -1, -1},
        {"g", LVFI_PARTIAL | LVFI_STRING, -1, -1},
        {"0000000", LVFI_PARTIAL | LVFI_STRING | LVFI_WRAP, 99, 0},
        {"0000000", LVFI_PARTIAL | LVFI_STRING, 99, -1},
    };
    const auto findStart = std::chrono::steady_clock::now();
    for (const Find& f : finds) {
      SCOPED_TRACE(f.text);
      LVFINDINFOA info{};
      info.flags = f.flags;
      info.psz = f.text;
      EXPECT_EQ(SendMessageA(host().Control(IDC_RESULT_LIST), LVM_FINDITEMA, static_cast<WPARAM>(f.start),
                             reinterpret_cast<LPARAM>(&info)),
                f.row);
    }
    std::string lower = c.lastOffset;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    LVFINDINFOA info{};
    info.flags = LVFI_STRING;
    info.psz = lower.c_str();
    EXPECT_EQ(SendMessageA(host().Control(IDC_RESULT_LIST), LVM_FINDITEMA, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(&info)),
              last);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - findStart)
                  .count(),
              kGenerousMs);

    EXPECT_LT(TimedDoubleClick(5), kGenerousMs);
    EXPECT_EQ(host().Rows(), summary);
    info.flags = LVFI_PARTIAL | LVFI_STRING;
    for (const auto& [typed, row] : {std::pair{"o", 1}, std::pair{"B", 0}, std::pair{"x", -1}}) {
      info.psz = typed;
      EXPECT_EQ(SendMessageA(host().Control(IDC_RESULT_LIST), LVM_FINDITEMA, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(&info)),
                row)
          << typed;
    }
  }
}

// Zeros hold the value 0 at every offset: a file of 101 MiB gives more hits than a
// 32-bit process has room for (96 Mi), and the scan stops early.
TEST_F(BigResults, AScanThatRanOutOfHitMemorySaysItIsPartial) {
  WriteDatabase(DatabasePath(), {{"Zero", {{"nothing", {0}}}}, {"Other", {{"x", {0x55555555, 0x66666666}}}}});
  const std::string path = ScratchPath("zeros.bin");
  WriteZeroFile(path, 101u << 20);
  Open();
  ScanFile(path);
  ASSERT_EQ(dialog().scan.outcome(), ScanOutcome::OutOfMemory);
  ASSERT_EQ(catcher_.boxes().size(), 1u);
  EXPECT_EQ(catcher_.boxes()[0].text, kScanStoppedEarlyText);
  EXPECT_EQ(catcher_.boxes()[0].caption, Message(kMsgErrorCaption));
  EXPECT_TRUE(catcher_.boxes()[0].hasIcon);
  EXPECT_EQ(catcher_.boxes()[0].owner, host().hwnd());
  const std::vector<Cells> summary = {{"Other", "0.00%"}, {"Zero", "100.00%"}};
  EXPECT_EQ(host().Rows(), summary);
  EXPECT_TRUE(host().Enabled(IDC_SCAN));

  // The most hits a scan can leave, in one group: they show, or memory runs out and
  // the box says so over the summary; the program goes on either way.
  catcher_.Clear();
  host().DoubleClickRow(1);
  if (dialog().detailShown == 1) {
    EXPECT_TRUE(catcher_.boxes().empty());
    // Every hit the scan kept is a row. How many it kept depends on what else holds
    // the 32-bit address space (Wine's own libraries and locale data among it), so only
    // the rows' agreement with the scan is exact; the bound says the scan got far.
    EXPECT_EQ(static_cast<std::uint64_t>(host().RowCount()), dialog().scan.hits().hitTotal());
    EXPECT_GT(host().RowCount(), 64 << 20);
    EXPECT_EQ(host().Row(1), (Cells{"00000001", "00000000", "nothing"}));
    host().DoubleClickRow(0);
  } else {
    ASSERT_EQ(catcher_.boxes().size(), 1u);
    EXPECT_EQ(catcher_.boxes()[0].text, "Out of memory");
    EXPECT_EQ(catcher_.boxes()[0].caption, "Error");
  }
  EXPECT_EQ(dialog().detailShown, 0);
  EXPECT_EQ(host().Rows(), summary);
  host().DoubleClickRow(0);
  EXPECT_EQ(dialog().detailShown, 1);
  EXPECT_EQ(host().ColumnHeaders().size(), 3u);
  EXPECT_EQ(host().RowCount(), 0);
}

// "" sorts first, so its row is row 0; a double-click below the last row reads "" as
// well, and must open nothing.
TEST_F(BigResults, ADoubleClickOnNoRowOpensNoGroupEvenOneNamedEmpty) {
  WriteDatabase(DatabasePath(), {{"A", {{"a", {0xA0000001}}}}, {"", {{"e", {0xE0000001}}}}});
  const std::string path = ScratchPath("two.bin");
  testing::WriteFileBytes(path, FileWithValues(64, {{0, 0xA0000001}, {8, 0xE0000001}}));
  Open();
  ScanFile(path);
  const std::vector<Cells> summary = {{"", "100.00%"}, {"A", "100.00%"}};
  ASSERT_EQ(host().Rows(), summary);
  for (int row : {-1, 2, 1000}) {
    SCOPED_TRACE(row);
    host().DoubleClickRow(row);
    EXPECT_EQ(dialog().detailShown, 0);
    EXPECT_EQ(host().Text(IDC_STATUS_FIELD), "");
    EXPECT_EQ(host().Rows(), summary);
  }
  host().DoubleClickRow(0);
  EXPECT_EQ(dialog().detailShown, 1);
  EXPECT_EQ(host().Rows(), (std::vector<Cells>{{"00000008", "E0000001", "e"}}));
}

// Scan disables the button that has the focus; when the scan ends the list holds it,
// so the keyboard works again without the mouse.
TEST_F(BigResults, AfterAScanTheListHasTheFocus) {
  WriteDatabase(DatabasePath(), {{"A", {{"a", {0xA0000001}}}}});
  const std::string path = ScratchPath("one.bin");
  testing::WriteFileBytes(path, FileWithValues(64, {{0, 0xA0000001}}));
  Open();
  SetForegroundWindow(host().hwnd());
  SetActiveWindow(host().hwnd());
  SetWindowTextA(host().Control(IDC_PATH_EDIT), path.c_str());
  SetFocus(host().Control(IDC_SCAN));
  ASSERT_EQ(GetFocus(), host().Control(IDC_SCAN));
  host().Press(IDC_SCAN);
  ASSERT_TRUE(host().WaitForScanEnd());
  EXPECT_EQ(GetFocus(), host().Control(IDC_RESULT_LIST));
  // A focus the scan left alone stays where it is.
  SetFocus(host().Control(IDC_PATH_EDIT));
  host().Press(IDC_SCAN);
  ASSERT_TRUE(host().WaitForScanEnd());
  EXPECT_EQ(GetFocus(), host().Control(IDC_PATH_EDIT));
}

// The colours along the list's top rows, where its header stands, as the screen shows
// them (read through the list, so a hidden header shows what is under it).
std::set<COLORREF> HeaderRowColours(HWND list, int height) {
  RECT client{};
  GetClientRect(list, &client);
  std::set<COLORREF> colours;
  HDC dc = GetDC(list);
  for (LONG x = 0; x < client.right; ++x) colours.insert(GetPixel(dc, x, height / 2));
  ReleaseDC(list, dc);
  return colours;
}

// A scan empties the list and takes its columns away; the header must be painted
// again, or the last view's headers stay on screen over the empty list.
TEST_F(BigResults, AScanRepaintsTheEmptiedHeader) {
  WriteDatabase(DatabasePath(), {{"A", {{"a", {0xA0000001}}}}});
  const std::string path = ScratchPath("one.bin");
  testing::WriteFileBytes(path, FileWithValues(64, {{0, 0xA0000001}}));
  Open();
  ScanFile(path);
  HWND header = reinterpret_cast<HWND>(SendMessageA(host().Control(IDC_RESULT_LIST), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  RECT headerRect{};
  GetWindowRect(header, &headerRect);
  const int height = static_cast<int>(headerRect.bottom - headerRect.top);
  HWND list = host().Control(IDC_RESULT_LIST);
  RedrawWindow(host().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ASSERT_GT(HeaderRowColours(list, height).size(), 2u) << "the titles and their edges are painted";
  host().Press(IDC_SCAN);
  RedrawWindow(host().hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_EQ(HeaderRowColours(list, height).size(), 1u) << "an empty list shows nothing but its background";
  ASSERT_TRUE(host().WaitForScanEnd());
  RedrawWindow(host().hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  EXPECT_GT(HeaderRowColours(list, height).size(), 2u) << "the summary's titles are back";
  EXPECT_EQ(host().ColumnHeaders().size(), 2u);
}

}  // namespace
}  // namespace vantorel::gui_testing
