// The process heap, as far as the preview steers it.
#pragma once

namespace Heap {

// Gives the pages that only freed memory still holds back to the system. Each phase of a
// preview frees most of what the phase before it built, and an allocator keeps such pages for
// a while; returning them between phases keeps the peak near the largest phase rather than the
// sum of them. Without an allocator that supports it (the sanitizer builds), it does nothing.
void releaseFreedPages();

}  // namespace Heap
