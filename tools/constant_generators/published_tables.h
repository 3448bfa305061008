// Tables that exist only as published data, their numbers taken from the sources of
// Debian's crypto library packages (each definition names its source). Only numbers
// are taken; the proofs run our own implementations with them against published test
// vectors. Read-only statics; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace vantorel::generators {

const std::array<std::uint32_t, 2048>& Cast128Sboxes();
const std::array<std::uint8_t, 256>& CamelliaS1();
const std::array<std::uint32_t, 1024>& SeedTables();
const std::array<std::uint8_t, 256>& Sm4Sbox();
const std::array<std::uint32_t, 4>& Sm4SystemParameter();
const std::array<std::uint8_t, 256>& Rc2PiTable();
const std::array<std::uint8_t, 256>& SkipjackFTable();
const std::array<std::uint8_t, 128>& MagmaSbox();
const std::array<std::uint8_t, 128>& GostTestSbox();
const std::array<std::uint8_t, 256>& Md2Sbox();
const std::array<std::uint16_t, 128>& KasumiS7();
const std::array<std::uint16_t, 512>& KasumiS9();
const std::array<std::uint8_t, 256>& KhazadAnubisSbox();
const std::array<std::uint8_t, 256>& AriaSb2();
const std::array<std::uint64_t, 2048>& StreebogLpsTables();
const std::array<std::uint64_t, 96>& StreebogRoundConstants();
const std::array<std::uint32_t, 4096>& SnefruSboxes();
const std::array<std::uint8_t, 256>& SquareSbox();
const std::array<std::uint8_t, 128>& Misty1S7();
const std::array<std::uint16_t, 512>& Misty1S9();
const std::array<std::uint32_t, 256>& Sober128Sbox();
const std::array<std::uint8_t, 64>& SharkInverseDiffusion();
const std::array<std::uint32_t, 512>& MarsSbox();
const std::array<std::uint8_t, 1024>& KalynaSboxes();
const std::array<std::uint32_t, 16>& Lsh256Iv224();
const std::array<std::uint32_t, 16>& Lsh256Iv256();
const std::array<std::uint32_t, 8>& Lsh256FirstStepConstant();
const std::array<std::uint64_t, 16>& Lsh512Iv256();
const std::array<std::uint64_t, 16>& Lsh512Iv384();
const std::array<std::uint64_t, 16>& Lsh512Iv512();
const std::array<std::uint64_t, 8>& Lsh512FirstStepConstant();

}  // namespace vantorel::generators
