// Runs the block cases in tests/data/markdown/blocks/*.txt. A case is
//   %%% name
//   input lines ("→" stands for a tab, "␣" for a space that must stay visible)
//   %%%>
//   the expected blocks in BlockDump's form; "paragraph ?" stands for a paragraph of any runs,
//   for text whose inline markup is the inline stage's business
// and ends at the next "%%%" line or at the end of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BlockDump.hpp"
#include "markdown/ExportMarkdownParser.hpp"

namespace {

struct BlockCase {
  std::string name;
  std::string input;
  std::string expected;
};

void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

std::string replacingAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string testName(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return text;
}

std::vector<BlockCase> loadCases() {
  std::vector<BlockCase> cases;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_TEST_DATA "/markdown/blocks")) {
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    BlockCase* current = nullptr;
    bool inExpected = false;
    while (std::getline(in, line)) {
      if (line.starts_with("%%%>")) {
        inExpected = true;
      } else if (line.starts_with("%%% ")) {
        cases.push_back({testName(file.stem().string() + "_" + line.substr(4)), "", ""});
        current = &cases.back();
        inExpected = false;
      } else if (current) {
        (inExpected ? current->expected : current->input) += line + "\n";
      }
    }
  }
  for (auto& c : cases) {
    if (!c.input.empty()) c.input.pop_back();  // the last line's "\n" only ends the line
    c.input = replacingAll(replacingAll(c.input, "→", "\t"), "␣", " ");
  }
  return cases;
}

// The actual dump with each line that an expected "paragraph ?" line covers replaced by it.
std::string withWildcards(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string out, line, want;
  while (std::getline(a, line)) {
    const bool haveWant = static_cast<bool>(std::getline(e, want));
    const std::size_t wild = want.find("paragraph ?");
    if (haveWant && wild != std::string::npos && want.size() == wild + 11 &&
        line.compare(0, wild + 10, want, 0, wild + 10) == 0) {
      line = want;
    }
    out += line + "\n";
  }
  return out;
}

class BlockCases : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockCases, ParsesToExpectedBlocks) {
  std::u16string text = Text::fromUTF8(GetParam().input);
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
    lines.push_back(std::u16string_view(text).substr(start, end - start));
  }
  lines.push_back(std::u16string_view(text).substr(start));
  std::string actual = BlockDump::dump(ExportMarkdownParser::parseBlocks(lines));
  EXPECT_EQ(withWildcards(actual, GetParam().expected), GetParam().expected) << "input:\n" << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(BlockData, BlockCases, testing::ValuesIn(loadCases()),
                         [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

}  // namespace
