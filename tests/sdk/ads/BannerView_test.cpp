/*
 * Drives a banner of the first network through loads, hides and shows, and compares whether it is
 * on screen and how many shows were counted. Availability is set before the load, so the load
 * completes within the test without a frame. The table covers the order of calls on one handle;
 * the two tests after it cover a banner whose handle is gone and one that a rule takes down and
 * brings back.
 */
#include "sdk/ads/BannerView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sdk/ads/AdsFixture.h"

namespace sdk::test {
namespace {

// A banner displays itself once loaded unless hidden; every time it comes on screen counts as a show.
struct BannerCase {
    // Also the last part of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::vector<std::string> steps;  // "load", "hide", "show"
    bool displayed;
    int shows;
};
// Found by GoogleTest through the argument's type; a failure then prints the case name and not the
// bytes of the struct.
void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerSteps : public AdsFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerSteps, HideAndShowAroundTheLoad) {
    ads->setAvailability(AdKind::Banner, Availability::Available);
    BannerView banner(platform->firstNetwork(), "banner", kBannerSize, AdPosition::Top);
    // Steps are matched by exact text, so a row may use just these three words; another word would
    // match no branch and do nothing.
    for (const auto& step : GetParam().steps) {
        if (step == "load") banner.load(request());
        if (step == "hide") banner.hide();
        if (step == "show") banner.show();
    }
    EXPECT_EQ(banner.isDisplayed(), GetParam().displayed);
    EXPECT_EQ(ads->showCount(AdKind::Banner), GetParam().shows);
}

// The count rises when the banner comes on screen and never falls. Load, hide, show goes 1, 1, 2,
// while load, show, show stays at 1 because the banner was already displayed. A show before the
// load adds nothing by itself; the load that follows counts the 1.
INSTANTIATE_TEST_SUITE_P(
    Banner, BannerSteps,
    ::testing::Values(BannerCase{"LoadDisplaysAtOnce", {"load"}, true, 1},
                      BannerCase{"HiddenBeforeLoadStaysHidden", {"hide", "load"}, false, 0},
                      BannerCase{"ShowAfterHiddenLoad", {"hide", "load", "show"}, true, 1},
                      BannerCase{"ShowBeforeLoadDoesNothing", {"show"}, false, 0},
                      BannerCase{"ShowBeforeLoadThenLoad", {"show", "load"}, true, 1},
                      BannerCase{"HideAfterLoad", {"load", "hide"}, false, 1},
                      BannerCase{"HideThenShowCountsAgain", {"load", "hide", "show"}, true, 2},
                      BannerCase{"ShowWhileDisplayedCountsNothing", {"load", "show", "show"}, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, BannerStaysOnScreenAfterItsHandleGoes) {
    ads->setAvailability(AdKind::Banner, Availability::Available);
    {
        // The inner scope destroys the handle before the screen is looked at, so what is found
        // below no longer depends on it.
        BannerView banner(platform->firstNetwork(), "banner-id", kBannerSize, AdPosition::Top);
        banner.load(request());
    }
    const auto banners = ads->visibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].adUnitId, "banner-id");
    EXPECT_EQ(banners[0].size, kBannerSize);
    EXPECT_EQ(banners[0].position, AdPosition::Top);
}

TEST_F(AdsFixture, BannerDroppedByRuleComesBackAsANewShow) {
    ads->setAvailability(AdKind::Banner, Availability::Available);
    BannerView banner(platform->firstNetwork(), "banner", kBannerSize, AdPosition::Top);
    banner.load(request());
    ads->setAvailability(AdKind::Banner, Availability::None);
    EXPECT_FALSE(banner.isDisplayed());
    EXPECT_TRUE(ads->visibleBanners().empty());
    // Neither load() nor show() is called again: the change of rule alone brings the banner back.
    // The total of 2 is one show from the load and one from this return.
    ads->setAvailability(AdKind::Banner, Availability::Available);
    EXPECT_TRUE(banner.isDisplayed());
    EXPECT_EQ(ads->showCount(AdKind::Banner), 2);
}

}  // namespace
}  // namespace sdk::test
