#include "scan/result_views.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "platform/text_order.h"
#include "ui/message_table.h"

namespace vantorel {
namespace {

// Column headers in code page 1251: "Секция", "Значение", "Описание".
constexpr const char kSectionHeader[] = "\xD1\xE5\xEA\xF6\xE8\xFF";
constexpr const char kValueHeader[] = "\xC7\xED\xE0\xF7\xE5\xED\xE8\xE5";
constexpr const char kDescriptionHeader[] = "\xCE\xEF\xE8\xF1\xE0\xED\xE8\xE5";

// A positive binary number mantissa × 2^exponent with a 53-bit mantissa: an IEEE double.
struct Binary {
  std::uint64_t mantissa;
  int exponent;
};

constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;

// Rounds mantissa + (guard, sticky) to nearest, ties to even, keeping 53 bits.
Binary RoundNearestEven(Binary x, bool guard, bool sticky) {
  if (guard && (sticky || (x.mantissa & 1) != 0)) ++x.mantissa;
  if (x.mantissa == kHidden << 1) {
    x.mantissa >>= 1;
    ++x.exponent;
  }
  return x;
}

// The double nearest to n / d (n > 0, n < 2^53, d > 0), by long division.
Binary DivideToDouble(std::uint64_t n, std::uint64_t d) {
  Binary x{n / d, 0};
  std::uint64_t remainder = n % d;  // below d < 2^33, so doubling it cannot overflow
  while (x.mantissa < kHidden) {
    remainder <<= 1;
    const bool bit = remainder >= d;
    if (bit) remainder -= d;
    x.mantissa = x.mantissa << 1 | (bit ? 1 : 0);
    --x.exponent;
  }
  remainder <<= 1;
  const bool guard = remainder >= d;
  if (guard) remainder -= d;
  return RoundNearestEven(x, guard, remainder != 0);
}

// The double nearest to the integer p (p < 2^64), as mantissa × 2^exponent.
Binary IntegerToDouble(std::uint64_t p) {
  const int bits = std::bit_width(p);
  if (bits <= 53) return {p, 0};
  const int shift = bits - 53;
  const bool guard = (p >> (shift - 1) & 1) != 0;
  const bool sticky = (p & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
  return RoundNearestEven({p >> shift, shift}, guard, sticky);
}

// mantissa × 2^exponent truncated toward zero, and what lies below the point.
std::uint64_t IntegerPart(Binary x) {
  if (x.exponent >= 0) return x.mantissa << x.exponent;
  return -x.exponent >= 64 ? 0 : x.mantissa >> -x.exponent;
}
std::uint64_t FractionBits(Binary x) {
  if (x.exponent >= 0) return 0;
  return -x.exponent >= 64 ? x.mantissa : x.mantissa & ((std::uint64_t{1} << -x.exponent) - 1);
}

template <typename Row, typename Key>
void SortByFirstColumn(std::vector<Row>& rows, Key key) {
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    return CompareTextOrder(key(a).c_str(), key(b).c_str()) < 0;
  });
}

}  // namespace

std::vector<ColumnSpec> SummaryColumns() {
  return {{Messages()[kMsgGroupNameHeader], 370}, {Messages()[kMsgPercentHeader], 60}};
}

std::vector<ColumnSpec> DetailColumns(bool pe) {
  std::vector<ColumnSpec> columns{{"Offset", 75}};
  if (pe) {
    columns.push_back({"RVA", 85});
    columns.push_back({kSectionHeader, 80});
  }
  columns.push_back({kValueHeader, 80});
  columns.push_back({kDescriptionHeader, 120});
  return columns;
}

