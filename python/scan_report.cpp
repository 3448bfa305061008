#include "python/scan_report.h"

#include "platform/cp1251.h"
#include "scan/result_views.h"
#include "scan/scan_engine.h"
#include "scan/scan_hits.h"
#include "scan/scan_session.h"
#include "scan/section_map.h"
#include "ui/message_table.h"

namespace vantorel::python {
namespace {

ScanReport BuildReport(const ConstantStore& store, const ScanHits& hits, const SectionMap& map,
                       std::uint64_t size, ScanOutcome outcome, bool withHits) {
  ScanReport report;
  report.size = size;
  report.end = outcome == ScanOutcome::Complete ? ScanEnd::Complete : ScanEnd::OutOfMemory;
  if (map.isPeImage) {
    report.format = map.is64 ? "PE32+" : "PE32";
    report.imageBase = map.imageBase;
  } else {
    report.format = "plain data";
  }
  std::vector<SummaryRow> rows = SummaryRows(store, hits);
  SortRowsLikeList(rows);
  report.groups.reserve(rows.size());
  for (const SummaryRow& row : rows) {
    report.groups.push_back(GroupReport{row.group, Cp1251ToUtf8(row.name), row.found, row.total,
                                        FormatPercentNumber(row.found, row.total)});
    if (!withHits || row.found == 0) continue;
    std::vector<DetailRow> details = DetailRows(store, hits, row.group, map);
    SortRowsLikeList(details);
    const std::string& name = report.groups.back().name;
    for (const DetailRow& detail : details) {
      HitReport hit{name, detail.offset, std::nullopt, std::nullopt, detail.value, Cp1251ToUtf8(detail.description)};
      if (detail.section >= 0) {
        hit.address = detail.address;
        hit.section = Cp1251ToUtf8(detail.sectionText);
      }
      report.hits.push_back(std::move(hit));
    }
  }
  return report;
}

}  // namespace

ScanReport ScanView(const ConstantStore& store, std::span<const std::uint8_t> view, bool withHits) {
  SectionMap map;
  map.BuildSectionMap(view);
  ScanHits hits;
  ScanNotices quiet;
  const ScanOutcome outcome = ScanWorker(view, store, hits, quiet);
  return BuildReport(store, hits, map, view.size(), outcome, withHits);
}

FileScan ScanFile(const ConstantStore& store, const char* path, bool withHits, ScanReport& report) {
  ScanSession session;
  const ScanStart begun = session.Begin(path);
  if (begun == ScanStart::TooShort) return FileScan::TooShort;
  if (begun != ScanStart::Ready) return FileScan::CannotOpen;
  ScanNotices quiet;
  const ScanOutcome outcome = session.Run(store, quiet);
  session.Finish();
  report = BuildReport(store, session.hits(), session.sectionMap(), session.size(), outcome, withHits);
  return FileScan::Scanned;
}

}  // namespace vantorel::python
