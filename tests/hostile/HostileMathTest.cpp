// Every hostile formula is converted or refused without crashing, into markup that grows at most
// linearly with the formula, and previews as a page with the converter on; CTest's timeout
// catches a hang.
#include <gtest/gtest.h>

#include "math/TeXToMathML.hpp"
#include "platform/PreviewAdditions.hpp"
#include "platform/Text.hpp"
#include "preview/PreviewProvider.hpp"
#include "tests/hostile/SizedShapes.hpp"

namespace {

using SizedShapes::Sized;

class HostileFormula : public ::testing::TestWithParam<Sized> {};

TEST_P(HostileFormula, IsConvertedOrRefusedInBoundedMarkup) {
  std::u16string tex = Text::fromUTF8(GetParam().shape.make(GetParam().size));
  for (bool isInline : {true, false}) {
    if (auto markup = TeXToMathML::convert(tex, isInline)) {
      EXPECT_LE(tex.size(), TeXToMathML::maximumSourceBytes);
      EXPECT_LE(markup->size(), 64 * tex.size() + 4096);
      EXPECT_EQ(markup->find(u"merror"), std::u16string::npos);
    }
  }
}

TEST_P(HostileFormula, PreviewsWithTheConverterOn) {
  std::string formula = GetParam().shape.make(GetParam().size);
  std::u16string text = Text::fromUTF8("Inline $" + formula.substr(0, 4000) + "$.\n\n$$\n" + formula + "\n$$\n");
  PreviewAdditions::shared().renderMathMarkup = TeXToMathML::convert;
  std::u16string page = PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"hostile",
                                              URL::fileURL("/nonexistent/", true));
  PreviewAdditions::shared().renderMathMarkup = nullptr;
  EXPECT_TRUE(std::u16string_view(page).ends_with(u"</html>\n"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileFormula, ::testing::ValuesIn(SizedShapes::cases(HostileShapes::formulas())),
                         SizedShapes::name);

}  // namespace
