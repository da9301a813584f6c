// Bundles: folders with an information dictionary (Contents/Info.plist, or Info.plist in a flat
// bundle), resources (Contents/Resources, or the folder itself when flat) and an executable
// library (Contents/MacOS/<CFBundleExecutable>). Bundles are created once per path and kept, as
// the platform keeps them; the information dictionary is read when the bundle is created.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/appkit/NSObject.hpp"
#include "platform/appkit/PropertyList.hpp"

class NSBundle {
 public:
  // The bundle at a folder; none when the path is not a folder.
  static std::shared_ptr<NSBundle> bundleWithPath(const std::string& path);

  // The bundle whose executable library holds the address (found with dladdr): the library's
  // folder is Contents/MacOS inside the bundle, or the bundle itself when flat.
  static std::shared_ptr<NSBundle> bundleContainingAddress(const void* address);

  const std::string& bundlePath() const { return path_; }
  std::optional<std::string> resourcePath() const;
  std::optional<std::string> executablePath() const;
  const PropertyListDictionary& infoDictionary() const { return info_; }
  std::optional<std::string> bundleIdentifier() const;
  std::optional<std::string> principalClassName() const;

  // Loads the executable library (once) and creates the principal class through the factory
  // the library exports. None when anything is missing.
  std::shared_ptr<NSObject> instantiatePrincipalClass();

 private:
  NSBundle(std::string path, bool flat, PropertyListDictionary info)
      : path_(std::move(path)), flat_(flat), info_(std::move(info)) {}
  std::string path_;
  bool flat_;
  PropertyListDictionary info_;
  void* library_ = nullptr;
};
