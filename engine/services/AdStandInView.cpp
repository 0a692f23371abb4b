/*
 * Builds a test advertisement out of the engine's own UI objects and refreshes it from plain
 * values handed in by its caller. Present is the entry point: the first call that has something to
 * show runs Build, and each later call switches the two canvases on or off and passes the values
 * on to PresentPanel and PresentBanner. Those two write through the references that Build stored,
 * so they must not run before it. Clicks travel the other way, from a button component through the
 * Hands callbacks to the owner; the view itself decides nothing about closing or rewards.
 */
#include "engine/services/AdStandInView.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Several of these colours serve more than one element: kPanelBack also colours the cross on the
// close button, kMarkBack the banner badge and the progress bar, and kLight both the close
// button's disc and the card's text.
constexpr Color kPanelBack = Color::FromRgba8(0x121826ffu);
constexpr Color kMarkBack = Color::FromRgba8(0xffd23fffu);
constexpr Color kMarkText = Color::FromRgba8(0x1b1b1bffu);
constexpr Color kInterstitialCard = Color::FromRgba8(0x2f6fdfffu);
constexpr Color kRewardedCard = Color::FromRgba8(0x7a3fd1ffu);
constexpr Color kLight = Color::FromRgba8(0xf4f6faffu);
constexpr Color kDim = Color::FromRgba8(0xaab3c5ffu);
constexpr Color kTrack = Color::FromRgba8(0x2c3547ffu);
constexpr Color kBannerBack = Color::FromRgba8(0xfbfbf8ffu);
constexpr Color kBannerEdge = Color::FromRgba8(0x9aa1acffu);
constexpr Color kBannerText = Color::FromRgba8(0x2b2f36ffu);

// A tap target of the stand-in's own; it forwards the click to the view's hands.
class AdStandInButton final : public Component, public PointerClickHandler {
    ENGINE_TYPE(AdStandInButton, Component)

public:
    std::function<void()> onClick;
    void OnPointerClick(const PointerEventData&) override {
        // An empty function is skipped, since calling an empty std::function throws.
        if (onClick) onClick();
    }
};
ENGINE_DEFINE_TYPE(AdStandInButton)

RectTransform& Element(World& world, std::string_view name, GameObject& parent, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // Anchors are fractions of the parent and size is added to the span between them. Equal
    // anchors make size the absolute size; anchors 0 to 1 with size 0 fill the parent, and a
    // negative size leaves a margin.
    GameObject& go = world.CreateGameObject(name, &parent.transform());
    auto& rect = go.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Image& Fill(RectTransform& rect, Color color, float cornerRadius = 0) {
    auto& image = rect.gameObject().AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(cornerRadius);
    return image;
}

Text& Label(RectTransform& rect, std::string_view text, float size, Color color, bool bold = false) {
    auto& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetBold(bold);
    return label;
}

// A label filling its parent.
Text& InnerLabel(World& world, GameObject& parent, std::string_view text, float size, Color color, bool bold) {
    return Label(Element(world, "Label", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), text, size, color,
                 bold);
}

// The stored function lives as long as the component. Build passes lambdas that capture the view,
// so these objects must not outlive it.
void OnClick(GameObject& go, std::function<void()> fn) { go.AddComponent<AdStandInButton>().onClick = std::move(fn); }

GameObject& CanvasObject(World& world, std::string_view name, GameObject& root, int sortingOrder) {
    GameObject& go = world.CreateGameObject(name, &root.transform());
    go.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
    return go;
}

}  // namespace

AdStandInView::AdStandInView(World& world, Hands hands) : world_(world), hands_(std::move(hands)) {}

AdStandInView::~AdStandInView() {
    // The reference is empty when Present never had anything to show. Both canvases hang below the
    // root, so it is the only object to destroy here.
    if (GameObject* root = root_.Get()) world_.Destroy(*root);
}

