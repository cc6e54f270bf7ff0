/*
 * Checks which URIs may be passed to the system, how they reach the opener program, and how
 * feedback mails become mailto URIs. Each open request is recorded as a "uri" event on the
 * timeline; the opener program is started as well only if system opening is allowed and the scheme
 * is accepted. The mail composer's requests arrive as the same kind of event, so its test reads
 * the URI back from there. The allow flag and the opener command outlast a test, so the test that
 * changes them sets them back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/android/EmailComposer.h"
#include "platform/android/UriOpener.h"
#include "platform/engine/Timeline.h"

namespace fs = std::filesystem;
using qel::UriOpener;

TEST(UriOpener, OnlyHttpHttpsAndMarketGoToTheSystem) {
    struct Case {
        const char* uri;
        bool system;
    };
    const Case cases[] = {
        {"market://details?id=com.maker.game", true},
        {"https://play.example/store/apps/details?id=x", true},
        {"HTTP://EXAMPLE.COM/", true},
        {"mailto:dev@maker.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"market:", false},
        {"https", false},
        {"", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--option", false},
    };
    // The scheme's case does not matter, but a bare "market:" or "https" is not enough, and a
    // blank or newline anywhere makes the URI unacceptable.
    for (const auto& c : cases) EXPECT_EQ(UriOpener::isSystemScheme(c.uri), c.system) << '"' << c.uri << '"';
}

TEST(UriOpener, EveryRequestIsRecordedAndNothingRunsByDefault) {
    qel::Timeline::global().clear();
    // Stops the test if system opening is on, since the calls below could then start a real
    // program.
    ASSERT_FALSE(UriOpener::systemOpenAllowed());
    UriOpener::open("market://search?q=pub:Maker");
    UriOpener::open("file:///etc/passwd");
    auto events = qel::Timeline::global().find("uri");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->str("uri"), "market://search?q=pub:Maker");
    // A scheme that is not passed to the system is still recorded.
    EXPECT_EQ(events[1]->str("uri"), "file:///etc/passwd");
    EXPECT_TRUE(qel::Timeline::global().logLines().empty());
}

TEST(UriOpener, TheSystemOpenerGetsTheUriAsOneArgumentNeverThroughAShell) {
    std::string tmpl = (fs::temp_directory_path() / "qel-opener-XXXXXX").string();
    // mkdtemp replaces the X characters inside tmpl itself, hence the writable string. The unique
    // name keeps test runs side by side from sharing a directory.
    fs::path dir = ::mkdtemp(tmpl.data());
    fs::path out = dir / "args";
    fs::path script = dir / "opener";
    {
        // The inner scope closes the stream before the script is used: buffered text might
        // otherwise be missing, and Linux refuses to execute a file that is open for writing.
        std::ofstream s(script);
        // The script appends its argument count and its first argument, so a URI that had been
        // split up would show a count above 1.
        s << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << out.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);

    UriOpener::setSystemOpener(script.string());
    UriOpener::setSystemOpenAllowed(true);
    // Has shell syntax and both kinds of quotes but no blank, so the scheme check lets it pass. A
    // shell would run touch and create the "pwned" file; as a plain argument the text arrives
    // unchanged.
    const std::string tricky = "https://example.com/?a=1;touch${IFS}" + (dir / "pwned").string() + "&b=$(id)'\"";
    UriOpener::open(tricky);
    UriOpener::open("market://details?id=com.maker.game");
    UriOpener::open("file:///etc/passwd");
    UriOpener::open("mailto:x@example.com");
    // The openers run on their own, so the output file is complete only after this wait.
    UriOpener::waitForOpeners();
    UriOpener::setSystemOpenAllowed(false);
    UriOpener::setSystemOpener("xdg-open");

    // Openers run side by side, so their lines may come in either order.
    std::ifstream in(out);
    // A multiset ignores order but keeps duplicates, so a URI opened twice would be noticed. The
    // file and mailto requests must leave no line.
    std::multiset<std::string> got;
    for (std::string line; std::getline(in, line);) got.insert(line);
    EXPECT_EQ(got, (std::multiset<std::string>{"1|" + tricky, "1|market://details?id=com.maker.game"}));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

TEST(EmailComposer, PercentEncodesEveryPartOfTheMailtoUri) {
    struct Case {
        std::string text;
        std::string encoded;
    };
    const Case cases[] = {
        {"plain-text_1.0~", "plain-text_1.0~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"100%", "100%25"},
        {"?&=#", "%3F%26%3D%23"},
        {"line\r\nbreak", "line%0D%0Abreak"},
        {"é✓", "%C3%A9%E2%9C%93"},
        {std::string("nul\0", 4), "nul%00"},
    };
    // Encoding goes byte by byte: "é" is C3 A9 in UTF-8 and gives two escapes. A blank becomes %20
    // and a plus sign %2B, so the two cannot be confused.
    for (const auto& c : cases) EXPECT_EQ(qel::EmailComposer::percentEncode(c.text), c.encoded) << c.text;

    EXPECT_EQ(qel::EmailComposer::mailtoUri("dev+games@maker.example", "Hi & bye?", "x"),
              "mailto:dev%2Bgames@maker.example?subject=Hi%20%26%20bye%3F&body=x");
    EXPECT_EQ(qel::EmailComposer::mailtoUri("a@b.c?cc=evil@x", "s", "b"),
              "mailto:a@b.c%3Fcc%3Devil@x?subject=s&body=b")
        << "an address cannot add header fields";
}

TEST(EmailComposer, SendEmailRecordsTheFeedbackMail) {
    qel::Timeline::global().clear();
    qel::EmailComposer::sendEmail("Sniper 3D", "com.maker.sniper", "1.0", "support@maker.example");
    // Empty fields still give a complete URI: the labels, the line ends and the blank before
    // "Feedback" remain.
    qel::EmailComposer::sendEmail("", "", "1.0", "");
    auto events = qel::Timeline::global().find("uri");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->str("uri"),
              "mailto:support@maker.example?subject=Sniper%203D%20Feedback"
              "&body=Package%3A%20com.maker.sniper%0D%0AVersion%3A%201.0%0D%0A");
    EXPECT_EQ(events[1]->str("uri"), "mailto:?subject=%20Feedback&body=Package%3A%20%0D%0AVersion%3A%201.0%0D%0A");
}
