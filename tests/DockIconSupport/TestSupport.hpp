// A private folder per test, removed afterwards, and small file helpers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/appkit/CFPreferences.hpp"
#include "platform/appkit/PropertyList.hpp"
#include "platform/appkit/UserDatabase.hpp"

struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dockicon-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string operator/(const std::string& relative) const { return (path / relative).string(); }
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A home folder whose global preferences the test controls, standing in for the user database.
struct PreferencesHome {
  TemporaryFolder home;
  PreferencesHome() { UserDatabase::replaceEntryForTesting(std::optional<std::string>(home.path.string())); }
  ~PreferencesHome() { UserDatabase::replaceEntryForTesting(std::nullopt); }
  void set(const PropertyListDictionary& values, bool binary = false) const {
    writeFile(CFPreferences::globalDomainPath(home.path.string()),
              binary ? PropertyList::binary(values) : PropertyList::xml(values));
    CFPreferencesSynchronize(kCFPreferencesAnyApplication, kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
  }
};

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/appkit/Graphics.hpp"
#include "platform/appkit/RunLoop.hpp"
#include "platform/appkit/SerialWorker.hpp"

// A PNG of premultiplied RGBA pixels, top row first.
inline void writePNG(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(rgba);
  auto image = CGImage::create(width, height, 8, 32, width * 4, CGImageAlphaInfo::premultipliedLast,
                               *CGDataProviderCreateWithData(bytes), false);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  cairo_surface_write_to_png(image->surface(), path.c_str());
}

inline std::vector<std::uint8_t> solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                       std::uint8_t a) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < width * height; ++i) bytes.insert(bytes.end(), {r, g, b, a});
  return bytes;
}

// A complete artwork set of one size: transparent overlays and shadows, an opaque mask, and
// originals of one flat colour each.
inline void writeArtwork(const std::string& folder, int size) {
  writePNG(folder + "/Mask.png", size, size, solid(size, size, 255, 255, 255, 255));
  std::uint8_t shade = 40;
  for (const char* base : {"Default", "Dark", "Classic-Default", "Classic-Dark"}) {
    writePNG(folder + "/" + base + "-Overlay.png", size, size, solid(size, size, 0, 0, 0, 0));
    writePNG(folder + "/" + base + "-Shadow.png", size, size, solid(size, size, 0, 0, 0, 0));
    writePNG(folder + "/" + base + "-Original.png", size, size, solid(size, size, shade, 200, 255 - shade, 255));
    shade += 50;
  }
}

// Runs the main loop until the condition holds; false when it did not within the time.
inline bool runMainLoopUntil(const std::function<bool()>& condition, int milliseconds = 60000) {
  return NSRunLoop::main().runUntil(1e300, condition, std::chrono::milliseconds(milliseconds));
}

// Runs the main loop until the work in flight is done: no job queued or under way on a worker,
// and no task waiting on the main thread. The workers are asked first: a job posts its result
// before it counts as finished.
// A worker's count drops after the main loop has woken for what the job posted, and nothing
// wakes the loop for the count itself, so the loop is polled rather than waited on.
inline bool runUntilDrained() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  do {
    NSRunLoop::main().runPending();
    if (SerialWorker::unfinishedJobsForTesting() == 0 && NSRunLoop::main().queuedTaskCount() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}
