// Dialogs, the window and events: thin services over the front end's ports.
#include <algorithm>

#include "core/path_safety.hpp"
#include "core/services/services.hpp"

namespace lyrova {

namespace {

// Turns the page's dialog, window and event commands into calls on the front end's ports and packs
// what comes back into answers. Each make function fills a TableService whose handlers are marked
// Runs::Ui and hold the port or hub by reference, so that object must outlive the service. A
// dialog may answer later through a callback, while window and event commands answer before their
// handler returns. EventHub keeps its listeners under one mutex: listen and unlisten change the
// list, and emit copies the matches out before it delivers them.
std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads leniently: a missing or non-array list gives no filters, and entries or extensions of the
// wrong type are dropped without an error. A filter left with no extensions is still kept.
std::vector<DialogFilter> filtersOf(const json& options) {
    std::vector<DialogFilter> filters;
    auto it = options.find("filters");
    if (it == options.end() || !it->is_array()) return filters;
    for (const auto& f : *it) {
        if (!f.is_object()) continue;
        DialogFilter filter{text(f, "name"), {}};
        if (auto e = f.find("extensions"); e != f.end() && e->is_array())
            for (const auto& ext : *e)
                if (ext.is_string()) filter.extensions.push_back(ext.get<std::string>());
        filters.push_back(std::move(filter));
    }
    return filters;
}

}  // namespace

json DialogRequest::toJson() const {
    // Indexed by the enum's numeric value, so the order must follow DialogRequest::Type: Ask is 3
    // and gives "ask".
    static const char* names[] = {"open", "save", "message", "ask", "confirm"};
    json filterList = json::array();
    for (const auto& f : filters) filterList.push_back({{"name", f.name}, {"extensions", f.extensions}});
    return {{"type", names[static_cast<int>(type)]}, {"title", title}, {"message", message}, {"kind", kind},
            {"okLabel", okLabel}, {"cancelLabel", cancelLabel}, {"yesLabel", yesLabel}, {"noLabel", noLabel},
            {"directory", directory}, {"multiple", multiple}, {"defaultPath", defaultPath}, {"filters", filterList}};
}

std::shared_ptr<Service> makeDialogService(DialogPort& port, std::string productName) {
    auto service = std::make_shared<TableService>();
    auto add = [&](const char* name, DialogRequest::Type type) {
        service->add(name, {Runs::Ui, [&port, type, productName](const Call& call, const Access&, Respond respond) {
                                DialogRequest r;
                                r.type = type;
                                const json& a = call.args;
                                // Some calls nest their fields under "options", others send them
                                // flat. With {"options": {"title": "Pick"}} the title comes from
                                // the inner object; with {"title": "Pick", "message": "Sure?"} it
                                // comes from the arguments themselves. The message, kind and
                                // button labels are read from the top level in both cases.
                                const json& o = a.contains("options") && a["options"].is_object() ? a["options"] : a;
                                r.title = text(o, "title");
                                if (r.title.empty()) r.title = productName;
                                r.message = text(a, "message");
                                r.kind = text(a, "kind");
                                r.okLabel = text(a, "okButtonLabel");
                                r.cancelLabel = text(a, "cancelButtonLabel");
                                r.yesLabel = text(a, "yesButtonLabel");
                                r.noLabel = text(a, "noButtonLabel");
                                // Unlike text(), which turns a wrong type into an empty string,
                                // value() throws when the key is there but holds no boolean.
                                r.directory = o.value("directory", false);
                                r.multiple = o.value("multiple", false);
                                r.defaultPath = text(o, "defaultPath");
                                // A JSON string can carry a NUL, and an interface that takes C
                                // strings would cut the path short there.
                                if (r.defaultPath.find('\0') != std::string::npos)
                                    throw argumentError(call, "defaultPath", "a path must not contain a NUL byte");
                                // The port gets the decoded path; the callback below encodes a
                                // chosen path on its way back.
                                r.defaultPath = decodeFileName(r.defaultPath);
                                r.filters = filtersOf(o);
                                // The dialog can close long after this handler has returned, so
                                // the callback owns copies of the type and the responder and
                                // touches neither the request nor the call. A null answer to "ask"
                                // or "confirm" becomes false, and a "message" dialog gives null
                                // whatever the port says.
                                port.show(r, [type, respond](json answer) {
                                    // Shape the answer as the command promises it.
                                    if (type == DialogRequest::Type::Ask || type == DialogRequest::Type::Confirm)
                                        answer = answer.is_boolean() && answer.get<bool>();
                                    else if (type == DialogRequest::Type::Message)
                                        answer = nullptr;
                                    else if (!answer.is_string() && !answer.is_array())
                                        answer = nullptr;
                                    // Chosen paths in the form the other commands take back.
                                    if (answer.is_string()) answer = encodeFileName(answer.get<std::string>());
                                    for (auto& item : answer.is_array() ? answer : json::array())
                                        if (item.is_string()) item = encodeFileName(item.get<std::string>());
                                    respond(Answer::ok(std::move(answer)));
                                });
                            }});
    };
    add("open", DialogRequest::Type::Open);
    add("save", DialogRequest::Type::Save);
    add("message", DialogRequest::Type::Message);
    add("ask", DialogRequest::Type::Ask);
    add("confirm", DialogRequest::Type::Confirm);
    return service;
}

const std::vector<std::string>& windowCommands() {
    // makeWindowService registers exactly these names, so a command added to a port stays out of
    // the page's reach until it is listed here too.
    static const std::vector<std::string> commands = {
        "minimize", "maximize", "unmaximize", "toggle_maximize", "internal_toggle_maximize", "close",
        "start_dragging", "set_focus", "center", "is_maximized", "is_minimized", "is_focused", "is_visible",
        "is_decorated", "title", "inner_size", "outer_size", "scale_factor"};
    return commands;
}

std::shared_ptr<Service> makeWindowService(WindowPort& port) {
    auto service = std::make_shared<TableService>();
    for (const auto& name : windowCommands()) {
        service->add(name, syncHandler(Runs::Ui, [&port, name](const Call& call, const Access&) {
                         // A command names its window; the drag-region ones act on the caller.
                         std::string label = stringOr(call, "label", call.windowLabel);
                         // A call without a label means the caller's own window; naming another
                         // window is an error, so a page can act on no window but its own.
                         if (label != call.windowLabel) throw std::runtime_error("window not found: " + label);
                         // An empty optional means the port doesn't know the command. A JSON null
                         // inside the optional is a normal answer and goes back to the page.
                         auto answer = port.act(name, label);
                         if (!answer) throw std::runtime_error("Command " + name + " not found");
                         return Answer::ok(std::move(*answer));
                     }));
    }
    return service;
}

void EventHub::emit(const std::string& event, const json& payload, const std::string& windowLabel) {
    // Deliveries are collected under the lock and sent after it is released. The mutex is not
    // recursive, so a sink that called listen or unlisten from deliver would otherwise deadlock. A
    // listener removed in between can still get this one event.
    std::vector<std::pair<std::uint64_t, json>> deliveries;
    {
        std::lock_guard lock(mutex_);
        for (const auto& l : listeners_) {
            if (l.event != event) continue;
            // An emit for "main" reaches the "Any" listeners and those whose target label is
            // "main", but not one bound to another label. An emit without a label reaches every
            // listener of the event.
            bool matches = l.targetKind == "Any" || windowLabel.empty() || l.targetLabel == windowLabel;
            if (matches) deliveries.push_back({l.handler, {{"event", event}, {"id", l.id}, {"payload", payload}}});
        }
    }
    for (const auto& [handler, record] : deliveries) sink_.deliver(handler, record);
}

std::uint64_t EventHub::listen(const std::string& event, const json& target, std::uint64_t handler) {
    std::lock_guard lock(mutex_);
    // A target that is no object, or has no kind, listens to everything.
    std::string kind = target.is_object() ? text(target, "kind") : "Any";
    if (kind.empty()) kind = "Any";
    listeners_.push_back({nextId_, event, kind, target.is_object() ? text(target, "label") : "", handler});
    // Ids start at 1 and only grow, so the id of a removed listener is not handed out again. The
    // page gets it in the answer and in each event record.
    return nextId_++;
}

void EventHub::unlisten(const std::string& event, std::uint64_t id) {
    std::lock_guard lock(mutex_);
    // Both the id and the event name must match; otherwise nothing is removed and no error is
    // raised.
    std::erase_if(listeners_, [&](const Listener& l) { return l.id == id && l.event == event; });
}

std::size_t EventHub::listenerCount() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
}