void AdStandInView::Build() {
    GameObject& root = world_.CreateGameObject("AdNetworkStandIn");
    // Marking the root is enough, because everything else is created beneath it.
    world_.DontDestroyOnLoad(root);
    root_ = root;

    // The banner: a light strip with an "Ad" badge, laid out again on every frame from its size.
    GameObject& bannerCanvas = CanvasObject(world_, "AdBannerCanvas", root, kBannerSortingOrder);
    bannerCanvas_ = bannerCanvas;
    // The size and the bottom anchoring are only starting values; PresentBanner sets them again
    // before Present returns.
    RectTransform& banner = Element(world_, "AdBanner", bannerCanvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150});
    Fill(banner, kBannerBack);
    OnClick(banner.gameObject(), [this] {
        if (hands_.clickBanner) hands_.clickBanner();
    });
    banner_ = banner;
    RectTransform& edge = Element(world_, "AdBannerEdge", banner.gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                  {0, 4});
    Fill(edge, kBannerEdge);
    bannerEdge_ = edge;
    RectTransform& badge = Element(world_, "AdBannerBadge", banner.gameObject(), {0, 0.5f}, {0, 0.5f},
                                   {0, 0.5f}, {30, 0}, {90, 60});
    Fill(badge, kMarkBack, 10);
    bannerBadge_ = badge;
    bannerBadgeText_ = InnerLabel(world_, badge.gameObject(), "Ad", 40, kMarkText, true);
    // In a strip 1080 wide this label is 1080 - 180 = 900 wide and centred 60 right of the middle,
    // so it runs from 150 to 1050 and leaves room for the badge on the left. PresentBanner
    // rescales its font but not these margins.
    RectTransform& bannerLabel = Element(world_, "AdBannerText", banner.gameObject(), {0, 0}, {1, 1},
                                         {0.5f, 0.5f}, {60, 0}, {-180, 0});
    bannerText_ = Label(bannerLabel, "Test advertisement  \xC2\xB7  banner", 44, kBannerText);

    // The full-screen panel. Its backdrop catches every press, so nothing of the game below reacts.
    GameObject& panelCanvas = CanvasObject(world_, "AdPanelCanvas", root, kPanelSortingOrder);
    panelCanvas_ = panelCanvas;
    RectTransform& panel = Element(world_, "AdPanel", panelCanvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(panel, kPanelBack);
    GameObject& p = panel.gameObject();

    RectTransform& mark = Element(world_, "AdTestMark", p, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150});
    Fill(mark, kMarkBack);
    InnerLabel(world_, mark.gameObject(), "TEST ADVERTISEMENT", 66, kMarkText, true);

    // Offsets count from the panel's top right corner. The mark above is 150 high, so 190 down
    // leaves a gap of 40, the same as at the side. A corner radius of 70 on a 140 square makes a
    // disc; the countdown mirrors it on the left.
    RectTransform& close = Element(world_, "AdCloseButton", p, {1, 1}, {1, 1}, {1, 1}, {-40, -190}, {140, 140});
    Fill(close, kLight, 70);
    InnerLabel(world_, close.gameObject(), "\xE2\x9C\x95", 72, kPanelBack, true);
    OnClick(close.gameObject(), [this] {
        if (hands_.close) hands_.close();
    });

    RectTransform& clock = Element(world_, "AdCountdown", p, {0, 1}, {0, 1}, {0, 1}, {40, -190}, {140, 140});
    Fill(clock, kTrack, 70);
    countdown_ = InnerLabel(world_, clock.gameObject(), "", 64, kLight, true);

    // The card is centred 80 above the middle and spans -370 to 530 vertically. The progress track
    // at -440 and the status line at -540 are placed by hand below that lower edge, so resizing
    // the card means moving them too.
    RectTransform& card = Element(world_, "AdCreative", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80},
                                  {900, 900});
    card_ = Fill(card, kInterstitialCard, 48);
    OnClick(card.gameObject(), [this] {
        if (hands_.clickAd) hands_.clickAd();
    });
    title_ = Label(Element(world_, "AdTitle", card.gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -90}, {-80, 120}),
                   "", 80, kLight, true);
    // Inside the 900 high card the title takes 690 to 810 from the bottom. This text is 900 - 340
    // = 560 high around 390, so it ends at 670, just under the title.
    Text& body = Label(Element(world_, "AdBody", card.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60},
                               {-120, -340}),
                       "The ad network's advertisement plays here.\n\nThis build has no ad network: nothing is "
                       "advertised and nothing is sent.",
                       46, kLight);
    body.SetWrap(true);

    RectTransform& track = Element(world_, "AdProgress", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -440},
                                   {900, 24});
    Fill(track, kTrack, 12);
    RectTransform& bar = Element(world_, "AdProgressFill", track.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                                 {0, 0}, {0, 0});
    Image& fill = Fill(bar, kMarkBack, 12);
    // Progress is shown through the fill amount, so the bar keeps its full size and PresentPanel
    // never has to lay it out.
    fill.SetFillMethod(FillMethod::Horizontal);
    // The bar is decoration and should not take presses itself.
    fill.SetRaycastTarget(false);
    progress_ = fill;

    status_ = Label(Element(world_, "AdStatus", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -540},
                            {1000, 120}),
                    "", 50, kDim);
}

