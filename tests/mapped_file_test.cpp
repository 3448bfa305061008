#include "store/mapped_file.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace vantorel {
namespace {

using testing::Bytes;
using testing::TempDir;

TEST(MappedFile, OpenReadOfMissingAndEmptyFilesFailsClosed) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path("empty"), {});
  for (const char* name : {"missing", "empty"}) {
    SCOPED_TRACE(name);
    MappedFile file;
    EXPECT_EQ(file.OpenRead(dir.Path(name).c_str()), nullptr);
    EXPECT_FALSE(file.IsOpen());
    file.Close();
    file.Close();
  }
  MappedFile folder;
  EXPECT_EQ(folder.OpenRead(dir.root().string().c_str()), nullptr);
}

TEST(MappedFile, OpenReadSeesTheWholeFile) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path("four"), {1, 2, 3, 4});
  MappedFile file;
  const std::uint8_t* view = file.OpenRead(dir.Path("four").c_str());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(file.size(), 4u);
  EXPECT_EQ(Bytes(view, view + 4), (Bytes{1, 2, 3, 4}));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.size(), 4u);  // the size stays after Close
}

TEST(MappedFile, CreateWriteGivesExactlyTheSizeZeroFilled) {
  TempDir dir;
  const std::string path = dir.Path("out");
  testing::WriteFileBytes(path, Bytes(100, 0xAB));
  {
    MappedFile file;
    std::uint8_t* view = file.CreateWrite(path.c_str(), 10);
    ASSERT_NE(view, nullptr);
    view[0] = 0x42;
    EXPECT_TRUE(file.Flush());
  }  // destruction closes and the data reach the file
  Bytes expected(10, 0);
  expected[0] = 0x42;
  EXPECT_EQ(testing::ReadFileBytes(path), expected);
}

TEST(MappedFile, MoveTransfersOwnership) {
  TempDir dir;
  testing::WriteFileBytes(dir.Path("f"), {9, 8, 7, 6});
  MappedFile a;
  ASSERT_NE(a.OpenRead(dir.Path("f").c_str()), nullptr);
  MappedFile b = std::move(a);
  EXPECT_FALSE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  EXPECT_EQ(b.view()[3], 6);
}

}  // namespace
}  // namespace vantorel
