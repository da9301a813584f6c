// quorvel-dock as a person runs it, with the plug-in bundle the build made.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cairo.h>

#include <cstdlib>
#include <string>

#include "DockIconSupport/TestSupport.hpp"

namespace {

const std::string dock = std::string(QUORVEL_BINARY_DIR) + "/tools/quorvel-dock";

int run(const std::string& arguments) {
  int status = std::system((dock + " " + arguments + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(QuorvelDockIconPluginDock, WritesTheTileOnceAtTheRequestedSize) {
  TemporaryFolder folder;
  std::string output = folder / "icon.png";
  ASSERT_EQ(run("--once --size 64 --seconds 20 --output '" + output + "'"), 0);
  cairo_surface_t* picture = cairo_image_surface_create_from_png(output.c_str());
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(picture), 64);
  EXPECT_EQ(cairo_image_surface_get_height(picture), 64);
  cairo_surface_destroy(picture);
}

TEST(QuorvelDockIconPluginDock, ReportsUsageAndLoadingErrors) {
  TemporaryFolder folder;
  EXPECT_EQ(run("--help"), 0);
  EXPECT_EQ(run("--size 3"), 2);
  EXPECT_EQ(run("--seconds"), 2);
  EXPECT_EQ(run("--bogus"), 2);
  EXPECT_EQ(run("--once '" + (folder / "missing.docktileplugin") + "'"), 1);
  std::filesystem::create_directories(folder / "Empty.docktileplugin/Contents");
  EXPECT_EQ(run("--once '" + (folder / "Empty.docktileplugin") + "'"), 1) << "no principal class";
}

}  // namespace
