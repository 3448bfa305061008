#include "exports/yara_rules.h"

#include <algorithm>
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

// YARA refuses a rule of more than 10,000 strings. A group whose two orders fit in
// fewer stays one rule, as it always was; a bigger one is written as private rules of
// this many values in one order each, joined by the group's rule.
constexpr std::size_t kValuesPerRule = 4096;

// The strings of `values` in one order, `prefix` and a number naming each.
std::string Strings(std::span<const std::uint32_t> values, bool big, const char* prefix) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i)
    out += std::string("    ") + prefix + std::to_string(i) + " = " + HexString(values[i], big) + "\n";
  return out;
}

// Private rules holding `values` in one order, a block each, and the condition that
// all of them hold ("a and b and ..."). Their names are taken as they are made.
std::string SplitOrder(const std::string& rule, std::span<const std::uint32_t> values, bool big,
                       std::set<std::string>& taken, std::string& condition) {
  std::string out;
  for (std::size_t at = 0, part = 1; at < values.size(); at += kValuesPerRule, ++part) {
    std::string name = rule + (big ? "__big_" : "__little_") + std::to_string(part);
    while (!taken.insert(name).second) name += "_";
    const std::size_t count = std::min(kValuesPerRule, values.size() - at);
    out += "\nprivate rule " + name + "\n{\n  strings:\n" + Strings(values.subspan(at, count), big, "$v") +
           "  condition:\n    all of them\n}\n";
    condition += (at == 0 ? "" : " and ") + name;
  }
  return out;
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
    std::string little, big;
    if (own.size() > kValuesPerRule) {
      out += SplitOrder(rule, own, false, taken, little);
      out += SplitOrder(rule, own, true, taken, big);
    }
    out += "\nrule " + rule + "\n{\n  meta:\n";
    out += "    group = \"" + YaraEscaped(name) + "\"\n";
    out += "    values = " + std::to_string(own.size()) + "\n";
    if (own.empty()) {
      // A group without values matches nothing; YARA wants a condition all the same.
      out += "  condition:\n    false\n}\n";
      continue;
    }
    if (own.size() > kValuesPerRule) {
      out += "  condition:\n    (" + little + ") or (" + big + ")\n}\n";
      continue;
    }
    out += "  strings:\n" + Strings(own, false, "$l") + Strings(own, true, "$b");
    out += "  condition:\n    all of ($l*) or all of ($b*)\n}\n";
  }
  return out;
}

}  // namespace vantorel
