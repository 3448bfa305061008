// vantorel scan's findings with the shipped database: tables built from a group's own
// values in either byte order are reported in that order, where they lie; real system
// libraries show the tables they hold and no more; a word-shuffled copy of one shows
// nothing; --missing names the values not found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <tuple>

#include "store/constant_store.h"
#include "tests/cli/json_reader.h"
#include "tests/cli/scan_fixtures.h"

namespace vantorel::testing {
namespace {

using Expected = std::vector<std::string>;

class FindingsTest : public CliTest {
 protected:
  void SetUp() override {
    database_ = BinaryPath("bin/vantorel.mvt");
    ASSERT_EQ(store_.Load(database_.c_str()), kStatusOk) << database_;
  }

  // The first group whose name starts with `prefix`.
  std::string GroupNamed(const std::string& prefix) const {
    for (const std::string& name : store_.groupNames()) {
      if (name.rfind(prefix, 0) == 0) return name;
    }
    ADD_FAILURE() << "no group starts with " << prefix;
    return {};
  }

  // The distinct values of the group (ascending).
  std::vector<std::uint32_t> ValuesOf(const std::string& name) const {
    const int group = store_.FindGroup(name);
    std::vector<std::uint32_t> values;
    for (const ValueEntry& e : store_.entries()) {
      for (const GroupRef& r : e.refs) {
        if (r.group == group) {
          values.push_back(e.value);
          break;
        }
      }
    }
    return values;
  }

  // The group objects of one JSON report, by "name/order".
  static std::map<std::string, JsonValue> GroupsOf(const std::string& line) {
    std::string error;
    const std::optional<JsonValue> report = ReadJson(line, error);
    EXPECT_TRUE(report.has_value()) << error;
    std::map<std::string, JsonValue> groups;
    if (!report) return groups;
    for (const JsonValue& g : report->Find("groups")->items) {
      groups[g.Find("name")->text + "/" + g.Find("order")->text] = g;
    }
    return groups;
  }

  static std::vector<std::string> Present(const std::map<std::string, JsonValue>& groups) {
    std::vector<std::string> present;
    for (const auto& [key, g] : groups) {
      if (g.Find("present")->boolean) present.push_back(key);
    }
    return present;
  }

