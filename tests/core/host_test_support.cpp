/*
 * Builds a whole host core over a home folder and lets a test send it commands and read the
 * answers as plain values. Both constructors hand the core the fake ports and one inline executor,
 * register the services and then attach the fixture documents. After that, call() packs its
 * arguments into a Call, and writeText goes the same way, while the two byte helpers touch the
 * disk without the host.
 */
#include "host_test_support.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "core/documents.hpp"

namespace lyrova::docs {
extern const DocumentTable kFixtureDocuments;
}

namespace lyrova::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lyrova-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer that ends in NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

TempDir::~TempDir() {
    if (!owned_) return;
    // The error_code form reports a failed removal instead of throwing, since an exception leaving
    // a destructor ends the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {
HostOptions testOptions(const std::string& home, Executor& exec) {
    HostOptions o;
    o.home = home;
    o.os.locale = "tr-TR";
    o.uiExecutor = &exec;
    o.workerExecutor = &exec;
    return o;
}
}  // namespace

// The home, ports and executor are declared before core, so they exist when it is built and
// outlive it.
TestHost::TestHost() : core({dialogs, window, events, opener}, testOptions(home.path(), inlineExecutor)) {
    core.registerServices();
    core.attach(buildApplicationContext(docs::kFixtureDocuments));
}

TestHost::TestHost(const std::string& existingHome)
    : home(existingHome), core({dialogs, window, events, opener}, testOptions(home.path(), inlineExecutor)) {
    core.registerServices();
    core.attach(buildApplicationContext(docs::kFixtureDocuments));
}

Answer TestHost::call(const std::string& command, nlohmann::json args, std::map<std::string, std::string> headers,
                      std::optional<std::string> body, acl::CallOrigin origin, std::string windowLabel) {
    Call c;
    c.command = command;
    c.args = std::move(args);
    c.headers = std::move(headers);
    c.body = std::move(body);
    c.origin = std::move(origin);
    c.windowLabel = windowLabel;
    c.webviewLabel = windowLabel;
    std::optional<Answer> answer;
    core.invoke(std::move(c), [&](Answer a) { answer = std::move(a); });
    // The answer must come before invoke returns: the callback writes to a local of this function.
    if (!answer) throw std::runtime_error("no answer for " + command);
    return *answer;
}

Answer TestHost::writeText(const std::string& path, const std::string& text) {
    return call("plugin:fs|write_text_file", nlohmann::json::object(),
                {{"path", percentEncode(path)}, {"options", "{}"}}, text);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace lyrova::testing
