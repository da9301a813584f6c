// The preview program's allocator settings, read by jemalloc when the process starts.
//
// A preview touches tens of megabytes of fresh memory for a few hundred milliseconds: texts,
// the document's runs, the page. Faulting that memory in 4 KiB pages costs more than all the
// parsing, so the heap asks for transparent huge pages, for its data and its own bookkeeping.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
}
