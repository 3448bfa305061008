#include "exports/table_labels.h"

#include "platform/cp1251.h"
#include "scan/finding_thresholds.h"

namespace vantorel {
namespace {

// The leading words of a name or description, before its first parenthesis, comma,
// colon, semicolon, bracket or equals sign: "SHA-256" of "SHA-256 (32-bit words)",
// "round constants K" of "round constants K: fractions of ...".
std::string Head(const std::string& text) {
  const std::size_t end = text.find_first_of("(,:;[=");
  return text.substr(0, end);
}

}  // namespace

std::vector<TableSpot> PresentTables(std::span<const GroupFinding> findings,
                                     std::span<const std::string> groupNames) {
  std::vector<TableSpot> spots;
  for (const GroupFinding& finding : findings) {
    if (!finding.present() || finding.input.group >= groupNames.size()) continue;
    for (const Occurrence& o : finding.occurrences) {
      if (!(o.chance < finding_thresholds::kPresentChance)) continue;
      TableSpot spot;
      spot.group = groupNames[finding.input.group];
      if (!o.blocks.empty() && o.blocks[0] < finding.input.blocks.size()) spot.block = finding.input.blocks[o.blocks[0]];
      spot.order = finding.input.order;
      spot.offset = o.first;
      spot.size = o.span();
      spot.values = o.distinct;
      spot.total = static_cast<std::uint32_t>(finding.input.values.size());
      spot.chance = FormatChance(o.chance);
      spots.push_back(std::move(spot));
    }
  }
  return spots;
}

std::vector<Label> TableLabels(std::span<const TableSpot> spots, const AddressMap& map, std::size_t& unplaced) {
  // One label an address: a disassembler keeps only the last name given. Of tables that
  // start together (SHA-256's K, SHA-224's and the high halves of SHA-512's) the one
  // holding the larger share of its group names the label, tables of an equal share
  // join the name ("SHA-224 SHA-256 round constants K"), and the rest are named in the
  // comment.
  struct Slot {
    std::uint64_t address = 0;
    const TableSpot* owner = nullptr;
    std::vector<std::string> heads;  // of the groups naming the label
    std::vector<std::string> others;  // the groups the comment names
  };
  std::vector<Slot> slots;
  unplaced = 0;
  for (const TableSpot& spot : spots) {
    const std::optional<Location> where = map.Locate(spot.offset);
    if (!where || !where->address) {
      ++unplaced;
      continue;
    }
    const std::string group = Cp1251ToUtf8(spot.group);
    Slot* slot = nullptr;
    for (Slot& s : slots) {
      if (s.address == *where->address) slot = &s;
    }
    if (slot == nullptr) {
      slots.push_back({*where->address, &spot, {Head(group)}, {}});
      continue;
    }
    const std::uint64_t mine = std::uint64_t{spot.values} * slot->owner->total;
    const std::uint64_t theirs = std::uint64_t{slot->owner->values} * spot.total;
    if (mine > theirs) {
      slot->others.push_back(Cp1251ToUtf8(slot->owner->group));
      slot->owner = &spot;
      slot->heads = {Head(group)};
    } else if (mine == theirs && spot.order == slot->owner->order) {
      slot->heads.push_back(Head(group));
      slot->others.push_back(group);
    } else {
      slot->others.push_back(group);
    }
  }
  std::vector<Label> labels;
  for (const Slot& slot : slots) {
    const TableSpot& spot = *slot.owner;
    const std::string group = Cp1251ToUtf8(spot.group), block = Cp1251ToUtf8(spot.block);
    Label label;
    label.address = slot.address;
    label.size = spot.size;
    for (const std::string& head : slot.heads) label.name += head + " ";
    label.name += Head(block);
    if (spot.order == ByteOrder::Big) label.name += " BE";
    label.comment = group + ", " + ByteOrderName(spot.order) + "-endian: " + std::to_string(spot.values) + " of " +
                    std::to_string(spot.total) + " values";
    if (!block.empty()) label.comment += ", from \"" + block + "\"";
    if (!spot.chance.empty()) label.comment += ", chance " + spot.chance;
    for (const std::string& other : slot.others) label.comment += "; also " + other;
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace vantorel