// The percentage is defined by double arithmetic: x = found*100 / total, its integer
// part, then (x - integer part) * 100, each step rounded to double and truncated. The
// 32-bit Windows build evaluates doubles in the x87's wider registers, which would give
// other digits whenever the exact quotient has at most two decimals (3 of 125 is 2.4,
// which as a double is just below), so the steps are carried out on integers exactly as
// IEEE double arithmetic rounds them.
std::string FormatPercentNumber(std::uint32_t found, std::uint32_t total) {
  if (total == 0 || found == 0) return "0.00";
  const Binary x = DivideToDouble(std::uint64_t{found} * 100, total);
  const std::uint64_t whole = IntegerPart(x);
  // x - whole is exact in double; times 100 it needs rounding again.
  Binary scaled = IntegerToDouble(FractionBits(x) * 100);
  scaled.exponent += x.exponent;
  const std::uint64_t hundredths = IntegerPart(scaled);
  std::string text = std::to_string(static_cast<unsigned long long>(whole)) + ".";
  text.push_back(static_cast<char>('0' + hundredths / 10));
  text.push_back(static_cast<char>('0' + hundredths % 10));
  return text;
}

std::string FormatPercent(std::uint32_t found, std::uint32_t total) {
  return FormatPercentNumber(found, total) + "%";
}

std::vector<SummaryRow> SummaryRows(const ConstantStore& store) {
  const std::size_t groups = store.groupCount();
  std::vector<std::uint32_t> found(groups, 0);
  std::vector<std::uint32_t> counted(groups, 0);
  // The entry that last added to a group's `found`, so that a value listed twice in a
  // group counts once: one pass over the entries instead of one per group.
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::vector<std::uint32_t> lastEntry(groups, kNone);
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const bool hit = store.NextHit(e, nullptr) != nullptr;
    for (const GroupRef& ref : store.entry(e).refs) {
      if (ref.group >= groups) continue;
      ++counted[ref.group];
      if (hit && lastEntry[ref.group] != e) {
        lastEntry[ref.group] = e;
        ++found[ref.group];
      }
    }
  }
  const std::vector<std::uint16_t>& totals = store.perGroupTotals();
  std::vector<SummaryRow> rows;
  rows.reserve(groups);
  for (std::size_t g = 0; g < groups; ++g) {
    SummaryRow row;
    row.group = static_cast<std::uint16_t>(g);
    row.name = store.groupName(g);
    row.found = found[g];
    row.total = totals.size() == groups ? totals[g] : counted[g];
    row.percent = FormatPercent(row.found, row.total);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> DetailRow::Cells(bool pe) const {
  if (pe) return {offsetText, addressText, sectionText, valueText, description};
  return {offsetText, valueText, description};
}

std::vector<DetailRow> DetailRows(const ConstantStore& store, std::uint16_t group,
                                  const SectionMap& map) {
  std::vector<DetailRow> rows;
  if (group >= store.groupCount()) return rows;
  const bool pe = map.isPeImage != 0;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    if (!store.HasHitInGroup(group, e)) continue;
    const std::uint32_t value = store.entry(e).value;
    const std::string valueText = FormatHex8(value);
    const std::string& description = store.DescriptionFor(e, group);
    for (const HitNode* node = store.NextHit(e, nullptr); node != nullptr;
         node = store.NextHit(e, node)) {
      DetailRow row;
      row.entry = e;
      row.offset = node->item;
      row.value = value;
      row.offsetText = FormatHex8(row.offset);
      row.valueText = valueText;
      row.description = description;
      if (pe) {
        row.address = map.TranslateOffset(row.offset, row.section);
        if (row.address != 0) {
          row.addressText = FormatAddress(row.address);
          row.sectionText = map.SectionName(row.section);
        }
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::string FormatHex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(value));
  return text;
}

void SortRowsLikeList(std::vector<SummaryRow>& rows) {
  SortByFirstColumn(rows, [](const SummaryRow& row) -> const std::string& { return row.name; });
}

void SortRowsLikeList(std::vector<DetailRow>& rows) {
  SortByFirstColumn(rows, [](const DetailRow& row) -> const std::string& { return row.offsetText; });
}

}  // namespace vantorel
