#include "platform/appkit/NSObject.hpp"

NSObject::~NSObject() = default;
NSDockTilePlugIn::~NSDockTilePlugIn() = default;

std::string NSClassFactorySymbol(std::string_view className) { return "NSClassFactory_" + std::string(className); }
