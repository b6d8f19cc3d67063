// Loaded into the tests and, through LD_PRELOAD, into the program they run:
// libraries are never unloaded. SDL unloads the GL driver when it closes the
// display, and LeakSanitizer can then no longer tell which library made the
// driver's own leaks, so the suppressions file could not name it.
extern "C" int dlclose(void*) { return 0; }
