// The entry point's pure steps: the database path beside the program and the copy of
// the first argument into the 260-byte path field.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ui/win32/app_context.h"
#include "ui/win32/startup.h"

namespace vantorel {
namespace {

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
