/*
 * Compares database paths worked out from program paths, as plain text and without touching a
 * file. Both functions give the file name the extension "mvt"; the second also drops a trailing
 * "-cli", so that two programs in one folder reach the same database.
 */
#include "store/database_path.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

// Only a dot after the last separator counts, and of several the last one: "tool.tar.exe" becomes
// "tool.tar.mvt". An empty path stays empty.
TEST(DatabasePath, ReplacesTheFileNamesExtension) {
  struct Case {
    const char* module;
    const char* database;
  } cases[] = {
      {"D:\\Tools\\scan.exe", "D:\\Tools\\scan.mvt"},
      {"D:\\a.b\\tool.exe", "D:\\a.b\\tool.mvt"},
      {"D:\\a.b\\tool", "D:\\a.b\\tool.mvt"},  // no dot in the name: never cut the folder
      {"C:\\x\\tool.", "C:\\x\\tool.mvt"},
      {"/usr/bin/vantorel", "/usr/bin/vantorel.mvt"},
      {"/opt/v.2/vantorel.bin.exe", "/opt/v.2/vantorel.bin.mvt"},
      {"vantorel", "vantorel.mvt"},
      {"D:\\a.b\\tool.tar.exe", "D:\\a.b\\tool.tar.mvt"},
      {"Z:/home/u.v/vantorel", "Z:/home/u.v/vantorel.mvt"},
      {"D:tool", "D:tool.mvt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DatabasePathFor(c.module), c.database) << c.module;
}

// The suffix goes only when it ends the stem and something is left before it.
TEST(DatabasePath, TheConsoleProgramSharesTheDialogsDatabase) {
  struct Case {
    const char* module;
    const char* database;
  } cases[] = {
      {"Z:\\vantorel\\vantorel-cli.exe", "Z:\\vantorel\\vantorel.mvt"},
      {"/usr/bin/vantorel-cli", "/usr/bin/vantorel.mvt"},
      {"D:\\a-cli.b\\tool.exe", "D:\\a-cli.b\\tool.mvt"},  // a folder's "-cli" is kept
      {"D:\\x\\-cli.exe", "D:\\x\\-cli.mvt"},            // nothing would be left of the stem
      {"/usr/bin/vantorel", "/usr/bin/vantorel.mvt"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DatabasePathForProgram(c.module), c.database) << c.module;
}

}  // namespace
}  // namespace vantorel
