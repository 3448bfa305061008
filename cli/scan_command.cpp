// scan: each input is mapped (whole or window by window; standard input is read into memory), scanned against the
// database (read in the byte orders asked for) and reported in the order given. The database is loaded once and only read;
// one job scans and prints on this thread, each report streamed as it is made; several
// jobs scan on worker threads, each scan with its own hits, and reports are printed in
// order as they are finished.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/database_load.h"
#include "cli/database_location.h"
#include "cli/messages.h"
#include "cli/ordered_runner.h"
#include "cli/output.h"
#include "cli/scan_inputs.h"
#include "cli/file_format.h"
#include "cli/scan_report.h"
#include "exports/label_script.h"
#include "exports/table_labels.h"
#include "cli/standard_input.h"
#include "cli/text_escape.h"
#include "platform/console.h"
#include "platform/cp1251.h"
#include "platform/thread.h"
#include "scan/findings_orders.h"
#include "scan/ordered_rows.h"
#include "scan/plan_ahead.h"
#include "scan/scan_session.h"
#include "scan/store_findings.h"
#include "store/constant_store.h"

namespace vantorel::cli {
namespace {

constexpr std::uint32_t kProgressThreshold = 64u << 20;
constexpr std::uint64_t kLargestScan = (std::uint64_t{1} << 32) - 1;

class StandardErrorSink final : public TextSink {
 public:
  void Write(std::string_view text) override { WriteErr(text); }
};

// A bar on standard error driven by the engine's notices.
class TerminalProgress : public ScanNotices {
 public:
  explicit TerminalProgress(std::string name) : name_(EscapeForTerminal(name)) {}
  void ProgressStep() override { Draw(steps_ = std::min(steps_ + 1, 10)); }
  void FullPosition() override { Draw(10); }
  void Finished() override { WriteErr("\r\033[K"); }

