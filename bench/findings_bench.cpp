// vantorel-findings-bench [--no-zeros] DATABASE [FILE...]: what reading both byte orders and building
// the findings cost. For each file (by default libcrypto), with 5,000 of the database's
// values and with the whole database: a plain pass over the mapped bytes, the library's
// scan on one thread read little-endian and read in both orders, and the findings of
// that scan. Then a scan of each file as the command line makes it, with and without
// the findings; then the findings of a scan of zeros with 0x00000000 in the database (a
// hit at every offset), unless --no-zeros. Best of five runs or more; Markdown tables on
// standard output.
#include <algorithm>
#include <chrono>
#include <span>
#include <cstdio>
#include <string>
#include <vector>

#include "scan/findings_orders.h"
#include "scan/scan_engine.h"
#include "scan/scan_hits.h"
#include "scan/plan_ahead.h"
#include "scan/store_findings.h"
#include "store/constant_store.h"
#include "store/mapped_file.h"

namespace vantorel {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Best of five runs, or of as many as fit in a fifth of a second (up to 200), so that a
// step of a millisecond is not judged by five samples of a loaded machine.
template <typename F>
double Best(F&& run, int atLeast = 5) {
  double best = 1e30;
  const double begin = Now();
  for (int i = 0; i < 200 && (i < atLeast || Now() - begin < 0.2); ++i) {
    const double start = Now();
    run();
    best = std::min(best, Now() - start);
  }
  return best;
}

// The first `count` values of `source` (in value order) with all their references.
bool Subset(const ConstantStore& source, std::size_t count, ConstantStore& out) {
  for (std::uint16_t g = 0; g < source.groupCount(); ++g) {
    if (out.AppendGroup(source.groupName(g)) < 0) return false;
  }
  for (const std::string& d : source.descriptions()) {
    if (out.FindOrAppendDescription(d) < 0) return false;
  }
  const std::size_t n = std::min<std::size_t>(count, source.entryCount());
  for (std::size_t e = 0; e < n; ++e) {
    // Spread the picks over the whole table, so that every group keeps some values.
    const ValueEntry& entry = source.entry(static_cast<std::uint32_t>(e * source.entryCount() / n));
    for (const GroupRef& r : entry.refs) {
      if (!out.AddValue(entry.value, r.group, r.desc)) return false;
    }
  }
  out.SortValues();
  out.RecomputeTotals();
  return true;
}

ScanOptions OneThread() {
  ScanOptions options;
  options.threads = 1;
  return options;
}

// A scan of one file as `vantorel scan FILE` makes it: the database read from its file
// and prepared for both orders, the file scanned on one thread, and, for the findings,
// their plan and the findings of the scan: the plan made on the same thread after the
// scan, or (as the command line makes it) on a second thread during the scan. Each
// phase is timed on its own and the medians kept: the reading and preparing, most of a
// run, moves by more from run to run than the findings cost.
struct OneFileRun {
  double prepare = 0;       // the database read and prepared
  double scan = 0;          // the scan alone
  double planAfter = 0;     // the scan, then the plan and the findings
  double planAlongside = 0; // the scan with the plan made alongside, then the findings
};

enum class RunKind { ScanOnly, PlanAfter, PlanAlongside };

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool MeasureOneFileRun(const char* database, std::span<const std::uint8_t> view, OneFileRun& run) {
  bool ok = true;
  std::vector<double> prepared, scanned[3];
  auto scan = [&](RunKind kind) {
    const double start = Now();
    ConstantStore store;
    OrderedStore ordered;
    ScanHits hits;
    ScanNotices quiet;
    if (store.Load(database) != kStatusOk || !ordered.Build(store, ByteOrders::Both)) {
      ok = false;
      return;
    }
    const double ready = Now();
    PlanAhead ahead(ordered, kind == RunKind::PlanAlongside ? PlanStart::Now : PlanStart::OnFirstUse);
    if (ScanWorker(view, ordered.store(), hits, quiet, OneThread()) != ScanOutcome::Complete) {
      ok = false;
      return;
    }
    if (kind != RunKind::ScanOnly) ok &= !ahead.Get().Build(hits, view.size()).empty();
    prepared.push_back(ready - start);
    scanned[static_cast<int>(kind)].push_back(Now() - ready);
  };
  // In turn, so that a machine that slows down or speeds up does so for all three.
  for (int i = 0; i < 25; ++i) {
    for (const RunKind kind : {RunKind::ScanOnly, RunKind::PlanAfter, RunKind::PlanAlongside}) scan(kind);
  }
  if (!ok) return false;
  run.prepare = Median(prepared);
  run.scan = Median(scanned[0]);
  run.planAfter = Median(scanned[1]);
  run.planAlongside = Median(scanned[2]);
  return true;
}

struct Row {
  std::string file;
  double mib = 0, read = 0, little = 0, both = 0, findings = 0, plan = 0;
  std::uint64_t hits = 0;
  std::size_t groups = 0;
};

bool Measure(const ConstantStore& values, const std::string& path, Row& row) {
  MappedFile file;
  if (file.OpenRead(path.c_str()) == nullptr || file.size() < 4) return false;
  const std::span<const std::uint8_t> view = file.bytes();
  row.file = path.substr(path.find_last_of('/') + 1);
  row.mib = view.size() / 1048576.0;
  volatile std::uint64_t sink = 0;
  row.read = Best([&] {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < view.size(); i += 8) sum += view[i];
    sink = sink + sum;
  });
  OrderedStore little, both;
  if (!little.Build(values, ByteOrders::Little) || !both.Build(values, ByteOrders::Both)) return false;
  ScanNotices quiet;
  ScanHits hits;
  row.little = Best([&] { ScanWorker(view, little.store(), hits, quiet, OneThread()); });
  row.both = Best([&] { ScanWorker(view, both.store(), hits, quiet, OneThread()); });
  row.hits = hits.hitTotal();
  // The plan is made once a database, before the first file: a one-file run pays for it.
  row.plan = Best([&] { const FindingsPlan made(both); });
  const FindingsPlan plan(both);
  std::vector<GroupFinding> findings;
  row.findings = Best([&] { findings = plan.Build(hits, view.size()); });
  row.groups = findings.size();
  return true;
}

}  // namespace
}  // namespace vantorel

