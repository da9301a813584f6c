#include "platform/Normalization.hpp"

#include <unicode/normalizer2.h>

namespace Normalization {

std::u16string decomposed(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return std::u16string(text);
  icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
  if (nfd->isNormalized(source, status) && U_SUCCESS(status)) return std::u16string(text);
  status = U_ZERO_ERROR;
  icu::UnicodeString result = nfd->normalize(source, status);
  if (U_FAILURE(status)) return std::u16string(text);
  return std::u16string(reinterpret_cast<const char16_t*>(result.getBuffer()), static_cast<std::size_t>(result.length()));
}

}  // namespace Normalization
