/*
 * Turns one finished scan into text, a single JSON object or JSON Lines, and writes the records of
 * files that failed or were skipped. WriteReport picks the form; all forms draw their hits from
 * ForEachListedHit and their groups from WithGroups, and the two JSON forms share the field
 * writers. The caller must fill rows before a report with --summary or --hits, and findings before
 * one without --summary: the writers walk rows as they stand and dereference findings unchecked.
 */
#include "cli/scan_report.h"

#include <functional>

#include "cli/findings_json.h"
#include "cli/findings_text.h"
#include "cli/file_format.h"
#include "cli/hit_rows.h"
#include "cli/json_writer.h"
#include "cli/messages.h"
#include "cli/printf_text.h"
#include "cli/text_escape.h"
#include "platform/cp1251.h"
#include "scan/byte_order.h"
#include "scan/ordered_rows.h"

namespace vantorel::cli {
namespace {

// A database or scanned-file text (code page 1251) for the terminal.
std::string Shown(const std::string& cp1251) { return EscapeForTerminal(Cp1251ToUtf8(cp1251)); }

// Lines of UTF-8 text for the terminal: each line escaped, the line ends kept.
std::string ShownLines(const std::string& utf8) {
  std::string out;
  // Cuts at each line end and escapes only what lies between, so "a\nb" gives two escaped pieces
  // and one line end. A last line without a line end gets none added.
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    out += EscapeForTerminal(std::string_view(utf8).substr(start, end - start));
    if (end < utf8.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

// The row's group number belongs to the ordered store; Origin leads back to the source group and
// the byte order it was read in.
bool ReadBigEndian(const ScanReport& report, const SummaryRow& row) {
  return report.ordered->Origin(row.group).order == ByteOrder::Big;
}

// Groups whose hits are listed: every group found, or the one --group names (in each
// byte order read).
bool ListsHitsOf(const ScanReport& report, const SummaryRow& row) {
  const ReportStyle& style = *report.style;
  if (!style.hits) return false;
  // A negative wantedGroup means no group was named. A named group passes even with nothing found,
  // so the text form still prints its heading.
  return style.wantedGroup >= 0 ? report.ordered->Origin(row.group).source == style.wantedGroup : row.found > 0;
}

// Calls `group` for each group whose hits are listed, in the list's order, and `each`
// with each of its hits, lowest offset first; a hit read big-endian has the value as the
// group defines it.
void ForEachListedHit(const ScanReport& report, const std::function<void(const SummaryRow&)>& group,
                      const std::function<void(const SummaryRow&, const DetailRow&)>& each) {
  if (!report.style->hits) return;
  // Built once here and handed to the walk of every row, after the early return has spared reports
  // without --hits the cost.
  const GroupHitEntries entries(report.ordered->store(), *report.hits);
  for (const SummaryRow& row : report.rows) {
    if (!ListsHitsOf(report, row)) continue;
    // The JSON forms pass an empty function here, and calling that would throw.
    if (group) group(row);
    const bool big = ReadBigEndian(report, row);
    ForEachHitRow(report.ordered->store(), *report.hits, entries, row.group, *report.map, [&](const DetailRow& hit) {
      if (!big) return each(row, hit);
      // The hit arrives const, so a copy is changed: 0x67452301 becomes 0x01234567, and valueText
      // is formatted again to agree with it.
      DetailRow swapped = hit;
      swapped.value = SwapBytes(hit.value);
      swapped.valueText = FormatHex8(swapped.value);
      each(row, swapped);
    });
  }
}

// Valid only without --summary, since findings is null otherwise.
FindingsReportInput FindingsInput(const ScanReport& report, const ReportGroups& groups) {
  return FindingsReportInput{*report.ordered, *report.addresses, *report.findings, groups, report.style->wantedGroup};
}

// Calls `use` with the run's ReportGroups, or with one made for this report.
template <typename Use>
void WithGroups(const ScanReport& report, Use use) {
  // The shared groups spare each file the sorting and formatting. The fallback lives only until
  // `use` returns, so `use` must keep no reference or view into it.
  if (report.style->groups != nullptr) return use(*report.style->groups);
  const ReportGroups own(*report.ordered);
  use(own);
}

void WriteFormatLine(const ScanReport& report, TextSink& out) {
  // The escaped strings are temporaries that last until the end of this statement, long enough for
  // Format to read their c_str() pointers.
  out.Write(Format("%s: %u bytes, %s\n", EscapeForTerminal(report.file).c_str(), report.size,
                   EscapeForTerminal(report.addresses->Describe()).c_str()));
}

void WriteTextHits(const ScanReport& report, TextSink& out) {
  const AddressMap& map = *report.addresses;
  const auto heading = [&](const SummaryRow& row) { out.Write(Format("  hits of %s:\n", Shown(row.name).c_str())); };
  ForEachListedHit(report, heading, [&](const SummaryRow&, const DetailRow& hit) {
    if (map.HasAddresses()) {
      const HitPlace place = PlaceOf(map, hit.offset);
      // A missing address or section prints as blanks of the column's width, so the values after
      // it stay aligned.
      out.Write(Format("    %s  %-18s %-8s  %s  %s\n", hit.offsetText.c_str(),
                       place.address ? FormatAddress(*place.address).c_str() : "",
                       Shown(place.section.value_or("")).c_str(), hit.valueText.c_str(), Shown(hit.description).c_str()));
    } else {
      out.Write(Format("    %s  %s  %s\n", hit.offsetText.c_str(), hit.valueText.c_str(), Shown(hit.description).c_str()));
    }
  });
}

void WriteText(const ScanReport& report, TextSink& out) {
  const ReportStyle& style = *report.style;
  WriteFormatLine(report, out);
  if (style.summary) {
    // Tracks rows printed, not constants found: with --all, rows of zero hits also suppress the
    // closing message.
    bool any = false;
    for (const SummaryRow& row : report.rows) {
      if (row.found == 0 && !style.all) continue;
      any = true;
      // The padding on both sides keeps the slashes in one column: 3 of 64 prints as "    3/64
      // ".
      out.Write(Format("  %8s  %5u/%-5u  %s\n", row.percent.c_str(), row.found, row.total, Shown(row.name).c_str()));
    }
    if (!any) out.Write("  no known constants found\n");
  } else {
    std::string findings;
    WithGroups(report, [&](const ReportGroups& groups) {
      AppendFindingsText(*report.options, FindingsInput(report, groups), findings);
    });
    // The findings are gathered in code page 1251 and converted whole. ShownLines then escapes
    // them line by line, because escaping the text in one piece would not keep its line ends apart
    // from control characters inside a line.
    out.Write(ShownLines(Cp1251ToUtf8(findings)));
  }
  WriteTextHits(report, out);
}

// "file" as valid UTF-8 and, when the name is not, its bytes in "fileBytes".
void FileFields(JsonWriter& json, const std::string& file) {
  json.Key("file");
  json.Utf8String(file);
  if (!IsValidUtf8(file)) {
    json.Key("fileBytes");
    json.Utf8String(HexBytes(file));
  }
}

// Adds fields to an object the caller has opened and will close.
void HitFields(JsonWriter& json, const ScanReport& report, const SummaryRow& row, const DetailRow& hit) {
  json.Key("group");
  // A source group read in both orders has two rows. Here the source name and "order" tell them
  // apart, while --summary relies on the row's own name.
  if (report.style->summary) {
    json.String(row.name);
  } else {
    const OrderedGroup origin = report.ordered->Origin(row.group);
    json.String(report.ordered->source().groupName(origin.source));
    json.Key("order");
    json.Utf8String(ByteOrderName(origin.order));
  }
  json.Key("offset");
  json.Number(hit.offset);
  // The object of version 1 (--summary) keeps the PE section table's places.
  HitPlace place;
  if (report.style->summary) {
    // A negative section leaves `place` empty, and both keys below are then written as null
    // instead of being left out.
    if (hit.section >= 0) place = {hit.address, hit.sectionText};
  } else {
    place = PlaceOf(*report.addresses, hit.offset);
  }
  json.Key("address");
  if (place.address) {
    json.Number(*place.address);
  } else {
    json.Null();
  }
  json.Key("section");
  if (place.section) {
    json.String(*place.section);
  } else {
    json.Null();
  }
  json.Key("value");
  json.Number(hit.value);
  json.Key("description");
  json.String(hit.description);
}

// The fields every JSON form gives a scanned file: name, size, image and groups (the
// findings' groups, or with --summary the percentage table of version 1).
void FileSummaryFields(JsonWriter& json, const ScanReport& report) {
  // The caller opens the object before this and closes it after, which lets WriteJsonLines put
  // "type" first and WriteJson append "hits".
  const SectionMap& map = *report.map;
  if (!report.style->summary) {
    json.Key("version");
    json.Number(kScanJsonVersion);
  }
  FileFields(json, report.file);
  json.Key("size");
  json.Number(report.size);
  json.Key("pe");
  json.Bool(map.isPeImage != 0);
  // The two layouts part here: the findings form returns early, so "imageBase" and the percentage
  // rows appear only with --summary.
  if (!report.style->summary) {
    WriteFormatFields(json, *report.addresses);
    WithGroups(report, [&](const ReportGroups& groups) { AppendFindingsJson(FindingsInput(report, groups), json); });
    return;
  }
  json.Key("imageBase");
  if (map.isPeImage) {
    json.Number(map.imageBase);
  } else {
    json.Null();
  }
  json.Key("groups");
  json.BeginArray();
  // Every row is written, those with nothing found too; --all matters only to the text table.
  for (const SummaryRow& row : report.rows) {
    json.BeginObject();
    json.Key("name");
    json.String(row.name);
    json.Key("found");
    json.Number(row.found);
    json.Key("total");
    json.Number(row.total);
    json.Key("percent");
    // Computed from the counts instead of reusing row.percent, which is the text table's wording,
    // and written as a JSON string.
    json.Utf8String(FormatPercentNumber(row.found, row.total));
    json.EndObject();
  }
  json.EndArray();
}

void WriteJson(const ScanReport& report, TextSink& out) {
  JsonWriter json(out);
  json.BeginObject();
  FileSummaryFields(json, report);
  // With --hits the array is present even when empty; without it the key is absent.
  if (report.style->hits) {
    json.Key("hits");
    json.BeginArray();
    ForEachListedHit(report, {}, [&](const SummaryRow& row, const DetailRow& hit) {
      json.BeginObject();
      HitFields(json, report, row, hit);
      json.EndObject();
    });
    json.EndArray();
  }
  json.EndObject();
  json.EndLine();
}

// Writes one "file" line and then one line per listed hit, so a file with three listed hits gives
// four lines.
void WriteJsonLines(const ScanReport& report, TextSink& out) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("type");
  json.Utf8String("file");
  FileSummaryFields(json, report);
  json.EndObject();
  json.EndLine();
  if (!report.style->hits) return;
  ForEachListedHit(report, {}, [&](const SummaryRow& row, const DetailRow& hit) {
    json.BeginObject();
    json.Key("type");
    json.Utf8String("hit");
    // The name is repeated so that each hit line can be read without the "file" line before it.
    FileFields(json, report.file);
    HitFields(json, report, row, hit);
    json.EndObject();
    json.EndLine();
  });
}

// Opens the JSON object of a file that was not scanned: with --jsonl its "type" first,
// then the file's name.
void BeginUnscannedRecord(JsonWriter& json, const ReportStyle& style, const char* type, const std::string& file) {
  // The object is left open for the caller to add its fields and close.
  json.BeginObject();
  if (style.form == ReportForm::JsonLines) {
    json.Key("type");
    json.Utf8String(type);
  }
  FileFields(json, file);
}

}  // namespace

std::vector<SummaryRow> ReportRows(const ReportStyle& style, const OrderedStore& ordered, const ScanHits& hits) {
  // Compared by address, because the prepared rows are indexed by the group numbers of their own
  // store; hits from another store would be counted in the wrong rows.
  if (style.groups != nullptr && &style.groups->ordered() == &ordered) return style.groups->SummaryRows(hits);
  return OrderedSummaryRows(ordered, hits);
}

void WriteReport(const ScanReport& report, TextSink& out) {
  switch (report.style->form) {
    case ReportForm::Text: WriteText(report, out); break;
    case ReportForm::Json: WriteJson(report, out); break;
    case ReportForm::JsonLines: WriteJsonLines(report, out); break;
  }
}

void WriteFailure(const ReportStyle& style, const FileFailure& failure, TextSink& out, TextSink& err) {
  // Worked out once, so the line on `err` and the JSON "message" carry the same reason.
  const std::string reason = ProblemText(failure.problem, failure.systemText);
  err.Write("vantorel: " + EscapeForTerminal(failure.file) + ": " + reason + "\n");
  // Text reports a failure on `err` alone. The JSON forms also put a record on `out`, so the
  // failed file keeps its place among the results.
  if (style.form == ReportForm::Text) return;
  JsonWriter json(out);
  BeginUnscannedRecord(json, style, "error", failure.file);
  json.Key("error");
  json.BeginObject();
  json.Key("code");
  json.Utf8String(ProblemCode(failure.problem));
  json.Key("message");
  json.Utf8String(reason);
  // Closes the inner "error" object; the next call closes the record itself.
  json.EndObject();
  json.EndObject();
  json.EndLine();
}

// Mirrors WriteFailure: a line on `err` in every form, and a record on `out` for the JSON forms.
void WriteSkip(const ReportStyle& style, const std::string& file, std::uint64_t size, TextSink& out,
               TextSink& err) {
  err.Write("vantorel: " + EscapeForTerminal(file) + ": " + Say(Phrase::Skipped) + " (" + std::to_string(size) +
            " bytes > --max-size)\n");
  if (style.form == ReportForm::Text) return;
  JsonWriter json(out);
  BeginUnscannedRecord(json, style, "skipped", file);
  json.Key("size");
  json.Number(size);
  // Plain JSON has no "type" field, so this key is what marks the record as a skipped file there.
  json.Key("skipped");
  json.Utf8String("max-size");
  json.EndObject();
  json.EndLine();
}

}  // namespace vantorel::cli
