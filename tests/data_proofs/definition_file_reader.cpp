#include "tests/data_proofs/definition_file_reader.h"

#include <fstream>
#include <iterator>

#include "tests/test_support.h"

namespace vantorel::data_proofs {
namespace {

class Reader {
 public:
  explicit Reader(std::string text) : text_(std::move(text)) {}

  DefinitionFile Read() {
    DefinitionFile file;
    SkipBlanks();
    if (!Expect("name") || !ExpectByte('=') || !ReadString(file.name)) return Failed(file);
    while (SkipBlanks(), pos_ < text_.size()) {
      generators::ConstantBlock block;
      if (!ReadDescription(block.description) || !ExpectByte('=') || !ReadNumbers(block.values)) {
        return Failed(file);
      }
      file.blocks.push_back(std::move(block));
    }
    if (file.blocks.empty()) error_ = "no block after the name";
    file.error = error_;
    return file;
  }

 private:
  DefinitionFile Failed(DefinitionFile& file) {
    file.error = error_ + " at byte " + std::to_string(pos_);
    return file;
  }

  bool IsBlank(unsigned char c) const { return (c >= 2 && c <= 32) || c == ';'; }

  void SkipBlanks() {
    while (pos_ < text_.size()) {
      if (IsBlank(static_cast<unsigned char>(text_[pos_]))) {
        ++pos_;
      } else if (text_.compare(pos_, 2, "//") == 0) {
        while (pos_ < text_.size() && text_[pos_] != '\r') ++pos_;
      } else {
        break;
      }
    }
  }

  bool Expect(const std::string& word) {
    if (text_.compare(pos_, word.size(), word) != 0) {
      error_ = "expected " + word;
      return false;
    }
    pos_ += word.size();
    SkipBlanks();
    return true;
  }

  bool ExpectByte(char c) { return Expect(std::string(1, c)); }

  bool ReadString(std::string& out) {
    if (pos_ >= text_.size() || text_[pos_] != '"') {
      error_ = "expected a quoted string";
      return false;
    }
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != '"') {
        out += text_[pos_];
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
        out += '"';
        ++pos_;
      } else {
        ++pos_;
        SkipBlanks();
        return true;
      }
    }
    error_ = "the text ends inside a string";
    return false;
  }

  bool ReadDescription(std::string& out) {
    static const std::pair<const char*, const char*> kKeywords[] = {
        {"init", generators::kInitialization}, {"calc", generators::kCalculation}, {"null", ""}};
    for (const auto& [keyword, text] : kKeywords) {
      const std::size_t length = std::char_traits<char>::length(keyword);
      if (text_.compare(pos_, length, keyword) == 0) {
        pos_ += length;
        out = text;
        SkipBlanks();
        return true;
      }
    }
    return ReadString(out);
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  bool ReadNumbers(std::vector<std::uint32_t>& out) {
    if (!ExpectByte('{')) return false;
    while (pos_ < text_.size() && text_[pos_] != '}') {
      if (text_.compare(pos_, 2, "0x") != 0) {
        error_ = "expected a number written 0x...";
        return false;
      }
      pos_ += 2;
      std::uint32_t value = 0;
      int digits = 0;
      for (int d; pos_ < text_.size() && (d = HexDigit(text_[pos_])) >= 0; ++pos_, ++digits) {
        value = value * 16 + static_cast<std::uint32_t>(d);
      }
      if (digits == 0 || digits > 8) {
        error_ = "a number needs 1 to 8 hexadecimal digits";
        return false;
      }
      out.push_back(value);
      SkipBlanks();
    }
    if (out.empty()) {
      error_ = "an empty number list";
      return false;
    }
    return ExpectByte('}');
  }

  std::string text_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace

DefinitionFile ReadDefinitionText(const std::string& text) {
  std::string crlf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  return Reader(std::move(crlf)).Read();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string DefinitionPath(const std::string& stem) {
  return testing::SourcePath("data/" + stem + ".def");
}

}  // namespace vantorel::data_proofs
