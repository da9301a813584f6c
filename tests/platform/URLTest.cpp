#include <gtest/gtest.h>

#include "platform/Base64.hpp"
#include "platform/URL.hpp"

namespace {

TEST(URLParsing, EncodesWhatRFC3986DisallowsAndRejectsTheRest) {
  struct Case {
    const char* input;
    const char* expected;  // nullptr: no URL
  };
  const Case cases[] = {
      {"https://example.com/a b", "https://example.com/a%20b"},
      {"https://example.com/é", "https://example.com/%C3%A9"},
      {"docs/read me.md", "docs/read%20me.md"},
      {"#section", "#section"},
      {"a#b#c", "a#b%23c"},
      {"img[1].png", "img%5B1%5D.png"},
      {"http://[::1]:8080/x", "http://[::1]:8080/x"},
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"", ""},
      {"100%zz", nullptr},
      {"http://host:port/", nullptr},
  };
  for (const auto& c : cases) {
    auto url = URL::parse(std::string_view(c.input));
    if (c.expected == nullptr) {
      EXPECT_FALSE(url) << c.input;
    } else {
      ASSERT_TRUE(url) << c.input;
      EXPECT_EQ(url->absoluteString(), c.expected);
    }
  }
}

TEST(URLParsing, SchemesPathsAndResolution) {
  auto file = URL::fileURL("/tmp/a b/é.md");
  EXPECT_EQ(file.absoluteString(), "file:///tmp/a%20b/%C3%A9.md");
  EXPECT_TRUE(file.isFileURL());
  EXPECT_EQ(file.path(), "/tmp/a b/é.md");
  EXPECT_EQ(URL::fileURL("/tmp/docs", true).absoluteString(), "file:///tmp/docs/");
  EXPECT_EQ(URL::parse(std::string_view("JavaScript:alert(1)"))->scheme(), "JavaScript");
  EXPECT_FALSE(URL::parse(std::string_view("images/a.png"))->scheme());
  auto resolved = URL::parse(std::string_view("../img/a.png"))->resolved(URL::fileURL("/tmp/docs/", true));
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->path(), "/tmp/img/a.png");
}

// A URL's text is shared between copies: each copy must keep it alive on its own.
TEST(URLValue, CopiesAndAssignmentsOutliveTheOriginal) {
  std::optional<URL> copy;
  {
    URL original = URL::fileURL("/tmp/a.md");
    copy = original;
    URL moved = std::move(original);
    EXPECT_EQ(moved, *copy);
  }
  EXPECT_EQ(copy->absoluteString(), "file:///tmp/a.md");
  URL other = URL::fileURL("/tmp/b.md");
  other = *copy;
  const URL& same = other;
  other = same;  // self-assignment keeps the text
  EXPECT_EQ(other.absoluteString(), "file:///tmp/a.md");
  copy.reset();
  EXPECT_EQ(other.absoluteString(), "file:///tmp/a.md");
}

TEST(PercentDecoding, MalformedEscapesAndInvalidUTF8GiveNothing) {
  EXPECT_EQ(percentDecoded("a%20b%2Fc"), "a b/c");
  EXPECT_EQ(percentDecoded("%2e%2E"), "..");
  EXPECT_FALSE(percentDecoded("100%"));
  EXPECT_FALSE(percentDecoded("%4"));
  EXPECT_FALSE(percentDecoded("%zz"));
  EXPECT_FALSE(percentDecoded("%FF"));
}

TEST(Base64, StandardAlphabetWithPadding) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(Base64::encode(input), expected);
    std::u16string page = u"x";
    Base64::appendEncoded(page, input);
    EXPECT_EQ(page, u"x" + std::u16string(expected.begin(), expected.end()));
  }
}

}  // namespace
