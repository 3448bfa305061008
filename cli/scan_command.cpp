// scan: each file is mapped, scanned against the database (read in the byte orders
// asked for) and reported, in the order given. With several files and jobs, workers
// share the one database, each scan holding its own hits, and take files one at a
// time; reports are printed in the files' order once all are done.
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/findings_json.h"
#include "cli/findings_text.h"
#include "cli/json_writer.h"
#include "platform/console.h"
#include "platform/cp1251.h"
#include "platform/thread.h"
#include "scan/result_views.h"
#include "scan/scan_session.h"
#include "scan/store_findings.h"
#include "store/constant_store.h"
#include "ui/message_table.h"
#include "ui/outcome_messages.h"

namespace vantorel::cli {
namespace {

constexpr std::uint32_t kProgressThreshold = 64u << 20;

struct FileReport {
  std::string out;  // what goes to standard output
  std::string err;  // what goes to standard error
  bool failed = false;
};

// A bar on standard error driven by the engine's notices.
class TerminalProgress : public ScanNotices {
 public:
  explicit TerminalProgress(std::string name) : name_(std::move(name)) {}
  void ProgressStep() override { Draw(steps_ = std::min(steps_ + 1, 10)); }
  void FullPosition() override { Draw(10); }
  void Finished() override { std::fputs("\r\033[K", stderr); }

