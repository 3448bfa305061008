/*
 * Builds the test GIFs in layers. Seeded generators make palettes and pixel indexes, Plain and
 * Ours wrap them for giflib's encoder or our own, and BuildCorpus collects the results with the
 * skin files read from disk. The shortened copies come last, because they are made from entries
 * already in the list, picked by name. An unreadable skin, or a base file whose layout
 * FirstSubBlock does not expect, throws instead of leaving a gap in the corpus.
 */
#include "tests/gif/gif_corpus.h"

#include <set>
#include <stdexcept>

#include "tests/gif/giflib_oracle.h"
#include "tests/test_support.h"
#include "tools/skin_images/gif_encoder.h"

namespace vantorel::testing::gif {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A xorshift generator: the sequence depends on the seed alone, so the pixels are the same on
// every run and platform. The seed must not be 0, since shifts and XORs of 0 stay 0 and each draw
// would then be 0.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  // Returns a value from 0 to bound - 1; bound must not be 0.
  std::uint32_t Next(std::uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % bound;
  }

 private:
  std::uint32_t state_;
};

// Three bytes per colour. The second, 255 - i, differs for every entry up to 256, so a wrong index
// shows as a wrong colour. The salt changes the other two, which keeps a local table distinct from
// the global one: entry 1 is 3, 254, 1 with salt 0 and 53, 254, 51 with salt 50.
Bytes Palette(int colours, int salt) {
  Bytes out;
  for (int i = 0; i < colours; ++i) {
    out.push_back(static_cast<std::uint8_t>(i * 3 + salt));
    out.push_back(static_cast<std::uint8_t>(255 - i));
    out.push_back(static_cast<std::uint8_t>(i ^ salt));
  }
  return out;
}

// Runs of 1 to 12 pixels of one colour: repeats for the string table, and runs, which
// make codes that refer to themselves.
Bytes RunsOfColours(int count, int colours, std::uint32_t seed) {
  Random random(seed);
  Bytes out;
  while (static_cast<int>(out.size()) < count) {
    const auto colour = static_cast<std::uint8_t>(random.Next(static_cast<std::uint32_t>(colours)));
    // The last run is cut so the picture gets exactly count pixels. Neighbouring runs may draw the
    // same colour and join into a longer one.
    for (std::uint32_t n = 1 + random.Next(12); n > 0 && static_cast<int>(out.size()) < count; --n) {
      out.push_back(colour);
    }
  }
  return out;
}

// Short patterns of different colours, each repeated a few times ("abab...", "abcabc..."):
// codes that refer to themselves then stand for strings whose first and last pixels
// differ.
Bytes RepeatedPatterns(int count, int colours, std::uint32_t seed) {
  Random random(seed);
  Bytes out;
  while (static_cast<int>(out.size()) < count) {
    // 2 to 5 pixels, repeated 3 to 8 times below; the last pattern may stop partway at count.
    Bytes pattern(2 + random.Next(4));
    for (std::uint8_t& p : pattern) p = static_cast<std::uint8_t>(random.Next(static_cast<std::uint32_t>(colours)));
    for (std::uint32_t n = 3 + random.Next(6); n > 0; --n) {
      for (std::uint8_t p : pattern) {
        if (static_cast<int>(out.size()) < count) out.push_back(p);
      }
    }
  }
  return out;
}

Bytes Noise(int count, int colours, std::uint32_t seed) {
  Random random(seed);
  Bytes out;
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<std::uint8_t>(random.Next(static_cast<std::uint32_t>(colours))));
  }
  return out;
}

