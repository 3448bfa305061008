// The command line's own surface: wrong usage exits 2 with one line and a hint naming
// the help on standard error, in English or, for a ru* locale, in Russian; every help path and --version exit 0 on standard output,
// and without --db the shipped database beside the executable is used.
#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {
namespace {

// Adds nothing to the harness; it gives these tests a suite name of their own. A test that needs a
// database makes or finds it itself.
class UsageTest : public CliTest {};

TEST_F(UsageTest, WrongUsageIsOneLineAndAHintToTheHelpInTheUsersLanguage) {
  // The file exists, so a case that names it can fail only for its options and not for a missing
  // input.
  Write("f.bin", std::string(8, '\0'));
  // Each case holds both languages' texts, so a reworded message has to be changed in both places
  // here.
  struct Case {
    std::vector<std::string> arguments;
    const char* command;  // the command whose help the hint names, or "" for the program's
    const char* english;  // the line after "vantorel: "
    const char* russian;
  };
  // The hint names a command only once one has been recognized: an unknown word, even after help,
  // points to the program's own help. Numbers are refused both for their range and for what trails
  // them: -j 0 lies below 1, and 2x is not read as 2.
  const Case cases[] = {
      {{}, "", "no command given", "не указана команда"},
      {{"frobnicate"}, "", "unknown command 'frobnicate'", "неизвестная команда 'frobnicate'"},
      {{"help", "frobnicate"}, "", "unknown command 'frobnicate'", "неизвестная команда 'frobnicate'"},
      {{"scan"}, "scan", "scan needs at least FILE...", "scan: нужен хотя бы один операнд FILE..."},
      {{"scan", "--db"}, "scan", "--db needs a value", "--db: нужно значение"},
      {{"scan", "--group"}, "scan", "--group needs a value", "--group: нужно значение"},
      {{"scan", "--bogus", "f.bin"}, "scan", "unknown option '--bogus' for scan",
       "неизвестный параметр '--bogus' для scan"},
      {{"scan", "--json=yes", "f.bin"}, "scan", "--json takes no value", "--json не принимает значения"},
      {{"scan", "-j", "0", "f.bin"}, "scan", "-j needs a number from 1 to 256", "-j: нужно число от 1 до 256"},
      {{"scan", "-j", "2x", "f.bin"}, "scan", "-j needs a number from 1 to 256", "-j: нужно число от 1 до 256"},
      {{"scan", "--max-size", "12Q", "f.bin"}, "scan",
       "--max-size needs a number of bytes (with K, M or G: KiB, MiB, GiB)",
       "--max-size: нужно число байтов (с K, M или G: КиБ, МиБ, ГиБ)"},
      {{"scan", "--byte-order", "middle", "f.bin"}, "scan", "--byte-order needs little, big or both",
       "--byte-order: нужно little, big или both"},
      {{"scan", "--base", "0xZZ", "f.bin"}, "scan", "--base needs a hexadecimal address of at most 16 digits",
       "--base: нужен шестнадцатеричный адрес не длиннее 16 цифр"},
      {{"scan", "--export", "vi", "f.bin"}, "scan", "--export needs ida, ghidra, r2 or binja",
       "--export: нужно ida, ghidra, r2 или binja"},
      // Options that would change nothing in the combination are refused.
      {{"scan", "--export", "ida", "--json", "f.bin"}, "scan",
       "--export writes a script, not a report: leave out --json, --json-lines, --summary and --hits",
       "--export пишет сценарий, а не отчет: уберите --json, --json-lines, --summary и --hits"},
      {{"scan", "--export", "ida", "f.bin", "f.bin"}, "scan", "--export writes the script of one FILE",
       "--export пишет сценарий одного файла (FILE)"},
      {{"export"}, "export", "export needs the form to write: --yara", "export: укажите, в каком виде писать: --yara"},
      {{"scan", "--json", "--all", "f.bin"}, "scan",
       "--all changes only the text report: the JSON forms list every group",
       "--all меняет только текстовый отчет: в JSON перечислены все группы"},
      {{"scan", "--json", "--json-lines", "f.bin"}, "scan",
       "--json and --json-lines are two forms of one output: give one",
       "--json и --json-lines - две формы одного вывода: укажите одну"},
      {{"scan", "--summary", "--missing", "f.bin"}, "scan",
       "--missing lists values in the text report of findings, not with --summary or JSON",
       "--missing перечисляет значения в текстовом отчете о находках, но не с --summary и не в JSON"},
      {{"scan", "-0", "f.bin"}, "scan", "-0 describes the list of --files-from, which was not given",
       "-0 описывает список --files-from, а он не указан"},
      {{"scan", "--files-from", "-", "-"}, "scan",
       "standard input cannot be both the list of --files-from and a FILE",
       "стандартный ввод не может быть и списком --files-from, и файлом (FILE)"},
      {{"check"}, "check", "check needs DEFINITION_FILE|-", "check: нужен операнд DEFINITION_FILE|-"},
      {{"check", "a.def", "b.def"}, "check", "check takes one DEFINITION_FILE|-",
       "check принимает один операнд DEFINITION_FILE|-"},
      {{"check", "--db", "x.mvt", "a.def"}, "check", "unknown option '--db' for check",  // check reads no database
       "неизвестный параметр '--db' для check"},
      {{"add", "--db", "x.mvt"}, "add", "add needs DEFINITION_FILE|-", "add: нужен операнд DEFINITION_FILE|-"},
      {{"remove", "--db", "x.mvt"}, "remove", "remove needs GROUP", "remove: нужен операнд GROUP"},
      {{"show", "--db", "x.mvt"}, "show", "show needs GROUP", "show: нужен операнд GROUP"},
      {{"groups", "extra"}, "groups", "groups takes no operands", "groups не принимает операндов"},
      {{"groups", "--json"}, "groups", "unknown option '--json' for groups", "неизвестный параметр '--json' для groups"},
      {{"export", "--bogus"}, "export", "unknown option '--bogus' for export",
       "неизвестный параметр '--bogus' для export"},
      {{"help", "scan", "add"}, "help", "help takes at most one [COMMAND]",
       "help принимает не больше одного операнда [COMMAND]"},
  };
  // The environment is passed to the child with each run, so one test covers both languages
  // whatever locale the tests themselves run in.
  struct Language {
    std::vector<std::string> environment;
    bool russian;
    const char* see;  // the hint's first word
  };
  // LC_ALL as well as LANG: Wine's tests run with LC_ALL=ru_RU.UTF-8, which would win.
  const Language languages[] = {{{"LANG=C", "LC_ALL=C"}, false, "see"},
                                {{"LANG=ru_RU.UTF-8", "LC_ALL=ru_RU.UTF-8"}, true, "см."}};
  // Every case runs once per language, so a new row costs two child processes and is checked in
  // both.
  for (const Language& language : languages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(language.environment[0] + " " + ::testing::PrintToString(c.arguments));
      const ChildResult run = VantorelWith(language.environment, c.arguments);
      EXPECT_EQ(run.exitCode, 2) << Describe(run);
      // Standard output stays empty on wrong usage, so a script that pipes the report never takes
      // the message for data.
      EXPECT_EQ(run.out, "");
      const std::vector<std::string> lines = Lines(run.err);
      // This must be an assertion that ends the test: the checks below index both lines and would
      // read past the end of a shorter list.
      ASSERT_EQ(lines.size(), 2u) << run.err;
      EXPECT_EQ(lines[0], std::string("vantorel: ") + (language.russian ? c.russian : c.english));
      // The blank belongs to the command's name, so an empty name leaves no double blank: "scan"
      // gives the program's name followed by " scan --help", and "" gives it followed by " --help"
      // alone.
      const std::string named = *c.command != '\0' ? std::string(" ") + c.command : "";
      EXPECT_EQ(lines[1], std::string(language.see) + " '" + text::kProgram + named + " --help'");
    }
  }
  // Several cases above name x.mvt as their database. Since they are refused for their usage, none
  // of them may have created it.
  EXPECT_FALSE(Exists("x.mvt"));
}

