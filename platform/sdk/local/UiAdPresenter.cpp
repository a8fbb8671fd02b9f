/*
 * Builds each ad as a small tree of engine objects under its own canvas. OpenInterstitial lays out
 * the ad and a hidden close button, then attaches a LocalAdView, whose Update runs the countdown
 * and reveals the button. Presses only run the caller's callbacks: the view stays up until
 * CloseInterstitial, the next OpenInterstitial or the destructor destroys it. The banner is built
 * on the first visible SetBanner, then kept and restyled, hidden or shown by later calls.
 */
#include "platform/sdk/local/UiAdPresenter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <string>

namespace platform {

namespace {

engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    go->AddComponent<engine::RectTransform>();
    return go;
}

engine::TextLabel* Label(engine::GameObject& parent, const char* name, const glm::vec2& anchor, const glm::vec2& size,
                         int fontSize, std::string text) {
    engine::GameObject* go = Child(parent, name);
    go->GetComponent<engine::RectTransform>()->SetFixed(anchor, size);
    auto* label = go->AddComponent<engine::TextLabel>();
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The text lets touches through, so a press on a caption still reaches the button it lies
    // over.
    label->SetRaycastTarget(false);
    label->SetText(std::move(text));
    return label;
}

// The interstitial's clock: counts the display time down on unscaled time, then offers the
// close button.
class LocalAdView final : public engine::Behaviour {
public:
    double remaining = 0.0;
    engine::Ref<engine::TextLabel> countdown;
    engine::Ref<engine::GameObject> closeButton;

    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<LocalAdView>(); }

protected:
    void Update() override {
        // Unscaled time keeps the countdown going while the game's time scale is zero.
        remaining -= engine::Time::unscaledDeltaTime();
        if (remaining > 0.0) {
            // Rounding up means the last part of a second still reads 1: with 2.4 left it shows 3,
            // with 0.3 left it shows 1, and 0 is never shown.
            if (countdown) countdown->SetText(std::to_string(int(std::ceil(remaining))));
            return;
        }
        if (countdown) countdown->SetText("");
        // This branch runs every frame once the time is up; the activeSelf test makes the
        // activation happen only once.
        if (closeButton && !closeButton->activeSelf()) closeButton->SetActive(true);
    }
};

}  // namespace

UiAdPresenter::~UiAdPresenter() {
    if (m_interstitial) engine::Object::Destroy(m_interstitial.Get());
    if (m_banner) engine::Object::Destroy(m_banner.Get());
}

void UiAdPresenter::OpenInterstitial(const std::string& adUnitId, double displayTime, std::function<void()> onClose,
                                     std::function<void()> onClick) {
    // Destroys a view that is still up before m_interstitial is overwritten below; otherwise the
    // old root would stay on screen with nothing left to close it.
    CloseInterstitial();
    engine::GameObject* root = engine::GameObject::Create("LocalAdInterstitial");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kInterstitialSortingOrder;

    // The ad itself: a click opens nothing, but the service hears of it.
    engine::GameObject* backdrop = Child(*root, "AdArea");
    auto* image = backdrop->AddComponent<engine::Image>();
    image->SetColor({0.12f, 0.16f, 0.30f, 1.0f});
    auto* area = backdrop->AddComponent<engine::Button>();
    area->SetTargetGraphic(image);
    area->onClick.AddListener(std::move(onClick));

    Label(*root, "Title", {0.5f, 0.62f}, {640.0f, 96.0f}, 48, "Advertisement");
    Label(*root, "AdUnit", {0.5f, 0.55f}, {640.0f, 48.0f}, 24, adUnitId);
    engine::TextLabel* countdown = Label(*root, "Countdown", {0.92f, 0.95f}, {80.0f, 80.0f}, 40, "");

    engine::GameObject* close = Child(*root, "CloseButton");
    // Same anchor and size as the countdown label, so the button appears exactly where the number
    // was. The corner radius of 40 is half of its 80 side, which makes it a circle.
    close->GetComponent<engine::RectTransform>()->SetFixed({0.92f, 0.95f}, {80.0f, 80.0f});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    closeImage->SetCornerRadius(40.0f);
    auto* closeButton = close->AddComponent<engine::Button>();
    closeButton->SetTargetGraphic(closeImage);
    closeButton->onClick.AddListener(std::move(onClose));
    Label(*close, "X", {0.5f, 0.5f}, {80.0f, 80.0f}, 40, "X")->SetColor({0.1f, 0.1f, 0.1f, 1.0f});
    // Hidden until LocalAdView finds the time used up; with a displayTime of zero or less that is
    // its first Update.
    close->SetActive(false);

    auto* view = root->AddComponent<LocalAdView>();
    view->remaining = displayTime;
    view->countdown = countdown;
    view->closeButton = close;
    m_interstitial = root;
}

void UiAdPresenter::CloseInterstitial() {
    if (m_interstitial) engine::Object::Destroy(m_interstitial.Get());
    m_interstitial = nullptr;
}

void UiAdPresenter::SetBanner(bool visible, BannerPosition position, AdColor color) {
    if (!visible) {
        // Hiding keeps the objects for the next show; position and colour are ignored here, as the
        // next visible call brings its own.
        if (m_banner) m_banner->SetActive(false);
        return;
    }
    if (!m_banner) {
        engine::GameObject* root = engine::GameObject::Create("LocalAdBanner");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>()->sortingOrder = kBannerSortingOrder;
        engine::GameObject* strip = Child(*root, "Strip");
        strip->AddComponent<engine::Image>();
        Label(*strip, "Text", {0.5f, 0.5f}, {600.0f, kBannerHeight}, 28, "Banner ad")
            ->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
        m_banner = root;
    }
    // The strip is the root's only child, so it is fetched from there instead of being held in a
    // second reference.
    engine::GameObject* strip = m_banner->children().empty() ? nullptr : m_banner->children().front().get();
    if (strip) {
        auto* rect = strip->GetComponent<engine::RectTransform>();
        // Anchors and pivot share this y, so the strip lies against its edge and grows inwards: 0
        // puts it at the bottom, 1 at the top for every other position. The anchors span x from 0
        // to 1, so a sizeDelta width of 0 means the full width. Set on every visible call, so a
        // banner already up can move or change colour.
        const float y = position == BannerPosition::BottomCenter ? 0.0f : 1.0f;
        rect->anchorMin = {0.0f, y};
        rect->anchorMax = {1.0f, y};
        rect->pivot = {0.5f, y};
        rect->anchoredPosition = {0.0f, 0.0f};
        rect->sizeDelta = {0.0f, kBannerHeight};
        strip->GetComponent<engine::Image>()->SetColor({color.r, color.g, color.b, color.a});
    }
    m_banner->SetActive(true);
}

}  // namespace platform
