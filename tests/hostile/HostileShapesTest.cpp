// Every hostile shape previews at two sizes, within the shape's own hang guard, into the page
// its pattern describes and at most linearly larger than the document.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "platform/Regex.hpp"
#include "platform/Text.hpp"
#include "preview/PreviewProvider.hpp"
#include "tests/hostile/SizedShapes.hpp"

namespace {

using SizedShapes::Sized;

class HostileShape : public ::testing::TestWithParam<Sized> {};

std::u16string body(const std::u16string& page) {
  constexpr std::u16string_view open = u"<main class=\"markdown-body\">\n";
  std::size_t start = page.find(open) + open.size();
  return page.substr(start, page.rfind(u"</main>") - start);
}

TEST_P(HostileShape, PreviewsIntoTheExpectedPage) {
  const HostileShapes::Shape& shape = GetParam().shape;
  std::string document = shape.make(GetParam().size);
  std::u16string text = Text::decodeUTF8Repairing(document);
  auto previewing = std::async(std::launch::async, [&] {
    return PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"hostile", URL::fileURL("/nonexistent/", true));
  });
  if (previewing.wait_for(std::chrono::seconds(shape.seconds)) == std::future_status::timeout) {
    // The preview cannot be stopped from outside: report and end the program.
    std::fprintf(stderr, "%s: no page after %d s\n", shape.name, shape.seconds);
    std::_Exit(1);
  }
  std::u16string page = previewing.get();
  ASSERT_TRUE(std::u16string_view(page).ends_with(u"</html>\n"));
  // No images are embedded here, so the page may be at most 100 times the document plus 4 MiB.
  EXPECT_LE(Text::toUTF8(page).size(), 100 * document.size() + (4u << 20));
  std::u16string pattern = Text::fromUTF8(reinterpret_cast<const char*>(shape.page));
  EXPECT_TRUE(Regex(pattern).firstMatch(body(page))) << Text::toUTF8(body(page).substr(0, 300));
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileShape, ::testing::ValuesIn(SizedShapes::cases(HostileShapes::all())),
                         SizedShapes::name);

}  // namespace
