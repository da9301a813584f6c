#include <gtest/gtest.h>

#include "markdown/ExportMarkdownParser.hpp"
#include "platform/Text.hpp"

namespace {

TEST(CommentStripping, RemovesCommentsOutsideFencedCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"no comment here\n```\nx", "no comment here\n```\nx"},
      {"a <!-- x --> b", "a  b"},
      {"a<!-- x\ny -->b", "ab"},
      {"p\n<!-- c -->\nq", "p\n\nq"},
      {"<!-- a --><!-- b -->c<!---->", "c"},
      {"<!-->x-->y", "y"},
      {"keep <!-- open\nno close", "keep <!-- open\nno close"},
      {"```\n<!-- keep -->\n```\n<!-- drop -->", "```\n<!-- keep -->\n```\n"},
      {"~~~\n```\n<!-- keep -->\n~~~\n<!-- x -->t", "~~~\n```\n<!-- keep -->\n~~~\nt"},
      {"````\n```\n<!-- keep -->\n````", "````\n```\n<!-- keep -->\n````"},
      // A fence separates a comment from its closing part.
      {"<!-- a\n```\n-->\n```\nb -->", "<!-- a\n```\n-->\n```\nb -->"},
      // Fences protect wherever the block parser finds them: in quotes and list items too, but
      // not four spaces in at the top level, nor in code spans.
      {"    ```\n    <!-- x -->", "    ```\n    "},
      {"> ```\n> <!-- x -->", "> ```\n> <!-- x -->"},
      {"- a\n\n\t```\n\t<!-- x -->\n\t```\n<!-- y -->", "- a\n\n\t```\n\t<!-- x -->\n\t```\n"},
      {"> - ```\n>   <!-- x -->\n>   ```\n> <!-- y -->", "> - ```\n>   <!-- x -->\n>   ```\n> "},
      {"`<!-- x -->`", "``"},
      {"<!-- unclosed\n```\n<!-- keep\n```\nafter -->", "<!-- unclosed\n```\n<!-- keep\n```\nafter -->"},
      {"a\n\n<!-- x -->\n", "a\n\n\n"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(Text::toUTF8(ExportMarkdownParser::strippingHTMLComments(Text::fromUTF8(input))), expected) << input;
  }
}

}  // namespace
