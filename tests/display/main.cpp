// The display tests draw and open windows and widgets, so they run inside a widget application.
#include <QApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

namespace {

// Closing the display unloads the GL driver; pinned, a leak report at exit can still name the library that made it.
void KeepLoadedLibrariesToTheEnd() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    KeepLoadedLibrariesToTheEnd();
    return result;
}