 private:
  void Draw(int tenths) {
    std::string bar(static_cast<std::size_t>(tenths), '#');
    bar.resize(10, ' ');
    std::string percent = std::to_string(tenths * 10);
    percent.insert(0, 3 - percent.size(), ' ');
    WriteErr({"\r[", bar, "] ", percent, "%  ", name_});
  }
  std::string name_;
  int steps_ = 0;
};

FileProblem ProblemOfRefusal(ScanStart refused, const std::string& path, std::string& systemText) {
  if (refused == ScanStart::NoPath) return FileProblem::NoPath;
  if (refused == ScanStart::TooShort) return FileProblem::TooShort;
  return ExplainUnopenable(path, systemText);
}

// The address map of the bytes in `view`, as the options ask. False, with the failure
// written, when --base is given for a recognised format or --export for plain data.
bool ChooseMap(const ReportStyle& style, const Options& options, const std::string& file, FileBytes view,
               AddressMap& map, TextSink& out, TextSink& err) {
  if (ChooseAddressMap(options, view, map) == MapChoice::BaseOnRecognisedFormat) {
    WriteFailure(style, {file, FileProblem::BaseOnKnownFormat, map.Describe()}, out, err);
    return false;
  }
  if (options.exportGiven && !map.HasAddresses()) {
    WriteFailure(style, {file, FileProblem::NoAddresses, {}}, out, err);
    return false;
  }
  return true;
}

// Reports a finished scan of `size` bytes against the ordered store. False when it ran
// out of room for its hits.
bool Report(const ReportStyle& style, const Options& options, const std::string& file, std::uint32_t size,
            const SectionMap& map, const AddressMap& addresses, ScanOutcome outcome, const OrderedStore& ordered,
            PlanAhead& plan,
            const ScanHits& hits, TextSink& out, TextSink& err) {
  if (outcome == ScanOutcome::OutOfMemory) {
    WriteFailure(style, {file, FileProblem::OutOfMemory, {}}, out, err);
    return false;
  }
  if (options.exportGiven) {
    // The script labelling each table judged present, and a note of those left out for
    // want of an address.
    const std::vector<GroupFinding> findings = plan.Get().Build(hits, size);
    const std::vector<TableSpot> spots = PresentTables(findings, ordered.source().groupNames());
    std::size_t unplaced = 0;
    const std::vector<Label> labels = TableLabels(spots, addresses, unplaced);
    out.Write(LabelScript(options.exportTool, file, labels));
    if (unplaced > 0) {
      err.Write("vantorel: " + EscapeForTerminal(file) + ": " + std::to_string(unplaced) + " " +
                Say(Phrase::TablesWithoutLabel) + "\n");
    }
    return true;
  }
  ScanReport report;
  report.style = &style;
  report.options = &options;
  report.file = file;
  report.size = size;
  report.map = &map;
  report.addresses = &addresses;
  report.ordered = &ordered;
  report.hits = &hits;
  // The percentage rows serve only the table of --summary and the listing of --hits:
  // most files of a corpus need neither.
  if (style.summary || style.hits) report.rows = ReportRows(style, ordered, hits);
  std::vector<GroupFinding> findings;
  if (!style.summary) {
    findings = plan.Get().Build(hits, size);
    report.findings = &findings;
  }
  WriteReport(report, out);
  return true;
}

// Scans one input and writes its report. True when it was scanned (or skipped).
// `session` is the caller's, reused from file to file so that its hit lists, sized to the
// database once, are only cleared where the previous file left hits.
bool ScanInputTo(const ReportStyle& style, const Options& options, const ScanInput& input,
                 const OrderedStore& ordered, PlanAhead& plan, bool showProgress, ScanSession& session,
                 TextSink& out, TextSink& err) {
  if (input.kind == ScanInput::Kind::Failure) {
    WriteFailure(style, input.failure, out, err);
    return false;
  }
  if (input.kind == ScanInput::Kind::StandardInput) {
    std::string bytes;
    std::string systemText;
    const InputRead read = ReadStandardInput(bytes, kLargestScan, systemText);
    FileProblem problem = FileProblem::ReadError;
    if (read == InputRead::Closed) {
      systemText = Say(Phrase::StandardInputClosed);
    } else if (read == InputRead::TooLarge) {
      problem = FileProblem::TooLarge;
    } else if (read == InputRead::Ok && bytes.empty()) {
      problem = FileProblem::Empty;
    } else if (read == InputRead::Ok && bytes.size() < 4) {
      problem = FileProblem::TooShort;
    }
    if (read != InputRead::Ok || bytes.size() < 4) {
      WriteFailure(style, {input.path, problem, systemText}, out, err);
      return false;
    }
    const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SectionMap map;
    map.BuildSectionMap(view);
    AddressMap addresses;
    if (!ChooseMap(style, options, input.path, view, addresses, out, err)) return false;
    ScanNotices quiet;
    ScanHits hits;
    const ScanOutcome outcome = ScanWorker(view, ordered.store(), hits, quiet);
    return Report(style, options, input.path, static_cast<std::uint32_t>(view.size()), map, addresses, outcome,
                  ordered, plan, hits, out, err);
  }
  const std::string& file = input.path;
  if (options.maxSize) {
    const PathFacts facts = LookAt(input.path);
    if (facts.kind == PathKind::File && facts.size > *options.maxSize) {
      WriteSkip(style, file, facts.size, out, err);
      return true;
    }
  }
  const ScanStart refused = session.Begin(input.path.c_str());
  if (refused != ScanStart::Ready) {
    std::string systemText;
    const FileProblem problem = ProblemOfRefusal(refused, input.path, systemText);
    WriteFailure(style, {file, problem, systemText}, out, err);
    return false;
  }
  AddressMap addresses;
  StringSink mapOut;
  StringSink mapErr;
  if (!ChooseMap(style, options, file, session.headers(), addresses, mapOut, mapErr)) {
    session.Finish();
    // Headers read after a cut are zeros, not the file's: the refusal they led to is
    // not this file's either.
    if (session.fileChanged()) {
      WriteFailure(style, {file, FileProblem::Changed, {}}, out, err);
    } else {
      out.Write(mapOut.text());
      err.Write(mapErr.text());
    }
    return false;
  }
  ScanOutcome outcome;
  if (showProgress && session.size() > kProgressThreshold) {
    TerminalProgress progress(file);
    outcome = session.Run(ordered.store(), progress);
  } else {
    ScanNotices quiet;
    outcome = session.Run(ordered.store(), quiet);
  }
  session.Finish();
  if (session.fileChanged()) {
    // Cut while it was scanned: what was read past the cut is not the file's.
    WriteFailure(style, {file, FileProblem::Changed, {}}, out, err);
    return false;
  }
  return Report(style, options, file, session.size(), session.sectionMap(), addresses, outcome, ordered, plan,
                session.hits(), out, err);
}

// One worker's scans: the shared database, only read; each scan's hits are its own.
class WorkerScans final : public ReportMaker {
 public:
  WorkerScans(const ReportStyle& style, const Options& options, const OrderedStore& ordered,
              PlanAhead& plan)
      : style_(style), options_(options), ordered_(ordered), plan_(plan) {}
  bool Make(const ScanInput& input, TextSink& out, TextSink& err) override {
    return !ScanInputTo(style_, options_, input, ordered_, plan_, false, session_, out, err);
  }
  void Fail(const ScanInput& input, FileProblem problem, const std::string& systemText, TextSink& out,
            TextSink& err) override {
    WriteFailure(style_, {input.path, problem, systemText}, out, err);
  }

