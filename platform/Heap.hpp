// The process heap, as far as the preview steers it.
#pragma once

namespace Heap {

// Gives the pages that only freed memory still holds back to the system. Each phase of a
// preview frees most of what the phase before it built, and an allocator keeps such pages for
// a while; returning them between phases keeps the peak near the largest phase rather than the
// sum of them. Without an allocator that supports it (the sanitizer builds), it does nothing.
void releaseFreedPages();

// Gives the whole pages inside [begin, end) back to the system, for a part of a live buffer that
// will not be read again (the text the parser has passed): the memory stays the buffer's, and a
// page of it that is touched again reads as zeros.
void discardPages(const void* begin, const void* end);

}  // namespace Heap
