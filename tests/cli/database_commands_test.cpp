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

// A damaged database is named with what is wrong and where, so that a user can tell a
// cut copy from a file that is no database or one written wrongly. Each case damages a
// database of two values (1 and 2, one reference each) the command line wrote.
TEST_F(DatabaseTest, ADamagedDatabaseSaysWhatIsWrongAndWhere) {
  AddGroups("good.mvt", {"name = \"G\"\ninit = { 1, 2 }\n"});
  const std::string good = Read("good.mvt");
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(good[at + static_cast<std::size_t>(i)]);
    return v;
  };
  const std::size_t values = u32(u32(4));  // the value section, through the description section
  const std::size_t firstRecord = values + 8;
  const std::size_t secondRecord = firstRecord + 6 + 4;
  ASSERT_EQ(u32(firstRecord), 1u);
  ASSERT_EQ(u32(secondRecord), 2u);

  std::string wrongMagic = good;
  wrongMagic[0] = 'X';
  const std::string cut = good.substr(0, good.size() - 3);
  std::string offsetPastEnd = good;
  offsetPastEnd.replace(4, 4, std::string("\x00\xFF\xFF\xFF", 4));
  std::string unknownGroup = good;
  unknownGroup[firstRecord + 6] = 7;
  std::string twice = good;
  twice.replace(secondRecord, 4, good.substr(firstRecord, 4));
  struct Case {
    const char* what;
    std::string bytes;
    std::string english;
    std::string russian;
  };
  const Case cases[] = {
      {"wrong magic", wrongMagic, "its first 4 bytes are not a database's mark", "первые 4 байта не метка"},
      {"cut", cut, "cut short: it ends at byte " + std::to_string(cut.size()),
       "кончается на байте " + std::to_string(cut.size())},
      {"offset past the end", offsetPastEnd,
       "a section offset, 4294967040, lies past its end at byte " + std::to_string(good.size()),
       "смещение секции 4294967040"},
      {"unknown group", unknownGroup,
       "the value record at byte " + std::to_string(firstRecord) + " names a group or description",
       "запись значения на байте " + std::to_string(firstRecord)},
      {"a value twice", twice, "the value 0x00000001 is stored twice", "значение 0x00000001 записано дважды"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("damaged.mvt", c.bytes);
    for (const auto& [locale, expected] :
         {std::pair{std::string("LC_ALL=C"), c.english}, std::pair{std::string("LC_ALL=ru_RU.UTF-8"), c.russian}}) {
      const ChildResult run = VantorelWith({locale}, {"groups", "--db", "damaged.mvt"});
      EXPECT_EQ(run.exitCode, 1) << Describe(run);
      EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
    }
    const ChildResult scanned = Vantorel({"scan", "--db", "damaged.mvt", "good.mvt"});
    EXPECT_EQ(scanned.exitCode, 1) << Describe(scanned);
    EXPECT_NE(scanned.err.find(std::string(text::kDamaged) + ": "), std::string::npos) << scanned.err;
    EXPECT_EQ(Read("damaged.mvt"), c.bytes);
  }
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
