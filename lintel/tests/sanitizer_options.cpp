// Some tests ask the heap for impossible sizes and expect a null pointer back,
// which AddressSanitizer otherwise turns into a fatal report.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif
