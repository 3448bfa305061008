// Native only: the shipped database (bin/vantorel.mvt, built from data/) scanned over
// libraries of the build machine that we did not write. zlib must show its CRC-32 table
// whole, libcrypto its AES, SHA-256, SHA-512 and MD5 constants. A library the machine
// lacks skips its test with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "scan/result_views.h"
#include "scan/scan_engine.h"
#include "store/constant_store.h"
#include "store/mapped_file.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

// The first of the usual library folders (multiarch ones included) holding `name`.
std::optional<std::string> FindLibrary(const std::string& name) {
  std::vector<std::filesystem::path> folders = {"/lib", "/usr/lib", "/lib64", "/usr/lib64"};
  for (const char* root : {"/lib", "/usr/lib"}) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
      if (entry.path().filename().string().find("-linux-") != std::string::npos) {
        folders.insert(folders.begin(), entry.path());
      }
    }
  }
  for (const auto& folder : folders) {
    std::error_code ec;
    const auto candidate = folder / name;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

// Percentage text of every group after scanning `path` with the shipped database.
std::map<std::string, std::string> ScanWithShippedDatabase(const std::string& path) {
  ConstantStore store;
  const std::string database = testing::BinaryPath("bin/vantorel.mvt");
  EXPECT_EQ(store.Load(database.c_str()), kStatusOk) << "cannot load " << database;
  MappedFile file;
  EXPECT_NE(file.OpenRead(path.c_str()), nullptr) << "cannot map " << path;
  std::map<std::string, std::string> percentages;
  if (!file.IsOpen() || store.groupCount() == 0) return percentages;
  ScanNotices notices;
  ScanHits hits;
  EXPECT_EQ(ScanWorker(file.bytes(), store, hits, notices), ScanOutcome::Complete);
  for (const auto& row : SummaryRows(store, hits)) percentages[row.name] = row.percent;
  return percentages;
}

TEST(SystemLibraries, ZlibHoldsTheWholeCrc32Table) {
  const auto zlib = FindLibrary("libz.so.1");
  if (!zlib) GTEST_SKIP() << "no libz.so.1 on this machine";
  auto percent = ScanWithShippedDatabase(*zlib);
  EXPECT_EQ(percent["CRC-32 (reflected 0xEDB88320, 32-bit entries)"], "100.00%") << *zlib;
  // zlib computes no CRC-32C: that table, of the same size and kind, stays far off.
  EXPECT_NE(percent["CRC-32C (Castagnoli, reflected 0x82F63B78, 32-bit entries)"], "100.00%");
}

TEST(SystemLibraries, LibcryptoHoldsAesSha256Sha512AndMd5) {
  std::optional<std::string> libcrypto;
  for (const char* name : {"libcrypto.so.3", "libcrypto.so.1.1"}) {
    if (!libcrypto) libcrypto = FindLibrary(name);
  }
  if (!libcrypto) GTEST_SKIP() << "no libcrypto.so.3 or libcrypto.so.1.1 on this machine";
  auto percent = ScanWithShippedDatabase(*libcrypto);
  for (const char* group : {"SHA-256 (32-bit words)", "SHA-512 (64-bit words)", "MD5 (32-bit words)"}) {
    EXPECT_EQ(percent[group], "100.00%") << group << " in " << *libcrypto;
  }
  // Which AES tables a build keeps depends on its assembly code (x86-64 keeps the
  // byte-swapped T-tables and the S-box); one AES encryption group must be whole.
  int wholeAesGroups = 0;
  for (const auto& [name, value] : percent) {
    const bool encryption = name == "AES (S-box, bytes)" || name.rfind("AES (Te0..Te3", 0) == 0;
    if (encryption && value == "100.00%") ++wholeAesGroups;
  }
  EXPECT_GE(wholeAesGroups, 1) << *libcrypto;
}

}  // namespace
}  // namespace vantorel::data_proofs
