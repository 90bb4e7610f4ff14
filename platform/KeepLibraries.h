#pragma once

namespace orvalde {

// Marks every loaded shared library as never to be unloaded. Closing the display unloads the GL driver;
// pinned, a leak checker's report at exit can still name the library that made the memory.
void KeepLoadedLibrariesToTheEnd();

// In a build with AddressSanitizer, pins the libraries as above; otherwise does nothing.
inline void KeepLibrariesForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
    KeepLoadedLibrariesToTheEnd();
#endif
}

}  // namespace orvalde
