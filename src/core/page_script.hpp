#pragma once
// The script every page receives before its own: the command bridge, the window
// label, the OS values, alert and confirm, the drag region and link clicks.
#include <optional>
#include <string>

#include "core/services/services.hpp"

namespace lyrova {

struct PageScriptOptions {
    std::string windowLabel = "main";
    OsInfo os;
    std::optional<std::string> token;  // loopback harness: sent with every call
    bool eventStream = false;          // loopback harness: events arrive over a streamed request
};

std::string pageStartScript(const PageScriptOptions& options);

inline constexpr const char* kIpcPrefix = "/__ipc__/";
inline constexpr const char* kTokenHeader = "x-lyrova-token";
inline constexpr const char* kDragRegionAttribute = "data-host-drag-region";

}  // namespace lyrova
