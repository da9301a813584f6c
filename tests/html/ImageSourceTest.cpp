#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "PageBuilders.hpp"
#include "html/ImageSources.hpp"
#include "platform/Base64.hpp"
#include "support/TemporaryFolder.hpp"

namespace {

using namespace page_test;

constexpr std::int64_t limit = 2000;

// root/docs is the document's folder; everything else lies outside it.
class ImageSource : public ::testing::Test {
 protected:
  void SetUp() override {
    docs = root / "docs";
    pngBytes = std::string(1000, '\x89') + "inside";
    root.write("docs/a.png", pngBytes);
    root.write("docs/images/b.PNG", "upper");
    root.write("docs/my pic.png", "spaced");
    root.write("docs/notes.txt", "text");
    root.write("docs/secret", "no extension");
    root.write("docs/exact.png", std::string(limit, 'e'));
    root.write("docs/over.png", std::string(limit + 1, 'o'));
    root.write("docs/sub/keep", "");
    root.write("docs2/secret.png", "sibling");
    root.write("outside.png", "OUTSIDE");
    root.write("a.png", "OUTSIDE");
    std::filesystem::create_symlink(root / "outside.png", docs + "/link-out.png");
    std::filesystem::create_symlink(docs + "/a.png", docs + "/link-in.png");
    std::filesystem::create_symlink(root / "docs2", docs + "/linkdir");
    std::filesystem::create_directory(docs + "/dir.png");
    ASSERT_EQ(::mkfifo((docs + "/fifo.png").c_str(), 0600), 0);
  }

  MarkdownHTMLWriter writer(bool embeds = true, bool confined = true) const {
    MarkdownHTMLWriter w;
    w.baseURL = URL::fileURL(docs, true);
    w.embedsLocalImages = embeds;
    w.maximumEmbeddedImageBytes = limit;
    if (confined) w.allowedImageRootURL = URL::fileURL(docs, true);
    return w;
  }

  std::string source(const MarkdownHTMLWriter& w, const std::string& reference) const {
    return utf8(w.imageSource(u16(reference)));
  }

  static std::string dataURL(std::string_view mime, std::string_view bytes) {
    return "data:" + std::string(mime) + ";base64," + Base64::encode(bytes);
  }
  std::string fileURL(const std::string& relative) const {
    return URL::fileURL(docs + "/" + relative).absoluteString();
  }

