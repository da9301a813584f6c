// The process heap, as far as the preview steers it.
#pragma once

namespace Heap {

// Gives the whole pages inside [begin, end) of a live buffer back to the system, for a part that
// will not be read again (the text the parser has passed). The memory stays the buffer's; a
// page of it that is touched again reads as zeros.
void discardPages(const void* begin, const void* end);

// The same in whole huge pages, for a buffer about to be freed: the allocator hands its memory
// out again, and splitting a huge page would have that reuse fault in 4 KiB pages. The huge
// pages at the ends stay, partly used, as they would after the free.
void discardHugePages(const void* begin, const void* end);

}  // namespace Heap
