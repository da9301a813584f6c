// Every hostile diagram shape is drawn or refused without crashing, and what is drawn stays
// in proportion to the source; CTest's timeout catches a hang.
#include <gtest/gtest.h>

#include "bench/DiagramSources.hpp"
#include "diagram/MermaidRenderer.hpp"
#include "platform/Text.hpp"

namespace {

class HostileDiagram : public ::testing::TestWithParam<DiagramSources::Shape> {};

TEST_P(HostileDiagram, IsDrawnOrRefusedWithoutCrashing) {
  std::string source = GetParam().make();
  auto markup = MermaidRenderer::svg(Text::decodeUTF8Repairing(source));
  if (markup) {
    EXPECT_TRUE(markup->starts_with(u"<svg "));
    EXPECT_LE(markup->size(), 400 * source.size() + 100'000);
  }
}

TEST(HostileDiagram, OverTheLimitsStaysSource) {
  for (const char* name : {"chain-10000", "complete-300", "deep-subgraphs", "unclosed-subgraphs", "unclosed-blocks",
                           "unclosed-composite", "unclosed-shape", "unclosed-label"}) {
    for (const auto& shape : DiagramSources::hostile()) {
      if (std::string_view(shape.name) != name) continue;
      EXPECT_EQ(MermaidRenderer::svg(Text::decodeUTF8Repairing(shape.make())), std::nullopt) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileDiagram, ::testing::ValuesIn(DiagramSources::hostile()),
                         [](const ::testing::TestParamInfo<DiagramSources::Shape>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
