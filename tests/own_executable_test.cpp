// The section map on a real PE image we did not hand-build: in the Windows build, the
// test executable itself, as mingw-w64's linker wrote it.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "scan/section_map.h"
#include "store/mapped_file.h"

namespace vantorel {
namespace {

TEST(OwnExecutable, IsReadAsAPeImageOnlyWhereItIsOne) {
  const std::string self = ModulePath();
  ASSERT_FALSE(self.empty());
  MappedFile file;
  ASSERT_NE(file.OpenRead(self.c_str()), nullptr);
  SectionMap map;
  map.BuildSectionMap(file.bytes());
#ifdef _WIN32
  ASSERT_EQ(map.isPeImage, 1);
  EXPECT_FALSE(map.is64);
  EXPECT_EQ(map.imageBase, 0x400000u);  // the linker's default for an i686 .exe
  int text = -1;
  for (int i = 0; i < map.sectionCount; ++i) {
    if (map.SectionName(i) == ".text") text = i;
  }
  ASSERT_GE(text, 0);
  const SectionRecord& record = map.sections[static_cast<std::size_t>(text)];
  int index = -1;
  // The first byte of the code translates to the image base plus the section's address.
  EXPECT_EQ(map.TranslateOffset(record.pointerToRawData(), index), 0x400000u + record.virtualAddress());
  EXPECT_EQ(map.SectionName(index), ".text");
  // The DOS header holds no address.
  EXPECT_EQ(map.TranslateOffset(0, index), 0u);
  EXPECT_EQ(index, -1);
#else
  EXPECT_EQ(map.isPeImage, 0);  // an ELF file is plain data
  EXPECT_EQ(map.sectionCount, 0);
#endif
}

}  // namespace
}  // namespace vantorel
