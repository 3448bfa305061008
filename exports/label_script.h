// Scripts that put labels and comments into a disassembler's database: one label and
// one comment at each given address, for IDA (IDAPython), Ghidra (a Python script for
// its script manager), radare2 (commands for `r2 -i`) and Binary Ninja (a Python
// snippet run with `bv` bound). Label names are made safe identifiers and unique here;
// comment texts (UTF-8) are quoted and escaped for the tool, so no byte of a group name
// or a file name can break out of its string. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

enum class LabelTool { Ida, Ghidra, Radare2, BinaryNinja };

struct Label {
  std::uint64_t address = 0;
  std::uint64_t size = 0;  // bytes the labelled table spans
  std::string name;        // as wished; LabelScript makes it an identifier
  std::string comment;     // UTF-8
};

// "ida", "ghidra", "r2", "binja" -> the tool; false for anything else.
bool ParseLabelTool(std::string_view text, LabelTool& tool);

// `text` as an identifier every one of the tools takes: ASCII letters, digits and '_',
// runs of anything else as one '_', no '_' at either end, a leading '_' before a digit,
// at most 64 characters; "table" when nothing is left.
std::string LabelIdentifier(std::string_view text);

// The names the labels get: each made an identifier, and a name already taken followed
// by _2, _3, ... in label order.
std::vector<std::string> UniqueLabelNames(std::span<const Label> labels);

// The whole script for `tool`; `source` (UTF-8, the scanned file's name) goes into the
// opening comment only.
std::string LabelScript(LabelTool tool, std::string_view source, std::span<const Label> labels);

}  // namespace vantorel
