// Loads as a shared library, but is not the window module: it has no entry point.
extern "C" int ks_not_a_window_module() {
    return 0;
}
