#include "DockIconSupport/DockIconState.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "TestSupport.hpp"

namespace {

const std::string validFile =
    R"({"version":1,"source":"app","artwork":"current","followsSystemAccent":false,"darkFollowsSystemAccent":true,)"
    R"("light":{"red":0.2,"green":0.4,"blue":0.8},"dark":{"red":0.9,"green":0.5,"blue":0.1}})";

const DockIconState validState(DockIconColorSource::app, DockIconArtwork::current, false, true, {0.2, 0.4, 0.8},
                               {0.9, 0.5, 0.1});

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

struct FileCase {
  const char* name;
  std::string contents;
  bool accepted;
  friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

class DockIconStateFile : public testing::TestWithParam<FileCase> {};

TEST_P(DockIconStateFile, ReadsOnlyCompleteValidStates) {
  TemporaryFolder folder;
  writeFile(folder / "DockIcon.json", GetParam().contents);
  auto state = DockIconState::read(folder / "DockIcon.json");
  EXPECT_EQ(state.has_value(), GetParam().accepted);
}

const std::string v = validFile;
INSTANTIATE_TEST_SUITE_P(
    DockIcon, DockIconStateFile,
    testing::Values(
        FileCase{"valid", v, true},
        FileCase{"reordered_and_spaced",
                 R"( { "dark" : {"blue":0.1,"green":0.5,"red":0.9}, "light":{"blue":0.8,"red":0.2,"green":0.4},
                   "darkFollowsSystemAccent":true, "followsSystemAccent":false, "artwork":"classic",
                   "source":"original", "version":1 } )",
                 true},
        FileCase{"padded_to_4095_bytes", v + std::string(4095 - v.size(), ' '), true},
        FileCase{"padded_to_4096_bytes", v + std::string(4096 - v.size(), ' '), false},
        FileCase{"version_2", replaced(v, R"("version":1)", R"("version":2)"), false},
        FileCase{"version_0", replaced(v, R"("version":1)", R"("version":0)"), false},
        FileCase{"version_as_string", replaced(v, R"("version":1)", R"("version":"1")"), false},
        FileCase{"version_fractional", replaced(v, R"("version":1)", R"("version":1.5)"), false},
        FileCase{"version_huge", replaced(v, R"("version":1)", R"("version":18446744073709551615)"), false},
        FileCase{"component_above_one", replaced(v, R"("red":0.2)", R"("red":1.0000001)"), false},
        FileCase{"component_negative", replaced(v, R"("blue":0.1)", R"("blue":-0.5)"), false},
        FileCase{"component_tiny_negative", replaced(v, R"("blue":0.1)", R"("blue":-4.9e-324)"), false},
        FileCase{"component_negative_zero", replaced(v, R"("blue":0.1)", R"("blue":-0.0)"), true},
        FileCase{"components_exactly_0_and_1",
                 replaced(replaced(v, R"("red":0.2)", R"("red":0)"), R"("green":0.4)", R"("green":1)"), true},
        FileCase{"component_overflowing", replaced(v, R"("red":0.2)", R"("red":1e999)"), false},
        FileCase{"component_as_string", replaced(v, R"("red":0.2)", R"("red":"0.2")"), false},
        FileCase{"missing_dark_follows", replaced(v, R"("darkFollowsSystemAccent":true,)", ""), false},
        FileCase{"missing_colour_key", replaced(v, R"("green":0.5,)", ""), false},
        FileCase{"null_value", replaced(v, R"("followsSystemAccent":false)", R"("followsSystemAccent":null)"), false},
        FileCase{"null_colour", replaced(v, R"("dark":{"red":0.9,"green":0.5,"blue":0.1})", R"("dark":null)"), false},
        FileCase{"boolean_as_number", replaced(v, R"("followsSystemAccent":false)", R"("followsSystemAccent":0)"),
                 false},
        FileCase{"source_case_changed", replaced(v, R"("source":"app")", R"("source":"System")"), false},
        FileCase{"artwork_unknown", replaced(v, R"("artwork":"current")", R"("artwork":"modern")"), false},
        FileCase{"extra_keys_both_levels",
                 replaced(replaced(v, R"("version":1)", R"("version":1,"comment":[1,2])"), R"("blue":0.8)",
                          R"("blue":0.8,"alpha":7)"),
                 true},
        FileCase{"top_level_array", "[" + v + "]", false},
        FileCase{"truncated", v.substr(0, v.size() - 1), false},
        FileCase{"empty", "", false},
        FileCase{"invalid_utf8", replaced(v, R"("version":1)", "\"version\":1,\"x\":\"\xff\""), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DockIconStateRead, DecodesEveryField) {
  TemporaryFolder folder;
  writeFile(folder / "DockIcon.json", validFile);
  EXPECT_EQ(DockIconState::read(folder / "DockIcon.json"), validState);
}

TEST(DockIconStateRead, RefusesWhatIsNotASmallRegularFile) {
  TemporaryFolder folder;
  // A sparse file of 10 GB: refused by its size, without reading it.
  std::string huge = folder / "huge.json";
  int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 10LL << 30), 0);
  ::close(fd);
  ASSERT_EQ(::symlink("/dev/zero", (folder / "zero.json").c_str()), 0);
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0644), 0);  // no writer: a blocking open would hang
  std::filesystem::create_directory(folder / "directory.json");
  for (const char* name : {"huge.json", "zero.json", "fifo.json", "directory.json", "missing.json"})
    EXPECT_FALSE(DockIconState::read(folder / name)) << name;
}