void AdStandInView::Present(const std::optional<Panel>& panel, const std::optional<Banner>& banner) {
    if (!root_) {
        // A run that never shows an ad creates no objects at all.
        if (!panel && !banner) return;
        Build();
    }
    // Set on every call, so an absent value hides its canvas while the objects stay for the next
    // ad. Panel and banner are independent and may both be active; the panel's higher sorting
    // order puts it on top.
    panelCanvas_->SetActive(panel.has_value());
    bannerCanvas_->SetActive(banner.has_value());
    if (panel) PresentPanel(*panel);
    if (banner) PresentBanner(*banner);
}

void AdStandInView::PresentPanel(const Panel& panel) {
    title_->SetText(panel.rewarded ? "REWARDED VIDEO" : "INTERSTITIAL");
    card_->SetColor(panel.rewarded ? kRewardedCard : kInterstitialCard);
    // The opened test matters because the time left is also 0 before the ad opens, which would
    // otherwise read as already finished.
    const bool done = panel.opened && panel.secondsLeft <= 0;
    // Rounding up keeps the count from reaching 0 while the ad still plays: 4.2 s left shows 5 and
    // 0.3 s shows 1.
    const int seconds = static_cast<int>(std::ceil(panel.secondsLeft));
    countdown_->SetText(done ? "\xE2\x9C\x93" : panel.opened ? std::to_string(seconds) : "");
    // The share already played: 12 s left of 30 gives 1 - 0.4 = 0.6. A length of 0 counts as
    // complete, which also avoids dividing by zero.
    progress_->SetFillAmount(panel.seconds > 0 ? 1.0f - panel.secondsLeft / panel.seconds : 1.0f);
    std::string status;
    if (!panel.opened) status = "Loading the ad\xE2\x80\xA6";
    else if (panel.rewarded) {
        status = done ? "Reward earned. Close to go on."
                      : fmt::format("Reward in {} s. Closing now earns nothing.", seconds);
    } else {
        status = done ? "Close to go on." : fmt::format("The ad ends in {} s.", seconds);
    }
    status_->SetText(status);
}

void AdStandInView::PresentBanner(const Banner& banner) {
    const bool top = banner.position == BannerPosition::Top;
    const float edge = top ? 1.0f : 0.0f;
    // A fixed width needs both anchors at the centre so that the size delta is the whole width.
    // Width 0 stretches the anchors across the canvas instead, and the delta of 0 then adds
    // nothing.
    if (banner.width > 0) banner_->SetAnchors({0.5f, edge}, {0.5f, edge});
    else banner_->SetAnchors({0, edge}, {1, edge});
    // With the pivot on the same edge as the anchors, the strip grows inwards from the screen's
    // edge whatever its height.
    banner_->SetPivot({0.5f, edge});
    banner_->SetSizeDelta({banner.width, banner.height});
    // The rule sits on the side that faces the game.
    bannerEdge_->SetAnchors({0, 1 - edge}, {1, 1 - edge});
    // The pivot follows the anchors here as well, which keeps the thin rule inside the strip.
    bannerEdge_->SetPivot({0.5f, 1 - edge});
    // Badge and fonts scale with the height. At 150 the badge sits 30 from the left and measures
    // 90 by 60, with font sizes of 39 for the badge and 42 for the text.
    const float h = banner.height;
    bannerBadge_->SetAnchoredPosition({h * 0.2f, 0});
    bannerBadge_->SetSizeDelta({h * 0.6f, h * 0.4f});
    bannerBadgeText_->SetFontSize(h * 0.26f);
    bannerText_->SetFontSize(h * 0.28f);
}

}  // namespace engine
