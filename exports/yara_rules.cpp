#include "exports/yara_rules.h"

#include <cstdio>
#include <set>
#include <vector>

#include "exports/label_script.h"
#include "platform/cp1251.h"

namespace vantorel {
namespace {

// `text` (UTF-8) as the body of a YARA text string: quotes and backslashes escaped,
// every byte outside printable ASCII as \xNN.
std::string YaraEscaped(const std::string& text) {
  std::string out;
  char buffer[8];
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
      out += buffer;
    }
  }
  return out;
}

std::string HexString(std::uint32_t value, bool big) {
  char text[24];
  const unsigned b0 = value & 0xFF, b1 = value >> 8 & 0xFF, b2 = value >> 16 & 0xFF, b3 = value >> 24;
  if (big) {
    std::snprintf(text, sizeof text, "{ %02X %02X %02X %02X }", b3, b2, b1, b0);
  } else {
    std::snprintf(text, sizeof text, "{ %02X %02X %02X %02X }", b0, b1, b2, b3);
  }
  return text;
}

}  // namespace

std::string YaraRules(const ConstantStore& store, std::span<const std::uint16_t> groups) {
  std::vector<std::uint16_t> chosen(groups.begin(), groups.end());
  if (chosen.empty()) {
    for (std::uint16_t g = 0; g < store.groupCount(); ++g) chosen.push_back(g);
  }
  // Every group's values in one walk of the entries, which are in ascending order.
  std::vector<std::vector<std::uint32_t>> values(store.groupCount());
  for (const ValueEntry& entry : store.entries()) {
    std::uint16_t last = 0xFFFF;
    for (const GroupRef& ref : entry.refs) {
      if (ref.group == last) continue;
      if (values[ref.group].empty() || values[ref.group].back() != entry.value) values[ref.group].push_back(entry.value);
      last = ref.group;
    }
  }

  std::string out = "// Rules for constant groups, written by vantorel export --yara.\n";
  std::set<std::string> taken;
  for (std::uint16_t g : chosen) {
    const std::string name = Cp1251ToUtf8(store.groupName(g));
    const std::string base = "vantorel_" + LabelIdentifier(name);
    std::string rule = base;
    for (int n = 2; !taken.insert(rule).second; ++n) rule = base + "_" + std::to_string(n);
    const std::vector<std::uint32_t>& own = values[g];
    out += "\nrule " + rule + "\n{\n  meta:\n";
    out += "    group = \"" + YaraEscaped(name) + "\"\n";
    out += "    values = " + std::to_string(own.size()) + "\n";
    if (own.empty()) {
      // A group without values matches nothing; YARA wants a condition all the same.
      out += "  condition:\n    false\n}\n";
      continue;
    }
    out += "  strings:\n";
    for (std::size_t i = 0; i < own.size(); ++i) out += "    $l" + std::to_string(i) + " = " + HexString(own[i], false) + "\n";
    for (std::size_t i = 0; i < own.size(); ++i) out += "    $b" + std::to_string(i) + " = " + HexString(own[i], true) + "\n";
    out += "  condition:\n    all of ($l*) or all of ($b*)\n}\n";
  }
  return out;
}

}  // namespace vantorel
