// What only the Windows console program does: it expands '*' and '?' in FILE operands
// itself, in name order, as Windows tools do (a pattern that matches nothing is reported
// as the name it is); it takes its arguments as UTF-16, so a Cyrillic group name and
// file names outside the ANSI code page (1251 here) arrive whole, and opens every file
// (scanned files, lists, definitions, the database with its lock and temporary file)
// by its wide name. Names are made here through the wide calls too (a UTF-8
// std::u8string path), never through the ANSI ones, which could not spell them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

std::vector<std::string> FileNames(const std::string& out) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(out)) {
    std::string error;
    const std::optional<JsonValue> report = ReadJson(line, error);
    EXPECT_TRUE(report.has_value()) << error << "\n" << line;
    if (report && report->Find("file") != nullptr) names.push_back(report->Find("file")->text);
  }
  return names;
}

// `utf8`, a name under `dir`, as a path the wide calls are given.
std::filesystem::path WideName(const TempDir& dir, const std::string& utf8) {
  return dir.root() / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

void WriteWide(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path.u8string().size();
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ConsoleTest : public ScanTest {};

// "λόγος" and "内容" have no code page 1251 form: only the wide calls reach them.
TEST_F(ConsoleTest, FilesNamedOutsideTheAnsiCodePageAreScannedFromEveryInput) {
  const std::string cyrillic = "файл.bin";
  const std::string greek = "λόγος.bin";
  const std::string folder = "папка";
  const std::string inFolder = folder + "\\内容.bin";
  std::filesystem::create_directories(WideName(dir_, folder));
  for (const std::string& name : {cyrillic, greek, inFolder})
    WriteWide(WideName(dir_, name), AsText(PlainFile()));
  WriteWide(WideName(dir_, "список.txt"), cyrillic + "\n" + greek + "\r\n");
  struct Case {
    const char* what;
    std::vector<std::string> inputs;
    std::vector<std::string> expected;  // the files reported, in order
  };
  const Case cases[] = {
      {"operands", {cyrillic, greek}, {cyrillic, greek}},
      // In byte order of the UTF-8 names: Greek (CE ..) before Cyrillic (D1 ..).
      {"a pattern", {"*.bin"}, {greek, cyrillic}},
      {"a list with a Cyrillic name", {"--files-from", "список.txt"}, {cyrillic, greek}},
      {"a Cyrillic folder", {"-r", folder}, {inFolder}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments = {"scan", "--db", kDatabase, "--json"};
    arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
    const ChildResult run = Vantorel(arguments);
    EXPECT_EQ(run.exitCode, 0) << Describe(run);
    EXPECT_EQ(FileNames(run.out), c.expected) << run.out;
    // Read, not only found: each report holds the fixture's 28 bytes.
    for (const std::string& line : Lines(run.out))
      EXPECT_NE(line.find("\"size\":28,"), std::string::npos) << line;
  }
  // The text report prints the names as UTF-8 too, and a missing one by its own name.
  const ChildResult text = Vantorel({"scan", "--db", kDatabase, "--summary", greek, "нет.bin"});
  EXPECT_EQ(text.exitCode, 1) << Describe(text);
  EXPECT_EQ(text.out.rfind(greek + ": 28 bytes", 0), 0u) << text.out;
  EXPECT_NE(text.err.find("нет.bin: " + std::string(text::kNotFound)), std::string::npos)
      << text.err;
}

// The database, its lock file and its temporary file all live in a folder whose name
// the ANSI code page cannot spell; add writes it (twice: a new file, then a
// replacement), show and scan read it, and VANTOREL_DB may name it.
TEST_F(ConsoleTest, ADatabaseAtANonAnsiPathIsSavedByAddAndReadBack) {
  const std::string folder = "база λ";
  const std::string database = folder + "\\константы.mvt";
  std::filesystem::create_directories(WideName(dir_, folder));
  WriteWide(WideName(dir_, "определение.def"),
            "name = \"Группа\"\n\"блок\" = { 12345678, 23456789 }\n");
  const ChildResult added = Vantorel({"add", "--db", database, "определение.def"});
  ASSERT_EQ(added.exitCode, 0) << Describe(added);
  EXPECT_EQ(Lines(added.out),
            (std::vector<std::string>{text::kNoErrors, database + ": " + text::kSaved}));
  const ChildResult again = Vantorel({"add", "--db", database, "-"}, kBetaDefinition);
  ASSERT_EQ(again.exitCode, 0) << Describe(again);

  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(WideName(dir_, folder))) {
    const std::u8string name = entry.path().filename().u8string();
    left.emplace_back(name.begin(), name.end());
  }
  std::sort(left.begin(), left.end());
  // The lock file stays (removing it would let two writers lock two files); no
  // temporary file is left.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], "константы.mvt");
  EXPECT_EQ(left[1].rfind("константы.mvt", 0), 0u) << left[1];
  EXPECT_EQ(left[1].find(".tmp"), std::string::npos) << left[1];

  const ChildResult shown = Vantorel({"show", "--db", database, "Группа"});
  ASSERT_EQ(shown.exitCode, 0) << Describe(shown);
  EXPECT_NE(shown.out.find("name=\"Группа\""), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\"блок\""), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("0x23456789"), std::string::npos) << shown.out;

  Bytes bytes(16, 0);
  PutValue(bytes, 4, 0x12345678);
  PutValue(bytes, 8, 0x23456789);
  WriteWide(WideName(dir_, "данные.bin"), AsText(bytes));
  const ChildResult scanned =
      VantorelWith({"VANTOREL_DB=" + (dir_.root().string() + "\\") + database},
                   {"scan", "--json", "--group", "Группа", "данные.bin"});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  std::string error;
  const std::optional<JsonValue> report = ReadJson(scanned.out, error);
  ASSERT_TRUE(report.has_value()) << error << scanned.out;
  EXPECT_EQ(report->Find("file")->text, "данные.bin");
  const JsonValue* hits = report->Find("hits");
  ASSERT_NE(hits, nullptr) << scanned.out;
  ASSERT_EQ(hits->items.size(), 2u) << scanned.out;
  EXPECT_EQ(hits->items[0].Find("group")->text, "Группа");
}

TEST_F(ConsoleTest, PatternsInFileOperandsAreExpandedInNameOrder) {
  std::filesystem::create_directories(dir_.root() / "sub");
  Write("b.bin", PlainFile());
  Write("a.bin", Bytes(8, 0));
  Write("c.txt", Bytes(8, 0));
  Write("sub\\d1.bin", Bytes(8, 0));
  Write("sub\\d2.bin", Bytes(8, 0));
  const ChildResult run =
      Vantorel({"scan", "--db", kDatabase, "--json", "-j", "2", "*.bin", "sub\\d?.bin", "c.txt"});
  EXPECT_EQ(run.exitCode, 0) << Describe(run);
  EXPECT_EQ(FileNames(run.out),
            (std::vector<std::string>{"a.bin", "b.bin", "sub\\d1.bin", "sub\\d2.bin", "c.txt"}));
  const ChildResult none = Vantorel({"scan", "--db", kDatabase, "--json", "*.none"});
  EXPECT_EQ(none.exitCode, 1) << Describe(none);
  EXPECT_EQ(FileNames(none.out), (std::vector<std::string>{"*.none"}));
}

TEST_F(ConsoleTest, ACyrillicGroupNameFromTheCommandLine) {
  AddGroups(kDatabase, {"name = \"Группа\"\n\"блок\" = { 12345678, 23456789 }\n"});
  Bytes bytes(16, 0);
  PutValue(bytes, 4, 0x12345678);
  PutValue(bytes, 8, 0x23456789);
  Write("cyrillic.bin", bytes);
  const ChildResult run =
      Vantorel({"scan", "--db", kDatabase, "--json", "--group", "Группа", "cyrillic.bin"});
  ASSERT_EQ(run.exitCode, 0) << Describe(run);
  std::string error;
  const std::optional<JsonValue> report = ReadJson(run.out, error);
  ASSERT_TRUE(report.has_value()) << error << run.out;
  EXPECT_EQ(report->Find("file")->text, "cyrillic.bin");
  const JsonValue* hits = report->Find("hits");
  ASSERT_NE(hits, nullptr);
  ASSERT_EQ(hits->items.size(), 2u) << run.out;
  EXPECT_EQ(hits->items[0].Find("group")->text, "Группа");
  EXPECT_EQ(hits->items[0].Find("description")->text, "блок");
  // The text report names it in UTF-8 too.
  const ChildResult text = Vantorel({"scan", "--db", kDatabase, "--summary", "cyrillic.bin"});
  EXPECT_EQ(text.out.rfind("cyrillic.bin: 16 bytes", 0), 0u) << text.out;
  EXPECT_NE(text.out.find("Группа"), std::string::npos) << text.out;
}

// The characters a console window holds after vantorel-cli ran in it in `folder` with
// `arguments` (UTF-8), read back from its screen buffer, and the console's output code
// page before and after. The test process takes a console of its own for the run (Wine
// makes one on the tests' virtual display).
struct ConsoleRun {
  int exitCode = -1;
  std::string screen;  // UTF-8, rows joined with their trailing blanks cut
  UINT codePageBefore = 0;
  UINT codePageAfter = 0;
};

std::wstring Wide(const std::string& utf8) {
  const std::filesystem::path path(std::u8string(utf8.begin(), utf8.end()));
  return path.wstring();
}

ConsoleRun RunInConsole(const std::string& folder, const std::vector<std::string>& arguments) {
  ConsoleRun run;
  // AllocConsole points the standard handles at the new console: they are put back after.
  const DWORD kinds[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = GetStdHandle(kinds[i]);
  FreeConsole();
  if (!AllocConsole()) return run;
  HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  run.codePageBefore = GetConsoleOutputCP();
  std::wstring commandLine = L"vantorel-cli";
  for (const std::string& argument : arguments) commandLine += L" \"" + Wide(argument) + L"\"";
  std::string program = VANTOREL_CLI_PATH;
  for (char& c : program) {
    if (c == '/') c = '\\';
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(Wide(program).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     Wide(folder).c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  run.codePageAfter = GetConsoleOutputCP();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
    const SHORT width = info.dwSize.X;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
      std::wstring line(static_cast<std::size_t>(width), L' ');
      DWORD read = 0;
      ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(width), COORD{0, row},
                                  &read);
      line.resize(read);
      while (!line.empty() && line.back() == L' ') line.pop_back();
      const std::u8string text = std::filesystem::path(line).u8string();
      run.screen += std::string(text.begin(), text.end()) + "\n";
    }
  }
  if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
  FreeConsole();
  for (int i = 0; i < 3; ++i) SetStdHandle(kinds[i], saved[i]);
  return run;
}

// A console window shows the names and groups as the characters they are, and the
// program leaves the console's code page as it found it (the user's shell goes on in it).
TEST_F(ConsoleTest, AConsoleWindowShowsTheTextWhateverItsCodePage) {
  AddGroups(kDatabase, {"name = \"Группа\"\n\"блок\" = { 12345678, 23456789 }\n"});
  Bytes bytes(16, 0);
  PutValue(bytes, 4, 0x12345678);
  PutValue(bytes, 8, 0x23456789);
  WriteWide(WideName(dir_, "λόγος.bin"), AsText(bytes));
  const ConsoleRun run = RunInConsole(
      dir_.root().string(), {"scan", "--db", kDatabase, "--summary", "λόγος.bin", "нет.bin"});
  ASSERT_NE(run.codePageBefore, 0u) << "no console";
  EXPECT_EQ(run.exitCode, 1) << run.screen;
  EXPECT_NE(run.screen.find("λόγος.bin: 16 bytes"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("Группа"), std::string::npos) << run.screen;
  EXPECT_NE(run.screen.find("нет.bin"), std::string::npos) << run.screen;
  EXPECT_EQ(run.codePageAfter, run.codePageBefore);
}

}  // namespace
}  // namespace vantorel::testing