int main(int argc, char** argv) {
  using namespace vantorel;
  // The zeros take half a minute; --no-zeros leaves them out while the rest is tuned.
  const bool withZeros = !(argc > 1 && std::string(argv[1]) == "--no-zeros");
  if (!withZeros) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: vantorel-findings-bench [--no-zeros] DATABASE [FILE...]\n");
    return 2;
  }
  ConstantStore shipped, values;
  if (shipped.Load(argv[1]) != kStatusOk || !Subset(shipped, 5000, values)) {
    std::fprintf(stderr, "vantorel-findings-bench: cannot load %s\n", argv[1]);
    return 1;
  }
  std::vector<std::string> files(argv + 2, argv + argc);
  if (files.empty()) files = {"/usr/lib/x86_64-linux-gnu/libcrypto.so.3"};
  std::printf("## Byte orders and findings\n\n");
  std::printf("One thread; the 5,000 values are %u of the database's entries spread over its groups (%u read "
              "in both orders); milliseconds, best of five or more.\n\n",
              values.entryCount(), values.entryCount() * 2);
  std::printf("| file | values | MiB | plain pass | little | both | both / little | both / plain | hits | findings | "
              "findings / scan | plan, once a database |\n|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const std::string& path : files) {
    for (const ConstantStore* database : {&values, &shipped}) {
      Row row;
      if (!Measure(*database, path, row)) {
        std::fprintf(stderr, "vantorel-findings-bench: cannot scan %s\n", path.c_str());
        break;
      }
      std::printf("| %s | %s | %.0f | %.2f | %.2f | %.2f | %.2f | %.2f | %llu | %.3f | %.1f%% | %.2f |\n", row.file.c_str(),
                  database == &values ? "5,000" : "all", row.mib, 1e3 * row.read, 1e3 * row.little, 1e3 * row.both,
                  row.both / row.little, row.both / row.read, static_cast<unsigned long long>(row.hits),
                  1e3 * row.findings, 100.0 * row.findings / row.both, 1e3 * row.plan);
    }
  }
  std::printf("\n## A scan of one file, as `vantorel scan` makes it\n\nThe whole database: read from its file and "
              "prepared for both orders, then the file scanned on one thread; with the findings, their plan (made once a "
              "database) and the findings of the scan as well, the plan made after the scan on the same thread, or on a "
              "second thread while the file is scanned, as the command line makes it (elapsed time: this needs two "
              "processors). Milliseconds, the median of 25 runs of each, taken in turn; what the findings add is counted "
              "against the whole run without them.\n\n"
              "| file | read, prepare | scan | scan, plan, findings | the findings add | scan with the plan "
              "alongside, findings | the findings add |\n|---|---:|---:|---:|---:|---:|---:|\n");
  for (const std::string& path : files) {
    MappedFile file;
    OneFileRun run;
    if (file.OpenRead(path.c_str()) == nullptr || file.size() < 4 || !MeasureOneFileRun(argv[1], file.bytes(), run)) {
      std::fprintf(stderr, "vantorel-findings-bench: cannot scan %s\n", path.c_str());
      continue;
    }
    const double whole = run.prepare + run.scan;
    std::printf("| %s | %.1f | %.2f | %.2f | %.1f%% | %.2f | %.1f%% |\n", path.substr(path.find_last_of('/') + 1).c_str(),
                1e3 * run.prepare, 1e3 * run.scan, 1e3 * run.planAfter, 100.0 * (run.planAfter - run.scan) / whole,
                1e3 * run.planAlongside, 100.0 * (run.planAlongside - run.scan) / whole);
  }
  if (!withZeros) return 0;
  // Zeros with 0x00000000 in the database: a hit at every offset, all of one value.
  ConstantStore zero;
  zero.AppendGroup("zero");
  zero.FindOrAppendDescription("zero");
  zero.AddValue(0, 0, 0);
  zero.AddValue(1, 0, 0);
  zero.SortValues();
  zero.RecomputeTotals();
  OrderedStore orderedZero;
  orderedZero.Build(zero, ByteOrders::Both);
  const std::uint64_t size = 1024ull << 20;
  std::vector<std::uint8_t> zeros(size, 0);
  ScanHits hits;
  ScanNotices quiet;
  const double start = Now();
  const ScanOutcome outcome = ScanWorker(zeros, orderedZero.store(), hits, quiet);
  const double scanned = Now();
  const std::vector<GroupFinding> findings = FindingsFromScan(orderedZero, hits, size);
  const double done = Now();
  std::printf("\nZeros, 1 GiB, 0x00000000 in the database: scan %s with %llu hits in %.2f s, findings in %.2f s "
              "(%zu group%s, %zu occurrences).\n",
              outcome == ScanOutcome::Complete ? "complete" : "stopped (out of room)",
              static_cast<unsigned long long>(hits.hitTotal()), scanned - start, done - scanned, findings.size(),
              findings.size() == 1 ? "" : "s", findings.empty() ? 0 : findings[0].occurrences.size());
  return 0;
}
