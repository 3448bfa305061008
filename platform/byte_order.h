// The order of the bytes of a number in memory or in a file: Little, least significant
// byte first (the database file, PE images, x86); Big, most significant first (some ELF
// and Mach-O files).
#pragma once

#include <cstdint>

namespace vantorel {

enum class ByteOrder : std::uint8_t { Little, Big };

}  // namespace vantorel
