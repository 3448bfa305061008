// Load and Save of the constant store. The loader reads the file into memory with plain
// reads (a file cut or rewritten meanwhile is then a short read, never a signal) and
// parses the bytes, trusting nothing beyond what it checks: every offset, count and string must lie
// inside the file and every reference must name an existing group and description,
// else the file is damaged (5) and the store stays empty. Sections are read into
// temporaries and moved into the store only when read whole.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/alert.h"
#include "platform/fault_injection.h"
#include "platform/file_read.h"
#include "platform/file_replace.h"
#include "platform/file_system.h"
#include "platform/little_endian.h"
#include "platform/byte_reader.h"
#include "store/constant_store.h"
#include "store/database_format.h"

namespace vantorel {
namespace {

using namespace dbformat;

enum class Parse { Ok, Damaged, OutOfMemory };

// The file ends before what its counts or strings promise.
Parse CutShort(const ByteReader& in, DamageReport& damage) {
  damage = {DatabaseDamage::CutShort, in.size(), in.size()};
  return Parse::Damaged;
}

Parse ReadStrings(ByteReader& in, std::uint32_t count, std::vector<std::string>& out, DamageReport& damage) {
  try {
    if (CheckFault(FaultPoint::Allocate)) throw std::bad_alloc();
    // Each string takes at least its zero byte, so a count the file cannot hold is
    // refused before anything is reserved for it.
    if (count > in.remaining()) return CutShort(in, damage);
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::string_view text = in.CString();
      if (!in.ok()) return CutShort(in, damage);
      out.emplace_back(text);
    }
  } catch (const std::bad_alloc&) {
    return Parse::OutOfMemory;
  }
  return Parse::Ok;
}

Parse ReadEntries(ByteReader& in, std::uint32_t count, std::size_t groups, std::size_t descs,
                  std::vector<ValueEntry>& out, DamageReport& damage) {
  try {
    if (CheckFault(FaultPoint::Allocate)) throw std::bad_alloc();
    if (count > in.remaining() / kRecordHeaderSize) return CutShort(in, damage);
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t recordAt = in.position();
      ValueEntry entry;
      entry.value = in.U32();
      const std::uint16_t refCount = in.U16();
      if (!in.ok() || refCount > in.remaining() / kReferenceSize) return CutShort(in, damage);
      entry.refs.reserve(refCount);
      for (std::uint16_t r = 0; r < refCount; ++r) {
        GroupRef ref;
        ref.group = in.U16();
        ref.desc = in.U16();
        if (ref.group >= groups || ref.desc >= descs) {
          damage = {DatabaseDamage::UnknownReference, recordAt, in.size()};
          return Parse::Damaged;
        }
        entry.refs.push_back(ref);
      }
      out.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    return Parse::OutOfMemory;
  }
  return in.ok() ? Parse::Ok : CutShort(in, damage);
}

// Moves to a section's offset as the file gives it; one past the end is damage.
bool SeekSection(ByteReader& in, std::uint32_t offset, DamageReport& damage) {
  in.Seek(offset);
  if (!in.ok()) damage = {DatabaseDamage::OffsetPastEnd, offset, in.size()};
  return in.ok();
}

// Writes the little-endian number v of `size` bytes at out[at].
void Put(std::uint8_t* out, std::size_t at, std::uint32_t v, unsigned size) {
  StoreLittleEndian(out + at, v, size);
}

}  // namespace

StatusCode ConstantStore::Load(const char* path) {
  std::vector<std::uint8_t> bytes;
  FileStamp stamp;
  foreignFile_ = false;
  loadOutOfMemory_ = false;
  damage_ = {};
  const ReadOutcome read = ReadWholeFile(path, bytes, 0xFFFFFFFFull, &stamp);
  if (read == ReadOutcome::OutOfMemory) {
    ReportOutOfMemory();
    loadOutOfMemory_ = true;
  }
  if (read != ReadOutcome::Read || bytes.empty()) {
    // Something is there that we could not read: a later save must not destroy it.
    keepPreviousFile_ = read != ReadOutcome::Missing;
    return kStatusCannotLoad;
  }
  // From here on the store answers for this very file, whatever the parse finds.
  loadedStamp_ = stamp;
  ByteReader in{std::span<const std::uint8_t>(bytes)};
  if (in.U32() != kMagic || !in.ok()) {
    keepPreviousFile_ = true;
    foreignFile_ = true;
    damage_ = {DatabaseDamage::WrongMagic, 0, bytes.size()};
    return kStatusDamaged;
  }
  const std::uint32_t descSectionOffset = in.U32();
  const std::uint16_t groupCount = in.U16();

  std::vector<std::string> groups;
  std::vector<std::string> descs;
  std::vector<ValueEntry> entries;
  // Sections in file order; `whole` counts those read completely.
  int whole = 0;
  Parse result = in.ok() ? ReadStrings(in, groupCount, groups, damage_) : CutShort(in, damage_);
  std::uint32_t valueSectionOffset = 0;
  if (result == Parse::Ok) {
    whole = 1;
    if (!SeekSection(in, descSectionOffset, damage_)) {
      result = Parse::Damaged;
    } else {
      valueSectionOffset = in.U32();
      const std::uint16_t descCount = in.U16();
      result = in.ok() ? ReadStrings(in, descCount, descs, damage_) : CutShort(in, damage_);
    }
    if (result == Parse::Ok) {
      whole = 2;
      if (!SeekSection(in, valueSectionOffset, damage_)) {
        result = Parse::Damaged;
      } else {
        in.U32();  // fileSize: written for readers of the format, never trusted
        const std::uint32_t entryCount = in.U32();
        result = in.ok() ? ReadEntries(in, entryCount, groups.size(), descs.size(), entries, damage_)
                         : CutShort(in, damage_);
      }
      if (result == Parse::Ok) whole = 3;
    }
  }
  if (result == Parse::Damaged) {
    keepPreviousFile_ = true;
    return kStatusDamaged;
  }
  if (whole == 3) {
    // Records written by Save are ascending; others are sorted here. A value in two
    // records cannot come from Save and would make the search ambiguous: damage.
    std::sort(entries.begin(), entries.end(),
              [](const ValueEntry& a, const ValueEntry& b) { return a.value < b.value; });
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (entries[i].value == entries[i - 1].value) {
        keepPreviousFile_ = true;
        damage_ = {DatabaseDamage::ValueTwice, entries[i].value, bytes.size()};
        return kStatusDamaged;
      }
    }
  } else {
    // Out of memory: the sections read whole stay, the one being read and all later
    // ones are dropped, and the load still counts as done so no second box follows.
    ReportOutOfMemory();
    keepPreviousFile_ = true;
    loadOutOfMemory_ = true;
    if (whole < 1) groups.clear();
    if (whole < 2) descs.clear();
    entries.clear();
  }
  groupNames_ = std::move(groups);
  descriptions_ = std::move(descs);
  entries_ = std::move(entries);
  RebuildSearch();
  RecomputeTotals();
  return kStatusOk;
}

