#pragma once
// Native dialogs, shown without blocking so other calls keep being answered.
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "core/services/services.hpp"

namespace lyrova::gtk {

class GtkDialogs final : public DialogPort {
public:
    // parent: the window the dialogs belong to (may be none); home: where a dialog without
    // a usable default path starts.
    GtkDialogs(std::function<GtkWindow*()> parent, std::function<std::string()> home)
        : parent_(std::move(parent)), home_(std::move(home)) {}
    void show(const DialogRequest& request, std::function<void(nlohmann::json)> done) override;

private:
    std::function<GtkWindow*()> parent_;
    std::function<std::string()> home_;
};

// Case-insensitive glob for one extension: "mp3" -> "*.[mM][pP]3".
std::string extensionPattern(const std::string& ext);

}  // namespace lyrova::gtk
