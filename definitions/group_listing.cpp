#include "definitions/group_listing.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/hex_text.h"

namespace vantorel {
namespace {

constexpr std::size_t kValueWidth = 11;  // "0x", eight digits, a blank
constexpr int kValuesPerLine = 4;

void AppendValue(std::string& text, std::uint32_t value) {
  text += "0x";
  AppendHex(text, value, 8);
  text += ' ';
}

}  // namespace

// The listing's order: descriptions in index order, and within one the entries from
// the highest index down, the order a list per description would give if each entry
// were pushed onto its head; sorting (description ascending, entry index descending)
// gives it without a list per description.
std::string RenderGroupText(const ConstantStore& store, std::uint16_t group, ListingForm form) {
  const char* const end = form == ListingForm::Editor ? "\r\n" : "\n";
  const auto quoted = [form](std::string& text, const std::string& content) {
    if (form == ListingForm::Editor) {
      text += content;
      return;
    }
    for (char c : content) {
      if (c == '"') text += '"';
      text += c;
    }
  };
  if (group >= store.groupCount()) return {};

  std::vector<std::pair<std::uint16_t, std::uint32_t>> listed;  // (desc, entry)
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const int d = store.DescriptionIndexFor(e, group);
    if (d >= 0) listed.emplace_back(static_cast<std::uint16_t>(d), e);
  }
  std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });

  const std::string& name = store.groupName(group);
  std::size_t size = name.size() + 11;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i == 0 || listed[i].first != listed[i - 1].first) {
      size += store.description(listed[i].first).size() + 13;
    }
    size += kValueWidth + 2;  // a line end per value is an upper bound
  }
  std::string text;
  text.reserve(size);

  text += "name=\"";
  quoted(text, name);
  text += '"';
  text += end;
  text += end;
  for (std::size_t i = 0; i < listed.size();) {
    const std::uint16_t d = listed[i].first;
    text += '"';
    quoted(text, store.description(d));
    text += "\"={";
    text += end;
    int onLine = 0;
    for (; i < listed.size() && listed[i].first == d; ++i) {
      AppendValue(text, store.entry(listed[i].second).value);
      if (++onLine == kValuesPerLine) {
        text += end;
        onLine = 0;
      }
    }
    if (onLine != 0) text += end;
    text += '}';
    text += end;
    text += end;
  }
  return text;
}

}  // namespace vantorel
