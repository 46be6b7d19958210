// Paths, OS values, dialogs, the window, events and external addresses.
#include <gtest/gtest.h>

#include "host_test_support.hpp"

using namespace lyrova;
using lyrova::testing::TestHost;
using nlohmann::json;

TEST(PathService, HomeAndJoin) {
    TestHost host;
    // The directory is chosen by number, and 21 answers with the home folder.
    EXPECT_EQ(host.call("plugin:path|resolve_directory", {{"directory", 21}}).value, host.home.path());
    EXPECT_EQ(host.call("plugin:path|resolve_directory", {{"directory", 99}}).kind, Answer::Kind::Error);
    // The right number as a string is refused as well: arguments are not converted between types.
    EXPECT_EQ(host.call("plugin:path|resolve_directory", {{"directory", "21"}}).kind, Answer::Kind::Error);
    // Each case pins one joining rule: a slash already there is not doubled, an absolute part
    // drops what came before it ("/a", "/b", "c" gives "/b/c"), an empty part and a leading "./"
    // vanish, and spaces and non-ASCII letters pass unchanged.
    const std::vector<std::pair<json, std::string>> joins = {
        {{"/home/u", "AppData", "Roaming", "lyrova"}, "/home/u/AppData/Roaming/lyrova"},
        {{"/home/u/", "settings.json"}, "/home/u/settings.json"},
        {{"/a", "/b", "c"}, "/b/c"},
        {{"/a", "", "./b"}, "/a/b"},
        {{"/Şarkılar", "ilk şarkı.txt"}, "/Şarkılar/ilk şarkı.txt"},
    };
    for (const auto& [parts, expected] : joins)
        EXPECT_EQ(host.call("plugin:path|join", {{"paths", parts}}).value, expected) << parts.dump();
    // A single string does not stand in for a list of one part.
    EXPECT_EQ(host.call("plugin:path|join", {{"paths", "x"}}).kind, Answer::Kind::Error);
}

TEST(OsService, LocaleAndValues) {
    TestHost host;
    EXPECT_EQ(host.call("plugin:os|locale").value, "tr-TR");
    EXPECT_EQ(host.call("plugin:os|os_type").value, "linux");
    // The encoding and the "@" modifier are cut off and the underscore becomes a hyphen:
    // "en_US.UTF-8@euro" ends as "en-US". "C" and "POSIX" name no language, so they give no value
    // rather than a made-up one.
    const std::vector<std::pair<std::string, std::optional<std::string>>> posix = {
        {"tr_TR.UTF-8", "tr-TR"}, {"pt_BR", "pt-BR"}, {"en_US.UTF-8@euro", "en-US"}, {"C", std::nullopt},
        {"POSIX", std::nullopt}, {"de", "de"}};
    for (const auto& [in, out] : posix) EXPECT_EQ(localeFromPosix(in), out) << in;
}

TEST(DialogService, AsksThePortAndShapesAnswers) {
    TestHost host;
    // Used up in order by the first four calls below; the fifth, a plain message, answers null
    // without one.
    host.dialogs.answers = {"/music/lib", nullptr, true, "not a boolean"};
    json filters = json::array({{{"name", "Lyrics"}, {"extensions", {"txt", "TXT"}}}});
    EXPECT_EQ(host.call("plugin:dialog|open", {{"options", {{"directory", true}, {"multiple", false}, {"title", "Pick"}}}}).value,
              "/music/lib");
    // A null from the port, meaning nothing was picked, is passed on as a normal null answer and
    // not as an error.
    EXPECT_EQ(host.call("plugin:dialog|open", {{"options", {{"filters", filters}}}}).value, nullptr);
    EXPECT_EQ(host.call("plugin:dialog|ask", {{"message", "Sure?"}, {"kind", "warning"}, {"yesButtonLabel", "Evet"}}).value, true);
    // The port's answer here is a string. What is not a boolean counts as no, so a confirmation is
    // never taken from a reply of the wrong type.
    EXPECT_EQ(host.call("plugin:dialog|confirm", {{"message", "Ok?"}}).value, false);
    EXPECT_EQ(host.call("plugin:dialog|message", {{"message", "Hi"}}).value, nullptr);

    // Stops the test here if a call did not reach the port, as the indexes below go up to 4.
    ASSERT_EQ(host.dialogs.seen.size(), 5u);
    EXPECT_TRUE(host.dialogs.seen[0].directory);
    EXPECT_EQ(host.dialogs.seen[0].title, "Pick");
    EXPECT_EQ(host.dialogs.seen[1].title, "lyrovane");  // untitled boxes carry the product name
    ASSERT_EQ(host.dialogs.seen[1].filters.size(), 1u);
    // Both spellings arrive: extensions are neither folded to one case nor merged.
    EXPECT_EQ(host.dialogs.seen[1].filters[0].extensions, (std::vector<std::string>{"txt", "TXT"}));
    EXPECT_EQ(host.dialogs.seen[2].yesLabel, "Evet");
    EXPECT_EQ(host.dialogs.seen[2].kind, "warning");
    EXPECT_EQ(host.dialogs.seen[4].title, "lyrovane");
}

