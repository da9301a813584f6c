#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Base64.hpp"
#include "support/Process.hpp"

namespace {

class PageEndToEnd : public ::testing::Test {
 protected:
  std::string preview(const std::string& document) {
    std::string path = folder.write("docs/page.md", document);
    auto result = runPreview(folder, {path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    return result.out;
  }
  static bool contains(const std::string& page, const std::string& text) {
    return page.find(text) != std::string::npos;
  }
  TemporaryFolder folder;
};

TEST_F(PageEndToEnd, EmbedsImagesOfTheDocumentsFolderOnly) {
  folder.write("docs/pics/cat.PNG", "meow");
  folder.write("docs/my pic.gif", "gif!");
  folder.write("outside.png", "OUTSIDE");
  std::filesystem::create_symlink(folder / "outside.png", folder / "docs/alias.png");
  std::string page = preview(
      "# Pictures\n\n![A cat](pics/cat.PNG)\n\n![](my%20pic.gif)\n\n![out](../outside.png)\n\n"
      "![alias](alias.png)\n\n![abs](" +
      (folder / "outside.png") + ")\n\n![remote](https://example.com/x.png)\n");
  EXPECT_TRUE(contains(page, "<figure><img src=\"data:image/png;base64," + Base64::encode("meow") +
                                 "\" alt=\"A cat\" loading=\"lazy\"><figcaption>A cat</figcaption></figure>\n"));
  EXPECT_TRUE(contains(page, "<img src=\"data:image/gif;base64," + Base64::encode("gif!") + "\" alt=\"\""));
  EXPECT_TRUE(contains(page, "<img src=\"../outside.png\" alt=\"out\""));
  EXPECT_TRUE(contains(page, "<img src=\"alias.png\" alt=\"alias\""));
  EXPECT_TRUE(contains(page, "<img src=\"" + (folder / "outside.png") + "\" alt=\"abs\""));
  EXPECT_TRUE(contains(page, "<img src=\"https://example.com/x.png\" alt=\"remote\""));
  EXPECT_FALSE(contains(page, Base64::encode("OUTSIDE")));
  EXPECT_FALSE(contains(page, "file://"));
}

TEST_F(PageEndToEnd, ScriptLinksLoseTheirElementAndTheFallbackStyleApplies) {
  std::string page = preview("[safe](notes.html) [bad](JavaScript:alert(1)) [worse](data:text/html,x)\n");
  EXPECT_TRUE(contains(page, "<a href=\"notes.html\">safe</a>"));
  EXPECT_TRUE(contains(page, "bad"));
  EXPECT_TRUE(contains(page, "worse"));
  EXPECT_FALSE(contains(page, "<a href=\"JavaScript"));
  EXPECT_FALSE(contains(page, "<a href=\"data:"));
  EXPECT_TRUE(contains(page, "<style>\n:root {\n  --bg: #FFFFFF;"));
  EXPECT_TRUE(contains(page, "@media (prefers-color-scheme: dark) {\n:root {\n  --bg: #1E1E1E;"));
  EXPECT_TRUE(contains(page, "  font-size: 16.0px;\n  line-height: 1.60;\n"));
  EXPECT_TRUE(contains(page, "\n</style>\n</head>\n<body>\n<main class=\"markdown-body\">\n<p>"));
}

}  // namespace
