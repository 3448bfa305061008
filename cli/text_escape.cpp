#include "cli/text_escape.h"

#include "platform/utf8.h"

namespace vantorel::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// Walks `text` a character at a time: onCharacter(bytes, codePoint) for each well-formed
// UTF-8 character, onStrayByte(byte) for each byte that starts none (the walk then goes
// on at the next byte). Both return false to stop; Walk returns false when one did.
template <typename OnCharacter, typename OnStrayByte>
bool Walk(std::string_view text, OnCharacter onCharacter, OnStrayByte onStrayByte) {
  char32_t codePoint = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8CharAt(text, at, codePoint);
    const bool goOn = length == 0 ? onStrayByte(static_cast<unsigned char>(text[at]))
                                  : onCharacter(text.substr(at, length), codePoint);
    if (!goOn) return false;
    at += length == 0 ? 1 : length;
  }
  return true;
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F);
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  return Walk(text, [](std::string_view, char32_t) { return true; }, [](unsigned char) { return false; });
}

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto escape = [&](unsigned char byte) {
    AppendByteEscape(out, byte);
    return true;
  };
  Walk(
      text,
      [&](std::string_view bytes, char32_t codePoint) {
        if (!IsControl(codePoint)) {
          out.append(bytes);
        } else {
          for (char c : bytes) escape(static_cast<unsigned char>(c));
        }
        return true;
      },
      escape);
  return out;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Walk(
      text,
      [&](std::string_view bytes, char32_t) {
        out.append(bytes);
        return true;
      },
      [&](unsigned char) {
        out += "\xEF\xBF\xBD";
        return true;
      });
  return out;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

}  // namespace vantorel::cli