TEST(DockIconStateWrite, WritesCompactJSONInFieldOrderAndReadsItBack) {
  TemporaryFolder folder;
  std::string path = folder / "Library/Application Support/x.y/DockIcon.json";  // folders created
  validState.write(path);
  EXPECT_EQ(readFile(path), validFile);
  EXPECT_EQ(DockIconState::read(path), validState);
}

TEST(DockIconStateWrite, ReplacesTheFileInOneStep) {
  TemporaryFolder folder;
  std::string path = folder / "DockIcon.json";
  writeFile(path, "old");
  // A second name for the old file keeps the old contents: the new file arrives by rename,
  // never by rewriting the old one in place.
  ASSERT_EQ(::link(path.c_str(), (folder / "old-link").c_str()), 0);
  validState.write(path);
  EXPECT_EQ(readFile(folder / "old-link"), "old");
  EXPECT_EQ(readFile(path), validFile);
  std::size_t entries = 0;
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.path)) ++entries;
  EXPECT_EQ(entries, 2u) << "no temporary file is left behind";
}

TEST(DockIconStateWrite, InvalidStateWritesNothingAndReportsNothing) {
  TemporaryFolder folder;
  std::string path = folder / "DockIcon.json";
  writeFile(path, validFile);
  DockIconState invalid = validState;
  invalid.dark.red = 2;
  EXPECT_NO_THROW(invalid.write(path));
  DockIconState wrongVersion = validState;
  wrongVersion.version = 2;
  EXPECT_NO_THROW(wrongVersion.write(folder / "new/DockIcon.json"));
  EXPECT_EQ(readFile(path), validFile);
  EXPECT_FALSE(std::filesystem::exists(folder / "new"));
}

TEST(DockIconStateWrite, ReportsFileErrors) {
  TemporaryFolder folder;
  writeFile(folder / "file", "x");
  EXPECT_THROW(validState.write(folder / "file/sub/DockIcon.json"), std::system_error);
}

TEST(DockIconState, InitializerDefaultsDarkFollowingToLightFollowing) {
  DockIconState state(DockIconColorSource::system, DockIconArtwork::classic, true, std::nullopt, {}, {});
  EXPECT_EQ(state.version, 1);
  EXPECT_TRUE(state.darkFollowsSystemAccent);
  EXPECT_NE(state.encoded().find(R"("followsSystemAccent":true,"darkFollowsSystemAccent":true)"), std::string::npos);
  EXPECT_FALSE(DockIconState(DockIconColorSource::app, DockIconArtwork::current, false, std::nullopt, {}, {})
                   .darkFollowsSystemAccent);
}

TEST(DockIconState, UsesSystemAccentLooksOnlyAtTheFlagForTheAppearance) {
  DockIconState state(DockIconColorSource::app, DockIconArtwork::current, false, true, {}, {});
  EXPECT_TRUE(state.usesSystemAccent(true));
  EXPECT_FALSE(state.usesSystemAccent(false));
}

TEST(DockIconState, FileURLAndNotificationName) {
  EXPECT_EQ(DockIconState::fileURL("/Users/a", "x.y"), "/Users/a/Library/Application Support/x.y/DockIcon.json");
  EXPECT_EQ(DockIconState::fileURL("/Users/a/", "x.y"), "/Users/a/Library/Application Support/x.y/DockIcon.json");
  EXPECT_EQ(DockIconState::changedNotification, std::string(QUORVEL_HOST_BUNDLE_ID) + ".dockIconChanged");
}

TEST(DockIconState, ChoicesRoundTripTheirRawValuesExactly) {
  for (auto source : DockIconColorSource::allCases)
    EXPECT_EQ(DockIconColorSource::init(source.rawValue()), source);
  for (auto artwork : DockIconArtwork::allCases) EXPECT_EQ(DockIconArtwork::init(artwork.rawValue()), artwork);
  EXPECT_FALSE(DockIconColorSource::init("App"));
  EXPECT_FALSE(DockIconArtwork::init(" current"));
  EXPECT_EQ(DockIconColorSource::defaultsKey, "appearance.dockIcon.source");
  EXPECT_EQ(DockIconArtwork::defaultsKey, "appearance.dockIcon.artwork");
}

TEST(DockIconRGB, ValidOnlyForFiniteComponentsWithinUnitRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const double tinyNegative = -std::numeric_limits<double>::denorm_min();
  struct Case {
    DockIconRGB color;
    bool valid;
  };
  for (auto [color, valid] : {Case{{0, 0, 0}, true}, Case{{1, 1, 1}, true}, Case{{-0.0, 0.5, 1}, true},
                              Case{{nan, 0, 0}, false}, Case{{0, infinity, 0}, false}, Case{{0, 0, -infinity}, false},
                              Case{{tinyNegative, 0, 0}, false}, Case{{0, std::nextafter(1.0, 2.0), 0}, false}})
    EXPECT_EQ(color.isValid(), valid) << color.red << " " << color.green << " " << color.blue;
}

}  // namespace
