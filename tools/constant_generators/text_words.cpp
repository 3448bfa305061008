/*
 * Views the text's characters as unsigned bytes and hands them, with their length, to PackBytes.
 */
#include "tools/constant_generators/text_words.h"

#include "tools/constant_generators/aes_tables.h"

namespace vantorel::generators {

std::vector<std::uint32_t> TextWords(std::string_view text) {
  return PackBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace vantorel::generators
