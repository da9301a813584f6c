#include "platform/PreviewAdditions.hpp"

PreviewAdditions& PreviewAdditions::shared() {
  static PreviewAdditions additions;
  return additions;
}
