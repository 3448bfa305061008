// The exports run through the programs that read them: the IDA, Ghidra and Binary Ninja
// scripts compile as Python and, run against stand-ins of those tools' functions, put
// exactly the given labels and comments at exactly the given addresses (so no name or
// comment text can break out of its string); the radare2 commands are read back line by
// line; YARA rules for the shipped database compile with yarac, and yara matches a
// group's rule on a file holding its table in either byte order and on a real library,
// and not on a file missing one value.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exports/label_script.h"
#include "exports/yara_rules.h"
#include "store/constant_store.h"

namespace vantorel {
namespace {

struct Command {
  int status = -1;
  std::string out;
};

Command RunShell(const std::string& command) {
  Command result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  result.status = pclose(pipe);
  return result;
}

class Folder {
 public:
  Folder() {
    char name[] = "/tmp/vantorel-export-XXXXXX";
    if (mkdtemp(name) != nullptr) path_ = name;
  }
  ~Folder() {
    if (!path_.empty()) RunShell("rm -rf '" + path_ + "'");
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Names and comments that would end a Python string, a radare2 command or a line if
// they were written raw, and text outside ASCII.
const std::vector<Label> kLabels = {
    {0x401000, 1024, "CRC-32 (reflected 0xEDB88320) byte table", "CRC-32, block \"byte table\", 256/256 values"},
    {0x140002000, 256, "SHA-256 round constants K", "back\\slash \" quote\nnew line; @0 | > ~ ` $ # 'x'"},
    {0xFFFFFFF0, 16, "CRC-32 (reflected 0xEDB88320) byte table", "\xD0\x9A\xD1\x80\xD0\xB8\xD0\xBF\xD1\x82\xD0\xBE "
                                                                 "\xF0\x9F\x94\x91 bad \xC3 end"},
    {0x10, 4, "123 ___ !!!", ""},
};

// Python stand-ins that record each call as "address|name" and "address|comment" (the
// comment's code points as hex), so the test compares exactly what the tool would get.
const char* const kStandIns = R"(
import sys, types
calls = []
def rec(kind, address, text):
    calls.append("%s %x %s" % (kind, address, " ".join("%x" % ord(c) for c in text)))
ida_name = types.ModuleType("ida_name"); ida_name.SN_NOWARN = 1
ida_name.set_name = lambda ea, name, flags: rec("name", ea, name)
idc = types.ModuleType("idc"); idc.set_cmt = lambda ea, text, rpt: rec("comment", ea, text)
class Symbol:
    def __init__(self, kind, address, name): self.address, self.name = address, name
class SymbolType: DataSymbol = 3
binaryninja = types.ModuleType("binaryninja"); binaryninja.Symbol = Symbol; binaryninja.SymbolType = SymbolType
class View:
    def define_user_symbol(self, s): rec("name", s.address, s.name)
    def set_comment_at(self, address, text): rec("comment", address, text)
sys.modules.update(ida_name=ida_name, idc=idc, binaryninja=binaryninja)
g = dict(bv=View(), toAddr=lambda a: a,
         createLabel=lambda a, name, primary: rec("name", a, name),
         setEOLComment=lambda a, text: rec("comment", a, text))
exec(compile(open(sys.argv[1]).read(), sys.argv[1], "exec"), g)
print("\n".join(calls))
)";

std::string CodePoints(const std::string& utf8) {
  // The test's texts: valid UTF-8 except one lone 0xC3, which becomes U+FFFD.
  std::string out;
  char buffer[16];
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::uint32_t code;
    int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (n == 2 && (i + 1 >= utf8.size() || (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) != 0x80)) {
      code = 0xFFFD;
      n = 1;
    } else {
      code = n == 1 ? c : c & (0x3F >> (n - 1));
      for (int k = 1; k < n; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(n);
    std::snprintf(buffer, sizeof buffer, "%s%x", out.empty() ? "" : " ", static_cast<unsigned>(code));
    out += buffer;
  }
  return out;
}

TEST(LabelScripts, PythonScriptsGiveEachToolExactlyTheLabels) {
  Folder folder;
  const std::string standIns = folder.Write("stand_ins.py", kStandIns);
  const std::vector<std::string> names = UniqueLabelNames(kLabels);
  ASSERT_EQ(names, (std::vector<std::string>{"CRC_32_reflected_0xEDB88320_byte_table", "SHA_256_round_constants_K",
                                             "CRC_32_reflected_0xEDB88320_byte_table_2", "_123"}));
  std::string expected;
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    char at[24];
    std::snprintf(at, sizeof at, "%llx", static_cast<unsigned long long>(kLabels[i].address));
    expected += std::string("name ") + at + " " + CodePoints(names[i]) + "\n";
    expected += std::string("comment ") + at + " " + CodePoints(kLabels[i].comment) + "\n";
  }
  for (LabelTool tool : {LabelTool::Ida, LabelTool::Ghidra, LabelTool::BinaryNinja}) {
    SCOPED_TRACE(static_cast<int>(tool));
    const std::string script =
        folder.Write("labels.py", LabelScript(tool, "/tmp/odd\nname \"\xD1\x84.so", kLabels));
    const Command compiled = RunShell("python3 -m py_compile '" + script + "'");
    EXPECT_EQ(compiled.status, 0) << compiled.out;
    const Command ran = RunShell("python3 '" + standIns + "' '" + script + "'");
    ASSERT_EQ(ran.status, 0) << ran.out;
    EXPECT_EQ(ran.out, expected);
  }
}

TEST(LabelScripts, RadareCommandsOneFlagAndOneCommentPerLabel) {
  const std::string script = LabelScript(LabelTool::Radare2, "fw;rm -rf.bin", kLabels);
  std::istringstream in(script);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2 + 2 * kLabels.size()) << script;
  EXPECT_EQ(lines[0], "# Labels vantorel found in fw_rm -rf.bin; run with r2 -i");
  EXPECT_EQ(lines[1], "fs vantorel");
  EXPECT_EQ(lines[2], "f CRC_32_reflected_0xEDB88320_byte_table 1024 @ 0x401000");
  EXPECT_EQ(lines[3], "CCu CRC-32, block _byte table_, 256/256 values @ 0x401000");
  EXPECT_EQ(lines[4], "f SHA_256_round_constants_K 256 @ 0x140002000");
  EXPECT_EQ(lines[5], "CCu back_slash _ quote_new line_ _0 _ _ _ _ _ _ _x_ @ 0x140002000");
  EXPECT_EQ(lines[6], "f CRC_32_reflected_0xEDB88320_byte_table_2 16 @ 0xfffffff0");
  EXPECT_EQ(lines[8], "f _123 4 @ 0x10");
  EXPECT_EQ(lines[9], "CCu  @ 0x10");
}

// A store holding one group of `values` and a look-alike holding all but the last.
void FillStore(ConstantStore& store, const std::vector<std::uint32_t>& values) {
  const auto g = static_cast<std::uint16_t>(store.AppendGroup("Table \"T\" (32-bit words)"));
  const auto partial = static_cast<std::uint16_t>(store.AppendGroup("Table \"T\" (32-bit words)"));
  const auto d = static_cast<std::uint16_t>(store.FindOrAppendDescription("block"));
  for (std::size_t i = 0; i < values.size(); ++i) {
    store.AddValue(values[i], g, d);
    if (i + 1 < values.size()) store.AddValue(values[i], partial, d);
  }
  store.SortValues();
  store.RecomputeTotals();
}

std::string Bytes(const std::vector<std::uint32_t>& values, bool big) {
  std::string out(64, 'x');
  for (std::uint32_t v : values) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (big ? 24 - 8 * i : 8 * i) & 0xFF);
  }
  return out + std::string(64, 'y');
}

