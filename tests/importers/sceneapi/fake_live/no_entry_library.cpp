// A shared library that loads but lacks the live library's entry.
extern "C" __attribute__((visibility("default"))) int fake_live_unrelated_export() {
    return 42;
}
