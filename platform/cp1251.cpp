/*
 * Decoding maps each byte through CodePoint and AppendUtf8; encoding runs the header's Convert
 * over a buffer sized beforehand, then trims it.
 */
#include "platform/cp1251.h"

#include <cstdint>

namespace vantorel {
namespace {

std::uint32_t CodePoint(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return cp1251::kHighHalf[byte - 0x80];
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes suffice because kHighHalf holds 16-bit values: 0x20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  // Only an estimate: byte 0x80 yields three bytes, so the string may still grow.
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, CodePoint(static_cast<std::uint8_t>(c)));
  return out;
}

bool Utf8ToCp1251(std::string_view text, std::string& out, std::size_t& badOffset) {
  // Convert writes through a raw pointer, so reserved capacity would not do.
  out.assign(text.size(), '\0');
  std::size_t size = 0;
  const bool converted = cp1251::Convert(text, out.data(), size, badOffset);
  out.resize(size);  // on failure, what was converted before the bad character
  return converted;
}

}  // namespace vantorel
