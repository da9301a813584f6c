#include <gtest/gtest.h>

#include "platform/Regex.hpp"

namespace {

TEST(Regex, GroupsInUTF16UnitsAndGroupsThatTookNoPart) {
  Regex regex(u"(\\d+)(x)?");
  std::u16string text = u"é12 \U0001F600345x";
  auto matches = regex.allMatches(text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].range(), (TextRange{1, 2}));
  EXPECT_FALSE(matches[0].groups[2].found());
  EXPECT_EQ(matches[0].group(text, 2), u"");
  EXPECT_EQ(matches[1].range(), (TextRange{6, 4}));
  EXPECT_EQ(matches[1].group(text, 1), u"345");
}

TEST(Regex, OptionsAndInvalidPatterns) {
  EXPECT_TRUE(Regex(u"<summary>", Regex::caseInsensitive).firstMatch(u"<SUMMARY>"));
  EXPECT_FALSE(Regex(u"<summary>").firstMatch(u"<SUMMARY>"));
  EXPECT_EQ(Regex(u"^b", Regex::anchorsMatchLines).allMatches(u"a\nb\nb").size(), 2u);
  EXPECT_TRUE(Regex(u"a.b", Regex::dotMatchesLineSeparators).firstMatch(u"a\nb"));
  Regex broken(u"(unclosed");
  EXPECT_FALSE(broken.isValid());
  EXPECT_TRUE(broken.allMatches(u"(unclosed").empty());
}

TEST(Regex, EmptyMatchesAdvanceAndReplaceKeepsTheRest) {
  EXPECT_EQ(Regex(u"x*").allMatches(u"ab").size(), 3u);
  Regex regex(u"<(b|i)>");
  auto out = regex.replacingMatches(u"1<b>2<i>3", [](const RegexMatch& m, std::u16string_view text) {
    return u"[" + std::u16string(m.group(text, 1)) + u"]";
  });
  EXPECT_EQ(out, u"1[b]2[i]3");
  EXPECT_EQ(regex.firstMatch(u"<b><i>", 1)->range(), (TextRange{3, 3}));
  // An empty match at the start still takes the transform's text.
  EXPECT_EQ(Regex(u"^").replacingMatches(u"ab", [](const RegexMatch&, std::u16string_view) { return u">"; }),
            u">ab");
}

TEST(Regex, TimeLimitEndsACatastrophicSearch) {
  Regex regex(u"(a+)+b");
  regex.setTimeLimit(5);
  std::u16string text(40, u'a');
  bool completed = regex.enumerateMatches(text, [](const RegexMatch&) { return true; });
  EXPECT_FALSE(completed);
}

}  // namespace