TEST_F(UsageTest, EveryHelpPathPrintsToStandardOutput) {
  // A new command has to be added to this list by hand, or neither its line in the general help
  // nor its own help is tested.
  const std::vector<std::string> commands = {"scan", "check", "add", "remove", "show", "groups", "export", "help"};
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
    SCOPED_TRACE(arguments[0]);
    const ChildResult help = Vantorel(arguments);
    EXPECT_EQ(help.exitCode, 0) << Describe(help);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with "usage:", not merely that it contains it.
    EXPECT_EQ(help.out.rfind("usage:", 0), 0u) << help.out;
    for (const std::string& command : commands)
      EXPECT_NE(help.out.find(std::string(text::kProgram) + " " + command), std::string::npos) << command;
    EXPECT_EQ(help.err, "");
  }
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const ChildResult byOption = Vantorel({command, "--help"});
    // The help option wins over the operands after it. Without it, words like these would be wrong
    // usage for a command such as groups, which takes none.
    const ChildResult byShort = Vantorel({command, "-h", "and", "operands", "ignored"});
    // The list includes help itself, so this also runs "help help", which has to describe the help
    // command and not print the general text.
    const ChildResult byHelp = Vantorel({"help", command});
    EXPECT_EQ(byOption.exitCode, 0) << Describe(byOption);
    EXPECT_EQ(byOption.out.rfind(std::string("usage: ") + text::kProgram + " " + command, 0), 0u) << byOption.out;
    // The three ways are compared with each other in full, while only the first line's start is
    // fixed, so the help can be reworded without touching this test.
    EXPECT_EQ(byShort.out, byOption.out);
    EXPECT_EQ(byHelp.out, byOption.out);
    EXPECT_EQ(byOption.err, "");
  }
  // Every option scan takes is described with its default where it has one.
  const std::string scan = Vantorel({"scan", "--help"}).out;
  // The options are looked for together with their operand names and short forms, so renaming PATH
  // or LIST in the help fails here too.
  for (const char* option : {"--db PATH", "--json", "--json-lines", "--hits", "--group NAME", "--all", "-j, --jobs N",
                             "-r, --recursive", "--files-from LIST", "-0, --null", "--max-size N"})
    EXPECT_NE(scan.find(option), std::string::npos) << option;
  EXPECT_NE(scan.find("default: one per processor"), std::string::npos) << scan;
  const ChildResult version = Vantorel({"--version"});
  EXPECT_EQ(version.exitCode, 0) << Describe(version);
  // Only the name and the blank after it are fixed, so a new version number does not break the
  // test.
  EXPECT_EQ(version.out.rfind("vantorel ", 0), 0u) << version.out;
}

