// vantorel scan on ELF and Mach-O files and raw data: the format line, hits with load
// addresses and section names, the JSON fields that describe the file, and --base
// (raw data only; refused on a recognised format and when it is no address).
#include <gtest/gtest.h>

#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"
#include "tests/format_builders.h"

namespace vantorel::testing {
namespace {

// The refusals as the command line words them in the tests' language (see
// cli_harness.h).
#ifdef _WIN32
constexpr const char* kBaseRefused =
    "vantorel: lib.so: --base только для файлов неизвестного формата; это ELF32 MIPS big-endian, адреса даны в "
    "его заголовках\n";
constexpr const char* kNoAddresses =
    "vantorel: fw.bin: у простых данных нет адресов для меток; укажите адрес загрузки в --base\n";
constexpr const char* kNoGamma = "vantorel: нет группы с именем Gamma\n";
#else
// Compared whole with the error output, so the text depends on the file name lib.so and on the
// machine, width and byte order that MipsLibrary sets.
constexpr const char* kBaseRefused =
    "vantorel: lib.so: --base is only for files of no known format; this is ELF32 MIPS big-endian, whose headers "
    "give the addresses\n";
constexpr const char* kNoAddresses =
    "vantorel: fw.bin: plain data has no addresses to label; give its load address with --base\n";
constexpr const char* kNoGamma = "vantorel: no group is named Gamma\n";
#endif

// A big-endian MIPS library: V1 in .rodata at 0x104 (address 0x00402004), V3 in the
// unloaded .comment at 0x184; the values are written little-endian, as the scan reads.
Bytes MipsLibrary() {
  ElfImage image;
  image.wide = false;
  image.big = true;
  image.machine = 8;
  image.sections = {{".text", 1, 6, 0x401000, 0x80, 0x80}, {".rodata", 1, 2, 0x402000, 0x100, 0x80},
                    {".comment", 1, 0, 0, 0x180, 0x10}};
  // The segment loads the first 0x180 bytes of the file at 0x400000, the image base the report
  // gives. It ends just where .comment begins, so V3 gets a section name but no address.
  image.segments = {{1, 0, 0x400000, 0x180, 0x1000}};
  Bytes bytes = BuildElf(image);
  // 0x104 is 4 bytes into .rodata, so the address is 0x402000 + 4 = 0x402004. Going by the segment
  // alone would give 0x400104, so the expected hit shows that the section's address counts.
  PutValue(bytes, 0x104, kV1);
  PutValue(bytes, 0x184, kV3);
  return bytes;
}

// EXPECT is used because an ASSERT returns without a value, which does not compile in this
// function. On unreadable output the caller gets a default JsonValue and the test is already
// marked failed.
JsonValue ReadReport(const std::string& out) {
  std::string error;
  std::optional<JsonValue> value = ReadJson(out, error);
  EXPECT_TRUE(value.has_value()) << error << "\n" << out;
  return value.value_or(JsonValue{});
}

TEST_F(ScanTest, ElfHitsCarryAddressAndSection) {
  const std::string file = Write("lib.so", MipsLibrary());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--summary", "--group", "Beta", file});
  EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
  // 2/3 is printed as 66.66, cut and not rounded to 66.67. The second hit leaves its address
  // column blank but keeps the section. Groups with nothing found get no row here.
  EXPECT_EQ(Lines(scanned.out), (std::vector<std::string>{
                                    "lib.so: 640 bytes, ELF32 MIPS big-endian",
                                    "    66.66%      2/3      Beta",
                                    "  hits of Beta:",
                                    "    00000104  .00402004          .rodata   11111111  initialization",
                                    "    00000184                     .comment  33333333  initialization",
                                }))
      << Describe(scanned);

  const ChildResult json = Vantorel({"scan", "--db", kDatabase, "--json", "--group", "Beta", file});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  const JsonValue report = ReadReport(json.out);
  EXPECT_EQ(report.Find("format")->text, "ELF32");
  EXPECT_EQ(report.Find("machine")->text, "MIPS");
  EXPECT_EQ(report.Find("bits")->integer, 32u);
  EXPECT_EQ(report.Find("byteOrder")->text, "big");
  EXPECT_EQ(report.Find("imageBase")->integer, 0x400000u);
  EXPECT_FALSE(report.Find("pe")->boolean);
  const JsonValue* sections = report.Find("sections");
  // The image declares three sections and the report has four; the indexes below count on .rodata
  // being second and .comment third. The assertion stops the test before an index could run past
  // the end.
  ASSERT_TRUE(sections && sections->items.size() == 4) << json.out;
  const JsonValue& rodata = sections->items[1];
  ASSERT_EQ(rodata.Keys(), (std::vector<std::string>{"name", "offset", "size", "address"}));
  EXPECT_EQ(rodata.Find("name")->text, ".rodata");
  EXPECT_EQ(rodata.Find("offset")->integer, 0x100u);
  EXPECT_EQ(rodata.Find("size")->integer, 0x80u);
  EXPECT_EQ(rodata.Find("address")->integer, 0x402000u);
  EXPECT_TRUE(sections->items[2].Find("address")->isNull());  // .comment is not loaded
  const JsonValue* hits = report.Find("hits");
  ASSERT_TRUE(hits && hits->items.size() == 2) << json.out;
  EXPECT_EQ(hits->items[0].Find("address")->integer, 0x402004u);
  EXPECT_EQ(hits->items[0].Find("section")->text, ".rodata");
  EXPECT_TRUE(hits->items[1].Find("address")->isNull());
  EXPECT_EQ(hits->items[1].Find("section")->text, ".comment");
}

TEST_F(ScanTest, MachOAndUniversalFormatLines) {
  MachOImage image;
  // File offset 0 is mapped at 0x100000000 and __const lies at file offset 0x200, address
  // 0x100000200, so V1 at 0x210 is expected at 0x100000210.
  image.segments = {{"__TEXT", 0x100000000, 0x1000, 0, 0x400,
                     {{"__TEXT", "__const", 0x100000200, 0x100, 0x200, 0}}}};
  Bytes thin = BuildMachO(image);
  PutValue(thin, 0x210, kV1);
  // Built after V1 is put into thin, so that the slice carries the value too.
  const Bytes fat = BuildUniversal({{0x0100000C, 0, thin}});
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<std::string> lines;
  };
  // In the universal file the slice starts at 0x1000: 4096 + 1024 = 5120 bytes, and the hit moves
  // from 0x210 to 0x1210. Its address stays the same, as it follows from the slice's own headers,
  // and the section name gains the architecture as a prefix.
  for (const Case& c : {Case{"thin", thin,
                             {"thin: 1024 bytes, Mach-O arm64", "    33.33%      1/3      Beta", "  hits of Beta:",
                              "    00000210  .100000210         __TEXT,__const  11111111  initialization"}},
                        Case{"fat", fat,
                             {"fat: 5120 bytes, Mach-O universal (arm64)", "    33.33%      1/3      Beta",
                              "  hits of Beta:",
                              "    00001210  .100000210         arm64:__TEXT,__const  11111111  initialization"}}}) {
    SCOPED_TRACE(c.name);
    const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--summary", "--group", "Beta", Write(c.name, c.bytes)});
    EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
    EXPECT_EQ(Lines(scanned.out), c.lines) << Describe(scanned);
  }
}

TEST_F(ScanTest, BaseLoadsRawDataThere) {
  const std::string file = Write("fw.bin", PlainFile());
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--summary", "--base", "0x08000000", "--group", "Beta", file});
  EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
  // --group picks whose hits are listed, not which rows the table has: alpha keeps its row. Beta
  // has four hits but counts 3/3, since V2 at 5 and at 0x14 is one value of the group. Each
  // address is the base plus the offset, as in 0x08000000 + 0x14 = 0x08000014.
  EXPECT_EQ(Lines(scanned.out), (std::vector<std::string>{
                                    "fw.bin: 28 bytes, raw, base 0x08000000",
                                    "    75.00%      3/4      alpha",
                                    "   100.00%      3/3      Beta",
                                    "  hits of Beta:",
                                    "    00000000  .08000000                    11111111  initialization",
                                    "    00000005  .08000005                    22222222  initialization",
                                    "    00000014  .08000014                    22222222  initialization",
                                    "    00000018  .08000018                    33333333  initialization",
                                }))
      << Describe(scanned);
  // The base is accepted without 0x. It lies above 2^63, so an address handled as a signed 64-bit
  // number would come out negative in the JSON.
  const ChildResult json = Vantorel({"scan", "--db", kDatabase, "--json", "--base", "FFFFFFFF00000000", "--hits", file});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  const JsonValue report = ReadReport(json.out);
  EXPECT_EQ(report.Find("format")->text, "raw");
  EXPECT_TRUE(report.Find("machine")->isNull());
  EXPECT_EQ(report.Find("imageBase")->integer, 0xFFFFFFFF00000000u);
  EXPECT_TRUE(report.Find("sections")->items.empty());
  const JsonValue* hits = report.Find("hits");
  // On an empty list the loop below would pass without checking anything.
  ASSERT_TRUE(hits && !hits->items.empty());
  for (const JsonValue& hit : hits->items) {
    EXPECT_EQ(hit.Find("address")->integer, 0xFFFFFFFF00000000u + hit.Find("offset")->integer);
    EXPECT_TRUE(hit.Find("section")->isNull());
  }
}

TEST_F(ScanTest, BaseIsRefusedOnKnownFormatsAndWhenNoAddress) {
  // A recognised file: its own headers give the addresses. Other files still scan.
  const std::string elf = Write("lib.so", MipsLibrary());
  const std::string plain = Write("fw.bin", PlainFile());
  // 1000 is read as hexadecimal, which the line for fw.bin shows as 0x00001000. The refused file
  // makes the exit code 1 and puts no line of its own before that one, though it was named first.
  const ChildResult refused = Vantorel({"scan", "--db", kDatabase, "--base", "1000", elf, plain});
  EXPECT_EQ(refused.exitCode, 1) << Describe(refused);
  EXPECT_EQ(refused.err, kBaseRefused);
  EXPECT_EQ(Lines(refused.out).at(0), "fw.bin: 28 bytes, raw, base 0x00001000");
  // In turn: no digits, a prefix with no digits, 17 digits where 64 bits hold 16, a letter that is
  // no hexadecimal digit, and a sign. These are errors of usage, exit code 2, and not failures of
  // a file, exit code 1.
  for (const char* wrong : {"", "0x", "12345678901234567", "0x1G", "-5"}) {
    SCOPED_TRACE(wrong);
    // In English whatever the tests' language (the usage test has both).
    const ChildResult usage = VantorelWith({"LC_ALL=C"}, {"scan", "--db", kDatabase, "--base", wrong, plain});
    EXPECT_EQ(usage.exitCode, 2) << Describe(usage);
    EXPECT_NE(usage.err.find("--base needs a hexadecimal address"), std::string::npos) << usage.err;
  }
}

TEST_F(ScanTest, ExportsRefuseWhatTheyCannotWrite) {
  const std::string plain = Write("fw.bin", PlainFile());
  const ChildResult noBase = Vantorel({"scan", "--db", kDatabase, "--export", "ida", plain});
  EXPECT_EQ(noBase.exitCode, 1) << Describe(noBase);
  EXPECT_EQ(noBase.err, kNoAddresses);
  EXPECT_EQ(noBase.out, "");
  // With a base the script is written, even with no table to label.
  const ChildResult based = Vantorel({"scan", "--db", kDatabase, "--export", "r2", "--base", "1000", plain});
  EXPECT_EQ(based.exitCode, 0) << Describe(based);
  EXPECT_EQ(based.out, "# Labels vantorel found in fw.bin; run with r2 -i\nfs vantorel\n");

  // The form names are matched by case: IDA is refused where ida is accepted. `says` is looked for
  // as a part of the message, so the text around it may change.
  struct Usage {
    std::vector<std::string> arguments;
    const char* says;
  } const usages[] = {
      {{"scan", "--export", "ida", plain, plain}, "--export writes the script of one FILE"},
      {{"scan", "--export", "ida", "--json", plain}, "--export writes a script, not a report"},
      {{"scan", "--export", "IDA", plain}, "--export needs ida, ghidra, r2 or binja"},
      {{"export"}, "export needs the form to write: --yara"},
      {{"export", "--hits", "--yara"}, "unknown option '--hits' for export"},
  };
  for (const Usage& u : usages) {
    SCOPED_TRACE(u.says);
    const ChildResult refused = VantorelWith({"LC_ALL=C"}, u.arguments);  // in English, as `says`
    EXPECT_EQ(refused.exitCode, 2) << Describe(refused);
    EXPECT_NE(refused.err.find(u.says), std::string::npos) << refused.err;
  }
  // One unknown name fails the call even though Beta beside it exists.
  const ChildResult unknown = Vantorel({"export", "--db", kDatabase, "--yara", "Beta", "Gamma"});
  EXPECT_EQ(unknown.exitCode, 1) << Describe(unknown);
  EXPECT_EQ(unknown.err, kNoGamma);
  const ChildResult one = Vantorel({"export", "--db", kDatabase, "--yara", "Beta"});
  EXPECT_EQ(one.exitCode, 0) << Describe(one);
  // The newline pins the end of the rule name, so a longer name that starts with Beta does not
  // pass. The next check shows that naming one group leaves alpha out.
  EXPECT_NE(one.out.find("rule vantorel_Beta\n"), std::string::npos) << one.out;
  EXPECT_EQ(one.out.find("rule vantorel_alpha"), std::string::npos) << one.out;
}

}  // namespace
}  // namespace vantorel::testing
