#pragma once
// A host core with inline executors and scripted ports, for deterministic tests.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "core/host.hpp"

namespace lyrova::testing {

struct FakeDialogs : DialogPort {
    std::deque<nlohmann::json> answers;
    std::vector<DialogRequest> seen;
    void show(const DialogRequest& r, std::function<void(nlohmann::json)> done) override {
        seen.push_back(r);
        nlohmann::json a = nullptr;
        if (!answers.empty()) a = answers.front(), answers.pop_front();
        done(a);
    }
};

struct FakeWindow : WindowPort {
    std::vector<std::string> commands;
    bool maximized = true;
    std::optional<nlohmann::json> act(const std::string& c, const std::string&) override {
        commands.push_back(c);
        if (c == "is_maximized") return maximized;
        if (c == "internal_toggle_maximize") maximized = !maximized;
        return nlohmann::json(nullptr);
    }
};

struct FakeEvents : EventSink {
    std::vector<std::pair<std::uint64_t, nlohmann::json>> delivered;
    void deliver(std::uint64_t h, const nlohmann::json& e) override { delivered.push_back({h, e}); }
};

struct FakeOpener : ExternalOpener {
    std::vector<std::string> opened;
    void open(const std::string& a) override { opened.push_back(a); }
};

class TempDir {
public:
    TempDir();
    // An existing folder, left in place afterwards.
    explicit TempDir(std::string existing) : path_(std::move(existing)), owned_(false) {}
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    bool owned_ = true;
};

// One host over a temporary home folder.
struct TestHost {
    TempDir home;
    FakeDialogs dialogs;
    FakeWindow window;
    FakeEvents events;
    FakeOpener opener;
    InlineExecutor inlineExecutor;
    HostCore core;

    TestHost();
    // Over an existing home folder, as the next start of the program there.
    explicit TestHost(const std::string& existingHome);
    Answer call(const std::string& command, nlohmann::json args = nlohmann::json::object(),
                std::map<std::string, std::string> headers = {}, std::optional<std::string> body = {},
                acl::CallOrigin origin = {}, std::string window = "main");
    // The text write as the page sends it: raw body, percent-encoded path header.
    Answer writeText(const std::string& path, const std::string& text);
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

}  // namespace lyrova::testing