// The file is named like an option on purpose. Were the word after -- still read as one, scan
// would be left without a FILE and exit 2.
TEST_F(UsageTest, DoubleDashEndsTheOptions) {
  Write("--json", std::string(8, '\0'));
  AddGroups("good.mvt", {"name = \"G\"\ninit = { 1 }\n"});
  const ChildResult scanned = Vantorel({"scan", "--db", "good.mvt", "--", "--json"});
  EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
  // The start of the output proves two things at once: --json was opened as a file, and the report
  // stayed in text form. What follows the first line is left open, as it does not matter here.
  EXPECT_EQ(scanned.out.rfind("--json: 8 bytes, plain data\n", 0), 0u) << scanned.out;
}

TEST_F(UsageTest, WithoutDbTheDatabaseBesideTheExecutableIsUsed) {
  // The build puts the shipped database beside the program. It is vantorel.mvt for the
  // console program of either build, vantorel or vantorel-cli.exe, which shares it with
  // the dialog.
  const std::string program = VANTOREL_CLI_PATH;
  // Either kind of slash ends the folder, and the + 1 keeps it: "out/vantorel" gives
  // "out/vantorel.mvt". Without a slash, npos + 1 wraps to 0 and the bare file name remains.
  const std::string beside = program.substr(0, program.find_last_of("/\\") + 1) + "vantorel.mvt";
  // A build that ships no database has nothing to compare, so the test is skipped rather than
  // failed.
  if (!PathExists(beside)) GTEST_SKIP() << "no database beside the program: " << beside;
  const ChildResult byDefault = Vantorel({"groups"});
  const ChildResult named = Vantorel({"groups", "--db", beside});
  // The run with --db is the yardstick for the other one, so the test stops here if it fails.
  ASSERT_EQ(named.exitCode, 0) << Describe(named);
  EXPECT_EQ(byDefault.exitCode, 0) << Describe(byDefault);
  EXPECT_EQ(byDefault.out, named.out);
  // Two empty lists would also be equal, so the comparison counts only if the database has groups
  // to print.
  EXPECT_NE(named.out, "");
}

}  // namespace
}  // namespace vantorel::testing
