#include "cli/report_groups.h"

#include <algorithm>
#include <numeric>

#include "cli/findings_json.h"
#include "cli/output.h"
#include "platform/text_order.h"

namespace vantorel::cli {

ReportGroups::ReportGroups(const OrderedStore& ordered) : ordered_(ordered) {
  const ConstantStore& source = ordered.source();
  byName_.resize(source.groupCount());
  std::iota(byName_.begin(), byName_.end(), std::uint16_t{0});
  std::stable_sort(byName_.begin(), byName_.end(), [&](std::uint16_t a, std::uint16_t b) {
    return CompareTextOrder(source.groupName(a).c_str(), source.groupName(b).c_str()) < 0;
  });
  rank_.resize(byName_.size());
  for (std::size_t i = 0; i < byName_.size(); ++i) rank_[byName_[i]] = static_cast<std::uint32_t>(i);
  const ByteOrder first = ordered.reads(ByteOrder::Little) ? ByteOrder::Little : ByteOrder::Big;
  StringSink text;
  starts_.reserve(byName_.size() + 1);
  {
    JsonWriter json(text);
    json.BeginArray();
    for (const std::uint16_t g : byName_) {
      json.Flush();
      starts_.push_back(text.text().size() + (starts_.empty() ? 0 : 1));  // past the ',' that comes first
      WriteEmptyGroupJson(ordered, g, first, json);
    }
    json.EndArray();
  }
  // "[A,B,C]": object i runs from starts_[i] to the separator before starts_[i + 1].
  empty_ = std::move(text.text());
  starts_.push_back(empty_.size());
}

std::string_view ReportGroups::EmptyObjects(std::size_t first, std::size_t last) const {
  if (first >= last) return {};
  return std::string_view(empty_).substr(starts_[first], starts_[last] - 1 - starts_[first]);
}

}  // namespace vantorel::cli
