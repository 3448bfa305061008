// What the scan command says about a scanned file's format: the address map it reports
// with (the file's own, or raw data at --base), where each hit is loaded, and the JSON
// fields that describe the file. Pure functions over the map; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/json_writer.h"
#include "cli/options.h"
#include "formats/address_map.h"

namespace vantorel::cli {

enum class MapChoice {
  Ok,
  BaseOnRecognisedFormat,  // --base was given for a file whose headers give addresses
};

// The map of the file in `view`: with --base, raw data at that base, refused when the
// file is a recognised format (its own addresses would be overridden).
MapChoice ChooseAddressMap(const Options& options, FileBytes view, AddressMap& map);

// Where a hit at `offset` lies: its address (when loaded) and its section's name (the
// file's bytes, to be shown through PrintableName), both empty when nothing holds it.
struct HitPlace {
  std::optional<std::uint64_t> address;
  std::optional<std::string> section;
};
HitPlace PlaceOf(const AddressMap& map, std::uint64_t offset);

// A name taken from a file, with bytes below 0x20 and 0x7F shown as '?' so they never
// reach a terminal raw.
std::string PrintableName(const std::string& name);

// "format", "machine", "bits", "byteOrder", "imageBase" and "sections" (and "slices"
// for a universal file) as docs/json.md describes them.
void WriteFormatFields(JsonWriter& json, const AddressMap& map);

// Reads ADDR of --base: hexadecimal, "0x" optional, at most 16 digits.
bool ParseBaseAddress(const std::string& text, std::uint64_t& base);

}  // namespace vantorel::cli
