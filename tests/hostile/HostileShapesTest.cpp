// Every hostile shape previews at two sizes without crashing, into a page that grows at most
// linearly with the document; CTest's timeout catches a hang.
#include <gtest/gtest.h>

#include "bench/HostileShapes.hpp"
#include "platform/Text.hpp"
#include "preview/PreviewProvider.hpp"

namespace {

struct Sized {
  HostileShapes::Shape shape;
  std::size_t size;
};

void PrintTo(const Sized& sized, std::ostream* out) { *out << sized.shape.name << " at " << sized.size << " bytes"; }

std::vector<Sized> cases() {
  std::vector<Sized> result;
  for (auto& shape : HostileShapes::all())
    for (std::size_t size : {20'000u, 200'000u}) result.push_back({shape, size});
  return result;
}

class HostileShape : public ::testing::TestWithParam<Sized> {};

TEST_P(HostileShape, PreviewsWithoutCrashing) {
  std::string document = GetParam().shape.make(GetParam().size);
  std::u16string text = Text::decodeUTF8Repairing(document);
  std::u16string page = PreviewProvider::page(text, MarkdownHTMLStyle::fallback(), u"hostile",
                                              URL::fileURL("/nonexistent/", true));
  EXPECT_TRUE(std::u16string_view(page).ends_with(u"</html>\n"));
  // No images are embedded here, so the page may be at most 100 times the document plus 4 MiB.
  EXPECT_LE(Text::toUTF8(page).size(), 100 * document.size() + (4u << 20));
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileShape, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Sized>& info) {
                           std::string name = info.param.shape.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + "_" + std::to_string(info.param.size);
                         });

}  // namespace
