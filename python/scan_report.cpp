/*
 * Scans a file or bytes in memory and turns the raw hits into the report handed to Python.
 * ScanFile and ScanView both end in BuildReport, which fills in the format, then the groups, then
 * the hits if asked for. The groups come from findings that refer to one another by index, so the
 * whole vector travels with each of them. Names and descriptions are turned from CP1251 into UTF-8
 * on the way, and the address map gives offsets their address and section.
 */
#include "python/scan_report.h"

#include "formats/address_map.h"
#include "platform/cp1251.h"
#include "scan/byte_order.h"
#include "scan/finding_thresholds.h"
#include "scan/findings.h"
#include "scan/ordered_rows.h"
#include "scan/result_views.h"
#include "scan/scan_engine.h"
#include "scan/scan_hits.h"
#include "scan/scan_session.h"
#include "scan/section_map.h"
#include "scan/store_findings.h"

namespace vantorel::python {
namespace {

// The address and section name of `offset`, as the command line's JSON gives them.
void Place(const AddressMap& map, std::uint64_t offset, std::optional<std::uint64_t>& address,
           std::optional<std::string>& section) {
  // An offset the map cannot place leaves both outputs empty. A negative section number means no
  // section holds it, so it gets no name.
  const std::optional<Location> where = map.Locate(offset);
  if (!where) return;
  address = where->address;
  if (where->section >= 0) section = Cp1251ToUtf8(map.sections[static_cast<std::size_t>(where->section)].name);
}

OccurrenceReport ReportOccurrence(const GroupFinding& finding, const Occurrence& o, const AddressMap& map) {
  OccurrenceReport report;
  report.start = o.first;
  // first and last are where values begin, and a value is four bytes: a last hit at 0x100 ends at
  // 0x103.
  report.end = o.last + 3;
  Place(map, o.first, report.address, report.section);
  report.values = o.distinct;
  report.hits = o.hits;
  report.stride = o.stride;
  report.chance = o.chance;
  report.table = o.chance < finding_thresholds::kPresentChance;
  // The block numbers index the blocks of this same finding, so o must be one of its occurrences.
  for (const std::uint16_t b : o.blocks) report.blocks.push_back(Cp1251ToUtf8(finding.input.blocks[b]));
  return report;
}

// One group in one order; `finding` null for a group without hits.
GroupReport ReportGroup(const OrderedStore& ordered, const std::vector<GroupFinding>& findings, std::uint16_t group,
                        ByteOrder order, const GroupFinding* finding, const AddressMap& map) {
  const ConstantStore& source = ordered.source();
  const std::vector<std::uint16_t>& totals = source.perGroupTotals();
  GroupReport report;
  report.index = group;
  report.name = Cp1251ToUtf8(source.groupName(group));
  report.order = ByteOrderName(order);
  report.found = finding != nullptr ? finding->found : 0;
  // Without a finding the total comes from the store, or is 0 when the group lies past the end of
  // its totals.
  report.total = finding != nullptr ? finding->input.total : (group < totals.size() ? totals[group] : 0);
  report.percent = FormatPercentNumber(report.found, report.total);
  if (finding == nullptr) return report;
  report.present = finding->present();
  report.chance = finding->bestChance();
  for (const std::size_t other : finding->sharedWith) {
    const GroupFinding& with = findings[other];
    report.sharedWith.emplace_back(Cp1251ToUtf8(source.groupName(with.input.group)), ByteOrderName(with.input.order));
  }
  for (const Occurrence& o : finding->occurrences) {
    // A bound of 1 on the chance says nothing against a random cluster, so such an occurrence is
    // left out.
    if (o.chance < 1.0) report.occurrences.push_back(ReportOccurrence(*finding, o, map));
  }
  return report;
}

void ReportGroups(const OrderedStore& ordered, const std::vector<GroupFinding>& findings, const AddressMap& map,
                  ScanReport& report) {
  const std::vector<ReportedGroup> listed = GroupsInReportOrder(ordered, findings);
  report.groups.reserve(listed.size());
  // A group without hits still gets its entry, with found 0.
  for (const ReportedGroup& g : listed) report.groups.push_back(ReportGroup(ordered, findings, g.group, g.order, g.finding, map));
}

// Every hit of every group found, groups in the list's order (a group read big-endian
// sorts as "NAME (big-endian)"), each group's hits by offset text.
void ReportHits(const OrderedStore& ordered, const ScanHits& hits, const SectionMap& peMap, const AddressMap& map,
                ScanReport& report) {
  for (const SummaryRow& row : OrderedSummaryRows(ordered, hits)) {
    if (row.found == 0) continue;
    // Rows count the groups of the ordered store. Origin leads back to the source group and the
    // order, so a big-endian group is reported under its plain name.
    const OrderedGroup origin = ordered.Origin(row.group);
    const std::string name = Cp1251ToUtf8(ordered.source().groupName(origin.source));
    std::vector<DetailRow> details = DetailRows(ordered.store(), hits, row.group, peMap);
    SortRowsLikeList(details);
    for (const DetailRow& detail : details) {
      HitReport hit;
      hit.group = name;
      hit.order = ByteOrderName(origin.order);
      hit.offset = detail.offset;
      Place(map, detail.offset, hit.address, hit.section);
      // A big-endian group is searched for with its bytes swapped, so the value is swapped back:
      // 0x01234567 is matched as 0x67452301 and reported as 0x01234567.
      hit.value = origin.order == ByteOrder::Big ? SwapBytes(detail.value) : detail.value;
      hit.description = Cp1251ToUtf8(detail.description);
      report.hits.push_back(std::move(hit));
    }
  }
}

void ReportFormat(const AddressMap& map, ScanReport& report) {
  report.format = map.formatName;
  report.imageBase = map.imageBase;
  // For these two formats machine, bits and byte order keep their defaults.
  if (map.format != FileFormat::PlainData && map.format != FileFormat::Raw) {
    report.machine = map.machine;
    report.bits = map.bits;
    report.byteOrder = ByteOrderName(map.byteOrder);
  }
  for (const MappedSection& s : map.sections) {
    // The braces fill the fields by position, so this order must follow the struct's. A section
    // that is not loaded gets no address, rather than 0.
    report.sections.push_back({Cp1251ToUtf8(s.name), s.fileOffset, s.size,
                               s.loaded ? std::optional<std::uint64_t>(s.address) : std::nullopt});
  }
  for (const MachOSlice& slice : map.slices) {
    report.slices.push_back({slice.machine, slice.fileOffset, slice.size, slice.bits, ByteOrderName(slice.byteOrder)});
  }
}

ScanReport BuildReport(const OrderedStore& ordered, PlanAhead& plan, const ScanHits& hits, const AddressMap& map,
                       const SectionMap& peMap, std::uint64_t size, ScanOutcome outcome, bool withHits) {
  ScanReport report;
  report.size = size;
  // Any outcome but Complete is given as OutOfMemory, and the hits found until then are still
  // reported.
  report.end = outcome == ScanOutcome::Complete ? ScanEnd::Complete : ScanEnd::OutOfMemory;
  ReportFormat(map, report);
  const std::vector<GroupFinding> findings = plan.Get().Build(hits, size);
  ReportGroups(ordered, findings, map, report);
  if (withHits) ReportHits(ordered, hits, peMap, map, report);
  return report;
}

}  // namespace

ScanReport ScanView(const OrderedStore& ordered, PlanAhead& plan, std::span<const std::uint8_t> view, bool withHits) {
  SectionMap map;
  map.BuildSectionMap(view);
  ScanHits hits;
  ScanNotices quiet;
  const ScanOutcome outcome = ScanWorker(view, ordered.store(), hits, quiet);
  // The bytes stay at hand in memory, so the address map can be built after the scan, unlike in
  // ScanFile.
  return BuildReport(ordered, plan, hits, BuildAddressMap(view), map, view.size(), outcome, withHits);
}

// The report is written only when the result is Scanned; on the other results it is left as the
// caller passed it.
FileScan ScanFile(const OrderedStore& ordered, PlanAhead& plan, const char* path, bool withHits, ScanReport& report) {
  ScanSession session;
  const ScanStart begun = session.Begin(path);
  if (begun == ScanStart::TooShort) return FileScan::TooShort;
  if (begun != ScanStart::Ready) return FileScan::CannotOpen;
  // The headers are read before the scan, while the file is as it was opened.
  const AddressMap addresses = BuildAddressMap(session.headers());
  ScanNotices quiet;
  const ScanOutcome outcome = session.Run(ordered.store(), quiet);
  session.Finish();
  // Asked once the session is finished. A changed file gives no report, since its headers and hits
  // may come from different contents.
  if (session.fileChanged()) return FileScan::Changed;
  report =
      BuildReport(ordered, plan, session.hits(), addresses, session.sectionMap(), session.size(), outcome, withHits);
  return FileScan::Scanned;
}

}  // namespace vantorel::python
