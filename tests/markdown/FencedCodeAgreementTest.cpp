// The stages before the block parser leave HTML and comments alone in exactly the lines that the
// block parser then reads as fenced code, at any depth of quotes and list items: on generated
// documents, every line carries a probe that the stages would convert, and a probe reaches the
// page's code blocks unconverted exactly when the stages left it unconverted.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "markdown/ExportMarkdownParser.hpp"
#include "platform/Text.hpp"

namespace {

void collectCode(const std::vector<ExportBlock>& blocks, std::u16string& code) {
  for (const auto& block : blocks) {
    if (auto* c = std::get_if<ExportBlock::Code>(&block.value)) code += c->text + u'\n';
    if (auto* q = std::get_if<ExportBlock::Quote>(&block.value)) collectCode(q->blocks, code);
    if (auto* l = std::get_if<ExportBlock::List>(&block.value))
      for (const auto& item : l->items) collectCode(item.children, code);
  }
}

std::vector<ExportBlock> parsed(const std::u16string& text) {
  std::vector<std::u16string_view> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1)
    lines.push_back(std::u16string_view(text).substr(start, end - start));
  lines.push_back(std::u16string_view(text).substr(start));
  return ExportMarkdownParser::parseBlocks(lines);
}

TEST(FencedCodeAgreement, StagesLeaveExactlyTheBlockParsersFencedLines) {
  const std::u16string prefixes[] = {u"",     u"",     u"> ",   u"> > ", u"- ",  u"  ",   u"\t",  u"    ",
                                     u"1. ",  u"   ",  u"> - ", u"-\t",  u">\t", u"- > ", u"  - ", u"\t\t"};
  const std::u16string fences[] = {u"```", u"~~~", u"````", u"```js", u"~~~ x"};
  const std::u16string others[] = {u"", u"| a | b |", u"|---|---|", u"$$", u"# h"};
  std::mt19937 random(15);
  std::uniform_int_distribution<std::size_t> prefix(0, std::size(prefixes) - 1), fence(0, std::size(fences) - 1),
      other(0, std::size(others) - 1), kind(0, 9), height(1, 14);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    std::vector<std::u16string> probes;
    for (std::size_t line = height(random); line > 0; --line) {
      text += prefixes[prefix(random)];
      std::size_t k = kind(random);
      if (k < 3) {
        text += fences[fence(random)];
      } else if (k < 4) {
        text += others[other(random)];
      } else {
        std::u16string n = Text::fromUTF8(std::to_string(probes.size()));
        probes.push_back(u"<b>P" + n + u"</b><!--" + n + u"-->");
        text += probes.back();
      }
      text += u'\n';
    }
    std::u16string resolved =
        ExportMarkdownParser::resolvingExtensions(ExportMarkdownParser::strippingHTMLComments(text));
    std::u16string code;
    collectCode(parsed(resolved), code);
    for (const auto& probe : probes) {
      bool leftAlone = resolved.find(probe) != std::u16string::npos;
      bool inCode = code.find(probe) != std::u16string::npos;
      ASSERT_EQ(leftAlone, inCode) << Text::toUTF8(text) << "probe " << Text::toUTF8(probe);
    }
    ASSERT_EQ(code.find(u"**P"), std::u16string::npos) << Text::toUTF8(text);
  }
}

}  // namespace
