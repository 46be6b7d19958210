#pragma once
// The GTK main thread as an executor: dialogs, window calls and answers to the page run there.
#include <glib.h>

#include <functional>

#include "core/executor.hpp"

namespace lyrova::gtk {

// Runs a task on the GTK main thread (at once when already there).
inline void onMain(std::function<void()> task) {
    auto* boxed = new std::function<void()>(std::move(task));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

class MainThreadExecutor final : public Executor {
public:
    void post(std::function<void()> task) override { onMain(std::move(task)); }
};

}  // namespace lyrova::gtk
