// The local ad service's views: an interstitial that only its close button ends (after the
// countdown) and a banner strip at the bottom.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdk/local/LocalServices.h"
#include "platform/sdk/local/UiAdPresenter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Runs the local ad service with a UiAdPresenter attached and inspects the objects the presenter
// makes. The fixture sets up the service without delays; a test then asks it for an ad, lets
// frames pass, finds the view's children by name and presses their buttons. A press travels back
// through the service to the handlers, which count it in hidden and clicked.
engine::GameObject* FindChild(engine::GameObject& parent, const std::string& name) {
    // Looks at direct children only and returns the first match; null means none has the name.
    for (const auto& c : parent.children())
        if (c->name() == name) return c.get();
    return nullptr;
}

class UiAdPresenterTest : public test::WorldTest {
protected:
    void SetUp() override {
        platform::ServiceSettings settings;
        // Without delays a couple of frames are enough for each step, so the tests can use small
        // fixed tick counts.
        settings.ads.initializeDelay = 0;
        settings.ads.loadDelay = 0;
        settings.ads.showDelay = 0;
        settings.ads.displayTime = 2.0;
        services = std::make_unique<platform::LocalServices>(world, platform::LocalServicesOptions{settings, {}, {}});
        // Presenter and handlers are in place before the SDK is initialised and any ad is
        // requested.
        services->ads.SetPresenter(&presenter);
        platform::AdMediation::InterstitialHandlers h;
        h.hidden = [this](const std::string&, const platform::AdInfo&) { ++hidden; };
        h.clicked = [this](const std::string&, const platform::AdInfo&) { ++clicked; };
        services->ads.SetInterstitialHandlers(h);
        services->ads.InitializeSdk();
        Tick(2);
    }
    void TearDown() override { services->ads.SetPresenter(nullptr); }

    // Declared before services and therefore destroyed after it, so the service never outlives the
    // presenter it was given.
    platform::UiAdPresenter presenter;
    std::unique_ptr<platform::LocalServices> services;
    int hidden = 0;
    int clicked = 0;
};

TEST_F(UiAdPresenterTest, InterstitialStaysUntilItsCloseButtonIsPressed) {
    services->ads.LoadInterstitial("unit");
    Tick(2);
    services->ads.ShowInterstitial("unit");
    Tick(2);
    engine::GameObject* view = presenter.Interstitial();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetComponent<engine::Canvas>()->sortingOrder, platform::UiAdPresenter::kInterstitialSortingOrder);
    engine::GameObject* area = FindChild(*view, "AdArea");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->GetComponent<engine::Image>()->raycastTarget()) << "the game below gets no touch";
    engine::GameObject* close = FindChild(*view, "CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeSelf()) << "no close during the countdown";

    // The whole ad area is a button: pressing it counts as a click and leaves the ad open.
    area->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(clicked, 1);
    // Meant to outlast the displayTime of 2.0: at 60 frames a second, 180 frames are 3 seconds.
    Tick(180);
    EXPECT_TRUE(services->ads.IsShowingInterstitial()) << "with a view, only the close button ends the ad";
    EXPECT_TRUE(close->activeSelf());
    close->GetComponent<engine::Button>()->Press();
    // Checked without a Tick: the hidden handler runs within the press, while the view is only
    // expected to be gone after the next frame.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(services->ads.IsShowingInterstitial());
    Tick();
    EXPECT_EQ(presenter.Interstitial(), nullptr);
}

TEST_F(UiAdPresenterTest, BannerIsAStripAtTheBottomShownAndHiddenOnRequest) {
    services->ads.CreateBanner("banner", platform::BannerPosition::BottomCenter);
    EXPECT_EQ(presenter.Banner(), nullptr) << "made when first shown";
    services->ads.ShowBanner("banner");
    ASSERT_NE(presenter.Banner(), nullptr);
    engine::GameObject* strip = FindChild(*presenter.Banner(), "Strip");
    ASSERT_NE(strip, nullptr);
    const auto* rect = strip->GetComponent<engine::RectTransform>();
    // The anchors span x from 0 to 1, the full width, and both sit at y 0, the bottom edge. With
    // no vertical span between them, sizeDelta.y is the strip's height itself.
    EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax, glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(rect->sizeDelta.y, platform::UiAdPresenter::kBannerHeight);
    services->ads.HideBanner("banner");
    // Hiding keeps the object and only deactivates it, so Banner() is still not null here.
    EXPECT_FALSE(presenter.Banner()->activeSelf());
}

}  // namespace
