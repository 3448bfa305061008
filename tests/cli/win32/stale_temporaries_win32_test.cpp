// Under Windows (Wine): the temporary files a killed writer left beside a database go
// when the next vantorel add takes the lock, and only they: a file some process holds
// open (as a writer holds its own, unshared), a live process's, a read-only one, a
// folder and names that are not a save's stay.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class StaleTemporariesTest : public CliTest {};

TEST_F(StaleTemporariesTest, TheNextAddRemovesOnlyTheLeftoversOfGoneWriters) {
  AddGroups("db.mvt", {"name = \"G\"\ninit = { 1 }\n"});
  Write("more.def", "name = \"H\"\ninit = { 2 }\n");
  // Process ids are small multiples of 4: no process has this one.
  const std::string gone = "7ffffff0";
  char self[16];
  std::snprintf(self, sizeof self, "%lx", static_cast<unsigned long>(GetCurrentProcessId()));
  const std::string leftover = Write("db.mvt." + gone + ".0.tmp", "left by a killed writer");
  const std::string held = Write("db.mvt." + gone + ".1.tmp", "being written");
  const std::string readOnly = Write("db.mvt." + gone + ".2.tmp", "read-only");
  const std::vector<std::string> kept = {
      held,
      readOnly,
      Write("db.mvt." + std::string(self) + ".0.tmp", "a live process's"),
      Write("db.mvt." + gone + ".x.tmp", "not a save's name"),
      Write("db.mvt." + gone + ".tmp", "not a save's name"),
      Write("other.mvt." + gone + ".0.tmp", "another database's"),
  };
  ASSERT_TRUE(CreateDirectoryA(dir_.Path("db.mvt." + gone + ".3.tmp").c_str(), nullptr));
  ASSERT_TRUE(SetFileAttributesA(dir_.Path(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE open = CreateFileA(dir_.Path(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(open, INVALID_HANDLE_VALUE);

  const ChildResult added = Vantorel({"add", "--db", "db.mvt", "more.def"});
  CloseHandle(open);
  SetFileAttributesA(dir_.Path(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  ASSERT_EQ(added.exitCode, 0) << Describe(added);
  EXPECT_FALSE(Exists(leftover));
  for (const std::string& name : kept) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_TRUE(Exists("db.mvt." + gone + ".3.tmp"));
  EXPECT_EQ(Lines(Vantorel({"groups", "--db", "db.mvt"}).out), (std::vector<std::string>{"    1  G", "    1  H"}));
}

}  // namespace
}  // namespace vantorel::testing
