// vantorel add, show and groups against database files the tests make: a new file is
// created, a group added is shown back as definition text that adds again to the same
// group, a taken name or a failed save is reported with its message and exit 1 and
// changes nothing, a damaged file is kept aside as .bak, a file that is no database is
// left alone.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class DatabaseTest : public CliTest {};

// Keywords in any case, Cyrillic, a value written twice, the extremes and every number
// notation. No quote in the name: the listing writes names as they are, undoubled.
const char* const kRoundTripDefinition =
    "// a group to show back\n"
    "name = \"Проверка, ещё раз\"\n"
    "INIT = { 0, FFFFFFFF, 0x12345678 }\n"
    "\"описание; с // внутри\" = { $DEADBEEF, 0BADF00Dh, 12345678 }\n"
    "null = { 7 }\n";

TEST_F(DatabaseTest, AddCreatesTheDatabaseAndShowGivesTheGroupBack) {
  const std::string definition = Write("group.def", kRoundTripDefinition);
  const ChildResult added = Vantorel({"add", "--db", "new.mvt", definition});
  ASSERT_EQ(added.exitCode, 0) << Describe(added);
  EXPECT_EQ(Lines(added.out), (std::vector<std::string>{text::kNoErrors, std::string("new.mvt: ") + text::kSaved}));
  EXPECT_EQ(added.err, "");
  ASSERT_TRUE(Exists("new.mvt"));

  const ChildResult listed = Vantorel({"groups", "--db", "new.mvt"});
  EXPECT_EQ(listed.exitCode, 0) << Describe(listed);
  // Seven references, 0x12345678 counted twice.
  EXPECT_EQ(Lines(listed.out), (std::vector<std::string>{"    7  Проверка, ещё раз"}));

  const std::string group = "Проверка, ещё раз";
  const ChildResult shown = Vantorel({"show", "--db", "new.mvt", group});
  ASSERT_EQ(shown.exitCode, 0) << Describe(shown);
  for (const char* part : {"name=\"Проверка, ещё раз\"", "\"initialization\"", "\"описание; с // внутри\"", "\"\"",
                           "0x00000000", "0xFFFFFFFF", "0x12345678", "0xDEADBEEF", "0x0BADF00D", "0x00000007"}) {
    EXPECT_NE(shown.out.find(part), std::string::npos) << part << "\n" << shown.out;
  }
  // The text shown is a definition of the same values: added to a second database and
  // shown again it reads the same. The value written twice is shown once, so the copy
  // has one reference less.
  const ChildResult readded = Vantorel({"add", "--db", "copy.mvt", "-"}, shown.out);
  ASSERT_EQ(readded.exitCode, 0) << Describe(readded);
  const ChildResult shownAgain = Vantorel({"show", "--db", "copy.mvt", group});
  EXPECT_EQ(shownAgain.out, shown.out);
  EXPECT_EQ(Lines(Vantorel({"groups", "--db", "copy.mvt"}).out),
            (std::vector<std::string>{"    6  Проверка, ещё раз"}));
}

TEST_F(DatabaseTest, GroupsListsEveryGroupWithItsNumberOfConstants) {
  AddGroups("db.mvt", {"name = \"one\"\ninit = { 1 }\n", "name = \"три\"\ncalc = { 1 2 3 }\n"});
  const ChildResult listed = Vantorel({"groups", "--db", "db.mvt"});
  EXPECT_EQ(listed.exitCode, 0) << Describe(listed);
  EXPECT_EQ(Lines(listed.out), (std::vector<std::string>{"    1  one", "    3  три"}));
}

TEST_F(DatabaseTest, ATakenNameIsRefusedAndTheFileIsUntouched) {
  AddGroups("db.mvt", {"name = \"Same\"\ninit = { 1 }\n"});
  const std::string before = Read("db.mvt");
  const std::string again = Write("again.def", "name = \"Same\"\ncalc = { 2 }\n");
  const ChildResult added = Vantorel({"add", "--db", "db.mvt", again});
  EXPECT_EQ(added.exitCode, 1) << Describe(added);
  // It parsed: message 6 first, then 17.
  EXPECT_EQ(added.out.rfind(text::kNoErrors, 0), 0u) << added.out;
  EXPECT_NE(added.err.find(text::kNameTaken), std::string::npos) << added.err;
  EXPECT_EQ(Read("db.mvt"), before);
  // Names differ by letter case.
  const std::string other = Write("other.def", "name = \"same\"\ncalc = { 2 }\n");
  EXPECT_EQ(Vantorel({"add", "--db", "db.mvt", other}).exitCode, 0);
}

