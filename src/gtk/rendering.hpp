#pragma once
// Whether the web view should draw with the graphics card. Without a render node (no GPU, a
// virtual machine, a bare X server) WebKit's accelerated path runs its GL in software and every
// frame that changes costs over 100 ms; its own software painting keeps the page at frame rate.
#include <dirent.h>

#include <cstring>
#include <string>

namespace lyrova::gtk {

inline bool hasGpuRenderNode(const std::string& folder = "/dev/dri") {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* e = readdir(dir))
        if (std::strncmp(e->d_name, "renderD", 7) == 0) found = true;
    closedir(dir);
    return found;
}

}  // namespace lyrova::gtk