// The image fills the screen and uses a global table; callers change the fields they want
// different. Each pixel must be below the size of the table that ends up in effect.
ReferencePicture Plain(int width, int height, int colours, Bytes pixels) {
  ReferencePicture picture;
  picture.screenWidth = width;
  picture.screenHeight = height;
  picture.width = width;
  picture.height = height;
  picture.globalTable = Palette(colours, 0);
  picture.pixels = std::move(pixels);
  return picture;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The pixels are copied into the picture first and moved into source afterwards. A filled source
// is what makes the round-trip test take the entry.
CorpusEntry Ours(std::string name, int width, int height, int colours, Bytes pixels,
                 tools::LzwOptions options) {
  tools::GifPicture picture;
  picture.width = static_cast<std::uint16_t>(width);
  picture.height = static_cast<std::uint16_t>(height);
  picture.palette = Palette(colours, 7);
  picture.indexes = pixels;
  CorpusEntry entry;
  entry.name = std::move(name);
  entry.bytes = tools::EncodeGif(picture, tools::GifVersion::k89a, options);
  entry.source = std::move(pixels);
  return entry;
}

// Where the data sub-blocks of a file without extensions or local table begin.
std::size_t FirstSubBlock(const Bytes& gif) {
  // 6 signature bytes and a 7-byte screen descriptor, whose flags sit at byte 10. With size bits 3
  // the global table takes 3 * 16 = 48 bytes, so the image descriptor starts at 61 and the
  // sub-blocks at 72, after its 10 bytes and the code size byte.
  std::size_t at = 13;
  if (gif.at(10) & 0x80) at += 3u * (2u << (gif[10] & 7));
  if (gif.at(at) != 0x2C || (gif.at(at + 9) & 0x80)) throw std::logic_error("not a plain GIF");
  return at + 11;
}

int SubBlockCount(const Bytes& gif) {
  int count = 0;
  // Hops from length byte to length byte; the zero terminator is not counted. Data without one
  // make at() throw.
  for (std::size_t at = FirstSubBlock(gif); gif.at(at) != 0; at += gif[at] + 1u) ++count;
  return count;
}

// The file with its data ending after `blocks` sub-blocks, by a terminator and trailer.
Bytes EndedAfterBlocks(const Bytes& gif, int blocks) {
  std::size_t at = FirstSubBlock(gif);
  for (int i = 0; i < blocks && gif.at(at) != 0; ++i) at += gif[at] + 1u;
  Bytes out(gif.begin(), gif.begin() + static_cast<std::ptrdiff_t>(at));
  out.push_back(0x00);
  out.push_back(0x3B);
  return out;
}

}  // namespace