 private:
  const ReportStyle& style_;
  const Options& options_;
  const OrderedStore& ordered_;
  PlanAhead& plan_;
  ScanSession session_;  // this worker's, from file to file
};

}  // namespace

int RunScan(const Options& options) {
  const std::string database = LocateDatabase(options).read;
  ConstantStore store;
  StatusCode loaded = kStatusOk;
  const DatabaseLoad load = LoadDatabase(database, store, loaded);
  if (load == DatabaseLoad::OutOfMemory) return kExitFailure;  // before any file is scanned
  if (load != DatabaseLoad::Loaded) {
    PrintError(EscapeForTerminal(database) + ": " + LoadRefusalText(loaded, store));
    return kExitFailure;
  }
  ReportStyle style;
  style.form = options.jsonLines ? ReportForm::JsonLines : options.json ? ReportForm::Json : ReportForm::Text;
  style.summary = options.summary;
  style.hits = options.hits;
  style.all = options.all;
  if (options.groupGiven) {
    std::string name;
    if (ArgumentToCp1251(options.group.c_str(), name)) style.wantedGroup = store.FindGroup(name);
    if (style.wantedGroup < 0) {
      PrintError(std::string(Say(Phrase::NoSuchGroup)) + " " + EscapeForTerminal(options.group));
      return kExitFailure;
    }
  }
  // The findings read both orders unless told otherwise; --summary keeps the table it
  // has always printed, little-endian.
  const ByteOrders orders =
      options.byteOrderGiven ? options.byteOrders : (options.summary ? ByteOrders::Little : ByteOrders::Both);
  OrderedStore ordered;
  if (!ordered.Build(store, orders)) {
    PrintError(std::string(Say(Phrase::OutOfMemory)) + " " + Say(Phrase::PreparingDatabase));
    return kExitFailure;
  }
  // What the findings of every file need from the database, prepared once, alongside
  // the first scan; --summary without an export needs no findings.
  PlanAhead plan(ordered, options.summary && !options.exportGiven ? PlanStart::OnFirstUse : PlanStart::Now);
  const ReportGroups groups(ordered);
  style.groups = &groups;
  InputSource source(options);
  unsigned jobs = options.jobs != 0 ? options.jobs : ProcessorCount();
  if (source.KnownCount() != 0 && jobs > source.KnownCount()) jobs = static_cast<unsigned>(source.KnownCount());
  bool failed = false;
  if (jobs <= 1) {
    const bool progress = StandardErrorIsTerminal();
    StandardOutputSink out;
    StandardErrorSink err;
    ScanInput input;
    ScanSession session;
    while (!OutputFailed() && source.Next(input)) {
      failed |= !ScanInputTo(style, options, input, ordered, plan, progress, session, out, err);
      FlushOut();
    }
  } else {
    failed =
        RunOrdered(source, jobs, [&] { return std::make_unique<WorkerScans>(style, options, ordered, plan); });
  }
  return failed ? kExitFailure : kExitOk;
}

}  // namespace vantorel::cli
