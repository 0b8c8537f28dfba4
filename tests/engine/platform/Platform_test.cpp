/*
 * Checks what a Platform does with an address given to openUrl, with an opener installed and
 * without one. With one, the address goes from openUrl through the callback into a list, which is
 * compared with the platform's own record of opened addresses and with the number of log lines.
 * Without one, the record is all there is to look at.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::Log;
using engine::Platform;

struct Opened {
    Log log;
    // Built from `log`, so `log` has to stay declared above it: members are constructed in
    // declaration order.
    Platform platform{log};
    std::vector<std::string> handed;
    Opened() {
        log.setEcho(false);
        platform.setUrlOpener([this](const std::string& url) { handed.push_back(url); });
    }
};

TEST(PlatformOpenUrl, EveryAddressReachesTheOpenerUnchangedAndOnlyBadOnesAreLogged) {
    struct Case {
        std::string url;
        bool logged;
    };
    const Case cases[] = {
        {"https://play.example/store?id=kestrune2&hl=en", false},
        {"market://details?id=kestrune2", false},
        {"mailto:team@kestrune.example", false},
        {"", true},
        {"-x --help", true},  // starts with '-': no scheme, one address, never split
        {"--version", true},
        {"play.example/no-scheme", true},
        {"https://a b.example", true},  // a blank inside
        {"1http://x", true},            // a scheme starts with a letter
        {"https:", true},
    };
    for (const Case& c : cases) {
        // A fresh log and platform for each address, so one logged line means this address and not
        // an earlier one.
        Opened o;
        o.platform.openUrl(c.url);
        EXPECT_EQ(o.handed, std::vector<std::string>{c.url}) << c.url;
        EXPECT_EQ(o.platform.openedUrls(), std::vector<std::string>{c.url}) << c.url;
        // A bad address is still handed over and recorded; the single log line is the whole
        // difference.
        EXPECT_EQ(o.log.lines().size(), c.logged ? 1u : 0u) << c.url;
    }
}

TEST(PlatformOpenUrl, HeadlessRecordsInOrderAndOpensNothing) {
    Platform platform;
    platform.openUrl("https://one.example");
    platform.openUrl("https://two.example");
    // Repeats the first address: the record keeps duplicates, three entries for three calls.
    platform.openUrl("https://one.example");
    EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{"https://one.example", "https://two.example",
                                                               "https://one.example"}));
}

}  // namespace
