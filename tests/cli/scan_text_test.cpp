// vantorel scan --summary's text report, compared line by line: the summary in list
// order (letter case ignored), groups at 0.00% only with --all, hits by offset with the
// description of each group's first reference, PE hits with address and section.
#include <gtest/gtest.h>

#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

using Expected = std::vector<std::string>;

// A value counts once in the summary however often it occurs: alpha has four hits, but 22222222
// stands at both 5 and 0x14, so three of its four values are found, 75.00%.
TEST_F(ScanTest, PlainFileSummaryAndHits) {
  const std::string file = Write("plain.bin", PlainFile());
  // In plain byte order 'B' (0x42) would sort before 'a' (0x61), so this order fails if the sort
  // starts to heed case.
  const Expected summary = {
      "plain.bin: 28 bytes, plain data",
      "    75.00%      3/4      alpha",
      "   100.00%      3/3      Beta",
  };
  // Kept out of the summary so that the cases without --all fail if the line appears.
  const Expected zeta = {"     0.00%      0/1      Zeta"};
  // Offsets sort as numbers; 0x22222222 is listed under each group's own description,
  // and 0xAAAAAAAA under alpha's first one, though "второй" lists it too.
  const Expected alphaHits = {
      "  hits of alpha:",
      "    00000005  22222222  calculation",
      "    0000000C  AAAAAAAA  calculation",
      "    00000010  44444444  второй",
      "    00000014  22222222  calculation",
  };
  // The hit at 5 shows that values need not be aligned, and the one at 0x18 takes the last four of
  // the 28 bytes.
  const Expected betaHits = {
      "  hits of Beta:",
      "    00000000  11111111  initialization",
      "    00000005  22222222  initialization",
      "    00000014  22222222  initialization",
      "    00000018  33333333  initialization",
  };
  const auto join = [](std::initializer_list<Expected> parts) {
    Expected all;
    for (const Expected& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct Case {
    std::vector<std::string> options;
    Expected lines;
  };
  // --group adds the named group's hits but leaves the summary whole: with Beta named, alpha's
  // line stays. A named group gets its heading even without a hit, as Zeta does, while --hits
  // prints none for a group that was not found.
  const Case cases[] = {
      {{}, summary},
      {{"--all"}, join({summary, zeta})},
      {{"--hits"}, join({summary, alphaHits, betaHits})},
      {{"--group", "Beta"}, join({summary, betaHits})},
      {{"--all", "--group", "Zeta"}, join({summary, zeta, {"  hits of Zeta:"}})},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"scan", "--db", kDatabase, "--summary"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(file);
    const ChildResult scanned = Vantorel(arguments);
    SCOPED_TRACE(::testing::PrintToString(c.options));
    EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
    EXPECT_EQ(Lines(scanned.out), c.lines) << Describe(scanned);
    EXPECT_EQ(scanned.err, "");
  }
}

// Percentages are cut, not rounded: 2 of 3 is 66.66%. An address is the image base plus the place
// in the loaded image, not the file offset: the hit at 0x210 lies 0x1010 above the base, hence
// 00401010 in PE32.
TEST_F(ScanTest, PeHitsCarryAddressAndSection) {
  struct Case {
    bool pe32Plus;
    Expected lines;
  };
  // The value in the headers lies in no section: no address, no section name. PE32+
  // addresses take the digits they need.
  const Case cases[] = {
      {false,
       {"image.exe: 1536 bytes, PE32 i386, base 0x00400000",
        "    25.00%      1/4      alpha",
        "    66.66%      2/3      Beta",
        "  hits of alpha:",
        "    00000040                               AAAAAAAA  calculation",
        "  hits of Beta:",
        "    00000210  .00401010          .text     11111111  initialization",
        "    000005FC  .004021FC          .rdata$z  33333333  initialization"}},
      {true,
       {"image.exe: 1536 bytes, PE32+ x86-64, base 0x140000000",
        "    25.00%      1/4      alpha",
        "    66.66%      2/3      Beta",
        "  hits of alpha:",
        "    00000040                               AAAAAAAA  calculation",
        "  hits of Beta:",
        "    00000210  .140001010         .text     11111111  initialization",
        "    000005FC  .1400021FC         .rdata$z  33333333  initialization"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pe32Plus ? "PE32+" : "PE32");
    const std::string file = Write("image.exe", PeFile(c.pe32Plus));
    const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--summary", "--hits", file});
    EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
    EXPECT_EQ(Lines(scanned.out), c.lines) << Describe(scanned);
  }
}

// Finding nothing is still a success, exit 0, and --hits adds no heading here because no group was
// found or named.
TEST_F(ScanTest, FileWithoutKnownConstantsSaysSo) {
  const std::string file = Write("zeros.bin", Bytes(64, 0));
  for (const char* report : {"--summary", "--hits"}) {
    const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, report, file});
    EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
    // The parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(Lines(scanned.out), (Expected{"zeros.bin: 64 bytes, plain data", "  no known constants found"}));
  }
}

// A file of n bytes has n - 3 offsets where a four-byte value fits: one for 4 bytes, five for 8.
// The value begun at offset 5 of the second file would need a byte at offset 8.
TEST_F(ScanTest, AFourByteFileHasOneOffsetAndAValueCutByTheEndIsNoHit) {
  Bytes four;
  PutValue(four, 0, kV3);
  Bytes cut(8, 0);
  cut[5] = cut[6] = cut[7] = 0x11;  // the first three bytes of 0x11111111
  Write("four.bin", four);
  Write("cut.bin", cut);
  // Two files in one run are reported in operand order, each with its own heading for the named
  // group.
  const ChildResult scanned = Vantorel({"scan", "--db", kDatabase, "--summary", "--group", "Beta", "four.bin", "cut.bin"});
  EXPECT_EQ(scanned.exitCode, 0) << Describe(scanned);
  EXPECT_EQ(Lines(scanned.out), (Expected{"four.bin: 4 bytes, plain data",
                                          "    33.33%      1/3      Beta",
                                          "  hits of Beta:",
                                          "    00000000  33333333  initialization",
                                          "cut.bin: 8 bytes, plain data",
                                          "  no known constants found",
                                          "  hits of Beta:"}));
}

}  // namespace
}  // namespace vantorel::testing
