// The dialog scans a file of 4 GiB - 1 bytes, far more than its 32-bit address space
// could map at once, through a moving window: the summary and the detail view show the
// values across window edges and at the last offset. The file is sparse.
#include "tests/gui/gui_fixtures.h"

#include "tests/win32/sparse_file.h"

namespace vantorel::gui_testing {
namespace {

using Cells = std::vector<std::string>;

class BigFile : public DialogTest {};

TEST_F(BigFile, AFileOfFourGibibytesLessOneIsScannedToItsLastOffset) {
  constexpr std::uint64_t kSize = 0xFFFFFFFFu;
  constexpr std::uint64_t kWindow = 64u << 20;
  WriteDatabase(DatabasePath(), {{"Tail", {{"t", {0x7A000001, 0x7A000002, 0x7A000003, 0x7A000004}}}},
                                 {"Absent", {{"a", {0x7B000001}}}}});
  const std::string path = ScratchPath("big.bin");
  ASSERT_TRUE(testing::MakeSparseFile(path, kSize,
                                      {{20 * kWindow - 1, 0x7A000001},
                                       {0x80000000u, 0x7A000002},
                                       {63 * kWindow - 2, 0x7A000003},
                                       {kSize - 4, 0x7A000004}}));
  Open();
  ScanFile(path);
  EXPECT_EQ(dialog().scan.outcome(), ScanOutcome::Complete);
  EXPECT_TRUE(catcher_.boxes().empty());
  EXPECT_EQ(host().Rows(), (std::vector<Cells>{{"Absent", "0.00%"}, {"Tail", "100.00%"}}));
  host().DoubleClickRow(1);
  EXPECT_EQ(host().Rows(), (std::vector<Cells>{{"4FFFFFFF", "7A000001", "t"},
                                               {"80000000", "7A000002", "t"},
                                               {"FBFFFFFE", "7A000003", "t"},
                                               {"FFFFFFFB", "7A000004", "t"}}));
}

}  // namespace
}  // namespace vantorel::gui_testing