TEST(YaraExport, RulesCompileAndMatchTheTableInEitherOrder) {
  Folder folder;
  const std::vector<std::uint32_t> values = {0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B};
  ConstantStore store;
  FillStore(store, values);
  const std::string rules = folder.Write("rules.yar", YaraRules(store, {}));
  const Command compiled = RunShell("yarac '" + rules + "' '" + folder.path() + "/rules.yarc'");
  ASSERT_EQ(compiled.status, 0) << compiled.out << YaraRules(store, {});
  const auto matches = [&](const std::string& bytes) {
    const std::string file = folder.Write("data.bin", bytes);
    return RunShell("yara '" + rules + "' '" + file + "'").out;
  };
  const std::string both = "vantorel_Table_T_32_bit_words_2";
  EXPECT_EQ(matches(Bytes(values, false)).find("vantorel_Table_T_32_bit_words "), 0u);
  EXPECT_NE(matches(Bytes(values, false)).find(both), std::string::npos);
  EXPECT_NE(matches(Bytes(values, true)).find("vantorel_Table_T_32_bit_words "), std::string::npos);
  // The last value missing: only the look-alike, which lacks it, matches.
  const std::vector<std::uint32_t> short_(values.begin(), values.end() - 1);
  EXPECT_EQ(matches(Bytes(short_, false)), both + " " + folder.path() + "/data.bin\n");
  // Mixed orders are no table.
  std::string mixed = Bytes(short_, false) + Bytes({values.back()}, true);
  EXPECT_EQ(matches(mixed), both + " " + folder.path() + "/data.bin\n");
  // Only the group asked for: one rule, of the look-alike's four values.
  const std::uint16_t second[] = {1};
  const std::string one = YaraRules(store, second);
  EXPECT_EQ(one.find("rule "), one.rfind("rule ")) << one;
  EXPECT_NE(one.find("values = 4\n"), std::string::npos) << one;
  EXPECT_EQ(one.find("$l4"), std::string::npos) << one;
}

