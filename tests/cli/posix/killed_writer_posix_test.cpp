// A vantorel add that dies in the middle of writing its temporary file (a real process,
// ended by SIGXFSZ at a file-size limit just below the database's size) leaves that
// file and the old database; the next add or remove, holding the lock, removes it and
// saves as usual.
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class KilledWriterTest : public CliTest {};

TEST_F(KilledWriterTest, TheNextWriterRemovesWhatAKilledOneLeft) {
  // A group of 4,000 numbers: a database of about 24 KB.
  std::string numbers;
  for (int i = 0; i < 4000; ++i) numbers += " " + std::to_string(0x10000 + i * 3);
  Write("big.def", "name = \"Big\"\ncalc = {" + numbers + " }\n");
  AddGroups("db.mvt", {"name = \"Small\"\ninit = { 1 }\n"});
  const std::string before = Read("db.mvt");

  ChildRun run;
  run.program = VANTOREL_CLI_PATH;
  run.environment = {"LC_ALL", "LC_MESSAGES", "LANG=C"};
  run.arguments = {"add", "--db", "db.mvt", "big.def"};
  run.workingDirectory = dir_.root().string();
  run.fileSizeLimit = 8192;
  const ChildResult killed = RunChild(run);
  ASSERT_EQ(killed.exitCode, 128 + SIGXFSZ) << Describe(killed);
  EXPECT_EQ(Read("db.mvt"), before);
  ASSERT_EQ(TemporariesIn(dir_), 1);

  const ChildResult added = Vantorel({"add", "--db", "db.mvt", "big.def"});
  ASSERT_EQ(added.exitCode, 0) << Describe(added);
  EXPECT_EQ(TemporariesIn(dir_), 0);
  EXPECT_EQ(Lines(Vantorel({"groups", "--db", "db.mvt"}).out),
            (std::vector<std::string>{"    1  Small", " 4000  Big"}));

  // remove cleans up the same way.
  Write("again.def", "name = \"Again\"\ncalc = {" + numbers + " }\n");
  run.arguments = {"add", "--db", "db.mvt", "again.def"};
  ASSERT_EQ(RunChild(run).exitCode, 128 + SIGXFSZ);
  ASSERT_EQ(TemporariesIn(dir_), 1);
  const ChildResult removed = Vantorel({"remove", "--db", "db.mvt", "Small"});
  ASSERT_EQ(removed.exitCode, 0) << Describe(removed);
  EXPECT_EQ(TemporariesIn(dir_), 0);
}

}  // namespace
}  // namespace vantorel::testing
