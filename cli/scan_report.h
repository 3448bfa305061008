// One file's report, as text or JSON, from one struct: what was scanned, the database
// and the scan's hits and findings, and what the options ask to be shown. Failures (a file that
// could not be scanned) and skips have their own small writers. Every text from a file
// name, the database or the scanned bytes is escaped for the terminal in text reports
// and made valid UTF-8 in JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/file_facts.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/report_groups.h"
#include "scan/findings.h"
#include "scan/findings_orders.h"
#include "scan/result_views.h"
#include "scan/scan_hits.h"
#include "formats/address_map.h"
#include "scan/section_map.h"
#include "store/constant_store.h"

namespace vantorel::cli {

enum class ReportForm { Text, Json, JsonLines };

// What the options ask of every report.
struct ReportStyle {
  ReportForm form = ReportForm::Text;
  bool summary = false;    // --summary: the percentage table (JSON: the object of version 1)
  bool hits = false;       // list hits
  int wantedGroup = -1;    // only this group's hits (>= 0, a group of the database), else every group found
  bool all = false;        // text: groups seen by chance too (--summary: groups at 0.00%)
  // The groups of the database every report of the run reads, prepared once; when
  // null, each report prepares its own.
  const ReportGroups* groups = nullptr;
};

struct ScanReport {
  const ReportStyle* style = nullptr;
  const Options* options = nullptr;  // what the findings' text reads of them (--all, --missing)
  std::string file;                  // the name as given (UTF-8 on Windows, any bytes elsewhere)
  std::uint32_t size = 0;
  const SectionMap* map = nullptr;        // the PE section table the hit rows are read with
  const AddressMap* addresses = nullptr;  // where the file's bytes are loaded
  const OrderedStore* ordered = nullptr;  // the database in the byte orders read
  const ScanHits* hits = nullptr;         // the scan's hits, against ordered->store()
  // Summary rows of the ordered store in the list's order (with --summary or --hits
  // only; empty otherwise); a group read big-endian is named "NAME (big-endian)".
  std::vector<SummaryRow> rows;
  const std::vector<GroupFinding>* findings = nullptr;  // without --summary
};

struct FileFailure {
  std::string file;
  FileProblem problem = FileProblem::ReadError;
  std::string systemText;
};

// ScanReport's `rows` for a scan of `ordered` (style.groups's when it has them).
std::vector<SummaryRow> ReportRows(const ReportStyle& style, const OrderedStore& ordered, const ScanHits& hits);

void WriteReport(const ScanReport& report, TextSink& out);
// The failure on `err` ("vantorel: FILE: REASON") and, in the JSON forms, as an error
// object on `out`.
void WriteFailure(const ReportStyle& style, const FileFailure& failure, TextSink& out, TextSink& err);
// A file passed over because of --max-size: a note on `err`, an object in JSON.
void WriteSkip(const ReportStyle& style, const std::string& file, std::uint64_t size, TextSink& out,
               TextSink& err);

}  // namespace vantorel::cli