// YARA takes at most 10,000 strings a rule; a group of 6,000 values (12,000 strings in
// two orders) must still compile and match only where all of its values are.
TEST(YaraExport, AGroupTooBigForOneRuleIsSplitAndStillNeedsEveryValue) {
  Folder folder;
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = 0; i < 6000; ++i) values.push_back(0x9E3779B9u * (i + 1));
  ConstantStore store;
  FillStore(store, values);
  const std::string text = YaraRules(store, {});
  const std::string rules = folder.Write("big.yar", text);
  const Command compiled = RunShell("yarac '" + rules + "' '" + folder.path() + "/big.yarc'");
  ASSERT_EQ(compiled.status, 0) << compiled.out;
  const auto matches = [&](const std::string& bytes) {
    const std::string file = folder.Write("data.bin", bytes);
    return RunShell("yara '" + rules + "' '" + file + "'").out;
  };
  const std::string whole = "vantorel_Table_T_32_bit_words ";
  const std::string partial = "vantorel_Table_T_32_bit_words_2 ";
  for (bool big : {false, true}) {
    SCOPED_TRACE(big);
    const std::string all = matches(Bytes(values, big));
    EXPECT_EQ(all.find(whole), 0u) << all;
    EXPECT_NE(all.find(partial), std::string::npos) << all;
    // Without a value of the first block, then of the second: only the look-alike
    // that never had the last value may match, and only when that one is the missing.
    for (std::size_t missing : {std::size_t{10}, std::size_t{5000}}) {
      std::vector<std::uint32_t> less = values;
      less.erase(less.begin() + static_cast<std::ptrdiff_t>(missing));
      EXPECT_EQ(matches(Bytes(less, big)), "") << missing;
    }
  }
  // Mixed orders, one block each, are no table.
  const std::vector<std::uint32_t> head(values.begin(), values.begin() + 4096);
  const std::vector<std::uint32_t> tail(values.begin() + 4096, values.end());
  EXPECT_EQ(matches(Bytes(head, false) + Bytes(tail, true)), "");
}

TEST(YaraExport, ShippedDatabaseCompilesAndFindsSha256InLibcrypto) {
  ConstantStore store;
  ASSERT_EQ(store.Load(VANTOREL_TEST_DATABASE), kStatusOk);
  Folder folder;
  const std::string text = YaraRules(store, {});
  const std::string rules = folder.Write("all.yar", text);
  const Command compiled = RunShell("yarac '" + rules + "' '" + folder.path() + "/all.yarc'");
  ASSERT_EQ(compiled.status, 0) << compiled.out;
  const char* library = "/usr/lib/x86_64-linux-gnu/libcrypto.so.3";
  ASSERT_TRUE(std::ifstream(library).good());
  const Command found = RunShell("yara -C '" + folder.path() + "/all.yarc' " + library);
  ASSERT_EQ(found.status, 0) << found.out;
  EXPECT_NE(found.out.find("vantorel_SHA_256_32_bit_words " + std::string(library)), std::string::npos)
      << found.out;
}

}  // namespace
}  // namespace vantorel
