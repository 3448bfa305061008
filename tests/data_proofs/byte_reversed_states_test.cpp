// The words MD4, MD5, SHA-1 and RIPEMD start from are the bytes 01 23 45 ... 32 10;
// Tiger's first two initial words and the RIPEMD-256/320 right line's start are the same
// bytes the other way round. A state of one, read in the other byte order, is therefore
// most of the other's. Each state below, laid out as code or a table keeps it inside
// other data and judged in both byte orders, must be reported as the group it is, read
// little-endian as written, and no group may be judged present read big-endian.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "scan/findings_orders.h"
#include "scan/scan_engine.h"
#include "scan/store_findings.h"
#include "store/constant_store.h"
#include "tests/data_proofs/byte_order.h"
#include "tests/data_proofs/catalog_access.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

// x86-64 `movabs rax, imm64; mov [rdi + 8 * k], rax` for each word: how compilers store
// a 64-bit state.
Bytes MovabsStores(std::initializer_list<std::uint64_t> words) {
  Bytes code;
  std::uint8_t slot = 0xA0;
  for (const std::uint64_t w : words) {
    code.insert(code.end(), {0x48, 0xB8});
    AppendLittleEndian(code, w, 8);
    code.insert(code.end(), {0x48, 0x89, 0x87, slot, 0x00, 0x00, 0x00});
    slot = static_cast<std::uint8_t>(slot + 8);
  }
  return code;
}

// `mov dword [rdi + 4 * k], imm32` for each word: a 32-bit state written by code.
Bytes MovStores(std::initializer_list<std::uint32_t> words) {
  Bytes code;
  std::uint8_t displacement = 0;
  for (const std::uint32_t w : words) {
    code.insert(code.end(), {0xC7, 0x47, displacement});
    AppendLittleEndian(code, w, 4);
    displacement = static_cast<std::uint8_t>(displacement + 4);
  }
  return code;
}

Bytes Table(std::initializer_list<std::uint32_t> words) {
  Bytes table;
  for (const std::uint32_t w : words) AppendLittleEndian(table, w, 4);
  return table;
}

struct StateCase {
  const char* what;
  Bytes bytes;
  // File stems of the groups one of which must be present, little-endian: where two
  // groups hold the whole state, either may take it.
  std::vector<std::string> groups;
};

TEST(ByteReversedStates, EachStateIsItsOwnGroupAndNothingIsPresentBigEndian) {
  ConstantStore reference;
  ASSERT_EQ(reference.Load(testing::BinaryPath("bin/vantorel.mvt").c_str()), kStatusOk);
  OrderedStore ordered;
  ASSERT_TRUE(ordered.Build(reference, ByteOrders::Both));
  const StateCase cases[] = {
      {"Tiger's state stored by code",
       MovabsStores({0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 0xF096A5B4C3B2E187ull}), {"tiger_initial"}},
      {"Tiger's state as a table of 64-bit words",
       Table({0x89ABCDEF, 0x01234567, 0x76543210, 0xFEDCBA98, 0xC3B2E187, 0xF096A5B4}), {"tiger_initial"}},
      {"Tiger's a and b alone, as one 16-byte constant", Table({0x89ABCDEF, 0x01234567, 0x76543210, 0xFEDCBA98}),
       {"tiger_initial", "ripemd256_320"}},
      {"MD5's state stored by code", MovStores({0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476}),
       {"md_initial", "md4", "md5"}},
      {"SHA-1's state as a table", Table({0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}),
       {"md_initial", "sha1", "ripemd160"}},
      {"RIPEMD-320's right line stored by code",
       MovStores({0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567, 0x3C2D1E0F}), {"ripemd256_320"}},
  };
  std::mt19937_64 random(20261222);
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file(1u << 20);
    for (auto& b : file) b = static_cast<std::uint8_t>(random());
    std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + 0x30003);
    ScanHits hits;
    ScanNotices notices;
    ASSERT_EQ(ScanWorker(file, ordered.store(), hits, notices), ScanOutcome::Complete);
    std::set<int> expected;
    for (const std::string& stem : c.groups) expected.insert(reference.FindGroup(CatalogGroup(stem).name));
    ASSERT_EQ(expected.count(-1), 0u);
    bool found = false;
    for (const GroupFinding& f : FindingsFromScan(ordered, hits, file.size())) {
      if (!f.present()) continue;
      const int source = ordered.Origin(f.input.group).source;
      if (f.input.order == ByteOrder::Big) {
        ADD_FAILURE() << reference.groupName(source) << " is judged present read big-endian";
      } else if (expected.count(source)) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << "no group of the state is judged present";
  }
}

}  // namespace
}  // namespace vantorel::data_proofs
