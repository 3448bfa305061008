// Native only: crypto libraries of Debian packages (installed by scripts/install-deps)
// scanned with the shipped database. For each, the groups of the algorithms its
// documentation and exported symbols list with a table-based implementation must be
// whole (100%), and no other group may be whole but those listed as allowed: the
// library's algorithms whose tables its build computes at run time or folds into code,
// and look-alikes that data/README.md lists as contained in a group the library holds.
// The lists were written from each library's documentation and symbols (its *_desc
// objects, class names, man page), not from a scan. A missing library skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "scan/findings_orders.h"
#include "scan/result_views.h"
#include "scan/scan_engine.h"
#include "scan/store_findings.h"
#include "store/constant_store.h"
#include "store/mapped_file.h"
#include "tests/data_proofs/catalog_access.h"
#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

std::optional<std::string> FindInLibraryFolders(const std::string& name) {
  for (const char* folder : {"/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu", "/usr/lib/i386-linux-gnu",
                             "/usr/lib/aarch64-linux-gnu", "/usr/lib", "/lib", "/usr/lib64"}) {
    std::error_code ec;
    const auto candidate = std::filesystem::path(folder) / name;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

// File stems of the groups whole (100%) in the file.
std::set<std::string> WholeGroups(const std::string& path) {
  std::map<std::string, std::string> stemOfName;
  for (const auto& group : Catalog()) stemOfName[group.name] = group.fileStem;
  ConstantStore store;
  const std::string database = testing::BinaryPath("bin/vantorel.mvt");
  EXPECT_EQ(store.Load(database.c_str()), kStatusOk) << "cannot load " << database;
  MappedFile file;
  EXPECT_NE(file.OpenRead(path.c_str()), nullptr) << "cannot map " << path;
  std::set<std::string> whole;
  if (!file.IsOpen() || store.groupCount() == 0) return whole;
  ScanNotices notices;
  ScanHits hits;
  EXPECT_EQ(ScanWorker(file.bytes(), store, hits, notices), ScanOutcome::Complete);
  for (const auto& row : SummaryRows(store, hits)) {
    if (row.total > 0 && row.found == row.total) whole.insert(stemOfName[row.name]);
  }
  return whole;
}

struct Library {
  const char* package;
  const char* file;
  std::set<std::string> expected;  // the algorithms it documents, kept as tables
  std::set<std::string> allowed;   // may be whole too: see each entry
};

const Library kLibraries[] = {
    // libtomcrypt: its cipher_descriptor and hash_descriptor objects (aes_desc ...
    // xtea_desc, md2_desc ... whirlpool_desc, rmd128_desc ... rmd320_desc; sober128_desc),
    // base64/base64url, crc32 and chacha.
    {"libtomcrypt1",
     "libtomcrypt.so.1",
     {"aes_te", "aes_td", "anubis", "base64", "base64_url", "blowfish", "camellia", "cast128",
      "crc32", "des_sp", "des_key_tables_0", "khazad", "md2", "md_initial", "ripemd256_320", "tiger_initial", "md4", "md5", "rc2", "rc5_rc6", "ripemd160", "safer",
      "salsa20_chacha", "salsa20_chacha_16", "seed", "sha1", "sha224", "sha256", "sha384",
      "sha512", "sha3", "skipjack", "sober128", "tea", "tiger", "twofish", "twofish_q", "whirlpool"},
     // HAVAL: Blowfish's digits of pi. BLAKE2: its rounds are unrolled, sigma folded
     // into code.
     {"haval", "blake2s", "blake2b"}},
    // mhash: the hashes its mhash(3) page lists (CRC32 as ETHERNET and CRC32B, MD2,
    // MD4, MD5, RIPEMD128/160/256/320, SHA-1, SHA-2, HAVAL, TIGER, WHIRLPOOL, SNEFRU;
    // also GOST, which has no group).
    {"libmhash2",
     "libmhash.so.2",
     {"crc32", "crc32_bzip2", "haval", "md2", "md_initial", "ripemd256_320", "tiger_initial", "md4", "md5", "ripemd160", "sha1", "sha224",
      "sha256", "sha384", "sha512", "snefru", "tiger", "whirlpool"},
     {}},
    // Crypto++: the classes of its algorithm list (Rijndael, ARIA, Blowfish, Camellia,
    // CAST128, CAST256, DES, HIGHT, Kalyna, LSH, MARS, MD2, MD4, MD5, RC2, RC5, RC6,
    // RIPEMD128/160/256/320, SAFER, Salsa20, ChaCha, SEED, SHA1, SHA2, SHA3, SHARK,
    // SKIPJACK, SM3, SM4, Square, TEA/XTEA, Tiger, Twofish, Whirlpool, CRC32, CRC32C,
    // Base64 and Base64URL; ed25519; GOST). Its Sosemanuk multiplies by a rotation, so
    // the shifting form's group stays at half.
    {"libcrypto++8",
     "libcrypto++.so.8",
     {"aes_sbox", "aes_inverse_sbox", "aria", "base64", "base64_url", "blowfish", "camellia",
      "camellia_s1", "cast128", "cast256", "crc32", "crc32c", "des_sp", "des_key_tables", "hight",
      "kalyna", "kalyna_inverse", "kalyna_bytes", "lsh256", "lsh512", "mars", "md2", "md_initial", "ripemd256_320", "tiger_initial", "md4", "md5",
      "rc2", "rc5_rc6", "ripemd160", "safer", "salsa20_chacha", "salsa20_chacha_16", "seed_bytes",
      "sha1", "sha224", "sha256", "sha384", "sha512", "sha3", "shark_encryption",
      "shark_decryption", "skipjack", "sm3", "sm4", "sosemanuk_rotating", "tea", "gost_test_sbox",
      "square", "square_bytes", "tiger", "twofish", "twofish_q", "whirlpool", "ed25519_51"},
     // HAVAL: Blowfish's pi. BLAKE2: sigma folded into code. Rijndael fills its
     // T-tables at run time; CAST-256 computes Tr; SipHash and MT19937 are templates.
     {"haval", "blake2s", "blake2b", "aes_te", "aes_td", "cast256_tr", "siphash", "mt19937"}},
    // Botan 2: its block cipher, hash and stream classes (ARIA, Blowfish, Camellia,
    // CAST_128, CAST_256, DES, KASUMI, MISTY1, Noekeon, SEED, SM4, Twofish, XTEA; MD4, MD5, RIPEMD_160,
    // SHA_160, SHA_224 ... SHA_512, SHA_3, SM3, Streebog, Tiger, Whirlpool; ChaCha,
    // Salsa20; SipHash; CRC24, CRC32; Base64; Ed25519).
    {"libbotan-2-19",
     "libbotan-2.so.19",
     {"aria", "base64", "blowfish", "camellia", "camellia_s1", "cast128", "cast256", "cast256_tr",
      "crc24_openpgp", "crc32", "des_sp", "kasumi", "kasumi_s7_bytes", "md_initial", "tiger_initial", "md4", "md5", "misty1", "misty1_s7_bytes", "noekeon", "ripemd160", "salsa20_chacha",
      "salsa20_chacha_16", "seed", "sha1", "sha224", "sha256", "sha384", "sha512", "sha3",
      "siphash", "sm3", "sm4", "streebog", "tea", "tiger", "twofish", "twofish_q", "whirlpool",
      "ed25519_25"},
     // HAVAL: Blowfish's pi. Its AES is bitsliced; BLAKE2b's sigma is folded into code.
     {"haval", "blake2b", "blake2s"}},
    // Nettle: its nettle_ciphers, nettle_hashes and the functions of its manual (AES,
    // Arcfour, Blowfish, Camellia, CAST-128, ChaCha, DES, GOST 28147, MD2, MD4, MD5,
    // RIPEMD-160, Salsa20, Serpent, SHA-1, SHA-2, SHA-3, SM3, Streebog, Twofish,
    // base64, base64url).
    {"libnettle8",
     "libnettle.so.8",
     {"aes_sbox", "aes_inverse_sbox", "aes_te_swapped", "aes_td_swapped", "base64", "base64_url",
      "blowfish", "camellia", "cast128", "md2", "md_initial", "md4", "md5", "rc2", "ripemd160",
      "salsa20_chacha", "salsa20_chacha_16", "sha1", "sha224", "sha256", "sha384", "sha512",
      "sha3", "sm3", "streebog", "twofish_q"},
     // HAVAL: Blowfish's pi. Twofish's MDS tables are computed by key setup; its DES
     // keeps its own SP layout.
     {"haval", "twofish", "des_sp", "des_sboxes"}},
    // Libgcrypt: its algorithm list (AES, Blowfish, Camellia, CAST5, DES, RC2, SEED, SM4,
    // Twofish, Salsa20, ChaCha20; MD4, MD5, RMD160, SHA-1, SHA-2, SHA-3, SM3, Stribog,
    // Tiger, Whirlpool, BLAKE2; CRC32, CRC24-RFC2440).
    {"libgcrypt20",
     "libgcrypt.so.20",
     {"aes_inverse_sbox", "blowfish", "camellia", "cast128", "crc24_openpgp", "crc32", "des_sp", "md_initial", "tiger_initial", "md4", "md5",
      "rc2", "ripemd160", "salsa20_chacha", "salsa20_chacha_16", "seed", "sha1", "sha224",
      "sha256", "sha384", "sha512", "sha3", "sm3", "sm4", "streebog", "tiger", "twofish",
      "twofish_q", "whirlpool"},
     // HAVAL: Blowfish's pi. Its AES keeps one T-table and rotates it; BLAKE2's rounds
     // are unrolled.
     {"haval", "aes_sbox", "blake2s", "blake2b"}},
    // RHash: the hashes of its manual (CRC32, CRC32C, MD4, MD5, SHA1, SHA2, SHA3, Tiger,
    // Whirlpool, RIPEMD-160, GOST R 34.11-2012, Snefru; also GOST 94, HAS-160, EDON-R,
    // BLAKE2, which have no group or no table).
    {"librhash0",
     "librhash.so.0",
     {"crc32", "crc32_slicing", "crc32c", "md_initial", "tiger_initial", "md4", "md5", "ripemd160", "sha1", "sha224", "sha256",
      "sha384", "sha512", "sha3", "snefru", "streebog", "tiger", "whirlpool"},
     {"blake2s", "blake2b"}},
    // libsodium: crypto_stream_(x)salsa20 and chacha20, crypto_hash_sha256/sha512,
    // crypto_shorthash_siphash24, crypto_sign_ed25519 (64-bit limbs on this machine).
    {"libsodium23",
     "libsodium.so.23",
     {"salsa20_chacha", "sha256", "sha512", "siphash", "ed25519_51"},
     // BLAKE2b's rounds are unrolled; its curves are kept in limb forms of its own.
     {"blake2b", "curve25519", "ed25519"}},
    // OpenSSL's libcrypto: the algorithms of its EVP interface (AES, ARIA, Blowfish,
    // Camellia, CAST5, DES, RC2, SM4, ChaCha20; MD4, MD5, RIPEMD-160, SHA-1, SHA-2,
    // SHA-3, SM3, Whirlpool, BLAKE2, SipHash; P-256, secp256k1, Ed25519, X25519) and
    // EVP_EncodeBlock's Base64.
    {"libssl3",
     "libcrypto.so.3",
     {"aes_sbox", "aes_inverse_sbox", "aes_te_swapped", "aes_td_swapped", "aria", "base64",
      "blowfish", "camellia", "cast128", "ed25519_25", "md_initial", "md4", "md5", "p256_bytes", "rc2",
      "ripemd160", "salsa20_chacha", "secp256k1_bytes", "sha1", "sha224", "sha256", "sha384",
      "sha512", "sha3", "siphash", "sm3", "sm4", "whirlpool_bytes"},
     // HAVAL: Blowfish's pi. Its DES keeps an SP layout of its own; BLAKE2's rounds are
     // unrolled; its X25519 works in 51-bit limbs of its own code.
     {"haval", "des_sp", "des_sboxes", "blake2s", "blake2b", "ed25519_51", "ed25519", "curve25519",
      "sm4_t_tables", "whirlpool", "p256_limbs", "secp256k1_limbs"}},
    // libmcrypt: its algorithm modules (blowfish, cast-128, cast-256, des, tripledes,
    // gost, loki97, rijndael, safer-sk64/128, saferplus, serpent, xtea, twofish, wake,
    // arcfour, enigma, panama; rc2).
    {"libmcrypt4",
     "libmcrypt.so.4",
     {"blowfish", "cast128", "des_sboxes", "des_key_tables", "des_permutations", "rc2", "safer",
      "tea"},
     // HAVAL: Blowfish's pi. Rijndael, Twofish and CAST-256's key schedule compute
     // their tables when first used.
     {"haval", "aes_te", "aes_td", "aes_sbox", "aes_inverse_sbox", "twofish", "twofish_q",
      "cast256", "cast256_tr"}},
    // libext2fs (e2fsprogs): ext4's group descriptor CRC-16, metadata CRC32C, the
    // half-MD4 and TEA directory hashes, SHA-512 for encryption keys.
    {"libext2fs2",
     "libext2fs.so.2",
     {"crc16_arc_16", "crc32c", "md_initial", "md4", "sha512"},
     // SHA-256 is SHA-512's high halves.
     {"sha256", "tea"}},
};

TEST(RealLibraries, DocumentedTablesAreWholeAndNothingElseIs) {
  int scanned = 0;
  for (const auto& library : kLibraries) {
    SCOPED_TRACE(library.package);
    const auto path = FindInLibraryFolders(library.file);
    if (!path) {
      std::printf("[ SKIPPED  ] %s: no %s here\n", library.package, library.file);
      continue;
    }
    ++scanned;
    const auto whole = WholeGroups(*path);
    for (const auto& stem : library.expected) {
      EXPECT_TRUE(whole.count(stem)) << stem << " is not whole in " << *path;
    }
    for (const auto& stem : whole) {
      EXPECT_TRUE(library.expected.count(stem) || library.allowed.count(stem))
          << stem << " is whole in " << *path << ", which does not implement it";
    }
  }
  if (scanned == 0) GTEST_SKIP() << "none of the libraries is installed";
}

// MD4's initial words read big-endian are Tiger's first two initial words and the start
// of RIPEMD-256's and RIPEMD-320's right line, and the other way round. In libraries that
// hold Tiger or those RIPEMD hashes, and in libraries that hold only the MD family's
// state, none of the groups that hold those words (MD4, MD5, SHA-1, RIPEMD-160, the MD
// family's initial words, Tiger's initial state, the RIPEMD-256/320 right line's) may be
// judged present read big-endian: the state is the group's that holds it as written.
// Libraries with Tiger show its initial state present.
TEST(RealLibraries, ByteReversedMdStatesAreNotPresentBigEndian) {
  struct Case {
    const char* file;
    bool tiger;  // documents Tiger
  };
  const Case cases[] = {{"libgcrypt.so.20", true}, {"libtomcrypt.so.1", true}, {"libcrypto++.so.8", true},
                        {"libbotan-2.so.19", true}, {"libmhash.so.2", true},   {"librhash.so.0", true},
                        {"libnettle.so.8", false},  {"libcrypto.so.3", false}, {"libuuid.so.1", false},
                        {"libcrypt.so.1", false}};
  ConstantStore store;
  ASSERT_EQ(store.Load(testing::BinaryPath("bin/vantorel.mvt").c_str()), kStatusOk);
  OrderedStore ordered;
  ASSERT_TRUE(ordered.Build(store, ByteOrders::Both));
  const int tiger = store.FindGroup(CatalogGroup("tiger_initial").name);
  std::set<int> lookAlikes;
  for (const char* stem : {"md4", "md5", "sha1", "ripemd160", "md_initial", "tiger_initial", "ripemd256_320"}) {
    lookAlikes.insert(store.FindGroup(CatalogGroup(stem).name));
  }
  ASSERT_EQ(lookAlikes.count(-1), 0u);
  int scanned = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = FindInLibraryFolders(c.file);
    if (!path) continue;
    ++scanned;
    MappedFile file;
    ASSERT_NE(file.OpenRead(path->c_str()), nullptr);
    ScanHits hits;
    ScanNotices notices;
    ASSERT_EQ(ScanWorker(file.bytes(), ordered.store(), hits, notices), ScanOutcome::Complete);
    bool tigerPresent = false;
    for (const GroupFinding& f : FindingsFromScan(ordered, hits, file.bytes().size())) {
      const int source = ordered.Origin(f.input.group).source;
      if (f.input.order == ByteOrder::Big) {
        EXPECT_FALSE(f.present() && lookAlikes.count(source)) << store.groupName(source) << " is present read big-endian";
      } else if (source == tiger) {
        tigerPresent = f.present();
      }
    }
    EXPECT_EQ(tigerPresent, c.tiger);
  }
  if (scanned == 0) GTEST_SKIP() << "none of the libraries is installed";
}

}  // namespace
}  // namespace vantorel::data_proofs
