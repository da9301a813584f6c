#include "highlight/ScannedCode.hpp"

#include "highlight/IdentifierScanner.hpp"

const std::vector<TextRange>& ScannedCode::wordRuns() const {
  if (!wordRuns_) wordRuns_ = IdentifierScanner::wordRuns(code_);
  return *wordRuns_;
}