TEST(WindowService, ActsOnTheCallingWindowOnly) {
    TestHost host;
    EXPECT_EQ(host.call("plugin:window|minimize", {{"label", "main"}}).kind, Answer::Kind::Json);
    // Without a label the call means the window it came from.
    EXPECT_EQ(host.call("plugin:window|start_dragging").kind, Answer::Kind::Json);
    EXPECT_EQ(host.call("plugin:window|internal_toggle_maximize").kind, Answer::Kind::Json);
    EXPECT_EQ(host.call("plugin:window|is_maximized", {{"label", "main"}}).value, false);
    // Naming another window is an error, even for a command that exists.
    EXPECT_EQ(host.call("plugin:window|close", {{"label", "other"}}).kind, Answer::Kind::Error);
    // Four entries for five calls: the refused close never got as far as the window.
    EXPECT_EQ(host.window.commands,
              (std::vector<std::string>{"minimize", "start_dragging", "internal_toggle_maximize", "is_maximized"}));
}

TEST(EventService, DeliversToMatchingListenersUntilUnlisten) {
    TestHost host;
    // The handler number says where to deliver, while the answer's value is the listener's own id,
    // needed later to unlisten.
    Answer window = host.call("plugin:event|listen", {{"event", kWindowFocusEvent}, {"target", {{"kind", "Window"}, {"label", "main"}}}, {"handler", 7}});
    Answer any = host.call("plugin:event|listen", {{"event", kAppResumedEvent}, {"target", {{"kind", "Any"}}}, {"handler", 8}});
    ASSERT_EQ(window.kind, Answer::Kind::Json);
    ASSERT_TRUE(window.value.is_number());
    // Ids differ even between listeners of different events.
    EXPECT_NE(window.value, any.value);

    // Of the four events sent here two are delivered. The first matches on both name and label;
    // the third has no label and reaches the listener whose target is "Any".
    host.core.events().emit(kWindowFocusEvent, nullptr, "main");
    host.core.events().emit(kWindowFocusEvent, nullptr, "other");  // another window's focus
    host.core.events().emit(kAppResumedEvent, {{"x", 1}});
    host.core.events().emit(kWindowBlurEvent, nullptr, "main");  // nobody listens
    ASSERT_EQ(host.events.delivered.size(), 2u);
    // Deliveries are recorded under the handler number, not under the listener id.
    EXPECT_EQ(host.events.delivered[0].first, 7u);
    EXPECT_EQ(host.events.delivered[0].second["event"], kWindowFocusEvent);
    EXPECT_EQ(host.events.delivered[1].first, 8u);
    EXPECT_EQ(host.events.delivered[1].second["payload"]["x"], 1);

    // Takes the event name together with the id that listen returned.
    EXPECT_EQ(host.call("plugin:event|unlisten", {{"event", kWindowFocusEvent}, {"eventId", window.value}}).kind, Answer::Kind::Json);
    host.core.events().emit(kWindowFocusEvent, nullptr, "main");
    // Still two, so the removed listener got nothing from the second focus event.
    EXPECT_EQ(host.events.delivered.size(), 2u);
    // A space and an exclamation mark are not accepted in an event name; the next call fails
    // because it has no handler to deliver to.
    EXPECT_EQ(host.call("plugin:event|listen", {{"event", "bad name!"}, {"handler", 1}}).kind, Answer::Kind::Error);
    EXPECT_EQ(host.call("plugin:event|listen", {{"event", "x"}}).kind, Answer::Kind::Error);
}

TEST(OpenerAndShell, OpenOnlyWhatTheirScopesAllow) {
    TestHost host;
    EXPECT_EQ(host.call("plugin:opener|open_url", {{"url", "https://example.com/"}}).kind, Answer::Kind::Error);
    EXPECT_EQ(host.call("plugin:opener|open_url", {{"url", "https://lyrova.invalid/help"}}).kind, Answer::Kind::Json);
    EXPECT_EQ(host.call("plugin:shell|open", {{"path", "https://example.com/"}}).kind, Answer::Kind::Json);
    // A program's path is no web address, and the file address after it is turned down too.
    EXPECT_EQ(host.call("plugin:shell|open", {{"path", "/usr/bin/xterm"}}).kind, Answer::Kind::Error);
    EXPECT_EQ(host.call("plugin:shell|open", {{"path", "file:///etc/passwd"}}).kind, Answer::Kind::Error);
    // Both commands end at the same port, in call order, and the three refused calls left nothing
    // there.
    EXPECT_EQ(host.opener.opened, (std::vector<std::string>{"https://lyrova.invalid/help", "https://example.com/"}));
}
