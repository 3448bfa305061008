// The database and files the scan tests share: three groups whose names sort differently
// by byte and by letter, a plain file and PE images holding known values at known
// offsets. The expected numbers sit beside the fixtures so every test reads them alike.
#pragma once

#include <cstdint>

#include "tests/cli/cli_harness.h"

namespace vantorel::testing {

inline constexpr std::uint32_t kV1 = 0x11111111;  // Beta
inline constexpr std::uint32_t kV2 = 0x22222222;  // Beta (init) and alpha (calc)
inline constexpr std::uint32_t kV3 = 0x33333333;  // Beta
inline constexpr std::uint32_t kV4 = 0x44444444;  // alpha, "второй"
inline constexpr std::uint32_t kVA = 0xAAAAAAAA;  // alpha, under calc first, then "второй"
inline constexpr std::uint32_t kV9 = 0x99999999;  // Zeta; in no file

// "Beta": init {V1 V2 V3}. "alpha": calc {VA V2}, "второй" {V4 VA} (four references).
// "Zeta": null {V9}. By bytes "Beta" and "Zeta" come before "alpha"; by letters not.
extern const char* const kBetaDefinition;
extern const char* const kAlphaDefinition;
extern const char* const kZetaDefinition;

// 28 bytes: V1 at 0, V2 at 5, VA at 12, V4 at 16, V2 at 20, V3 at 24 (the last offset
// a value fits); zeros elsewhere. Found: alpha 3 of 4, Beta 3 of 3, Zeta 0 of 1.
Bytes PlainFile();

// A PE image (PE32 based at 0x00400000 or PE32+ at 0x140000000) with ".text" at RVA
// 0x1000 (raw 0x200..0x3FF) and ".rdata$z" at RVA 0x2000 (raw 0x400..0x5FF), holding VA
// at 0x40 in the headers (no section), V1 at 0x210 and V3 at 0x5FC.
Bytes PeFile(bool pe32Plus);
inline constexpr std::uint64_t kPe32Base = 0x00400000;
inline constexpr std::uint64_t kPe32PlusBase = 0x140000000;

class ScanTest : public CliTest {
 protected:
  void SetUp() override;
  static constexpr const char* kDatabase = "groups.mvt";
};

}  // namespace vantorel::testing
