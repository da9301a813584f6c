// The platform's geometry records: point, size and rectangle, in the platform's floating type.
#pragma once

#include "platform/QuickLook.hpp"  // CGSize

using CGFloat = double;

struct CGPoint {
  CGFloat x = 0;
  CGFloat y = 0;
  bool operator==(const CGPoint&) const = default;
};

struct CGRect {
  CGPoint origin;
  CGSize size;
  bool operator==(const CGRect&) const = default;
};