std::shared_ptr<Service> makeEventService(EventHub& hub) {
    auto service = std::make_shared<TableService>();
    auto eventName = [](const Call& call) {
        std::string name = requireString(call, "event");
        bool valid = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
        });
        if (!valid) throw std::runtime_error("invalid event name: " + name);
        return name;
    };
    auto number = [](const Call& call, const char* key) {
        const json& v = requireMember(call, key);
        // JSON integers may be stored signed or unsigned, so both are taken as long as they are
        // not negative: 7 passes, -1 and 7.0 do not.
        if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
            throw argumentError(call, key, "expected a number");
        return v.get<std::uint64_t>();
    };
    service->add("listen", syncHandler(Runs::Ui, [&hub, eventName, number](const Call& c, const Access&) {
                     std::string name = eventName(c);
                     json target = c.args.contains("target") ? c.args["target"] : json(nullptr);
                     // The handler number is checked before listen runs, so a bad call leaves no
                     // listener behind.
                     return Answer::ok(hub.listen(name, target, number(c, "handler")));
                 }));
    service->add("unlisten", syncHandler(Runs::Ui, [&hub, eventName, number](const Call& c, const Access&) {
                     hub.unlisten(eventName(c), number(c, "eventId"));
                     return Answer::ok(nullptr);
                 }));
    service->add("emit", syncHandler(Runs::Ui, [&hub, eventName](const Call& c, const Access&) {
                     hub.emit(eventName(c), c.args.value("payload", json(nullptr)));
                     return Answer::ok(nullptr);
                 }));
    service->add("emit_to", syncHandler(Runs::Ui, [&hub, eventName](const Call& c, const Access&) {
                     json target = c.args.value("target", json::object());
                     // The target may be a plain label or an object with a "label" field. If
                     // neither gives a label, it stays empty and emit reaches every listener of
                     // the event.
                     std::string label = target.is_string() ? target.get<std::string>() : text(target, "label");
                     hub.emit(eventName(c), c.args.value("payload", json(nullptr)), label);
                     return Answer::ok(nullptr);
                 }));
    return service;
}

}  // namespace lyrova
