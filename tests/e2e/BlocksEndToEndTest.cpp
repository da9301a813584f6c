// The block stage through the built program: front matter, comments, and every kind of block.
#include <gtest/gtest.h>

#include "support/Process.hpp"

namespace {

const char* const document = R"(<!-- image-default-size: small -->
---
title: secret-front-matter
---
# Heading

Para line one
line two<!-- hidden comment -->

> quoted
lazy

- item a
  - nested b
- [x] done

3. third
4. fourth

| h1 | h2 |
|:---|---:|
| c1 | c2 \| pipe |

```swift
let x = 1 // <!-- kept -->
```

$$
E = mc^2
$$

***

Title
===
)";

// Finds each piece after the previous one, so the blocks must come in this order.
void expectInOrder(const std::string& page, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const auto& piece : pieces) {
    std::size_t found = page.find(piece, at);
    EXPECT_NE(found, std::string::npos) << "missing after offset " << at << ": " << piece;
    if (found != std::string::npos) at = found + piece.size();
  }
}

TEST(BlocksEndToEnd, PreviewsEveryBlockOfARealDocument) {
  TemporaryFolder folder;
  auto result = runPreview(folder, {folder.write("blocks.md", document)});
  ASSERT_EQ(result.status, 0);
  const std::string& page = result.out;
  EXPECT_EQ(page.find("secret-front-matter"), std::string::npos);
  EXPECT_EQ(page.find("image-default-size"), std::string::npos);
  EXPECT_EQ(page.find("hidden comment"), std::string::npos);
  expectInOrder(page, {"<h1",
                       "Heading</h1>",
                       "<p>Para line one line two</p>",
                       "<blockquote>",
                       "quoted lazy",
                       "</blockquote>",
                       "<ul",
                       "item a",
                       "<ul",
                       "nested b",
                       "</ul>",
                       "done",
                       "</ul>",
                       "<ol start=\"3\">",
                       "third",
                       "fourth",
                       "</ol>",
                       "<table",
                       "h1",
                       "h2",
                       "c1",
                       "c2 | pipe",
                       "</table>",
                       "<pre",
                       "&lt;!-- kept --&gt;",
                       "</pre>",
                       "E = mc^2",
                       "<hr",
                       "<h1",
                       "Title</h1>"});
}

}  // namespace
