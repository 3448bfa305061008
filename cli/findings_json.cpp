/*
 * Writes the "groups" array of the scan's JSON. AppendFindingsJson sorts the findings into slots
 * by group rank and byte order, then walks the ranks once, writing groups with hits through
 * WriteGroup and filling the gaps with text that ReportGroups supplies. WriteEmptyGroupJson uses
 * the same WriteGroup for a group without hits, so both kinds of object have the same keys in the
 * same order.
 */
#include "cli/findings_json.h"

#include <array>
#include <vector>

#include "cli/file_format.h"
#include "cli/report_groups.h"
#include "scan/finding_thresholds.h"
#include "scan/result_views.h"

namespace vantorel::cli {
namespace {

void WriteOccurrence(const AddressMap& map, const GroupFinding& finding, const Occurrence& o, JsonWriter& json) {
  json.BeginObject();
  json.Key("start");
  json.Number(o.first);
  json.Key("end");
  // A hit's offset is that of its first byte and a value takes four, so "end" is the last byte
  // covered: a last hit at 0x1A6BC ends at 0x1A6BF.
  json.Number(o.last + 3);
  const HitPlace place = PlaceOf(map, o.first);
  json.Key("address");
  place.address ? json.Number(*place.address) : json.Null();
  json.Key("section");
  place.section ? json.String(*place.section) : json.Null();
  json.Key("values");
  json.Number(o.distinct);
  json.Key("hits");
  json.Number(o.hits);
  json.Key("stride");
  json.Number(o.stride);
  json.Key("chance");
  json.Double(o.chance);
  json.Key("table");
  // The same strict comparison as IsTable in the text report; change both together, or the two
  // reports will disagree on what is a table.
  json.Bool(o.chance < finding_thresholds::kPresentChance);
  json.Key("blocks");
  json.BeginArray();
  for (const std::uint16_t b : o.blocks) json.String(finding.input.blocks[b]);
  json.EndArray();
  json.EndObject();
}

// One group in one order; `finding` null for a group without hits.
void WriteGroup(const OrderedStore& ordered, const std::vector<GroupFinding>* findings, const AddressMap* map,
                std::uint16_t group, ByteOrder order, const GroupFinding* finding, JsonWriter& json) {
  const ConstantStore& source = ordered.source();
  const std::vector<std::uint16_t>& totals = source.perGroupTotals();
  const std::uint32_t found = finding != nullptr ? finding->found : 0;
  // Without a finding the total comes from the store, and a group past the end of that table
  // counts as 0 instead of being read out of bounds.
  const std::uint32_t total = finding != nullptr ? finding->input.total : (group < totals.size() ? totals[group] : 0);
  const std::string percent = FormatPercentNumber(found, total);
  json.BeginObject();
  json.Key("version");
  json.Number(kScanJsonVersion);
  json.Key("name");
  json.String(source.groupName(group));
  json.Key("order");
  json.Utf8String(ByteOrderName(order));
  json.Key("found");
  json.Number(found);
  json.Key("total");
  json.Number(total);
  json.Key("percent");
  json.Decimal(percent);
  json.Key("percentText");
  json.Utf8String(percent + "%");
  json.Key("present");
  json.Bool(finding != nullptr && finding->present());
  json.Key("chance");
  // 1.0 is the value for no evidence at all, in line with the filter on occurrences below.
  json.Double(finding != nullptr ? finding->bestChance() : 1.0);
  json.Key("sharedWith");
  json.BeginArray();
  if (finding != nullptr) {
    // These are indexes into the whole findings list, so the caller must pass that list unfiltered
    // and in its original order.
    for (const std::size_t other : finding->sharedWith) {
      const GroupFinding& with = (*findings)[other];
      json.BeginObject();
      json.Key("name");
      json.String(source.groupName(with.input.group));
      json.Key("order");
      json.Utf8String(ByteOrderName(with.input.order));
      json.EndObject();
    }
  }
  json.EndArray();
  json.Key("occurrences");
  json.BeginArray();
  if (finding != nullptr) {
    for (const Occurrence& o : finding->occurrences) {
      // An occurrence with chance 1.0 says nothing and is left out. The map is read only here, so
      // it may be null when there is no finding.
      if (o.chance < 1.0) WriteOccurrence(*map, *finding, o, json);
    }
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

void AppendFindingsJson(const FindingsReportInput& input, JsonWriter& json) {
  const ReportGroups& groups = input.groups;
  const OrderedStore& ordered = input.ordered;
  // Each group's findings by byte order; the rest of the list is the groups without
  // hits, whose objects are copied a run at a time.
  std::vector<std::array<const GroupFinding*, 2>> byRank(groups.byName().size(), {nullptr, nullptr});
  for (const GroupFinding& f : input.findings) {
    // Slot 0 is little-endian, slot 1 big-endian. The pointers lead into input.findings, which
    // must stay unchanged until the array is written.
    byRank[groups.Rank(f.input.group)][f.input.order == ByteOrder::Big ? 1 : 0] = &f;
  }
  json.Key("groups");
  json.BeginArray();
  std::size_t emptyFrom = 0;
  for (std::size_t rank = 0; rank < byRank.size(); ++rank) {
    const auto& [little, big] = byRank[rank];
    if (little == nullptr && big == nullptr) continue;
    // With five groups and hits only at rank 2, this copies ranks 0 and 1, the loop writes rank 2,
    // and the call after the loop copies ranks 3 and 4.
    if (emptyFrom < rank) json.Raw(groups.EmptyObjects(emptyFrom, rank));
    emptyFrom = rank + 1;
    // As without hits, a group is listed once in the first order read when only the
    // other order has hits.
    const std::uint16_t g = groups.byName()[rank];
    bool written = false;
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
      if (!ordered.reads(order)) continue;
      const GroupFinding* finding = order == ByteOrder::Big ? big : little;
      // With both orders read and hits only in little-endian, the big-endian turn is skipped. With
      // hits only in big-endian, an empty little-endian object comes first and the big-endian one
      // follows.
      if (finding == nullptr && written) continue;
      WriteGroup(ordered, &input.findings, &input.map, g, order, finding, json);
      written = true;
    }
  }
  // The run after the last group with hits. When no group has any, emptyFrom is still 0 and the
  // whole list is copied at once.
  if (emptyFrom < byRank.size()) json.Raw(groups.EmptyObjects(emptyFrom, byRank.size()));
  json.EndArray();
}

// The null findings and map are allowed because a null finding makes WriteGroup skip both loops
// that would use them.
void WriteEmptyGroupJson(const OrderedStore& ordered, std::uint16_t group, ByteOrder order, JsonWriter& json) {
  WriteGroup(ordered, nullptr, nullptr, group, order, nullptr, json);
}

}  // namespace vantorel::cli
