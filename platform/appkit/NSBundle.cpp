#include "platform/appkit/NSBundle.hpp"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/FileSystem.hpp"

namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<NSBundle>> bundles;
};

Registry& registry() {
  static Registry* instance = new Registry();  // bundles stay loaded for the life of the process
  return *instance;
}

}  // namespace

std::shared_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path) {
  if (path.empty()) return nullptr;
  std::string standardized = FileSystem::standardized(path);
  auto& r = registry();
  std::lock_guard guard(r.lock);
  if (auto found = r.bundles.find(standardized); found != r.bundles.end()) return found->second;
  if (!FileSystem::isDirectory(standardized)) return nullptr;
  bool flat = !FileSystem::isDirectory(FileSystem::appendingPathComponent(standardized, "Contents"));
  std::string infoPath = FileSystem::appendingPathComponent(standardized, flat ? "Info.plist" : "Contents/Info.plist");
  auto info = PropertyList::readDictionary(infoPath).value_or(PropertyListDictionary{});
  std::shared_ptr<NSBundle> bundle(new NSBundle(standardized, flat, std::move(info)));
  r.bundles.emplace(standardized, bundle);
  return bundle;
}

std::shared_ptr<NSBundle> NSBundle::bundleContainingAddress(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || !info.dli_fname) return nullptr;
  std::string library = FileSystem::resolvingSymlinks(info.dli_fname);
  std::string folder = FileSystem::deletingLastPathComponent(library);
  if (FileSystem::lastPathComponent(folder) == "MacOS") {
    std::string contents = FileSystem::deletingLastPathComponent(folder);
    if (FileSystem::lastPathComponent(contents) == "Contents")
      return bundleWithPath(FileSystem::deletingLastPathComponent(contents));
  }
  return bundleWithPath(folder);
}

std::optional<std::string> NSBundle::resourcePath() const {
  return flat_ ? path_ : FileSystem::appendingPathComponent(path_, "Contents/Resources");
}

std::optional<std::string> NSBundle::executablePath() const {
  auto name = PropertyList::string(info_, "CFBundleExecutable");
  if (!name || name->empty() || name->find('/') != std::string::npos) return std::nullopt;
  return FileSystem::appendingPathComponent(path_, flat_ ? *name : "Contents/MacOS/" + *name);
}

std::optional<std::string> NSBundle::bundleIdentifier() const { return PropertyList::string(info_, "CFBundleIdentifier"); }

std::optional<std::string> NSBundle::principalClassName() const { return PropertyList::string(info_, "NSPrincipalClass"); }

std::shared_ptr<NSObject> NSBundle::instantiatePrincipalClass() {
  auto executable = executablePath();
  auto className = principalClassName();
  if (!executable || !className) return nullptr;
  {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    if (!library_) library_ = ::dlopen(executable->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) return nullptr;
  }
  auto factory = reinterpret_cast<NSClassFactory>(::dlsym(library_, NSClassFactorySymbol(*className).c_str()));
  if (!factory) return nullptr;
  return std::shared_ptr<NSObject>(factory());
}
