// The extension's bundle configuration: PreviewProvider is its principal class.
#include "preview/PreviewProvider.hpp"

std::unique_ptr<QLPreviewingController> NSExtensionPrincipalClass() {
  return std::make_unique<PreviewProvider>();
}
