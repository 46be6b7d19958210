/*
 * Turns what a front end received into a call, tests it against the grant and routes it to a
 * handler, whose answer goes back once. decodeCall builds the call, invoke settles access before
 * it looks for a handler, and run posts the handler to the worker or UI executor. Argument readers
 * throw, and syncHandler or run turns the exception into an error answer. Until a grant is
 * attached, calls get 503; the grant must outlive running handlers, because Access holds pointers
 * into it.
 */
#include "core/channel.hpp"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <memory>

namespace lyrova {

namespace {

const char* typeName(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "boolean";
        case json::value_t::string: return "string";
        case json::value_t::array: return "sequence";
        case json::value_t::object: return "map";
        default: return "number";
    }
}

}  // namespace

ArgumentError argumentError(const Call& call, const char* key, const std::string& reason) {
    return ArgumentError("invalid args `" + std::string(key) + "` for command `" + commandShortName(call) + "`: " + reason);
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Answer::wireBody() const {
    switch (kind) {
        // Text that is not valid UTF-8 goes out with replacement characters; the default error
        // handler would throw here.
        case Kind::Json: return value.dump(-1, ' ', false, json::error_handler_t::replace);
        case Kind::Bytes: return bytes;
        case Kind::Error: return error;
    }
    return {};
}

std::string_view Answer::contentType() const {
    switch (kind) {
        case Kind::Json: return "application/json";
        case Kind::Bytes: return "application/octet-stream";
        case Kind::Error: return "text/plain; charset=utf-8";
    }
    return "text/plain";
}

std::string commandShortName(const Call& call) {
    auto bar = call.command.find('|');
    return bar == std::string::npos ? call.command : call.command.substr(bar + 1);
}

// The reference points into call.args, so it is valid only while the call lives unchanged. A key
// holding null counts as present.
const json& requireMember(const Call& call, const char* key) {
    auto it = call.args.find(key);
    if (it == call.args.end()) throw argumentError(call, key, "missing required key " + std::string(key));
    return *it;
}

std::string requireString(const Call& call, const char* key) {
    const json& value = requireMember(call, key);
    if (!value.is_string())
        throw argumentError(call, key, std::string("invalid type: ") + typeName(value) + ", expected a string");
    return value.get<std::string>();
}

// Only an absent or null key gives the fallback; a value of another type, such as 5, still throws.
std::string stringOr(const Call& call, const char* key, std::string fallback) {
    auto it = call.args.find(key);
    if (it == call.args.end() || it->is_null()) return fallback;
    return requireString(call, key);
}

std::string requirePath(const Call& call, const char* key) {
    std::string value = requireString(call, key);
    if (value.find('\0') != std::string::npos) throw argumentError(call, key, "a path must not contain a NUL byte");
    return value;
}

// Counts brackets without parsing, so too deep a text is turned away before a value is built.
// Matching of brackets is left to the parser. With limit 1, [[1]] fails at its second bracket,
// while ["[["] passes because brackets inside strings do not count.
bool jsonDepthWithin(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

json parseJsonBounded(std::string_view text) {
    if (!jsonDepthWithin(text)) return json(json::value_t::discarded);
    return json::parse(text, nullptr, false);
}

Handler syncHandler(Runs runs, std::function<Answer(const Call&, const Access&)> body) {
    return {runs, [body = std::move(body)](const Call& call, const Access& access, Respond respond) {
                Answer answer;
                try {
                    answer = body(call, access);
                } catch (const std::exception& e) {
                    answer = Answer::fail(e.what());
                }
                // Sent outside the try block, so an exception from respond is not taken for a
                // failure of the body and answered again here.
                respond(std::move(answer));
            }};
}

std::optional<Handler> TableService::find(std::string_view command) const {
    auto it = handlers_.find(command);
    if (it == handlers_.end()) return std::nullopt;
    return it->second;
}

void Channel::registerService(const std::string& name, std::shared_ptr<Service> service) {
    services_[name] = std::move(service);
}

void Channel::invoke(Call call, Respond respond) const {
    if (!grant_) return respond(Answer::fail("the host is not ready", 503));
    // Access comes before the handler lookup, so a refused command gets 403 whether or not it
    // exists.
    auto entries = acl::resolveAccess(*grant_, call.command, call.windowLabel, call.webviewLabel, call.origin);
    if (!entries) return respond(Answer::fail(acl::refusalText(call.command), 403));

    Access access;
    // The scopes are collected while entries still holds its value; it is moved into access
    // afterwards.
    for (const auto& entry : *entries)
        if (entry.scopeId)
            if (auto it = grant_->commandScopes.find(*entry.scopeId); it != grant_->commandScopes.end())
                access.commandScopes.push_back(&it->second);
    access.entries = std::move(*entries);

    static constexpr std::string_view kPlugin = "plugin:";
    if (call.command.starts_with(kPlugin)) {
        std::string_view rest = std::string_view(call.command).substr(kPlugin.size());
        // For plugin:fs|read_file, rest is fs|read_file and bar is 2, giving service fs and
        // command read_file. Without a bar, the whole rest names the service and the command is
        // empty.
        auto bar = rest.find('|');
        std::string serviceName(rest.substr(0, bar));
        std::string command(bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1));
        auto service = services_.find(serviceName);
        if (service == services_.end()) return respond(Answer::fail("plugin " + serviceName + " not found", 404));
        auto handler = service->second->find(command);
        if (!handler) return respond(Answer::fail("Command " + command + " not found", 404));
        if (auto g = grant_->globalScopes.find(serviceName); g != grant_->globalScopes.end()) access.globalScope = &g->second;
        return run(*handler, std::move(call), std::move(access), std::move(respond));
    }
    auto handler = program_ ? program_->find(call.command) : std::nullopt;
    if (!handler) return respond(Answer::fail("Command " + call.command + " not found", 404));
    // A program command gets a global scope only through scopeOf; otherwise globalScope stays
    // null.
    if (!handler->scopeOf.empty())
        if (auto g = grant_->globalScopes.find(handler->scopeOf); g != grant_->globalScopes.end()) access.globalScope = &g->second;
    run(*handler, std::move(call), std::move(access), std::move(respond));
}

namespace {

// Hands a handler's answer on exactly once: a second answer is logged and dropped, and a
// handler that lets go of its responder without answering gets an error answer, so no call
// can hang the page or answer twice.
struct AnswerOnce {
    Respond respond;
    std::string command;
    std::atomic<bool> answered{false};

    void give(Answer answer) {
        // exchange sets the flag and reads its old value in one step, so of two threads answering
        // at once only one sees false.
        if (answered.exchange(true)) {
            std::fprintf(stderr, "lyrova: dropped a second answer to %s\n", command.c_str());
            return;
        }
        respond(std::move(answer));
    }
    ~AnswerOnce() {
        if (!answered) respond(Answer::fail("the command " + command + " ended without an answer", 500));
    }
};

}  // namespace

// The job may run after invoke has returned, so it holds its own copy of the handler's function.
// Call and access live in the job too: a handler that answers later must copy what it still needs
// from them.
void Channel::run(const Handler& handler, Call call, Access access, Respond respond) const {
    Executor& executor = handler.runs == Runs::Worker ? worker_ : ui_;
    auto once = std::make_shared<AnswerOnce>();
    once->respond = std::move(respond);
    once->command = call.command;
    executor.post([run = handler.run, call = std::move(call), access = std::move(access), once]() mutable {
        Respond answer = [once](Answer a) { once->give(std::move(a)); };
        once.reset();  // only the handler's copies keep it alive now
        try {
            // The local answer keeps the responder alive through the catch blocks, so a throwing
            // handler reports its own error and not the destructor's 500. If it had already
            // answered, that error is logged and dropped.
            run(call, access, answer);
        } catch (const std::exception& e) {
            answer(Answer::fail(e.what()));
        } catch (...) {
            answer(Answer::fail("the command " + call.command + " failed"));
        }
    });
}


std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands. Output is not
        // decoded again: %2541 becomes %41.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep isalnum's argument in range and the table index within 0 to 15. A bar,
    // byte 124, becomes %7C: 124 >> 4 is 7 and 124 & 15 is 12.
    for (unsigned char c : text) {
        if (std::isalnum(c) || std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

DecodedCall decodeCall(std::string_view encodedCommand, std::string_view contentType, std::string body,
                       std::map<std::string, std::string> headers) {
    Call call;
    call.command = percentDecode(encodedCommand);
    call.headers = std::move(headers);
    if (contentType.starts_with("application/json")) {
        // An empty body means no arguments, so args stays an empty object.
        if (body.empty()) return {std::move(call), {}};
        // Tested apart from parsing so that excessive depth gets its own error text.
        if (!jsonDepthWithin(body))
            return {std::nullopt, "the arguments of command " + call.command + " are nested deeper than " +
                                      std::to_string(kMaxJsonDepth) + " levels"};
        json args = json::parse(body, nullptr, false);
        if (args.is_discarded()) return {std::nullopt, "invalid JSON arguments for command " + call.command};
        if (!args.is_object()) return {std::nullopt, "the arguments of command " + call.command + " must be an object"};
        call.args = std::move(args);
    } else if (!body.empty() || contentType.starts_with("application/octet-stream")) {
        // Bodies of other content types are kept as bytes. An empty octet-stream body still sets
        // the field, which tells zero bytes sent from no bytes sent.
        call.body = std::move(body);
    }
    return {std::move(call), {}};
}

}  // namespace lyrova
