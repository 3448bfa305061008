// Texts that algorithms use as constants, cut into the little-endian 32-bit words a
// program holds them as. Pure; any thread.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantorel::generators {

// Every whole 4-byte piece of `text`, in order; a shorter tail is dropped.
std::vector<std::uint32_t> TextWords(std::string_view text);

}  // namespace vantorel::generators
