#include <gtest/gtest.h>

#include <cstdlib>

#include "preview/QuickLookPreviewSettings.hpp"

namespace {

// A valid file, with one member replaced by `patch` (a JSON merge patch; null removes).
std::string settingsJSON(const std::string& patch = "{}") {
  QuickLookPreviewSettings settings;
  settings.style.colorScheme = MarkdownHTMLStyle::ColorScheme::dark;
  nlohmann::json json = nlohmann::json::parse(settings.encode().dump());
  json.merge_patch(nlohmann::json::parse(patch));
  return json.dump();
}

TEST(PreviewSettingsDecoding, StrictMembersTypesAndRawValues) {
  struct Case {
    const char* patch;
    bool decodes;
  };
  const Case cases[] = {
      {"{}", true},
      {R"({"extra": [1, 2], "style": {"unknown": true}})", true},
      {R"({"style": {"fontFamily": "mono"}})", false},
      {R"({"style": {"fontFamily": "Serif"}})", true},
      {R"({"style": {"colorScheme": "Automatic"}})", false},
      {R"({"style": {"fontSize": "16"}})", false},
      {R"({"style": {"fontSize": null}})", false},
      {R"({"style": {"dark": null}})", false},
      {R"({"style": {"light": {"accent": null}}})", false},
      {R"({"style": {"light": {"accent": 255}}})", false},
      {R"({"version": "1"})", false},
      {R"({"version": 1.5})", false},
      {R"({"version": null})", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QuickLookPreviewSettings::fromJSON(settingsJSON(c.patch)).has_value(), c.decodes) << c.patch;
  for (const char* broken : {"", "{", "[]", "null", "{\"version\":1}", "\xFF"})
    EXPECT_FALSE(QuickLookPreviewSettings::fromJSON(broken)) << broken;
}

TEST(PreviewSettingsDecoding, ValuesAreTakenAsTheyAre) {
  auto settings = QuickLookPreviewSettings::fromJSON(settingsJSON(
      R"({"version": 7, "style": {"fontSize": 18, "widthFraction": 0.1, "lineHeight": -3,
          "light": {"accent": "red"}}})"));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->version, 7);
  EXPECT_EQ(settings->style.fontSize, 18.0);
  EXPECT_EQ(settings->style.widthFraction, 0.1);
  EXPECT_EQ(settings->style.lineHeight, -3.0);
  EXPECT_EQ(settings->style.light.accent, "red");
}

TEST(PreviewSettingsEncoding, MembersInDeclaredOrderAndRoundTrip) {
  QuickLookPreviewSettings settings;
  std::string json = settings.encode().dump();
  EXPECT_EQ(json.rfind(R"({"version":1,"style":{"fontFamily":"Mono","fontSize":16.0,"lineHeight":1.6,)", 0), 0u)
      << json;
  EXPECT_LT(json.find("\"background\""), json.find("\"tableBorder\""));
  EXPECT_EQ(QuickLookPreviewSettings::fromJSON(json), settings);
}

TEST(PreviewSettingsDefaults, FallbackStyleFollowsTheViewer) {
  MarkdownHTMLStyle fallback = MarkdownHTMLStyle::fallback();
  EXPECT_EQ(fallback.colorScheme, MarkdownHTMLStyle::ColorScheme::automatic);
  EXPECT_EQ(fallback.fontFamily, MarkdownHTMLStyle::FontFamily::mono);
  EXPECT_EQ(fallback.light.accent, "D9483B");
  EXPECT_EQ(fallback.dark.background, "1E1E1E");
  EXPECT_EQ(MarkdownHTMLStyle().colorScheme, MarkdownHTMLStyle::ColorScheme::light);
}

TEST(PreviewSettingsLocation, ContainerFromTheConfigurationFolder) {
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(QuickLookPreviewSettings::sharedFileURL(),
            "/cfg/quorvel/Library/Application Support/QuickLookPreviewSettings.json");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(QuickLookPreviewSettings::sharedFileURL(),
            "/home/u/.config/quorvel/Library/Application Support/QuickLookPreviewSettings.json");
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  EXPECT_FALSE(QuickLookPreviewSettings::sharedFileURL());
}

}  // namespace
