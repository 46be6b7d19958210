#pragma once
// The host command channel: every page call is tested against the grant, then
// routed to a service ("plugin:<service>|<command>") or to the program's commands.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/acl.hpp"
#include "core/executor.hpp"

namespace lyrova {

using json = nlohmann::json;

struct Call {
    std::string command;                       // full name as sent
    json args = json::object();                // the JSON argument record
    std::optional<std::string> body;           // raw bytes, when the page sent bytes
    std::map<std::string, std::string> headers;  // lower-case names
    std::string windowLabel = "main";           // taken from the calling web view, never from the page
    std::string webviewLabel = "main";
    acl::CallOrigin origin;
};

struct Answer {
    enum class Kind { Json, Bytes, Error };
    Kind kind = Kind::Json;
    json value;         // Kind::Json
    std::string bytes;  // Kind::Bytes
    std::string error;  // Kind::Error
    int status = 200;

    static Answer ok(json v = nullptr) { return {Kind::Json, std::move(v), {}, {}, 200}; }
    static Answer raw(std::string b) { return {Kind::Bytes, nullptr, std::move(b), {}, 200}; }
    static Answer fail(std::string text, int status = 400) { return {Kind::Error, nullptr, {}, std::move(text), status}; }

    // The body as sent on the wire (JSON text, raw bytes or the error text).
    std::string wireBody() const;
    std::string_view contentType() const;
};

using Respond = std::function<void(Answer)>;

// A command's argument problem; its text names the key and the reason.
struct ArgumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "invalid args `key` for command `name`: reason", the one form every argument error takes.
ArgumentError argumentError(const Call& call, const char* key, const std::string& reason);

// Argument readers: missing key or wrong JSON type throw ArgumentError.
std::string requireString(const Call& call, const char* key);
std::string stringOr(const Call& call, const char* key, std::string fallback);
// A string argument that names a path: also refused when it holds a NUL byte, which the
// system would take as the end of the path.
std::string requirePath(const Call& call, const char* key);
const json& requireMember(const Call& call, const char* key);
std::string commandShortName(const Call& call);  // "read_file" of "plugin:fs|read_file"

// What a service learns of the grant for one call.
struct Access {
    std::vector<acl::GrantEntry> entries;
    std::vector<const acl::Scope*> commandScopes;
    const acl::Scope* globalScope = nullptr;  // this service's own
};

enum class Runs { Worker, Ui };

struct Handler {
    Runs runs = Runs::Worker;
    // Must call respond exactly once, now or later.
    std::function<void(const Call&, const Access&, Respond)> run;
    // A program command that checks paths names the service whose global scope it shares ("fs").
    std::string scopeOf = {};
};

// Wraps a synchronous body: its value answers, ArgumentError / runtime_error reject.
Handler syncHandler(Runs runs, std::function<Answer(const Call&, const Access&)> body);

class Service {
public:
    virtual ~Service() = default;
    virtual std::optional<Handler> find(std::string_view command) const = 0;
};

// A service that knows a fixed set of command names.
class TableService : public Service {
public:
    std::optional<Handler> find(std::string_view command) const override;
    void add(std::string command, Handler handler) { handlers_.emplace(std::move(command), std::move(handler)); }

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

class Channel {
public:
    Channel(Executor& worker, Executor& ui) : worker_(worker), ui_(ui) {}

    void registerService(const std::string& name, std::shared_ptr<Service> service);
    void setProgramCommands(std::shared_ptr<Service> commands) { program_ = std::move(commands); }
    void attachGrant(const acl::PermissionGrant* grant) { grant_ = grant; }

    // Answers through respond, possibly from another thread.
    void invoke(Call call, Respond respond) const;

private:
    void run(const Handler& handler, Call call, Access access, Respond respond) const;

    Executor& worker_;
    Executor& ui_;
    const acl::PermissionGrant* grant_ = nullptr;
    std::map<std::string, std::shared_ptr<Service>, std::less<>> services_;
    std::shared_ptr<Service> program_;
};

// Builds a call from what a front end received: the percent-encoded command of
// the address, the content type and the body. Bytes stay bytes; a JSON body
// must be an object. Fails with the reason.
struct DecodedCall {
    std::optional<Call> call;
    std::string error;
};
DecodedCall decodeCall(std::string_view encodedCommand, std::string_view contentType, std::string body,
                       std::map<std::string, std::string> headers);

// Decoded values are nested at most this deep; deeper input would exhaust the stack of
// whatever walks the value later (copies, dumps, listeners).
inline constexpr std::size_t kMaxJsonDepth = 256;
bool jsonDepthWithin(std::string_view text, std::size_t limit = kMaxJsonDepth);
// Every JSON text the host takes from outside: a discarded value when it does not parse or
// is nested deeper than kMaxJsonDepth.
json parseJsonBounded(std::string_view text);

std::string percentDecode(std::string_view text);
// Header names arrive in any case; the channel keys them in lower case.
std::string asciiLower(std::string_view text);
// Everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX of the UTF-8 bytes.
std::string percentEncode(std::string_view text);

}  // namespace lyrova