  std::string database_;
  ConstantStore store_;
};

Bytes RandomBytes(std::size_t size, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  Bytes bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

void PutBigEndian(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST_F(FindingsTest, BigEndianTablesAreReportedBigWhereTheyLie) {
  const std::string crc = GroupNamed("CRC-32 (reflected 0xEDB88320, 32-bit entries");
  const std::string sha = GroupNamed("SHA-256 (");
  Bytes file = RandomBytes(1 << 16, 14);
  const std::vector<std::uint32_t> crcValues = ValuesOf(crc);
  const std::vector<std::uint32_t> shaValues = ValuesOf(sha);
  for (std::size_t i = 0; i < crcValues.size(); ++i) PutBigEndian(file, 0x1000 + 4 * i, crcValues[i]);
  for (std::size_t i = 0; i < shaValues.size(); ++i) PutBigEndian(file, 0x8000 + 4 * i, shaValues[i]);
  Write("firmware.bin", file);

  const ChildResult json = Vantorel({"scan", "--db", database_, "--json", "firmware.bin"});
  ASSERT_EQ(json.exitCode, 0) << Describe(json);
  const std::map<std::string, JsonValue> groups = GroupsOf(json.out);
  EXPECT_EQ(Present(groups), (std::vector<std::string>{crc + "/big", sha + "/big"}));
  for (const auto& [name, start, count] : {std::tuple{crc, 0x1000u, crcValues.size()},
                                           std::tuple{sha, 0x8000u, shaValues.size()}}) {
    SCOPED_TRACE(name);
    const JsonValue& g = groups.at(name + "/big");
    EXPECT_EQ(g.Find("found")->integer, count);
    EXPECT_EQ(g.Find("percent")->text, "100.00");
    const JsonValue* table = nullptr;
    for (const JsonValue& o : g.Find("occurrences")->items) {
      if (o.Find("table")->boolean) table = &o;
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Find("start")->integer, start);
    EXPECT_EQ(table->Find("end")->integer, start + 4 * count - 1);
    EXPECT_EQ(table->Find("values")->integer, count);
    EXPECT_EQ(table->Find("stride")->integer, 4u);
    EXPECT_LT(table->Find("chance")->decimal, 1e-12);
    EXPECT_TRUE(table->Find("address")->isNull());
  }

  // Read little-endian only, nothing is there; read big-endian only, both are.
  const ChildResult little = Vantorel({"scan", "--db", database_, "--json", "--byte-order", "little", "firmware.bin"});
  EXPECT_TRUE(Present(GroupsOf(little.out)).empty()) << little.out;
  const ChildResult big = Vantorel({"scan", "--db", database_, "--json", "--byte-order", "big", "firmware.bin"});
  EXPECT_EQ(Present(GroupsOf(big.out)).size(), 2u) << big.out;

  // The text report: the format line, each table with its order and place.
  const ChildResult text = Vantorel({"scan", "--db", database_, "firmware.bin"});
  const Expected lines = Lines(text.out);
  ASSERT_GE(lines.size(), 5u) << text.out;
  EXPECT_EQ(lines[0], "firmware.bin: 65536 bytes, plain data");
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("   100.00%  big     " + crc + "  255/255")) << text.out;
  EXPECT_TRUE(has("      0x00001000-0x000013FB  255 values  stride 4  chance < 1e-12")) << text.out;
}

TEST_F(FindingsTest, MissingListsTheValuesNotFoundWithTheirDescriptions) {
  const std::string sha = GroupNamed("SHA-256 (");
  std::vector<std::uint32_t> values = ValuesOf(sha);
  const std::uint32_t left = values[10];
  values.erase(values.begin() + 10);
  Bytes file = RandomBytes(4096, 15);
  for (std::size_t i = 0; i < values.size(); ++i) PutValue(file, 256 + 4 * i, values[i]);
  Write("k.bin", file);
  const ChildResult scanned = Vantorel({"scan", "--db", database_, "--missing", "k.bin"});
  ASSERT_EQ(scanned.exitCode, 0) << Describe(scanned);
  const Expected lines = Lines(scanned.out);
  const auto missing = std::find(lines.begin(), lines.end(), "      missing 1:");
  ASSERT_NE(missing, lines.end()) << scanned.out;
  ASSERT_NE(missing + 1, lines.end());
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", left);
  EXPECT_EQ((missing + 1)->rfind("        0x" + std::string(hex) + "  ", 0), 0u) << *(missing + 1);
  EXPECT_GT((missing + 1)->size(), 22u);  // the description follows
}

// Real libraries: what a reader can check by hand. libz holds the CRC-32 table and no
// other; libcrypto holds, among many, Blowfish, MD5, SHA-1 and the Base64 alphabet
// (words of letters and digits, found as a table laid out whole), and HAVAL and MD4
// only through their values; a copy of libcrypto with its words shuffled holds nothing.
TEST_F(FindingsTest, RealLibrariesShowTheirTablesAndAShuffledCopyNothing) {
  const std::string lib = "/usr/lib/x86_64-linux-gnu/";
  if (!PathExists(lib + "libz.so.1") || !PathExists(lib + "libcrypto.so.3")) GTEST_SKIP() << "no system libraries";
  const ChildResult z = Vantorel({"scan", "--db", database_, "--json", lib + "libz.so.1"});
  ASSERT_EQ(z.exitCode, 0) << Describe(z);
  EXPECT_EQ(Present(GroupsOf(z.out)),
            (std::vector<std::string>{GroupNamed("CRC-32 (reflected 0xEDB88320, 32-bit entries") + "/little"}));

  const ChildResult crypto = Vantorel({"scan", "--db", database_, "--json", lib + "libcrypto.so.3"});
  ASSERT_EQ(crypto.exitCode, 0) << Describe(crypto);
  const std::map<std::string, JsonValue> groups = GroupsOf(crypto.out);
  const std::vector<std::string> present = Present(groups);
  for (const char* prefix : {"Blowfish (", "MD5 (", "SHA-1 (", "SHA-256 (", "SHA-512 (", "AES (S-box", "CAST-128",
                             "Base64 (standard"}) {
    EXPECT_NE(std::find(present.begin(), present.end(), GroupNamed(prefix) + "/little"), present.end()) << prefix;
  }
  for (const auto& [prefix, with] : {std::pair{"HAVAL (", "Blowfish ("}, std::pair{"MD4 (", "MD5 ("}}) {
    SCOPED_TRACE(prefix);
    const JsonValue& g = groups.at(GroupNamed(prefix) + "/little");
    EXPECT_FALSE(g.Find("present")->boolean);
    EXPECT_EQ(g.Find("percent")->text, "100.00");
    bool named = false;
    for (const JsonValue& s : g.Find("sharedWith")->items) named |= s.Find("name")->text == GroupNamed(with);
    EXPECT_TRUE(named) << "not shared with " << with;
  }

  Bytes bytes = ReadFileBytes(lib + "libcrypto.so.3");
  std::vector<std::uint32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  std::shuffle(words.begin(), words.end(), std::mt19937_64(16));
  std::memcpy(bytes.data(), words.data(), words.size() * 4);
  Write("shuffled.so", bytes);
  const ChildResult shuffled = Vantorel({"scan", "--db", database_, "--json", "shuffled.so"});
  ASSERT_EQ(shuffled.exitCode, 0) << Describe(shuffled);
  EXPECT_TRUE(Present(GroupsOf(shuffled.out)).empty()) << ::testing::PrintToString(Present(GroupsOf(shuffled.out)));
}

// DES's SP words read at a misaligned offset, or swapped, are SP words again: a
// little-endian SP table shows the group read big-endian too, inside it. Each of these
// libraries holds the table little-endian only, so DES is present once, in that order.
TEST_F(FindingsTest, ADesTableIsPresentOnlyInTheOrderItIsLaidOutIn) {
  const std::string des = GroupNamed("DES (SP tables");
  int scanned = 0;
  for (const char* file : {"libcrypto.so.3", "libgcrypt.so.20", "libtomcrypt.so.1", "libcryptopp.so.8",
                           "libbotan-2.so.19"}) {
    SCOPED_TRACE(file);
    const std::string path = std::string("/usr/lib/x86_64-linux-gnu/") + file;
    if (!PathExists(path)) continue;
    ++scanned;
    const ChildResult scanned_file = Vantorel({"scan", "--db", database_, "--json", path});
    ASSERT_EQ(scanned_file.exitCode, 0) << Describe(scanned_file);
    const std::map<std::string, JsonValue> groups = GroupsOf(scanned_file.out);
    ASSERT_TRUE(groups.count(des + "/little"));
    EXPECT_TRUE(groups.at(des + "/little").Find("present")->boolean);
    if (!groups.count(des + "/big")) continue;
    const JsonValue& big = groups.at(des + "/big");
    EXPECT_FALSE(big.Find("present")->boolean);
    if (big.Find("chance")->decimal < 1e-6) {  // judged a table: then it is the little-endian one's
      bool named = false;
      for (const JsonValue& s : big.Find("sharedWith")->items) {
        named |= s.Find("name")->text == des && s.Find("order")->text == "little";
      }
      EXPECT_TRUE(named);
    }
  }
  if (scanned == 0) GTEST_SKIP() << "no cryptographic libraries";
}

}  // namespace
}  // namespace vantorel::testing
