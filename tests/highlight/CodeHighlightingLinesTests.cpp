#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "GeneratedText.hpp"
#include "RealisticCode.hpp"
#include "highlight/ExportCodeHighlighting.hpp"

namespace {

using ExportCodeHighlighting::Segment;

std::u16string joined(const std::vector<std::vector<Segment>>& lines) {
  std::u16string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += u'\n';
    for (const auto& segment : lines[i]) text += segment.text;
  }
  return text;
}

// Segments put back together give the code; no segment is empty or holds a line feed; the
// accepted spans are in order, non-empty, disjoint and inside the code.
void expectExactCut(std::u16string_view code, const std::optional<std::u16string>& language) {
  auto lines = ExportCodeHighlighting::lines(code, language);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(joined(lines), code);
  for (const auto& line : lines)
    for (const auto& segment : line) {
      EXPECT_FALSE(segment.text.empty());
      EXPECT_EQ(segment.text.find(u'\n'), std::u16string::npos);
    }
  std::size_t position = 0;
  for (const auto& span : ExportCodeHighlighting::spans(code, language)) {
    EXPECT_GE(span.range.location, position);
    EXPECT_GT(span.range.length, 0u);
    position = span.range.end();
  }
  EXPECT_LE(position, code.size());
}

TEST(CodeHighlightingLines, SegmentsReproduceGeneratedCodeExactly) {
  std::vector<std::u16string> pieces = {u"if", u"int", u"x", u"Foo", u"(", u")", u"{", u"}", u":", u";", u"0x1F",
                                        u"3.5", u"10px", u"@a", u"#define", u"#include ", u"<a.h>", u"\"", u"'",
                                        u"`", u"\\", u"'''", u"//", u"/*", u"*/", u"<!--", u"-->", u"#", u"é",
                                        u"\u0301"};
  for (auto& piece : awkwardPieces()) pieces.push_back(piece);
  std::mt19937 random(23);
  for (std::u16string language : {u"", u"c", u"cpp", u"python", u"ruby", u"shell", u"html", u"css", u"swift"}) {
    for (int round = 0; round < 400; ++round) {
      std::u16string code = generated(random, pieces, 40);
      SCOPED_TRACE(Text::toUTF8(language) + ": " + Text::toUTF8(code));
      expectExactCut(code, language);
      if (HasFailure()) return;
    }
  }
  expectExactCut(u"", std::nullopt);
}

TEST(CodeHighlightingLines, LineStructure) {
  struct Case {
    std::u16string code;
    std::size_t lines;
  };
  for (const auto& c : std::vector<Case>{{u"", 1}, {u"a\n", 2}, {u"a\n\nb", 3}, {u"\n", 2}, {u"a\rb\u2028c", 1}}) {
    auto lines = ExportCodeHighlighting::lines(c.code, std::nullopt);
    EXPECT_EQ(lines.size(), c.lines) << Text::toUTF8(c.code);
  }
  // A text without spans is one plain segment per non-empty line.
  auto plain = ExportCodeHighlighting::lines(u"a b\n\nc d", std::nullopt);
  EXPECT_EQ(plain, (std::vector<std::vector<Segment>>{{{u"a b", std::nullopt}}, {}, {{u"c d", std::nullopt}}}));
}

// Inputs on which the engine's patterns backtrack or overflow: they must still be cut exactly.
TEST(CodeHighlightingLines, HostileCodeIsCutExactly) {
  auto repeated = [](std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::size_t size = 1 << 17;
  std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"", repeated(u"/*", size / 2)},
      {u"c", repeated(u"\n", size) + u"#x"},
      {u"css", repeated(u" ", size) + u"a"},
      {u"css", repeated(u"a b ", size / 4) + u"\n{"},
      {u"css", repeated(u"\n", size) + u"{"},
      {u"css", repeated(u"\n", size) + repeated(u"a", size) + u"x"},
      {u"css", repeated(u"\r", size) + repeated(u"a", size)},
      {u"", repeated(u"'\\", size / 2)},
      {u"python", repeated(u"r", size) + u"'''"},
      {u"", u"\"" + repeated(u"x", size) + u"\""},
      {u"html", repeated(u"<!--", size / 4)},
      {u"", repeated(u"a\u0301", size / 2) + u"if"},
  };
  for (const auto& [language, code] : cases) {
    SCOPED_TRACE(Text::toUTF8(language) + ": " + Text::toUTF8(code.substr(0, 12)));
    expectExactCut(code, language);
  }
  // A long literal is one string, not lost to the engine's stack.
  auto literal = ExportCodeHighlighting::spans(u"\"" + repeated(u"x", size) + u"\"", std::nullopt);
  ASSERT_EQ(literal.size(), 1u);
  EXPECT_EQ(literal[0].range.length, size + 2);
}

TEST(CodeHighlightingLines, RealisticCodeIsCutExactly) {
  for (std::string language : {"cpp", "python", "javascript", "css"})
    expectExactCut(RealisticCode::make(language, 20'000), Text::fromUTF8(language));
}

}  // namespace

namespace {

// Preview requests run concurrently: the one-time tables and the per-thread pattern caches
// must give every thread the same result.
TEST(CodeHighlightingLines, ConcurrentCallsAgree) {
  std::vector<std::pair<std::u16string, std::u16string>> blocks;
  for (std::string language : {"cpp", "python", "javascript", "css"})
    blocks.emplace_back(Text::fromUTF8(language), RealisticCode::make(language, 4'000));
  std::vector<std::vector<std::vector<Segment>>> expected;
  for (const auto& [language, code] : blocks) expected.push_back(ExportCodeHighlighting::lines(code, language));
  std::vector<std::thread> threads;
  std::atomic<int> differences = 0;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 4; ++round) {
        std::size_t i = static_cast<std::size_t>(t + round) % blocks.size();
        if (ExportCodeHighlighting::lines(blocks[i].second, blocks[i].first) != expected[i]) ++differences;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(differences, 0);
}

}  // namespace
