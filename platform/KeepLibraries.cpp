#include "platform/KeepLibraries.h"

#include <dlfcn.h>
#include <link.h>

namespace orvalde {

void KeepLoadedLibrariesToTheEnd() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace orvalde
