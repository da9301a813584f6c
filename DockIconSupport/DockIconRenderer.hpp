// Produces the Dock icon images on the main thread: finds the artwork, caches finished images
// and hands decoding and tinting to its worker.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "DockIconSupport/DockIconChoices.hpp"
#include "DockIconSupport/DockIconRGB.hpp"
#include "DockIconSupport/DockIconRaster.hpp"
#include "DockIconSupport/DockIconRenderWorker.hpp"

class NSBundle;
class NSImage;

class DockIconRenderer : public std::enable_shared_from_this<DockIconRenderer> {
 public:
  // Called on the main thread with the image, or none.
  using Completion = std::function<void(std::shared_ptr<NSImage>)>;

  static constexpr std::size_t cacheLimit = 12;
  static constexpr const char* resourceBundleName = "Quorvel_DockIconSupport.bundle";

  // The renderer for the artwork of the bundle holding the calling code (the plug-in bundle).
  // Never fails: without artwork every request yields none.
  static std::shared_ptr<DockIconRenderer> init(const NSBundle& bundle);

  // The artwork tinted with the colour, for the appearance. A cancelled task yields none. The
  // completion runs at once when the image is cached or the colour invalid, else later on the
  // main thread; a renderer destroyed meanwhile never calls it.
  void image(DockIconRGB color, bool isDark, DockIconArtwork artwork, int pixelSize, TaskHandle task,
             Completion completion);

  // The untinted artwork for the appearance.
  void originalImage(DockIconArtwork artwork, bool isDark, int pixelSize, TaskHandle task, Completion completion);

  const std::optional<std::string>& artworkDirectory() const { return worker_->directory(); }
  std::size_t cachedImageCount() const { return images_.size(); }

  // The base name of the layers for an artwork and appearance.
  static std::string baseName(DockIconArtwork artwork, bool isDark);

  explicit DockIconRenderer(std::optional<std::string> directory);

 private:
  std::shared_ptr<NSImage> store(const DockIconRaster& raster, const std::string& key);
  // Brings a worker result back to the main thread.
  DockIconRenderWorker::Completion onMainThread(std::string key, TaskHandle task, Completion completion);

  std::unordered_map<std::string, std::shared_ptr<NSImage>> images_;
  std::unique_ptr<DockIconRenderWorker> worker_;
};
