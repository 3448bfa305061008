#include "cli/findings_json.h"

#include "cli/file_format.h"
#include "scan/finding_thresholds.h"
#include "scan/result_views.h"
#include "scan/store_findings.h"

namespace vantorel::cli {
namespace {

void WriteOccurrence(const FindingsReportInput& input, const GroupFinding& finding, const Occurrence& o,
                     JsonWriter& json) {
  json.BeginObject();
  json.Key("start");
  json.Number(o.first);
  json.Key("end");
  json.Number(o.last + 3);
  const HitPlace place = PlaceOf(input.map, o.first);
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
  json.Bool(o.chance < finding_thresholds::kPresentChance);
  json.Key("blocks");
  json.BeginArray();
  for (const std::uint16_t b : o.blocks) json.String(finding.input.blocks[b]);
  json.EndArray();
  json.EndObject();
}

// One group in one order; `finding` null for a group without hits.
void WriteGroup(const FindingsReportInput& input, std::uint16_t group, ByteOrder order, const GroupFinding* finding,
                JsonWriter& json) {
  const ConstantStore& source = input.ordered.source();
  const std::vector<std::uint16_t>& totals = source.perGroupTotals();
  const std::uint32_t found = finding != nullptr ? finding->found : 0;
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
  json.Double(finding != nullptr ? finding->bestChance() : 1.0);
  json.Key("sharedWith");
  json.BeginArray();
  if (finding != nullptr) {
    for (const std::size_t other : finding->sharedWith) {
      const GroupFinding& with = input.findings[other];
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
      if (o.chance < 1.0) WriteOccurrence(input, *finding, o, json);
    }
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

void AppendFindingsJson(const FindingsReportInput& input, JsonWriter& json) {
  json.Key("groups");
  json.BeginArray();
  for (const ReportedGroup& listed : GroupsInReportOrder(input.ordered, input.findings)) {
    WriteGroup(input, listed.group, listed.order, listed.finding, json);
  }
  json.EndArray();
}

}  // namespace vantorel::cli
