// A decoded image: RGBA bytes with premultiplied alpha, sRGB, top row first, no gaps.
#pragma once

#include <cstdint>
#include <vector>

struct DockIconRaster {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // width * height * 4
};
