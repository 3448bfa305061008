/*
 * Turns a list of labels into a script that sets the names and comments in one of four
 * disassemblers. LabelScript first gets one identifier per label from UniqueLabelNames, which
 * cleans each name with LabelIdentifier and numbers the repeats, then writes a naming line and a
 * comment line per label. Comments and the source text can hold any bytes, so they pass through
 * PythonEscaped or RadareText, which both decode through NextCodePoint.
 */
#include "exports/label_script.h"

#include <cstdio>
#include <set>

#include "platform/utf8.h"

namespace vantorel {
namespace {

// In bytes, for the base name only: a suffix from UniqueLabelNames can take a name past it, 64 to
// 66 with "_2".
constexpr std::size_t kLongestIdentifier = 64;

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The next code point of UTF-8 `text` at `at` (advanced past it); a malformed sequence
// counts one byte as U+FFFD.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
  char32_t code = 0;
  const std::size_t length = Utf8CharAt(text, at, code);
  // Stepping one byte even on a malformed sequence is what makes the callers' loops end.
  at += length == 0 ? 1 : length;
  return length == 0 ? 0xFFFD : code;
}

// The body of a Python string literal holding `text`, in ASCII only (so the script
// needs no coding line, for Python 2 as Ghidra's Jython is, and 3): quotes and
// backslashes escaped, every other byte outside printable ASCII as \xNN, \uNNNN or
// \UNNNNNNNN of its code point.
std::string PythonEscaped(std::string_view text) {
  std::string out;
  // The longest escape, \U and eight digits, takes 10 bytes and a NUL.
  char buffer[16];
  for (std::size_t at = 0; at < text.size();) {
    const std::uint32_t code = NextCodePoint(text, at);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code >= 0x20 && code < 0x7F) {
      out += static_cast<char>(code);
    } else {
      const char* form = code < 0x100 ? "\\x%02x" : code < 0x10000 ? "\\u%04x" : "\\U%08x";
      std::snprintf(buffer, sizeof buffer, form, static_cast<unsigned>(code));
      out += buffer;
    }
  }
  return out;
}

std::string PythonString(std::string_view text) { return "u\"" + PythonEscaped(text) + "\""; }

// A text for a radare2 command line or comment: radare2 gives meaning to ';', '@', '|',
// '>', '~', '`', '$', quotes, '#' and backslashes anywhere on a line, so only letters,
// digits and a few plain marks are kept, anything else becoming '_'.
std::string RadareText(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::uint32_t code = NextCodePoint(text, at);
    // The range test comes before the casts: 0x141 cut to a char would pass as 'A'.
    const bool plain = code < 0x7F && (IsIdentifierChar(static_cast<char>(code)) ||
                                       std::string_view(" .,:/()[]+-=%*").find(static_cast<char>(code)) !=
                                           std::string_view::npos);
    out += plain ? static_cast<char>(code) : '_';
  }
  return out;
}

std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

// Matches the exact lower-case word; `tool` is written only when the result is true.
bool ParseLabelTool(std::string_view text, LabelTool& tool) {
  if (text == "ida") {
    tool = LabelTool::Ida;
  } else if (text == "ghidra") {
    tool = LabelTool::Ghidra;
  } else if (text == "r2") {
    tool = LabelTool::Radare2;
  } else if (text == "binja") {
    tool = LabelTool::BinaryNinja;
  } else {
    return false;
  }
  return true;
}

// Each run of other bytes, underscores included, becomes one '_' between kept characters and none
// at the ends: " S-box (AES)" gives S_box_AES.
std::string LabelIdentifier(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (c != '_' && IsIdentifierChar(c)) {
      if (gap && !out.empty()) out += '_';
      gap = false;
      out += c;
    } else {
      gap = true;
    }
    if (out.size() >= kLongestIdentifier) break;
  }
  // Past this point `out` holds a letter or digit, so the trimming below cannot empty it.
  if (out.empty()) return "table";
  if (out[0] >= '0' && out[0] <= '9') out.insert(out.begin(), '_');
  // The loop can stop at 65 bytes (63, then '_' and a character), and the '_' before a leading
  // digit adds one more. The cut may leave a '_' last, which is then dropped.
  if (out.size() > kLongestIdentifier) out.resize(kLongestIdentifier);
  while (out.back() == '_') out.pop_back();
  return out;
}

std::vector<std::string> UniqueLabelNames(std::span<const Label> labels) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const Label& label : labels) {
    const std::string base = LabelIdentifier(label.name);
    std::string name = base;
    // Every candidate is tested against all names given so far, suffixed ones too: a, a, a_2
    // become a, a_2, a_2_2.
    for (int n = 2; !taken.insert(name).second; ++n) name = base + "_" + std::to_string(n);
    names.push_back(std::move(name));
  }
  return names;
}

std::string LabelScript(LabelTool tool, std::string_view source, std::span<const Label> labels) {
  const std::vector<std::string> names = UniqueLabelNames(labels);
  std::string out;
  // Handled apart because its output is radare2 commands, not Python; the Radare2 cases further
  // down only complete the switches.
  if (tool == LabelTool::Radare2) {
    out += "# Labels vantorel found in " + RadareText(source) + "; run with r2 -i\n";
    out += "fs vantorel\n";
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const std::string at = Hex(labels[i].address);
      // The size is used only here; the Python scripts leave it out.
      out += "f " + names[i] + " " + std::to_string(labels[i].size) + " @ " + at + "\n";
      out += "CCu " + RadareText(labels[i].comment) + " @ " + at + "\n";
    }
    return out;
  }
  out += "# Labels vantorel found in " + PythonEscaped(source) + "\n";
  switch (tool) {
    case LabelTool::Ida:
      out += "# Run in IDA: File > Script file.\nimport ida_name\nimport idc\n";
      break;
    case LabelTool::Ghidra:
      out += "# Run from Ghidra's Script Manager with the program open.\n# @category Vantorel\n";
      break;
    case LabelTool::BinaryNinja:
      out += "# Run in Binary Ninja's Python console or as a snippet (bv is the open view).\n"
             "from binaryninja import Symbol, SymbolType\n";
      break;
    case LabelTool::Radare2:
      break;
  }
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string at = Hex(labels[i].address);
    // Needs no escaping, as names hold only ASCII letters, digits and underscores.
    const std::string name = "\"" + names[i] + "\"";
    const std::string comment = PythonString(labels[i].comment);
    switch (tool) {
      case LabelTool::Ida:
        out += "ida_name.set_name(" + at + ", " + name + ", ida_name.SN_NOWARN)\n";
        // The 0 asks for a regular comment, not a repeatable one.
        out += "idc.set_cmt(" + at + ", " + comment + ", 0)\n";
        break;
      case LabelTool::Ghidra:
        // True makes the new label the primary one at its address.
        out += "createLabel(toAddr(" + at + "), " + name + ", True)\n";
        out += "setEOLComment(toAddr(" + at + "), " + comment + ")\n";
        break;
      case LabelTool::BinaryNinja:
        out += "bv.define_user_symbol(Symbol(SymbolType.DataSymbol, " + at + ", " + name + "))\n";
        out += "bv.set_comment_at(" + at + ", " + comment + ")\n";
        break;
      case LabelTool::Radare2:
        break;
    }
  }
  return out;
}

}  // namespace vantorel
