// The entry point's pure steps: the database path beside the program and the copy of
// the first argument into the 260-byte path field.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/win32/app_context.h"
#include "ui/win32/startup.h"

namespace vantorel {
namespace {

TEST(DatabasePathFor, ReplacesWhatFollowsTheLastDotOfTheFileName) {
  struct Case {
    const char* module;
    const char* database;
  };
  const Case cases[] = {
      {"D:\\Tools\\scan.exe", "D:\\Tools\\scan.mvt"},
      {"D:\\a.b\\tool.exe", "D:\\a.b\\tool.mvt"},
      {"D:\\a.b\\tool.tar.exe", "D:\\a.b\\tool.tar.mvt"},
      {"D:\\a.b\\tool.", "D:\\a.b\\tool.mvt"},
      // No dot in the file name: the folder's dot is not the file's.
      {"D:\\a.b\\tool", "D:\\a.b\\tool.mvt"},
      {"tool", "tool.mvt"},
      {"Z:/home/u.v/vantorel", "Z:/home/u.v/vantorel.mvt"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(DatabasePathFor(c.module), c.database);
  }
}

TEST(CopyIntoField, CopiesWhatFitsAndRefusesTheRestWithoutWritingPastTheField) {
  // A guard byte after the field shows any write past it.
  struct Guarded {
    char field[kPathField];
    char guard;
  };
  const std::string longest(kPathField - 1, 'a');
  const std::string tooLong(kPathField, 'b');

  Guarded fits{};
  fits.guard = 'G';
  EXPECT_TRUE(CopyIntoField(longest, fits.field));
  EXPECT_EQ(std::string(fits.field), longest);
  EXPECT_EQ(fits.guard, 'G');

  Guarded refused{};
  refused.field[0] = 'x';
  refused.guard = 'G';
  EXPECT_FALSE(CopyIntoField(tooLong, refused.field));
  EXPECT_EQ(refused.field[0], '\0');
  EXPECT_EQ(refused.guard, 'G');

  char empty[4] = {'x', 'y', 'z', 'w'};
  EXPECT_TRUE(CopyIntoField("", empty));
  EXPECT_EQ(empty[0], '\0');
}

}  // namespace
}  // namespace vantorel
