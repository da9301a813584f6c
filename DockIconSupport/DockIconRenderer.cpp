#include "DockIconSupport/DockIconRenderer.hpp"

#include <charconv>

#include "platform/FileSystem.hpp"
#include "platform/appkit/Graphics.hpp"
#include "platform/appkit/NSBundle.hpp"
#include "platform/appkit/NSImage.hpp"
#include "platform/appkit/RunLoop.hpp"

namespace {

// The shortest decimal form that reads back as the same double.
std::string exact(double value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::optional<std::string> findArtworkDirectory(const NSBundle& bundle) {
  std::string base = bundle.resourcePath().value_or(bundle.bundlePath());
  auto resources = NSBundle::bundleWithPath(FileSystem::appendingPathComponent(base, DockIconRenderer::resourceBundleName));
  const NSBundle& holder = resources ? *resources : bundle;
  auto r = holder.resourcePath();
  if (!r) return std::nullopt;
  for (const std::string& candidate : {*r, FileSystem::appendingPathComponent(*r, "Resources")})
    if (FileSystem::exists(FileSystem::appendingPathComponent(candidate, "Mask.png"))) return candidate;
  return std::nullopt;
}

}  // namespace

DockIconRenderer::DockIconRenderer(std::optional<std::string> directory)
    : worker_(std::make_unique<DockIconRenderWorker>(std::move(directory))) {}

std::shared_ptr<DockIconRenderer> DockIconRenderer::init(const NSBundle& bundle) {
  NSAssertMainThread("DockIconSupport/DockIconRenderer");
  return std::make_shared<DockIconRenderer>(findArtworkDirectory(bundle));
}

std::string DockIconRenderer::baseName(DockIconArtwork artwork, bool isDark) {
  return std::string(artwork == DockIconArtwork::classic ? "Classic-" : "") + (isDark ? "Dark" : "Default");
}

void DockIconRenderer::image(DockIconRGB color, bool isDark, DockIconArtwork artwork, int pixelSize, TaskHandle task,
                             Completion completion) {
  NSAssertMainThread("DockIconSupport/DockIconRenderer");
  if (!color.isValid()) return completion(nullptr);
  std::string name = baseName(artwork, isDark);
  std::string key = name + ":" + exact(color.red) + ":" + exact(color.green) + ":" + exact(color.blue) + ":" +
                    std::to_string(pixelSize);
  if (auto found = images_.find(key); found != images_.end()) return completion(found->second);
  worker_->render(name, color, pixelSize, task, onMainThread(key, task, std::move(completion)));
}

void DockIconRenderer::originalImage(DockIconArtwork artwork, bool isDark, int pixelSize, TaskHandle task,
                                     Completion completion) {
  NSAssertMainThread("DockIconSupport/DockIconRenderer");
  std::string name = baseName(artwork, isDark) + "-Original";
  std::string key = name + ":" + std::to_string(pixelSize);
  if (auto found = images_.find(key); found != images_.end()) return completion(found->second);
  worker_->load(name, pixelSize, task, onMainThread(key, task, std::move(completion)));
}

DockIconRenderWorker::Completion DockIconRenderer::onMainThread(std::string key, TaskHandle task,
                                                                Completion completion) {
  std::weak_ptr<DockIconRenderer> weakSelf = weak_from_this();
  return [weakSelf, key = std::move(key), task, completion = std::move(completion)](DockIconRenderWorker::Raster raster) {
    NSRunLoop::main().perform([weakSelf, key, task, completion, raster = std::move(raster)] {
      auto self = weakSelf.lock();
      if (!self) return;
      if (!raster || task.isCancelled()) return completion(nullptr);
      completion(self->store(*raster, key));
    });
  };
}

std::shared_ptr<NSImage> DockIconRenderer::store(const DockIconRaster& raster, const std::string& key) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(raster.bytes);
  auto provider = CGDataProviderCreateWithData(bytes);
  if (!provider) return nullptr;
  auto bitmap = CGImage::create(static_cast<std::size_t>(raster.width), static_cast<std::size_t>(raster.height), 8, 32,
                                static_cast<std::size_t>(raster.width) * 4, CGImageAlphaInfo::premultipliedLast,
                                *provider, true);
  if (!bitmap) return nullptr;
  // The artwork fills the central 412 x 412 points of a 512-point canvas, whatever its pixel size.
  auto image = NSImage::imageWithSize({512, 512}, false, [bitmap](NSRect) {
    if (auto* context = NSGraphicsContext::currentContext()) CGContextDrawImage(*context, {{50, 50}, {412, 412}}, *bitmap);
    return true;
  });
  if (images_.size() >= cacheLimit) images_.clear();
  images_[key] = image;
  return image;
}
