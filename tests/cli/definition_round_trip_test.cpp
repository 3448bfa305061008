// show prints a group as definition text that add takes back to the very same group:
// every group of the shipped database goes through show, add into a new database and
// show again, byte for byte; so does a group whose name and description hold line
// breaks of each kind and quotes. check and add refuse a folder or a FIFO as the definition file
// with a message rather than dying or waiting.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "store/constant_store.h"
#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

class RoundTripTest : public CliTest {
 protected:
  // show of `group` (UTF-8) from `database`, which must succeed.
  std::string Show(const std::string& database, const std::string& group) const {
    const ChildResult shown = Vantorel({"show", "--db", database, group});
    EXPECT_EQ(shown.exitCode, 0) << group << "\n" << Describe(shown);
    return shown.out;
  }
};

TEST_F(RoundTripTest, ShowThenAddGivesEveryShippedGroupBack) {
  const std::string program = VANTOREL_CLI_PATH;
  const std::string shipped = program.substr(0, program.find_last_of("/\\") + 1) + "vantorel.mvt";
  if (!PathExists(shipped)) GTEST_SKIP() << "no database beside the program: " << shipped;
  const ChildResult listed = Vantorel({"groups", "--db", shipped});
  ASSERT_EQ(listed.exitCode, 0) << Describe(listed);
  std::vector<std::string> groups;
  for (const std::string& line : Lines(listed.out)) groups.push_back(line.substr(7));  // "%5u  name"
  ASSERT_GT(groups.size(), 10u);
  for (const std::string& group : groups) {
    SCOPED_TRACE(group);
    const std::string text = Show(shipped, group);
    const ChildResult added = Vantorel({"add", "--db", "copy.mvt", "-"}, text);
    ASSERT_EQ(added.exitCode, 0) << Describe(added);
    EXPECT_EQ(Show("copy.mvt", group), text);
  }
  EXPECT_EQ(Vantorel({"groups", "--db", "copy.mvt"}).out, listed.out);
}

TEST_F(RoundTripTest, LineBreaksInsideQuotesAreKeptExactly) {
  // An LF inside the name (a CR could not pass as an argument on Windows), and an LF, a
  // CR LF, a CR alone and quotes inside the description.
  const std::string name = "one\ntwo";
  const std::string definition = "name=\"one\ntwo\"\n\"first\n\"\"second\"\"\r\nthird\rfourth\"={ 1 2 }\n";
  const ChildResult added = Vantorel({"add", "--db", "db.mvt", Write("breaks.def", definition)});
  ASSERT_EQ(added.exitCode, 0) << Describe(added);
  ConstantStore store;
  ASSERT_EQ(store.Load(dir_.Path("db.mvt").c_str()), kStatusOk);
  ASSERT_EQ(store.groupCount(), 1);
  EXPECT_EQ(store.groupName(0), name);
  ASSERT_EQ(store.descCount(), 1);
  EXPECT_EQ(store.description(0), "first\n\"second\"\r\nthird\rfourth");
  const std::string text = Show("db.mvt", name);
  EXPECT_EQ(text.rfind("name=\"one\ntwo\"\n\n\"first\n\"\"second\"\"\r\nthird\rfourth\"={\n", 0), 0u) << text;
  // Through a file: standard input on Windows is read in text mode, CR LF as LF.
  ASSERT_EQ(Vantorel({"add", "--db", "copy.mvt", Write("shown.def", text)}).exitCode, 0);
  EXPECT_EQ(Show("copy.mvt", name), text);
}

TEST_F(RoundTripTest, AFolderOrFifoIsNoDefinitionFile) {
  std::filesystem::create_directories(dir_.Path("folder.def"));
  std::vector<std::string> names = {"folder.def"};
#if !defined(_WIN32)
  ASSERT_EQ(mkfifo(dir_.Path("fifo.def").c_str(), 0600), 0);
  names.push_back("fifo.def");
#endif
  for (const std::string& name : names) {
    for (const char* command : {"check", "add"}) {
      SCOPED_TRACE(std::string(command) + " " + name);
      const ChildResult result = command == std::string("add") ? Vantorel({command, "--db", "db.mvt", name})
                                                               : Vantorel({command, name});
      EXPECT_EQ(result.exitCode, 1) << Describe(result);
      EXPECT_NE(result.err.find(name), std::string::npos) << Describe(result);
    }
  }
  EXPECT_FALSE(Exists("db.mvt"));
}

}  // namespace
}  // namespace vantorel::testing
