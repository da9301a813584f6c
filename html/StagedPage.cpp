#include "html/StagedPage.hpp"

// Out of line: the writers call `room` per token, and rarely need this.
void StagedPage::flush() {
  out_.append(buffer_.data(), size_);
  size_ = 0;
}
