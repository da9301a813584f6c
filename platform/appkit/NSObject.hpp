// The object runtime: reference-counted objects with weak references (std::shared_ptr and
// std::weak_ptr), and class lookup by name. A library makes a class visible under its plain name
// by exporting a factory symbol for it; a bundle creates its principal class through that symbol.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class NSDockTile;

class NSObject : public std::enable_shared_from_this<NSObject> {
 public:
  NSObject() = default;
  NSObject(const NSObject&) = delete;
  NSObject& operator=(const NSObject&) = delete;
  virtual ~NSObject();
};

// The Dock tile plug-in protocol; the Dock hands over the application's tile, or none.
class NSDockTilePlugIn {
 public:
  virtual ~NSDockTilePlugIn();
  virtual void setDockTile(std::shared_ptr<NSDockTile> dockTile) = 0;
};

using NSClassFactory = NSObject* (*)();

// The symbol under which a library exports the factory of a class.
std::string NSClassFactorySymbol(std::string_view className);

#define NS_EXPORT_CLASS(ClassName)                                                              \
  extern "C" __attribute__((visibility("default"))) NSObject* NSClassFactory_##ClassName() { \
    return new ClassName();                                                                     \
  }
