// The picture the Dock shows for an application whose tile has no content of its own.
#pragma once

#include "platform/appkit/Graphics.hpp"

namespace DockStandardIcon {

// A plain tile with a generic application mark, in a square of the given size.
void draw(CGContext& context, double size);

}  // namespace DockStandardIcon
