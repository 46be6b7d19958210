// The channel end to end inside the core: grant test, routing, program commands.
#include <gtest/gtest.h>

#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::TestHost;
using nlohmann::json;

namespace {

// One call with its expected answer; ok decides whether value or text is compared.
struct ProgramCase {
    const char* command;
    json args;
    bool ok;
    json value;        // when ok
    const char* text;  // when failing
};

}  // namespace

TEST(ProgramCommands, AnswerAsTheDesktopHostDoes) {
    TestHost host;
    const char* androidOnly = "Bu komut sadece Android cihazlarda çalışır.";
    // Arguments are checked before the Android refusal: a uri of 5 or a missing key gets the
    // argument message, and only a complete call gets the refusal. Unknown arguments such as extra
    // are ignored.
    const std::vector<ProgramCase> cases = {
        {"check_android_manage_storage", json::object(), true, true, ""},
        {"check_android_manage_storage", {{"anything", 1}}, true, true, ""},
        {"open_android_manage_storage_settings", json::object(), true, nullptr, ""},
        {"select_folder", json::object(), false, nullptr, "This command is only available on Android"},
        {"read_android_uri", {{"uri", "content://x"}}, false, nullptr, androidOnly},
        {"read_android_uri", {{"uri", 5}}, false, nullptr,
         "invalid args `uri` for command `read_android_uri`: invalid type: number, expected a string"},
        {"read_android_uri", json::object(), false, nullptr,
         "invalid args `uri` for command `read_android_uri`: missing required key uri"},
        {"save_android_uri", {{"uri", "content://x"}}, false, nullptr,
         "invalid args `content` for command `save_android_uri`: missing required key content"},
        {"save_android_uri", {{"content", "x"}}, false, nullptr,
         "invalid args `uri` for command `save_android_uri`: missing required key uri"},
        {"save_android_uri", {{"uri", "u"}, {"content", "x"}, {"extra", true}}, false, nullptr, androidOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
        Answer a = host.call(c.command, c.args);
        if (c.ok) {
            // The kind is asserted first, because value and error belong to different kinds of
            // answer.
            ASSERT_EQ(a.kind, Answer::Kind::Json) << a.error;
            EXPECT_EQ(a.value, c.value);
        } else {
            ASSERT_EQ(a.kind, Answer::Kind::Error);
            EXPECT_EQ(a.error, c.text);
        }
    }
}

TEST(Channel, RefusesNamesOutsideTheGrantBeforeAnyHandler) {
    TestHost host;
    // The names differ from granted ones in case or by a trailing blank, or were never granted.
    // The match is exact, and the message repeats the name unchanged, blank included.
    for (const char* name : {"analyze_volume", "Select_folder", "plugin:fs|copy_file", "plugin:FS|read_file",
                             "plugin:os|hostname", "plugin:window|set_title", "plugin:fs|read_file "}) {
        Answer a = host.call(name, {{"path", "/etc/hostname"}});
        ASSERT_EQ(a.kind, Answer::Kind::Error) << name;
        EXPECT_EQ(a.error, std::string("Command ") + name + " not allowed by ACL");
    }
    // Another window or a page from another origin: refused although the name is granted.
    Answer other = host.call("check_android_manage_storage", json::object(), {}, {}, {}, "settings");
    EXPECT_EQ(other.error, "Command check_android_manage_storage not allowed by ACL");
    Answer remote = host.call("plugin:fs|exists", {{"path", "/"}}, {}, {}, {false, "https://example.com"});
    EXPECT_EQ(remote.error, "Command plugin:fs|exists not allowed by ACL");
    // No refused call got as far as showing a dialog.
    EXPECT_TRUE(host.dialogs.seen.empty());
}

// The message has the bare command new, where a refusal would carry plugin:menu|new. That tells a
// call which passed the grant but found no handler from one that was refused.
TEST(Channel, GrantedNamesWithoutHandlerAreNotFound) {
    TestHost host;
    // Granted, but the menu and tray services answer nothing.
    EXPECT_EQ(host.call("plugin:menu|new").error, "Command new not found");
    EXPECT_EQ(host.call("plugin:tray|new").error, "Command new not found");
}

TEST(Channel, DecodesWhatTheFrontEndsReceive) {
    // The command arrives percent-encoded: %3A is the colon and %7C the bar.
    auto ok = decodeCall("plugin%3Afs%7Cexists", "application/json", R"({"path":"/tmp"})", {});
    ASSERT_TRUE(ok.call);
    EXPECT_EQ(ok.call->command, "plugin:fs|exists");
    EXPECT_EQ(ok.call->args["path"], "/tmp");
    EXPECT_FALSE(ok.call->body);

    // Broken JSON and JSON that is not an object both give no call. An empty body is accepted and
    // stands for an empty argument object.
    EXPECT_FALSE(decodeCall("x", "application/json", "{not json", {}).call);
    EXPECT_FALSE(decodeCall("x", "application/json", "[1,2]", {}).call);
    EXPECT_TRUE(decodeCall("x", "application/json", "", {}).call->args.is_object());

    // The length is passed because a string built from the literal alone would end at the zero
    // byte.
    auto bytes = decodeCall("plugin%3Afs%7Cwrite_text_file", "application/octet-stream", std::string("a\0b", 3), {});
    ASSERT_TRUE(bytes.call && bytes.call->body);
    EXPECT_EQ(*bytes.call->body, std::string("a\0b", 3));
    // An empty binary body is still a body, unlike the absent one of a JSON call above. Writing an
    // empty file depends on that difference.
    auto empty = decodeCall("w", "application/octet-stream", "", {});
    ASSERT_TRUE(empty.call->body);
    EXPECT_EQ(*empty.call->body, "");
}

TEST(Channel, PercentEncodingRoundTripsEveryByte) {
    std::string all;
    for (int i = 1; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string encoded = percentEncode(all);
    // Read as unsigned char, since a signed char would make bytes from 128 up negative and let
    // them pass.
    for (unsigned char c : encoded) EXPECT_LT(c, 128);
    EXPECT_EQ(percentDecode(encoded), all);
    // The percent sign itself becomes %25, or decoding would be ambiguous. The last letter is two
    // bytes in UTF-8, C5 and 9F, and each gets its own escape.
    EXPECT_EQ(percentEncode("a b%#ş"), "a%20b%25%23%C5%9F");
    // An incomplete or non-hexadecimal escape stays as it is instead of failing.
    EXPECT_EQ(percentDecode("100%"), "100%");
    EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
}

TEST(Channel, ErrorsAndValuesTravelWithTheirMediaTypes) {
    EXPECT_EQ(Answer::ok(nullptr).wireBody(), "null");
    EXPECT_EQ(Answer::ok(nullptr).contentType(), "application/json");
    EXPECT_EQ(Answer::raw("\x01\x02").contentType(), "application/octet-stream");
    Answer e = Answer::fail("broken");
    EXPECT_NE(e.status / 100, 2);
    // An error travels as plain text, without the JSON quotes that a string value would have.
    EXPECT_EQ(e.wireBody(), "broken");
    // Text that is not UTF-8 is replaced, never fatal.
    EXPECT_NO_THROW(Answer::ok(json(std::string("\xff\xfe"))).wireBody());
}

TEST(Channel, EveryCallIsAnsweredExactlyOnce) {
    TestHost host;  // for the built grant
    InlineExecutor inlineExecutor;
    // Both executors are the inline one, so received can be checked as soon as invoke returns.
    Channel channel(inlineExecutor, inlineExecutor);
    // The channel is given a pointer to the host's grant. The host is declared first and so is
    // destroyed after the channel.
    channel.attachGrant(&host.core.context().grant);
    std::function<void(Respond)> behaviour;
    std::vector<Respond> kept;
    auto service = std::make_shared<TableService>();
    // The handler holds behaviour by reference, so each case swaps the function without
    // registering again. The name has to be a granted one, or the call would be refused before
    // reaching it.
    service->add("new", {Runs::Worker, [&](const Call&, const Access&, Respond respond) { behaviour(std::move(respond)); }});
    channel.registerService("menu", service);

    struct Case {
        const char* name;
        std::function<void(Respond)> behaviour;
        std::vector<std::string> expected;  // what the front end receives
    };
    // The first answer counts, and later answers or exceptions are dropped. An exception before an
    // answer becomes the error text, and one without a message gets a text naming the command. A
    // responder released unused answers by itself; one moved into kept does not, so nothing has
    // arrived yet.
    const std::vector<Case> cases = {
        {"answers once", [](Respond r) { r(Answer::ok(1)); }, {"1"}},
        {"answers twice", [](Respond r) { r(Answer::ok(1)); r(Answer::ok(2)); }, {"1"}},
        {"answers, then throws", [](Respond r) { r(Answer::ok(1)); throw std::runtime_error("late"); }, {"1"}},
        {"throws", [](Respond) { throw std::runtime_error("broken"); }, {"broken"}},
        {"throws something odd", [](Respond) { throw 42; }, {"the command plugin:menu|new failed"}},
        {"never answers", [](Respond) {}, {"the command plugin:menu|new ended without an answer"}},
        {"answers later", [&](Respond r) { kept.push_back(std::move(r)); }, {}},
    };
    std::vector<std::string> received;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        behaviour = c.behaviour;
        received.clear();
        Call call;
        call.command = "plugin:menu|new";
        channel.invoke(std::move(call), [&](Answer a) { received.push_back(a.wireBody()); });
        EXPECT_EQ(received, c.expected);
    }
    // The kept responder still answers once, later.
    ASSERT_EQ(kept.size(), 1u);
    kept[0](Answer::ok("late"));
    kept[0](Answer::ok("again"));
    // Releases the responders while received, which their callbacks write to, still exists.
    // Checking afterwards also shows that releasing a used responder adds no answer.
    kept.clear();
    EXPECT_EQ(received, std::vector<std::string>{"\"late\""});
}
