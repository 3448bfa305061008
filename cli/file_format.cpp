/*
 * Gives a scanned file its address map and turns that map into what the reports show.
 * ChooseAddressMap comes first, since PlaceOf and WriteFormatFields work on the map it fills.
 * ParseBaseAddress reads the text form of a base address. No state is kept between calls.
 */
#include "cli/file_format.h"

namespace vantorel::cli {

// The map is built from the file even when a base is given, because its format decides whether the
// base is allowed. On refusal, map still holds the file's own map.
MapChoice ChooseAddressMap(const Options& options, FileBytes view, AddressMap& map) {
  map = BuildAddressMap(view);
  if (!options.baseGiven) return MapChoice::Ok;
  if (map.format != FileFormat::PlainData) return MapChoice::BaseOnRecognisedFormat;
  map = RawAddressMap(options.base);
  return MapChoice::Ok;
}

HitPlace PlaceOf(const AddressMap& map, std::uint64_t offset) {
  HitPlace place;
  const std::optional<Location> where = map.Locate(offset);
  if (!where) return place;
  place.address = where->address;
  // A negative section means the place has no section to name; it must not reach the cast, which
  // would make it a huge index.
  if (where->section >= 0) place.section = map.sections[static_cast<std::size_t>(where->section)].name;
  return place;
}

std::string PrintableName(const std::string& name) {
  std::string text = name;
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned: where char is signed, a byte such as 0xC0 would be negative and so
    // wrongly count as below 0x20.
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return text;
}

bool ParseBaseAddress(const std::string& text, std::uint64_t& base) {
  // A prefix is skipped only when something follows it. A bare "0x" therefore starts at 0 and
  // fails at the 'x'.
  std::size_t at = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 2 : 0;
  // Sixteen digits of four bits fill 64 bits, so the shift below cannot lose any. Leading zeros
  // count as digits too.
  if (at == text.size() || text.size() - at > 16) return false;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    // "1F" goes from 0 to 1, then to 1 * 16 + 15 = 31.
    value = value << 4 | digit;
  }
  // Set only on success; a refused text leaves the caller's base as it was.
  base = value;
  return true;
}

void WriteFormatFields(JsonWriter& json, const AddressMap& map) {
  const bool described = map.format != FileFormat::PlainData && map.format != FileFormat::Raw;
  json.Key("format");
  json.Utf8String(map.formatName);
  json.Key("machine");
  described ? json.Utf8String(map.machine) : json.Null();
  json.Key("bits");
  described ? json.Number(static_cast<std::uint64_t>(map.bits)) : json.Null();
  json.Key("byteOrder");
  described ? json.Utf8String(ByteOrderName(map.byteOrder)) : json.Null();
  json.Key("imageBase");
  map.imageBase ? json.Number(*map.imageBase) : json.Null();
  json.Key("sections");
  json.BeginArray();
  for (const MappedSection& s : map.sections) {
    json.BeginObject();
    // Names from a file are bytes, not text; code page 1251 gives every byte a character.
    json.Key("name");
    json.String(s.name);
    json.Key("offset");
    json.Number(s.fileOffset);
    json.Key("size");
    json.Number(s.size);
    json.Key("address");
    // Null rather than 0, since 0 can be a real load address.
    s.loaded ? json.Number(s.address) : json.Null();
    json.EndObject();
  }
  json.EndArray();
  if (map.format != FileFormat::MachOUniversal) return;
  json.Key("slices");
  json.BeginArray();
  for (const MachOSlice& slice : map.slices) {
    json.BeginObject();
    json.Key("machine");
    json.Utf8String(slice.machine);
    json.Key("offset");
    json.Number(slice.fileOffset);
    json.Key("size");
    json.Number(slice.size);
    json.Key("bits");
    json.Number(static_cast<std::uint64_t>(slice.bits));
    json.Key("byteOrder");
    json.Utf8String(ByteOrderName(slice.byteOrder));
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace vantorel::cli