// What add does with each kind of file already at the database path: a file that is
// not empty and does not start with the magic is left alone unless --force, which
// keeps it as .bak; a database that is damaged past its magic, or an empty file, is
// kept aside as .bak and the group saved, with --force or without.
TEST_F(DatabaseTest, AddWritesOverOnlyWhatIsADatabaseOrWasToldTo) {
  const std::string text = "not a database at all\n";
  const std::string magicThenCut = std::string("\xF4\x91\x6E\x2B\x40\x00\x00\x00\x05\x00", 10);
  struct Case {
    const char* what;
    std::string bytes;
    bool force;
    bool saved;
    const char* message;  // on standard error
  };
  const Case cases[] = {
      {"a text", text, false, false, text::kNotADatabase},
      {"two bytes", "MZ", false, false, text::kNotADatabase},
      {"a text, forced", text, true, true, text::kDamaged},
      {"a cut database", magicThenCut, false, true, text::kDamaged},
      {"a cut database, forced", magicThenCut, true, true, text::kDamaged},
      {"an empty file", "", false, true, text::kCannotLoad},
  };
  const std::string definition = Write("group.def", "name = \"G\"\ninit = { 1 }\n");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string db = "db" + std::to_string(n++) + ".mvt";
    Write(db, c.bytes);
    std::vector<std::string> arguments = {"add", "--db", db, definition};
    if (c.force) arguments.insert(arguments.begin() + 1, "--force");
    const ChildResult added = Vantorel(arguments);
    EXPECT_NE(added.err.find(c.message), std::string::npos) << added.err;
    if (c.saved) {
      EXPECT_EQ(added.exitCode, 0) << Describe(added);
      EXPECT_NE(added.err.find(db + ".bak"), std::string::npos) << added.err;
      EXPECT_EQ(Read(db + ".bak"), c.bytes);
      EXPECT_EQ(Lines(Vantorel({"groups", "--db", db}).out), (std::vector<std::string>{"    1  G"}));
    } else {
      EXPECT_EQ(added.exitCode, 1) << Describe(added);
      EXPECT_EQ(added.out.find(text::kSaved), std::string::npos) << added.out;
      EXPECT_EQ(Read(db), c.bytes);
      // Refused before anything was made beside it.
      EXPECT_FALSE(Exists(db + ".bak"));
      EXPECT_FALSE(Exists(db + ".lock"));
      // remove has no --force: it writes only a database it read whole.
      const ChildResult removed = Vantorel({"remove", "--db", db, "G"});
      EXPECT_EQ(removed.exitCode, 1) << Describe(removed);
      EXPECT_EQ(Read(db), c.bytes);
    }
  }
}

TEST_F(DatabaseTest, DatabaseErrorsOfTheReadingCommands) {
  Write("damaged.mvt", "MVT? no");
  Write("file.bin", std::string(16, '\0'));
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"groups", "--db", "absent.mvt"}, text::kCannotLoad},
      {{"show", "--db", "absent.mvt", "G"}, text::kCannotLoad},
      {{"scan", "--db", "absent.mvt", "file.bin"}, text::kCannotLoad},
      {{"groups", "--db", "damaged.mvt"}, text::kDamaged},
      {{"scan", "--db", "damaged.mvt", "--json", "file.bin"}, text::kDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ChildResult run = Vantorel(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << Describe(run);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(Exists("absent.mvt"));
  EXPECT_EQ(Read("damaged.mvt"), "MVT? no");
}

TEST_F(DatabaseTest, ShowOfAnUnknownGroupIsAnError) {
  AddGroups("db.mvt", {"name = \"G\"\ninit = { 1 }\n"});
  const ChildResult shown = Vantorel({"show", "--db", "db.mvt", "g"});
  EXPECT_EQ(shown.exitCode, 1) << Describe(shown);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err, "");
}

TEST_F(DatabaseTest, AFailedSaveIsReportedWithExitOne) {
  const std::string definition = Write("group.def", "name = \"G\"\ninit = { 1 }\n");
  const std::string database = "no such folder/db.mvt";
  const ChildResult added = Vantorel({"add", "--db", database, definition});
  EXPECT_EQ(added.exitCode, 1) << Describe(added);
  EXPECT_NE(added.err.find(text::kCannotSave), std::string::npos) << added.err;
  EXPECT_EQ(added.out.find(text::kSaved), std::string::npos) << added.out;
}

}  // namespace
}  // namespace vantorel::testing
