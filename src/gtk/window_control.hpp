#pragma once
// The window commands the page may send, acting on the GTK window.
#include <gtk/gtk.h>

#include <functional>

#include "core/services/services.hpp"

namespace lyrova::gtk {

class GtkWindowControl final : public WindowPort {
public:
    // window: the program's window (none once it is gone); beginDrag: a move starts on the next motion.
    GtkWindowControl(std::function<GtkWindow*()> window, std::function<void()> beginDrag)
        : window_(std::move(window)), beginDrag_(std::move(beginDrag)) {}
    std::optional<nlohmann::json> act(const std::string& command, const std::string& label) override;

private:
    std::function<GtkWindow*()> window_;
    std::function<void()> beginDrag_;
};

}  // namespace lyrova::gtk
