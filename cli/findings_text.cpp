/*
 * Builds the text report of one file's findings. FindingsInDisplayOrder filters and sorts pointers
 * to the findings, and AppendFindingsText goes over that list in passes: groups judged present,
 * groups sharing values with others, then those likely there by chance. Each group shown goes
 * through AppendGroup, which adds its occurrences and, on request, its missing values. Group,
 * block and section names are held in code page 1251 and become UTF-8 only as they are appended.
 */
#include "cli/findings_text.h"

#include <algorithm>

#include "platform/cp1251.h"
#include "cli/file_format.h"
#include "cli/printf_text.h"
#include "scan/finding_thresholds.h"
#include "scan/result_views.h"

namespace vantorel::cli {
namespace {

std::string Utf8(const std::string& cp1251) { return Cp1251ToUtf8(cp1251); }

bool IsTable(const Occurrence& o) { return o.chance < finding_thresholds::kPresentChance; }

// "0x0001A2C0-0x0001A6BF  .0041B2C0 .rdata  255 values  stride 4  chance < 1e-12" and,
// for a group of more than one block, the blocks it holds values of (--json lists all).
void AppendOccurrence(const FindingsReportInput& input, const GroupFinding& finding, const Occurrence& o,
                      std::string& out) {
  Appendf(out, "      %s-%s", HexOffset(o.first).c_str(), HexOffset(o.last + 3).c_str());
  const std::optional<Location> where = input.map.Locate(o.first);
  // An occurrence outside every mapped range, or in a part that is not loaded, gets neither
  // address nor section.
  if (where && where->address) {
    const std::string section =
        where->section >= 0 ? PrintableName(input.map.sections[static_cast<std::size_t>(where->section)].name) : "";
    Appendf(out, "  %s %s", FormatAddress(*where->address).c_str(), Utf8(section).c_str());
  }
  Appendf(out, "  %u values  stride %u  chance %s", o.distinct, o.stride, FormatChance(o.chance).c_str());
  // The blocks, for a group of several; past two, a count keeps the line readable.
  if (finding.input.blocks.size() > 1) {
    out += "  in ";
    // Two blocks are both named; three give one name "and 2 more blocks". The count is thus at
    // least 2 and the plural is always right.
    const std::size_t named = o.blocks.size() > 2 ? 1 : o.blocks.size();
    for (std::size_t i = 0; i < named; ++i) {
      if (i > 0) out += "; ";
      out += Utf8(finding.input.blocks[o.blocks[i]]);
    }
    if (named < o.blocks.size()) Appendf(out, " and %zu more blocks", o.blocks.size() - named);
  }
  out += '\n';
}

// Leaves the line open, without a line end, so that AppendGroup can add the sharing note or the
// best chance to it. The name carries no order mark, as the order has its own column.
void AppendGroupLine(const FindingsReportInput& input, const GroupFinding& finding, std::string& out) {
  Appendf(out, "  %7s%%  %-6s  %s  %u/%u", FormatPercentNumber(finding.found, finding.input.total).c_str(),
          ByteOrderName(finding.input.order), Utf8(FindingName(input, finding, false)).c_str(), finding.found,
          finding.input.total);
}

// Goes over the values twice because the heading gives the count before the list. A value is
// missing when it has no hits anywhere in the file, whatever the occurrences hold.
void AppendMissing(const GroupFinding& finding, std::string& out) {
  std::size_t missing = 0;
  for (const FindingValue& v : finding.input.values) missing += v.fileHits == 0 ? 1 : 0;
  if (missing == 0) return;
  Appendf(out, "      missing %zu:\n", missing);
  for (const FindingValue& v : finding.input.values) {
    if (v.fileHits != 0) continue;
    Appendf(out, "        0x%s  %s\n", FormatHex8(v.value).c_str(), Utf8(finding.input.blocks[v.block]).c_str());
  }
}

// A group in full: its line, then the occurrences judged tables (every occurrence of
// two or more values when `everyOccurrence`), or its best one when none is. A group
// shared with others shows no occurrences: they are the others' tables.
void AppendGroup(const Options& options, const FindingsReportInput& input, const GroupFinding& finding,
                 const std::vector<GroupFinding>& all, bool everyOccurrence, std::string& out) {
  AppendGroupLine(input, finding, out);
  if (!finding.sharedWith.empty()) {
    out += "  values shared with ";
    for (std::size_t i = 0; i < finding.sharedWith.size(); ++i) {
      // The indexes refer to the full findings list, not to the sorted and filtered one, which is
      // why AppendGroup is handed both the input and all.
      const GroupFinding& other = all[finding.sharedWith[i]];
      if (i > 0) out += ", ";
      // The other group's order is marked only when it differs from this one's, which the line
      // already shows.
      out += Utf8(FindingName(input, other, other.input.order != finding.input.order));
    }
  } else if (!finding.tableLikely) {
    Appendf(out, "  best chance %s", FormatChance(finding.bestChance()).c_str());
  }
  out += '\n';
  if (finding.sharedWith.empty()) {
    for (const Occurrence& o : finding.occurrences) {
      if (everyOccurrence || IsTable(o)) AppendOccurrence(input, finding, o, out);
    }
    // Falls back to the best occurrence so that a group without a table still shows where it was
    // seen. The check on best must come before the cast, as a negative value would index far past
    // the end.
    if (!everyOccurrence && !finding.tableLikely && finding.best >= 0) {
      AppendOccurrence(input, finding, finding.occurrences[static_cast<std::size_t>(finding.best)], out);
    }
  }
  // Outside the branch above, so a group with shared values lists its missing ones too.
  if (options.missing) AppendMissing(finding, out);
}

}  // namespace

std::string HexOffset(std::uint32_t offset) { return "0x" + FormatHex8(offset); }

std::string FindingName(const FindingsReportInput& input, const GroupFinding& finding, bool markOrder) {
  std::string name = input.ordered.source().groupName(finding.input.group);
  if (markOrder) name += finding.input.order == ByteOrder::Big ? " [big]" : " [little]";
  return name;
}

// The result points into input.findings and is valid only while that vector lives unchanged. A
// negative wanted keeps all findings.
std::vector<const GroupFinding*> FindingsInDisplayOrder(const FindingsReportInput& input) {
  std::vector<const GroupFinding*> shown;
  for (const GroupFinding& f : input.findings) {
    if (input.wanted < 0 || f.input.group == input.wanted) shown.push_back(&f);
  }
  std::stable_sort(shown.begin(), shown.end(), [&](const GroupFinding* a, const GroupFinding* b) {
    const std::uint32_t rankA = input.groups.Rank(a->input.group);
    const std::uint32_t rankB = input.groups.Rank(b->input.group);
    if (rankA != rankB) return rankA < rankB;
    // Compares the enum values, so little-endian comes first only as long as ByteOrder declares
    // Little before Big.
    return a->input.order < b->input.order;
  });
  return shown;
}

void AppendFindingsText(const Options& options, const FindingsReportInput& input, std::string& out) {
  const std::vector<const GroupFinding*> shown = FindingsInDisplayOrder(input);
  // Naming a group also asks for detail: this flag is passed on as everyOccurrence, and it lists
  // the group even when it is likely there by chance.
  const bool named = input.wanted >= 0;
  std::size_t chance = 0;
  bool any = false;
  for (const GroupFinding* f : shown) {
    if (!f->present()) continue;
    AppendGroup(options, input, *f, input.findings, named, out);
    any = true;
  }
  for (const GroupFinding* f : shown) {
    if (f->sharedWith.empty()) continue;
    AppendGroup(options, input, *f, input.findings, named, out);
    any = true;
  }
  // Shared groups are excluded because the pass above has already printed them; without that test
  // they could appear twice.
  const auto byChance = [](const GroupFinding* f) { return !f->tableLikely && f->sharedWith.empty(); };
  // Counted before anything is printed, since the heading needs the number and the short form
  // prints nothing else.
  for (const GroupFinding* f : shown) chance += byChance(f) ? 1 : 0;
  if (chance > 0 && (options.all || named)) {
    Appendf(out, "  also seen, likely by chance: %zu group%s\n", chance, chance == 1 ? "" : "s");
    for (const GroupFinding* f : shown) {
      if (byChance(f)) AppendGroup(options, input, *f, input.findings, named, out);
    }
  } else if (chance > 0) {
    Appendf(out, "  also seen, likely by chance: %zu group%s (--all lists them)\n", chance, chance == 1 ? "" : "s");
  }
  // Needs both tests: groups seen by chance do not set any, yet their line has already said that
  // something was found.
  if (!any && chance == 0) out += "  no known constants found\n";
}

}  // namespace vantorel::cli
