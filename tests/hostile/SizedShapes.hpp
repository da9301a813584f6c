// The sizes every hostile shape is tried at, and the test names they give.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bench/HostileShapes.hpp"

namespace SizedShapes {

struct Sized {
  HostileShapes::Shape shape;
  std::size_t size;
};

inline void PrintTo(const Sized& sized, std::ostream* out) {
  *out << sized.shape.name << " at " << sized.size << " bytes";
}

// A small size that shows a wrong result quickly, and one ten times larger that shows growth.
inline std::vector<Sized> cases(const std::vector<HostileShapes::Shape>& shapes) {
  std::vector<Sized> result;
  result.reserve(2 * shapes.size());
  for (const auto& shape : shapes)
    for (std::size_t size : {20'000U, 200'000U}) result.push_back({shape, size});
  return result;
}

// "deep-emphasis" at 20000 bytes is "deep_emphasis_20000".
inline std::string name(const ::testing::TestParamInfo<Sized>& info) {
  std::string name = info.param.shape.name;
  for (char& c : name)
    if (c == '-') c = '_';
  return name + "_" + std::to_string(info.param.size);
}

}  // namespace SizedShapes
