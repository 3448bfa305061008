#include "tools/constant_generators/published_tables.h"

namespace vantorel::generators {

// LSH-512's initial values for 256-, 384- and 512-bit digests and its first step
// constant SC_0 (KISA, 2014; KS X 3262), the numbers as Crypto++'s lsh512.cpp lists
// them.
const std::array<std::uint64_t, 16>& Lsh512Iv256() {
  // clang-format off
  static const std::array<std::uint64_t, 16> kWords = {
    0x6DC57C33DF989423, 0xD8EA7F6E8342C199, 0x76DF8356F8603AC4, 0x40F1B44DE838223A,
    0x39FFE7CFC31484CD, 0x39C4326CC5281548, 0x8A2FF85A346045D8, 0xFF202AA46DBDD61E,
    0xCF785B3CD5FCDB8B, 0x1F0323B64A8150BF, 0xFF75D972F29EA355, 0x2E567F30BF1CA9E1,
    0xB596875BF8FF6DBA, 0xFCCA39B089EF4615, 0xECFF4017D020B4B6, 0x7E77384C772ED802,
  };
  // clang-format on
  return kWords;
}

const std::array<std::uint64_t, 16>& Lsh512Iv384() {
  // clang-format off
  static const std::array<std::uint64_t, 16> kWords = {
    0x53156A66292808F6, 0xB2C4F362B204C2BC, 0xB84B7213BFA05C4E, 0x976CEB7C1B299F73,
    0xDF0CC63C0570AE97, 0xDA4441BAA486CE3F, 0x6559F5D9B5F2ACC2, 0x22DACF19B4B52A16,
    0xBBCDACEFDE80953A, 0xC9891A2879725B3E, 0x7C9FE6330237E440, 0xA30BA550553F7431,
    0xBB08043FB34E3E30, 0xA0DEC48D54618EAD, 0x150317267464BC57, 0x32D1501FDE63DC93,
  };
  // clang-format on
  return kWords;
}

const std::array<std::uint64_t, 16>& Lsh512Iv512() {
  // clang-format off
  static const std::array<std::uint64_t, 16> kWords = {
    0xADD50F3C7F07094E, 0xE3F3CEE8F9418A4F, 0xB527ECDE5B3D0AE9, 0x2EF6DEC68076F501,
    0x8CB994CAE5ACA216, 0xFBB9EAE4BBA48CC7, 0x650A526174725FEA, 0x1F9A61A73F8D8085,
    0xB6607378173B539B, 0x1BC99853B0C0B9ED, 0xDF727FC19B182D47, 0xDBEF360CF893A457,
    0x4981F5E570147E80, 0xD00C4490CA7D3E30, 0x5D73940C0E4AE1EC, 0x894085E2EDB2D819,
  };
  // clang-format on
  return kWords;
}

const std::array<std::uint64_t, 8>& Lsh512FirstStepConstant() {
  // clang-format off
  static const std::array<std::uint64_t, 8> kWords = {
    0x97884283C938982A, 0xBA1FCA93533E2355, 0xC519A2E87AEB1C03, 0x9A0FC95462AF17B1,
    0xFC3DDA8AB019A82B, 0x02825D079A895407, 0x79F2D0A7EE06A6F7, 0xD76D15EED9FDF5FE,
  };
  // clang-format on
  return kWords;
}

}  // namespace vantorel::generators
