// Fuzz target for the definition language. Any bytes are read as a definition text by a
// plain reference reader written here from the language's rules, which works on the
// untouched text and keeps what it read apart from where it read it. The parser must
// agree with it on every count:
//  - CheckDefinition on a NUL-ended copy: the same code and error offset, and the copy
//    rewritten exactly as the rules say (strings in marker form, commas between numbers
//    blank, identifiers lower case, nothing else touched), also when it fails part way;
//  - when the text is valid, the reading pass (ParseDefinition) yields the same name,
//    descriptions and numbers the reference read;
//  - CommitDefinition into a scratch store adds exactly those, in order, under a new
//    group, reusing a stored description and refusing a name that is taken.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/definition_parser.h"
#include "definitions/group_entry.h"
#include "store/constant_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using vantorel::DefinitionBlock;
using vantorel::StatusCode;

struct ReferenceResult {
  StatusCode code = vantorel::kStatusOk;
  std::size_t offset = 0;
  std::string name;
  std::vector<DefinitionBlock> blocks;
  std::string rewritten;  // the copy as the checking pass must leave it
};

class ReferenceReader {
 public:
  explicit ReferenceReader(std::string_view text) : text_(text) { result_.rewritten = std::string(text); }

  ReferenceResult Read() {
    // The reserved marker byte (and a NUL, which the text cannot otherwise hold) is
    // refused before anything else, at its first occurrence.
    for (std::size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] == '\0' || text_[i] == vantorel::kStringMarker) return Fail(9, i);
    }
    Skip();
    if (!Header()) return result_;
    if (AtEnd()) return Fail(11, nameContentStart_);
    while (Block()) {
      if (AtEnd()) return result_;
    }
    return result_;
  }

 private:
  unsigned char At(std::size_t i) const { return i < text_.size() ? static_cast<unsigned char>(text_[i]) : 0; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  static bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
  static bool IsHex(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  ReferenceResult Fail(StatusCode code, std::size_t offset) {
    result_.code = code;
    result_.offset = offset;
    return result_;
  }

  void Skip() {
    for (;;) {
      const unsigned char c = At(pos_);
      if (!AtEnd() && ((c >= 2 && c <= 32) || c == ';')) {
        ++pos_;
      } else if (c == '/' && At(pos_ + 1) == '/') {
        while (!AtEnd() && text_[pos_] != '\r') ++pos_;
      } else {
        return;
      }
    }
  }

  // An identifier, lower-cased in the copy as it is matched; then the blanks after it.
  std::string Identifier() {
    std::string word;
    while (IsLetter(At(pos_)) || IsDigit(At(pos_))) {
      char c = text_[pos_];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      result_.rewritten[pos_] = c;
      word.push_back(c);
      ++pos_;
    }
    Skip();
    return word;
  }

  // A quoted string; on success its content, decoded, and the span in marker form.
  bool String(std::string& content, StatusCode& code, std::size_t& offset) {
    const std::size_t open = pos_;
    if (AtEnd()) {
      code = 10, offset = pos_;
      return false;
    }
    if (text_[pos_] != '"') {
      code = 9, offset = pos_;
      return false;
    }
    std::size_t i = open + 1;
    std::size_t doubled = 0;
    content.clear();
    for (;;) {
      if (i >= text_.size()) {
        code = 9, offset = open;
        return false;
      }
      if (text_[i] == '"') {
        if (At(i + 1) != '"') break;
        content.push_back('"');
        ++doubled;
        i += 2;
      } else {
        content.push_back(text_[i++]);
      }
    }
    const std::size_t close = i;
    std::string span(doubled, ' ');
    span += vantorel::kStringMarker;
    span += content;
    span += vantorel::kStringMarker;
    result_.rewritten.replace(open, close - open + 1, span);
    contentStart_ = open + doubled + 1;
    pos_ = close + 1;
    Skip();
    return true;
  }

  bool Equals() {
    if (At(pos_) != '=' || AtEnd()) {
      Fail(8, pos_);
      return false;
    }
    ++pos_;
    Skip();
    return true;
  }

  bool Header() {
    const std::size_t start = pos_;
    if (!IsLetter(At(pos_))) return Fail(7, pos_), false;
    if (Identifier() != "name") return Fail(7, start), false;
    if (!Equals()) return false;
    StatusCode code = 0;
    std::size_t offset = 0;
    if (!String(result_.name, code, offset)) return Fail(code, offset), false;
    nameContentStart_ = contentStart_;
    return true;
  }

  bool Number(std::uint32_t& value) {
    const std::size_t start = pos_;
    if (At(pos_) == '$') {
      ++pos_;
    } else if (At(pos_) == '0' && (At(pos_ + 1) == 'x' || At(pos_ + 1) == 'X')) {
      pos_ += 2;
    }
    bool zero = false;
    while (At(pos_) == '0') zero = true, ++pos_;
    std::string digits;
    while (IsHex(At(pos_))) digits.push_back(text_[pos_++]);
    if ((digits.empty() && !zero) || digits.size() > 8) return Fail(15, start), false;
    value = digits.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    if (At(pos_) == 'h' || At(pos_) == 'H') ++pos_;
    Skip();
    lastNumberStart_ = start;
    return true;
  }

  bool Block() {
    DefinitionBlock block;
    const std::size_t start = pos_;
    if (IsLetter(At(pos_))) {
      const std::string word = Identifier();
      if (word == "init") {
        block.description = "initialization";
      } else if (word == "calc") {
        block.description = "calculation";
      } else if (word == "null") {
        block.description.clear();
      } else {
        return Fail(12, start), false;
      }
    } else {
      StatusCode code = 0;
      std::size_t offset = 0;
      if (!String(block.description, code, offset)) return Fail(11, start), false;
    }
    if (!Equals()) return false;
    if (At(pos_) != '{' || AtEnd()) return Fail(13, pos_), false;
    ++pos_;
    Skip();
    if (At(pos_) == '}') return Fail(16, pos_), false;
    std::uint32_t value = 0;
    if (!Number(value)) return false;
    block.numbers.push_back(value);
    for (;;) {
      if (AtEnd()) return Fail(14, lastNumberStart_), false;
      const unsigned char c = At(pos_);
      if (c == '}') {
        ++pos_;
        Skip();
        break;
      }
      if (c == ',') {
        result_.rewritten[pos_] = ' ';
        ++pos_;
        Skip();
        if (At(pos_) == '}') return Fail(16, pos_), false;
      } else if (!IsHex(c) && c != '$') {
        return Fail(15, pos_), false;
      }
      if (!Number(value)) return false;
      block.numbers.push_back(value);
    }
    result_.blocks.push_back(std::move(block));
    return true;
  }

  std::string_view text_;
  ReferenceResult result_;
  std::size_t pos_ = 0;
  std::size_t contentStart_ = 0;
  std::size_t nameContentStart_ = 0;
  std::size_t lastNumberStart_ = 0;
};

ReferenceResult ReadReference(std::string_view text) {
  ReferenceResult result = ReferenceReader(text).Read();
  if (result.code != vantorel::kStatusOk) {
    result.name.clear();
    result.blocks.clear();
  }
  return result;
}

// The checking pass alone, on a NUL-ended copy as the dialog makes one: the text ends
// at the first NUL.
void CheckTheCheckingPass(std::string_view input) {
  const std::string_view text = input.substr(0, std::min(input.find('\0'), input.size()));
  const ReferenceResult expected = ReadReference(text);
  std::string copy(text);
  vantorel::DefinitionParser parser;
  parser.textBegin = copy.data();
  const StatusCode code = parser.CheckDefinition();
  FUZZ_CHECK(code == expected.code);
  FUZZ_CHECK(parser.status == code);
  if (code != vantorel::kStatusOk) FUZZ_CHECK(parser.ErrorOffset() == expected.offset);
  FUZZ_CHECK(copy.size() == text.size() && std::strlen(copy.c_str()) == text.size());
  FUZZ_CHECK(copy == expected.rewritten);
}

// A store as a user's would be before a commit: one group and one description.
constexpr const char* kTakenName = "taken";
void Seed(vantorel::ConstantStore& store) {
  store.AppendGroup(kTakenName);
  store.FindOrAppendDescription("initialization");
  store.AddValue(1, 0, 0);
  store.AddValue(0xFFFFFFFFu, 0, 0);
  store.SortValues();
}

void CheckCommit(std::string_view text, const ReferenceResult& expected, const std::string& databasePath) {
  vantorel::ConstantStore store;
  Seed(store);
  const vantorel::CommitOutcome outcome = vantorel::CommitDefinition(store, text, databasePath.c_str());
  FUZZ_CHECK(outcome.parseCode == expected.code);
  FUZZ_CHECK(outcome.caretOffset == (expected.code == vantorel::kStatusOk ? 0 : expected.offset));
  const bool valid = expected.code == vantorel::kStatusOk;
  const bool taken = valid && expected.name == kTakenName;
  // The save goes into a folder that does not exist: refused, the group kept.
  using vantorel::CommitResult;
  FUZZ_CHECK(outcome.result == (!valid ? CommitResult::SyntaxError
                                : taken ? CommitResult::NameTaken
                                        : CommitResult::NotSaved));
  if (!vantorel::GroupAdded(outcome.result)) {
    FUZZ_CHECK(store.groupCount() == 1 && store.descCount() == 1 && store.entryCount() == 2);
    FUZZ_CHECK(store.entry(0).refs.size() == 1 && store.entry(1).refs.size() == 1);
    return;
  }
  FUZZ_CHECK(outcome.groupIndex == 1 && store.groupCount() == 2 && store.groupName(1) == expected.name);
  FUZZ_CHECK(outcome.valuesNotAdded == 0);

  // Each description once, the stored one reused, the new ones in first-use order.
  std::vector<std::string> descriptions{"initialization"};
  std::map<std::uint32_t, std::vector<std::string>> written;  // value -> its descriptions in order
  for (const DefinitionBlock& block : expected.blocks) {
    if (std::find(descriptions.begin(), descriptions.end(), block.description) == descriptions.end()) {
      descriptions.push_back(block.description);
    }
    for (std::uint32_t n : block.numbers) written[n].push_back(block.description);
  }
  FUZZ_CHECK(store.descriptions() == descriptions);

  std::map<std::uint32_t, std::vector<std::string>> stored;
  for (std::uint32_t e = 0; e < store.entryCount(); ++e) {
    const vantorel::ValueEntry& entry = store.entry(e);
    if (e > 0) FUZZ_CHECK(store.entry(e - 1).value < entry.value);
    std::uint32_t found = 0;
    FUZZ_CHECK(store.FindValue(entry.value, found) == 1 && found == e);
    std::size_t seeded = 0;
    for (const vantorel::GroupRef& ref : entry.refs) {
      if (ref.group == 0) {
        FUZZ_CHECK(ref.desc == 0 && seeded == 0 && (entry.value == 1 || entry.value == 0xFFFFFFFFu));
        ++seeded;
        continue;
      }
      FUZZ_CHECK(ref.group == 1 && ref.desc < store.descCount());
      stored[entry.value].push_back(store.description(ref.desc));
    }
    FUZZ_CHECK(seeded == ((entry.value == 1 || entry.value == 0xFFFFFFFFu) ? 1u : 0u));
  }
  FUZZ_CHECK(stored == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vantorel::fuzz::ScratchFolder scratch("definitions");
  // The commit's save must fail fast and touch nothing: its folder does not exist.
  static const std::string databasePath = scratch.Path("missing") + "/db.mvt";
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  CheckTheCheckingPass(text);

  const ReferenceResult expected = ReadReference(text);
  const vantorel::ParsedDefinition parsed = vantorel::ParseDefinition(text);
  FUZZ_CHECK(parsed.code == expected.code);
  FUZZ_CHECK(parsed.errorOffset == (expected.code == vantorel::kStatusOk ? 0 : expected.offset));
  FUZZ_CHECK(parsed.name == expected.name);
  FUZZ_CHECK(parsed.blocks == expected.blocks);

  CheckCommit(text, expected, databasePath);
  return 0;
}
