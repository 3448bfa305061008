/*
 * Renders a shipped group as the text of a definition file: the group's own comment lines, a fixed
 * note on omissions, a summary of what was left out, the name, then one braced list per block. The
 * helpers format single pieces and WriteDefinition joins them in that order. The output depends on
 * the group alone, and the written files are compared with it, so a change of wording or spacing
 * here changes the expected text of the files.
 */
#include "tools/constant_generators/definition_writer.h"

#include <cstdio>

namespace vantorel::generators {
namespace {

// The result has ten characters, zero-padded, so it fits the buffer with its terminator.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The text say "hi" comes out as "say ""hi""".
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';  // the language doubles a quote inside a string
  }
  return quoted + "\"";
}

// Compares the text, so a block gets a bare keyword only if its description is exactly one of the
// two constants; others become quoted strings.
std::string DescriptionToken(const std::string& description) {
  if (description == kInitialization) return "init";
  if (description == kCalculation) return "calc";
  return Quoted(description);
}

std::string LeftOutSummary(const ShippedGroup& shipped) {
  if (shipped.leftOut.empty()) return "// Left out of this group: nothing.\n";
  std::size_t common = 0, repeated = 0;
  // The conditional picks which counter to increment, so the two counts add up to the size of
  // leftOut.
  for (const auto& v : shipped.leftOut) (v.repeated ? repeated : common) += 1;
  std::string text = "// Left out of this group: " + std::to_string(common) + " common value" +
                     (common == 1 ? "" : "s") + ", " + std::to_string(repeated) + " repeat" +
                     (repeated == 1 ? "" : "s") + ".\n";
  // At most eight values are listed, to keep the header short. With 11 left out, eight are shown
  // and the last line says "and 3 more".
  const std::size_t shown = shipped.leftOut.size() < 8 ? shipped.leftOut.size() : 8;
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& v = shipped.leftOut[i];
    text += "//   " + Hex(v.value) + (v.repeated ? " again" : "") + " in " + v.description + "\n";
  }
  if (shown < shipped.leftOut.size()) {
    text += "//   and " + std::to_string(shipped.leftOut.size() - shown) + " more\n";
  }
  return text;
}

}  // namespace

std::string WriteDefinition(const ShippedGroup& shipped) {
  std::string text;
  for (const auto& line : shipped.group.about) text += "// " + line + "\n";
  text +=
      "//\n"
      "// Left out of every group: values that ordinary files hold by chance (below\n"
      "// 0x100 or from 0xFFFFFF00 up, 0 and 0xFFFFFFFF among them; single bits; bit\n"
      "// and byte masks such as 0x0000FFFF, 0xFFFF0000 and 0x00FF00FF; words of four\n"
      "// equal bytes) and values listed earlier in the group. They would only lower\n"
      "// the group's total.\n";
  text += LeftOutSummary(shipped);
  text +=
      "// Written by tools/constant_generators; the data proofs check that this file\n"
      "// equals its output.\n";
  text += "name=" + Quoted(shipped.group.name) + "\n";
  for (const auto& block : shipped.group.blocks) {
    text += DescriptionToken(block.description) + " = {\n";
    for (std::size_t i = 0; i < block.values.size(); ++i) {
      text += (i % 8 == 0 ? "  " : " ") + Hex(block.values[i]);
      // Ends a row after eight values or after the last one. Ten values give rows of eight and
      // two; exactly eight meet both conditions at once and still get one line break.
      if (i % 8 == 7 || i + 1 == block.values.size()) text += "\n";
    }
    text += "}\n";
  }
  return text;
}

}  // namespace vantorel::generators
