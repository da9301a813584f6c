/*
 * Table tests for reading one line as a code fence with MarkdownCodeFenceSyntax::token, and for
 * MermaidParser::isMermaidLanguage on info strings. Each fence case pairs a line and the
 * allowsInfoString flag with the expected token, or none when the line is no fence.
 */
#include <gtest/gtest.h>

#include "markdown/MarkdownCodeFenceSyntax.hpp"
#include "platform/Text.hpp"

namespace {

struct FenceCase {
  const char* line;
  bool allowsInfoString;
  std::optional<MarkdownCodeFenceToken> expected;
};

MarkdownCodeFenceToken fence(char16_t c, std::int64_t length, std::int64_t indentation, const char* info) {
  // The range starts after the indentation and spans the fence run: "   ~~~~" gives start 3,
  // length 4.
  return {c, length, indentation, Text::fromUTF8(info),
          TextRange{static_cast<std::size_t>(indentation), static_cast<std::size_t>(length)}};
}

TEST(FenceToken, RecognisesOpeningAndClosingLines) {
  // Up to three spaces of indentation are allowed, but four spaces or a tab are not. A backtick
  // fence rejects info containing a backtick, while a tilde fence accepts it. Without info
  // strings, trailing white space still passes but any text fails.
  const FenceCase cases[] = {
      {"```", true, fence(u'`', 3, 0, "")},
      {"   ~~~~ json  title ", true, fence(u'~', 4, 3, "json  title")},
      {"    ```", true, std::nullopt},
      {"\t```", true, std::nullopt},
      {"``", true, std::nullopt},
      {"   ", true, std::nullopt},
      {"", true, std::nullopt},
      {"``` a`b", true, std::nullopt},
      {"~~~ a`b", true, fence(u'~', 3, 0, "a`b")},
      {"`~~", true, std::nullopt},
      {"```\t", false, fence(u'`', 3, 0, "")},
      {"````` ", false, fence(u'`', 5, 0, "")},
      {"``` x", false, std::nullopt},
      // Units, not characters: a mark after the run is info text.
      {"```\xCC\x81", true, fence(u'`', 3, 0, "\xCC\x81")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkdownCodeFenceSyntax::token(Text::fromUTF8(c.line), c.allowsInfoString), c.expected)
        << "line «" << c.line << "» allowsInfoString " << c.allowsInfoString;
  }
}

TEST(FenceToken, NamesTheDiagramLanguage) {
  // The first word is compared ignoring case and after leading spaces. A "{" may follow it, a tab
  // or letters may not, and none or empty is false.
  const std::pair<std::optional<const char*>, bool> cases[] = {
      {"mermaid", true},       {"Mermaid", true},        {"MERMAID graph", true}, {"mermaid{theme}", true},
      {"{mermaid}", false},    {"mermaidjs", false},     {"", false},            {std::nullopt, false},
      {"  mermaid", true},     {"mermaid\tx", false},
  };
  for (const auto& [info, expected] : cases) {
    std::optional<std::u16string> text;
    if (info) text = Text::fromUTF8(*info);
    EXPECT_EQ(MermaidParser::isMermaidLanguage(text), expected) << (info ? *info : "(none)");
  }
}

}  // namespace
