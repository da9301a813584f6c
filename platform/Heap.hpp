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

// Gives back the passed part [begin, passedEnd) of a buffer [begin, bufferEnd) that is read from
// front to back: its whole huge pages, so that the huge page being read is not split up, and in
// 4 KiB pages the part before its first huge page, once passed, and the part of its last huge
// page, once reached, which whole huge pages would keep.
void discardPassed(const void* begin, const void* passedEnd, const void* bufferEnd);

}  // namespace Heap