std::vector<CorpusEntry> BuildCorpus() {
  std::vector<CorpusEntry> corpus;
  // The returned reference lets a caller set a flag at once. It must not be kept, as the next
  // push_back may move the entries.
  auto add = [&](std::string name, const ReferencePicture& picture) -> CorpusEntry& {
    CorpusEntry entry;
    entry.name = std::move(name);
    entry.bytes = EncodeWithGiflib(picture);
    corpus.push_back(std::move(entry));
    return corpus.back();
  };

  // Every table size; odd sizes so rows need padding at every depth.
  for (int colours = 2; colours <= 256; colours *= 2) {
    add("giflib " + std::to_string(colours) + " colours",
        Plain(37, 23, colours, RunsOfColours(37 * 23, colours, 1000u + colours)))
        .wantsCodeEqualToTableLength = true;
  }

  ReferencePicture offset = Plain(45, 20, 16, RunsOfColours(45 * 20, 16, 11));
  offset.screenWidth = 120;
  offset.screenHeight = 90;
  offset.left = 31;
  offset.top = 17;
  add("giflib offset image smaller than the screen", offset);

  // The pixels go up to 63, beyond the 4-entry global table, so they are valid only through the
  // local one.
  ReferencePicture local = Plain(40, 10, 4, RunsOfColours(400, 64, 12));
  local.localTable = Palette(64, 50);
  add("giflib local table over a global one", local);

  ReferencePicture localOnly = Plain(13, 9, 2, RunsOfColours(13 * 9, 8, 13));
  localOnly.globalTable.clear();
  localOnly.localTable = Palette(8, 90);
  add("giflib local table only", localOnly);

  ReferencePicture interlaced = Plain(29, 19, 32, RunsOfColours(29 * 19, 32, 14));
  interlaced.interlaced = true;
  add("giflib interlaced", interlaced);

  const ReferenceExtension control{0xF9, {{0x01, 0x0A, 0x00, 0x03}}};
  // 255 bytes is the longest sub-block a length byte can express.
  const ReferenceExtension comment{0xFE, {Text("first"), Bytes(255, 'c'), Text("last")}};
  const ReferenceExtension application{0xFF, {Text("NETSCAPE2.0"), {0x01, 0x00, 0x00}}};
  const ReferenceExtension plainText{
      0x01, {{0, 0, 0, 0, 100, 0, 20, 0, 8, 8, 1, 0}, Text("Vantorel"), Text("plain text")}};
  const std::pair<const char*, std::vector<ReferenceExtension>> extensionSets[] = {
      {"graphic control, transparent index 3", {control}},
      {"comment", {comment}},
      {"application", {application}},
      {"plain text", {plainText}},
      {"all four extensions, twice", {control, comment, application, plainText, comment, control}},
  };
  for (const auto& [what, extensions] : extensionSets) {
    ReferencePicture picture = Plain(21, 11, 8, RunsOfColours(21 * 11, 8, 15));
    picture.extensions = extensions;
    add(std::string("giflib ") + what, picture);
  }

  add("giflib 256-colour noise", Plain(300, 200, 256, Noise(300 * 200, 256, 16)))
      .wantsMidStreamClears = true;
  add("giflib repeated patterns", Plain(64, 40, 16, RepeatedPatterns(64 * 40, 16, 21)))
      .wantsCodeEqualToTableLength = true;
  // One colour throughout makes each string one pixel longer than the last, so the codes keep
  // naming the entry just being defined.
  add("giflib one colour", Plain(256, 64, 4, Bytes(256 * 64, 2))).wantsCodeEqualToTableLength = true;

  tools::LzwOptions clearOften;
  clearOften.minimumCodeSize = 6;
  clearOften.clearEvery = 64;
  corpus.push_back(Ours("ours clear code every 64 codes", 80, 50, 64, RunsOfColours(4000, 64, 17), clearOften));
  corpus.back().wantsMidStreamClears = true;

  tools::LzwOptions fillThenClear;
  fillThenClear.tableFull = tools::TableFull::kClearAt4096;
  corpus.push_back(Ours("ours table filled to 4096, then clear", 300, 200, 256, Noise(60000, 256, 18), fillThenClear));
  corpus.back().wantsMidStreamClears = true;

  tools::LzwOptions keep;
  keep.tableFull = tools::TableFull::kKeepCodes;
  corpus.push_back(Ours("ours full table, no clear", 300, 200, 256, Noise(60000, 256, 19), keep));
  corpus.back().wantsFullTable = true;

  corpus.push_back(Ours("ours 2 colours at code size 8", 77, 5, 2, RunsOfColours(385, 2, 20), {}));
  corpus.back().wantsCodeEqualToTableLength = true;

  for (const char* skin : {"resources/skin.gif", "resources/skinbg.gif", "resources/skintm.gif"}) {
    CorpusEntry entry;
    entry.name = skin;
    entry.bytes = ReadFileBytes(SourcePath(skin));
    if (entry.bytes.empty()) throw std::runtime_error(std::string("cannot read ") + skin);
    corpus.push_back(std::move(entry));
  }

  // Data that end early: cut anywhere in the file, or ended by a terminator after a
  // few sub-blocks.
  const std::size_t bases = corpus.size();
  // The bound was taken before the loop, so the shortened copies appended here are not shortened
  // again.
  for (std::size_t i = 0; i < bases; ++i) {
    const CorpusEntry& base = corpus[i];
    // Matched by exact name: renaming one of these entries above would silently drop its shortened
    // copies.
    if (base.name != "giflib 16 colours" && base.name != "giflib 256-colour noise" &&
        base.name != "resources/skin.gif") {
      continue;
    }
    // Copies, not references: the push_backs below may reallocate corpus and leave base dangling.
    const Bytes bytes = base.bytes;
    const std::string name = base.name;
    // The last cut takes off the trailer, the terminator and one byte of data.
    for (std::size_t cut : {bytes.size() / 3, bytes.size() * 2 / 3, bytes.size() - 3}) {
      CorpusEntry entry;
      entry.name = name + " cut to " + std::to_string(cut) + " bytes";
      entry.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      entry.truncated = true;
      corpus.push_back(std::move(entry));
    }
    // Fewer sub-blocks than the file has, or nothing would end early.
    const int total = SubBlockCount(bytes);
    // The set drops repeats in small files: a total of 2 gives 0 and 1, a total of 1 just 0. A
    // total of 0 gives 0 and -1, both skipped below.
    for (int blocks : std::set<int>{0, total / 2, total - 1}) {
      if (blocks < 0 || blocks >= total) continue;
      CorpusEntry entry;
      entry.name = name + " ended after " + std::to_string(blocks) + " sub-blocks";
      entry.bytes = EndedAfterBlocks(bytes, blocks);
      entry.truncated = true;
      corpus.push_back(std::move(entry));
    }
  }
  return corpus;
}

}  // namespace vantorel::testing::gif