std::vector<std::uint8_t> ConstantStore::SerializedImage() const {
  std::uint64_t descSectionOffset = kGroupNamesOffset;
  for (const std::string& name : groupNames_) descSectionOffset += name.size() + 1;
  std::uint64_t valueSectionOffset = descSectionOffset + kDescHeaderSize;
  for (const std::string& text : descriptions_) valueSectionOffset += text.size() + 1;
  std::uint64_t fileSize = valueSectionOffset + kValueHeaderSize;
  for (const ValueEntry& e : entries_) fileSize += kRecordHeaderSize + kReferenceSize * e.refs.size();
  if (fileSize > 0xFFFFFFFFull) return {};

  std::vector<std::uint8_t> image;
  try {
    image.resize(static_cast<std::size_t>(fileSize));
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::uint8_t* out = image.data();
  Put(out, kMagicOffset, kMagic, 4);
  Put(out, kDescSectionOffsetField, static_cast<std::uint32_t>(descSectionOffset), 4);
  Put(out, kGroupCountField, groupCount(), 2);
  std::size_t at = kGroupNamesOffset;
  for (const std::string& name : groupNames_) {
    std::memcpy(out + at, name.data(), name.size());
    at += name.size() + 1;  // the zero byte is already there
  }
  Put(out, at, static_cast<std::uint32_t>(valueSectionOffset), 4);
  Put(out, at + 4, descCount(), 2);
  at += kDescHeaderSize;
  for (const std::string& text : descriptions_) {
    std::memcpy(out + at, text.data(), text.size());
    at += text.size() + 1;
  }
  Put(out, at, static_cast<std::uint32_t>(fileSize), 4);
  Put(out, at + 4, entryCount(), 4);
  at += kValueHeaderSize;
  for (const ValueEntry& e : entries_) {
    Put(out, at, e.value, 4);
    Put(out, at + 4, e.refCount(), 2);
    at += kRecordHeaderSize;
    for (const GroupRef& r : e.refs) {
      Put(out, at, r.group, 2);
      Put(out, at + 2, r.desc, 2);
      at += kReferenceSize;
    }
  }
  return image;
}

bool ConstantStore::SetAsideDamagedFile(const char* path) {
  if (!FileExists(path)) return true;
  const std::string base = std::string(path) + ".bak";
  for (int n = 0; n < 10; ++n) {
    const std::string candidate = n == 0 ? base : base + std::to_string(n);
    if (RenameFileNoReplace(path, candidate.c_str())) {
      backupPath_ = candidate;
      return true;
    }
  }
  return false;
}

bool ConstantStore::FileReplaced(const char* path) const { return StampOf(path) != loadedStamp_; }

StatusCode ConstantStore::ReloadIfReplaced(const char* path) {
  if (!FileReplaced(path)) return kStatusOk;
  return Load(path);
}

StatusCode ConstantStore::Save(const char* path) {
  // The new image goes into a file of its own beside the database and replaces it in
  // one step only when it is whole on disk, so a failed or interrupted save keeps the
  // old file. A database reached through a link is replaced where the link points.
  StatusCode result = kStatusCannotSave;
  // A backup made by an earlier save that failed is still this save's news.
  if (!keepPreviousFile_) backupPath_.clear();
  const std::vector<std::uint8_t> image = SerializedImage();
  const std::string target = ResolveLinks(path);
  if (!image.empty() && (!keepPreviousFile_ || SetAsideDamagedFile(target.c_str()))) {
    if (ReplaceFileContents(target.c_str(), image) == ReplaceOutcome::Replaced) {
      result = kStatusOk;
      keepPreviousFile_ = false;
      foreignFile_ = false;
      // The file now there is this store's: a writer that locked the database sees
      // any later save by another process as a change of this stamp.
      loadedStamp_ = StampOf(target.c_str());
    }
  }
  RecomputeTotals();
  return result;
}

}  // namespace vantorel
