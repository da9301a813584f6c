#include "platform/QuickLook.hpp"

const UTType UTType::html{"public.html"};