 private:
  void Draw(int tenths) {
    std::fprintf(stderr, "\r[%-10s] %3d%%  %s", std::string(static_cast<std::size_t>(tenths), '#').c_str(),
                 tenths * 10, name_.c_str());
    std::fflush(stderr);
  }
  std::string name_;
  int steps_ = 0;
};

std::string Utf8(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }

void Appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(std::string& out, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) out.append(buffer, std::min(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// Groups whose hits are listed: every group found, or the one --group names (in each
// byte order read).
bool ListsHitsOf(const Options& options, int wanted, const OrderedStore& ordered, const SummaryRow& row) {
  if (!options.hits) return false;
  return wanted >= 0 ? ordered.Origin(row.group).source == wanted : row.found > 0;
}

// The summary rows of a scan of the ordered store, in list order; a group read
// big-endian is named "NAME (big-endian)".
std::vector<SummaryRow> OrderedRows(const OrderedStore& ordered, const ScanHits& hits) {
  std::vector<SummaryRow> rows = SummaryRows(ordered.store(), hits);
  for (SummaryRow& row : rows) {
    if (ordered.Origin(row.group).order == ByteOrder::Big) row.name += " (big-endian)";
  }
  SortRowsLikeList(rows);
  return rows;
}

void AppendFormatLine(const std::string& file, const ScanSession& session, std::string& out) {
  const SectionMap& map = session.sectionMap();
  Appendf(out, "%s: %u bytes, ", file.c_str(), session.size());
  if (map.isPeImage) {
    Appendf(out, "%s image, base 0x%s\n", map.is64 ? "PE32+" : "PE32", FormatAddress(map.imageBase).substr(1).c_str());
  } else {
    out += "plain data\n";
  }
}

void WriteHits(const Options& options, int wanted, const OrderedStore& ordered, const ScanSession& session,
               const std::vector<SummaryRow>& rows, std::string& out) {
  const SectionMap& map = session.sectionMap();
  for (const SummaryRow& row : rows) {
    if (!ListsHitsOf(options, wanted, ordered, row)) continue;
    Appendf(out, "  hits of %s:\n", Utf8(row.name).c_str());
    std::vector<DetailRow> hits = DetailRows(ordered.store(), session.hits(), row.group, map);
    SortRowsLikeList(hits);
    const bool big = ordered.Origin(row.group).order == ByteOrder::Big;
    for (DetailRow& hit : hits) {
      // A hit read big-endian shows the value as the group defines it.
      if (big) hit.valueText = FormatHex8(SwapBytes(hit.value));
      if (map.isPeImage) {
        Appendf(out, "    %s  %-18s %-8s  %s  %s\n", hit.offsetText.c_str(), hit.addressText.c_str(),
                Utf8(hit.sectionText).c_str(), hit.valueText.c_str(), Utf8(hit.description).c_str());
      } else {
        Appendf(out, "    %s  %s  %s\n", hit.offsetText.c_str(), hit.valueText.c_str(),
                Utf8(hit.description).c_str());
      }
    }
  }
}

// --summary: the percentage table alone, as the command line has always printed it.
void WriteSummary(const Options& options, int wanted, const std::string& file, const OrderedStore& ordered,
                  const ScanSession& session, const std::vector<SummaryRow>& rows, std::string& out) {
  AppendFormatLine(file, session, out);
  bool any = false;
  for (const SummaryRow& row : rows) {
    if (row.found == 0 && !options.all) continue;
    any = true;
    Appendf(out, "  %8s  %5u/%-5u  %s\n", row.percent.c_str(), row.found, row.total, Utf8(row.name).c_str());
  }
  if (!any) out += "  no known constants found\n";
  WriteHits(options, wanted, ordered, session, rows, out);
}

void WriteFindingsText(const Options& options, const std::string& file, const ScanSession& session,
                       const FindingsReportInput& input, const std::vector<SummaryRow>& rows, std::string& out) {
  AppendFormatLine(file, session, out);
  AppendFindingsText(options, input, out);
  WriteHits(options, input.wanted, input.ordered, session, rows, out);
}

// --summary --json: the object of version 1, the percentage table and hits as earlier
// versions printed them (a group read big-endian named as in the text summary).
void WriteSummaryJson(const Options& options, int wanted, const std::string& file, const OrderedStore& ordered,
                      const ScanSession& session, const std::vector<SummaryRow>& rows, std::string& out) {
  const SectionMap& map = session.sectionMap();
  JsonWriter json;
  json.BeginObject();
  json.Key("file"), json.Utf8String(file);
  json.Key("size"), json.Number(session.size());
  json.Key("pe"), json.Bool(map.isPeImage != 0);
  json.Key("imageBase");
  map.isPeImage ? json.Number(map.imageBase) : json.Null();
  json.Key("groups");
  json.BeginArray();
  for (const SummaryRow& row : rows) {
    json.BeginObject();
    json.Key("name"), json.String(row.name);
    json.Key("found"), json.Number(row.found);
    json.Key("total"), json.Number(row.total);
    json.Key("percent"), json.Utf8String(FormatPercentNumber(row.found, row.total));
    json.EndObject();
  }
  json.EndArray();
  if (options.hits) {
    json.Key("hits");
    json.BeginArray();
    for (const SummaryRow& row : rows) {
      if (!ListsHitsOf(options, wanted, ordered, row)) continue;
      const bool big = ordered.Origin(row.group).order == ByteOrder::Big;
      std::vector<DetailRow> hits = DetailRows(ordered.store(), session.hits(), row.group, map);
      SortRowsLikeList(hits);
      for (const DetailRow& hit : hits) {
        json.BeginObject();
        json.Key("group"), json.String(row.name);
        json.Key("offset"), json.Number(hit.offset);
        json.Key("address");
        hit.section >= 0 ? json.Number(hit.address) : json.Null();
        json.Key("section");
        hit.section >= 0 ? json.String(hit.sectionText) : json.Null();
        json.Key("value"), json.Number(big ? SwapBytes(hit.value) : hit.value);
        json.Key("description"), json.String(hit.description);
        json.EndObject();
      }
    }
    json.EndArray();
  }
  json.EndObject();
  out += json.text();
  out += '\n';
}

void WriteJson(const Options& options, const std::string& file, const ScanSession& session,
               const FindingsReportInput& input, const std::vector<SummaryRow>& rows, std::string& out) {
  const SectionMap& map = session.sectionMap();
  const OrderedStore& ordered = input.ordered;
  JsonWriter json;
  json.BeginObject();
  json.Key("version"), json.Number(kScanJsonVersion);
  json.Key("file"), json.Utf8String(file);
  json.Key("size"), json.Number(session.size());
  json.Key("pe"), json.Bool(map.isPeImage != 0);
  json.Key("imageBase");
  map.isPeImage ? json.Number(map.imageBase) : json.Null();
  AppendFindingsJson(input, json);
  if (options.hits) {
    json.Key("hits");
    json.BeginArray();
    for (const SummaryRow& row : rows) {
      if (!ListsHitsOf(options, input.wanted, ordered, row)) continue;
      const OrderedGroup origin = ordered.Origin(row.group);
      std::vector<DetailRow> hits = DetailRows(ordered.store(), session.hits(), row.group, map);
      SortRowsLikeList(hits);
      for (const DetailRow& hit : hits) {
        json.BeginObject();
        json.Key("group"), json.String(ordered.source().groupName(origin.source));
        json.Key("order"), json.Utf8String(ByteOrderName(origin.order));
        json.Key("offset"), json.Number(hit.offset);
        json.Key("address");
        hit.section >= 0 ? json.Number(hit.address) : json.Null();
        json.Key("section");
        hit.section >= 0 ? json.String(hit.sectionText) : json.Null();
        json.Key("value"), json.Number(origin.order == ByteOrder::Big ? SwapBytes(hit.value) : hit.value);
        json.Key("description"), json.String(hit.description);
        json.EndObject();
      }
    }
    json.EndArray();
  }
  json.EndObject();
  out += json.text();
  out += '\n';
}

FileReport ScanOne(const Options& options, int wanted, const std::string& path, const OrderedStore& ordered,
                   bool showProgress) {
  const ConstantStore& store = ordered.store();
  FileReport report;
  const std::string file = PathToUtf8(path.c_str());
  ScanSession session;
  const ScanStart start = session.Begin(path.c_str());
  if (start != ScanStart::Ready) {
    report.err = "vantorel: " + file + ": " + Utf8(Messages()[MessageFor(start)]) + "\n";
    report.failed = true;
    return report;
  }
  ScanOutcome outcome;
  if (showProgress && session.size() > kProgressThreshold) {
    TerminalProgress progress(file);
    outcome = session.Run(store, progress);
  } else {
    ScanNotices quiet;
    outcome = session.Run(store, quiet);
  }
  session.Finish();
  if (outcome == ScanOutcome::OutOfMemory) {
    report.err = "vantorel: " + file + ": out of memory recording hits; the scan stopped early\n";
    report.failed = true;
    return report;
  }
  const std::vector<SummaryRow> rows = OrderedRows(ordered, session.hits());
  if (options.summary) {
    if (options.json) {
      WriteSummaryJson(options, wanted, file, ordered, session, rows, report.out);
    } else {
      WriteSummary(options, wanted, file, ordered, session, rows, report.out);
    }
    return report;
  }
  const std::vector<GroupFinding> findings = FindingsFromScan(ordered, session.hits(), session.size());
  const FindingsReportInput input{ordered, session.sectionMap(), findings, wanted};
  if (options.json) {
    WriteJson(options, file, session, input, rows, report.out);
  } else {
    WriteFindingsText(options, file, session, input, rows, report.out);
  }
  return report;
}

struct Pool {
  const Options* options;
  int wanted;
  const OrderedStore* ordered;
  std::vector<FileReport> reports;
  std::atomic<std::size_t> next{0};
};

void Worker(void* raw) {
  auto* pool = static_cast<Pool*>(raw);
  for (;;) {
    const std::size_t i = pool->next.fetch_add(1);
    if (i >= pool->reports.size()) return;
    pool->reports[i] = ScanOne(*pool->options, pool->wanted, pool->options->operands[i], *pool->ordered, false);
  }
}

void Emit(const FileReport& report) {
  std::fputs(report.out.c_str(), stdout);
  std::fflush(stdout);
  std::fputs(report.err.c_str(), stderr);
}

}  // namespace

int RunScan(const Options& options) {
  const std::string database = DatabasePath(options);
  ConstantStore store;
  const StatusCode loaded = store.Load(database.c_str());
  if (loaded != kStatusOk) {
    PrintMessage((database + ": ").c_str(), Messages()[loaded]);
    return kExitFailure;
  }
  int wanted = -1;
  if (options.groupGiven) {
    std::string name;
    if (ArgumentToCp1251(options.group.c_str(), name)) wanted = store.FindGroup(name);
    if (wanted < 0) {
      std::fprintf(stderr, "vantorel: no group is named %s\n", options.group.c_str());
      return kExitFailure;
    }
  }
  // The findings read both orders unless told otherwise; --summary keeps the table it
  // has always printed, little-endian.
  const ByteOrders orders =
      options.byteOrderGiven ? options.byteOrders : (options.summary ? ByteOrders::Little : ByteOrders::Both);
  OrderedStore ordered;
  if (!ordered.Build(store, orders)) {
    std::fputs("vantorel: out of memory preparing the database\n", stderr);
    return kExitFailure;
  }
  const std::size_t files = options.operands.size();
  unsigned jobs = options.jobs != 0 ? options.jobs : ProcessorCount();
  if (jobs > files) jobs = static_cast<unsigned>(files);
  bool failed = false;
  if (jobs <= 1) {
    const bool progress = StandardErrorIsTerminal();
    for (const std::string& path : options.operands) {
      const FileReport report = ScanOne(options, wanted, path, ordered, progress);
      Emit(report);
      failed |= report.failed;
    }
    return failed ? kExitFailure : kExitOk;
  }
  Pool pool;
  pool.options = &options;
  pool.wanted = wanted;
  pool.ordered = &ordered;
  pool.reports.resize(files);
  std::vector<std::unique_ptr<Thread>> threads;
  for (unsigned j = 0; j < jobs; ++j) {
    auto thread = std::make_unique<Thread>();
    if (thread->Start(Worker, &pool)) threads.push_back(std::move(thread));
  }
  if (threads.empty()) Worker(&pool);  // no thread could start: scan here
  for (auto& thread : threads) thread->Join();
  for (const FileReport& report : pool.reports) {
    Emit(report);
    failed |= report.failed;
  }
  return failed ? kExitFailure : kExitOk;
}

}  // namespace vantorel::cli