  TemporaryFolder root;
  std::string docs;
  std::string pngBytes;
};

TEST_F(ImageSource, EmbedsAllowedImagesAndPassesRemoteOnes) {
  struct Case {
    std::string reference;
    std::string expected;
  };
  const Case cases[] = {
      {" \n HTTPS://example.com/x.png \n", "HTTPS://example.com/x.png"},
      {"http://example.com/x.png", "http://example.com/x.png"},
      {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
      {"a.png", dataURL("image/png", pngBytes)},
      {"\ta.png\n", dataURL("image/png", pngBytes)},
      {"./sub/../a.png", dataURL("image/png", pngBytes)},
      {"images/b.PNG", dataURL("image/png", "upper")},
      {"my%20pic.png", dataURL("image/png", "spaced")},
      {"link-in.png", dataURL("image/png", pngBytes)},
      {"exact.png", dataURL("image/png", std::string(limit, 'e'))},
      {"over.png", fileURL("over.png")},
      {docs + "/a.png", dataURL("image/png", pngBytes)},
      {"file://" + docs + "/a.png", dataURL("image/png", pngBytes)},
      {"FILE://" + docs + "/images/b.PNG", dataURL("image/png", "upper")},
      {"", ""},
  };
  MarkdownHTMLWriter w = writer();
  for (const Case& c : cases) EXPECT_EQ(source(w, c.reference), c.expected) << c.reference;
}

TEST_F(ImageSource, RefusedReferencesAreWrittenAsTyped) {
  const std::string refused[] = {
      "../outside.png",
      "%2e%2e/outside.png",
      "%2E%2E%2Foutside.png",
      "..%2foutside.png",
      "images/../../outside.png",
      "link-out.png",
      "linkdir/secret.png",
      "../docs2/secret.png",
      root / "outside.png",
      "file://" + (root / "outside.png"),
      "file://" + docs + "/../outside.png",
      "file://" + docs + "/link-out.png",
      "notes.txt",
      "secret",
      "secret%00.png",  // a NUL would cut the path short at the system call
      "missing.png",
      "fifo.png",
      "dir.png",
  };
  for (bool embeds : {true, false}) {
    MarkdownHTMLWriter w = writer(embeds);
    for (const std::string& reference : refused) EXPECT_EQ(source(w, reference), reference) << reference;
  }
}

TEST_F(ImageSource, LinksThroughAFolderLinkAndParentReadTheCheckedFile) {
  // The kernel would take "linkdir/.." to root; the check reads it as docs. Only docs/a.png may appear.
  MarkdownHTMLWriter w = writer();
  for (std::string reference : {std::string("linkdir/../a.png"), "file://" + docs + "/linkdir/../a.png"}) {
    std::string value = source(w, reference);
    EXPECT_TRUE(value == reference || value == dataURL("image/png", pngBytes)) << reference << " gave " << value;
  }
}

TEST_F(ImageSource, WithoutEmbeddingAllowedImagesBecomeFileURLs) {
  MarkdownHTMLWriter w = writer(false);
  EXPECT_EQ(source(w, "a.png"), fileURL("a.png"));
  EXPECT_EQ(source(w, "my%20pic.png"), fileURL("my pic.png"));
  EXPECT_EQ(source(w, "images/./b.PNG"), fileURL("images/b.PNG"));
  EXPECT_TRUE(source(w, "my%20pic.png").ends_with("/docs/my%20pic.png"));
}

TEST_F(ImageSource, WithoutAnAllowedRootOnlyTheImageTypeRuleIsGone) {
  MarkdownHTMLWriter w = writer(true, false);
  EXPECT_EQ(source(w, "../outside.png"), dataURL("image/png", "OUTSIDE"));
  EXPECT_EQ(source(w, "notes.txt"), dataURL("application/octet-stream", "text"));
  EXPECT_EQ(source(w, "fifo.png"), "fifo.png");
  w.baseURL.reset();
  EXPECT_EQ(source(w, "a.png"), "a.png");
  EXPECT_EQ(source(w, docs + "/a.png"), dataURL("image/png", pngBytes));
}

TEST_F(ImageSource, OversizedFilesAreNeverRead) {
  int fd = ::open((docs + "/huge.png").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{1} << 36), 0);  // 64 GiB, sparse: reading it would never finish
  ::close(fd);
  MarkdownHTMLWriter w = writer();
  w.maximumEmbeddedImageBytes = std::int64_t{1} << 40;
  EXPECT_EQ(source(w, "huge.png"), fileURL("huge.png"));
  w.maximumEmbeddedImageBytes = -1;
  EXPECT_EQ(source(w, "a.png"), fileURL("a.png"));
}

TEST_F(ImageSource, OnePageSharesOneBudgetAndReadsEachImageOnce) {
  MarkdownHTMLWriter w = writer();
  std::u16string page;
  ImageEmbedding images(w, page, 2500);
  images.appendSource(u"a.png");
  root.write("docs/a.png", "changed");  // a second reference copies what was read first
  page += u' ';
  images.appendSource(u"./a.png");
  page += u' ';
  images.appendSource(u"exact.png");  // 500 bytes left: too big, linked
  page += u' ';
  images.appendSource(u"link-in.png");  // 1000 more bytes would exceed the budget
  page += u' ';
  images.appendSource(u"images/b.PNG");  // 5 bytes still fit
  std::string a = dataURL("image/png", pngBytes);
  EXPECT_EQ(utf8(page), a + " " + a + " " + fileURL("exact.png") + " " + fileURL("link-in.png") + " " +
                            dataURL("image/png", "upper"));
}

TEST_F(ImageSource, PageBudgetIs64MiB) {
  std::string big(std::size_t{33} << 20, 'b');
  root.write("docs/big.png", big);
  MarkdownHTMLWriter w = writer();
  w.maximumEmbeddedImageBytes = std::int64_t{40} << 20;
  std::vector<ExportBlock> blocks;
  for (int i = 0; i < 3; ++i) blocks.push_back(ExportBlock::Image{u"big.png", u""});
  std::u16string page = w.html(ExportDocument{std::move(blocks)});
  std::u16string linked = u"<img src=\"" + u16(fileURL("big.png")) + u"\"";
  std::size_t embedded = 0;
  for (std::size_t at = page.find(u"data:image/png"); at != std::u16string::npos; at = page.find(u"data:image/png", at + 1))
    ++embedded;
  EXPECT_EQ(embedded, 1u);
  EXPECT_NE(page.find(linked), std::u16string::npos);
  EXPECT_NE(page.find(linked, page.find(linked) + 1), std::u16string::npos);
}

// The file read is the file checked: a link swapped between the check and the read, again and
// again, never makes a page embed the file outside the folder.
TEST_F(ImageSource, ALinkSwappedDuringPreviewsNeverEmbedsAFileOutside) {
  const std::string flip = docs + "/flip.png", spare = docs + "/flip.tmp";
  std::filesystem::create_symlink("a.png", flip);
  std::atomic<bool> done{false};
  std::thread flipper([&] {
    for (bool out = true; !done; out = !out) {
      std::error_code ignored;
      std::filesystem::remove(spare, ignored);
      std::filesystem::create_symlink(out ? root / "outside.png" : std::string("a.png"), spare, ignored);
      std::filesystem::rename(spare, flip, ignored);  // atomic: flip.png is always a link
    }
  });
  const std::string outside = dataURL("image/png", "OUTSIDE");
  std::size_t embeddedOutside = 0;
  for (int i = 0; i < 1000; ++i) embeddedOutside += source(writer(), "flip.png") == outside;
  done = true;
  flipper.join();
  EXPECT_EQ(embeddedOutside, 0u);
}

TEST_F(ImageSource, ImageTagEscapesEveryValue) {
  MarkdownHTMLWriter w = writer();
  std::vector<ExportBlock> blocks{ExportBlock::Image{u"x\".png?a=1&b='2'", u"<alt>"}, ExportBlock::Image{u"a.png", u""}};
  EXPECT_EQ(body(w, std::move(blocks)),
            "<figure><img src=\"x&quot;.png?a=1&amp;b=&#39;2&#39;\" alt=\"&lt;alt&gt;\" loading=\"lazy\">"
            "<figcaption>&lt;alt&gt;</figcaption></figure>\n<figure><img src=\"" +
                dataURL("image/png", pngBytes) + "\" alt=\"\" loading=\"lazy\"></figure>\n");
}

TEST(ImageSourceRules, MimeTypesByLowerCasedExtension) {
  struct Case {
    std::string path;
    std::string type;
  };
  const Case cases[] = {
      {"/a/x.png", "image/png"},       {"/a/x.JPG", "image/jpeg"},     {"/a/x.jpeg", "image/jpeg"},
      {"/a/x.Gif", "image/gif"},       {"/a/x.webp", "image/webp"},    {"/a/x.svg", "image/svg+xml"},
      {"/a/x.heic", "image/heic"},     {"/a/x.tif", "image/tiff"},     {"/a/x.TIFF", "image/tiff"},
      {"/a/x.bmp", "image/bmp"},       {"/a/x.avif", "image/avif"},    {"/a/x.tar.png", "image/png"},
      {"/a/x.txt", "application/octet-stream"}, {"/a/x", "application/octet-stream"},
      {"/a.png/x", "application/octet-stream"},  {"/a/x.", "application/octet-stream"},
  };
  for (const Case& c : cases) EXPECT_EQ(MarkdownHTMLWriter::mimeType(URL::fileURL(c.path)), c.type) << c.path;
}

TEST(ImageSourceRules, ContainmentComparesWholeFolderNames) {
  TemporaryFolder root;
  root.write("docs/a.png", "x");
  root.write("docs2/a.png", "x");
  root.write("docs/n.txt", "x");
  URL folder = URL::fileURL(root / "docs", true);
  URL folderWithoutSlash = URL::fileURL(root / "docs");
  EXPECT_TRUE(MarkdownHTMLWriter::isAllowedImage(URL::fileURL(root / "docs/a.png"), folder));
  EXPECT_TRUE(MarkdownHTMLWriter::isAllowedImage(URL::fileURL(root / "docs/a.png"), folderWithoutSlash));
  EXPECT_FALSE(MarkdownHTMLWriter::isAllowedImage(URL::fileURL(root / "docs2/a.png"), folder));
  EXPECT_FALSE(MarkdownHTMLWriter::isAllowedImage(URL::fileURL(root / "docs/../docs2/a.png"), folder));
  EXPECT_FALSE(MarkdownHTMLWriter::isAllowedImage(URL::fileURL(root / "docs/n.txt"), folder));
  EXPECT_FALSE(MarkdownHTMLWriter::isAllowedImage(folder, folder));
}

}  // namespace
