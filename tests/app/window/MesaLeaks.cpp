// Mesa's drivers keep allocations until the process ends and LeakSanitizer reports them. The
// window tests leave out leaks that come from Mesa's own libraries, and only those.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n";
}
