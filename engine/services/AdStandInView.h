#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/services/AdMediation.h"

namespace engine {

class GameObject;
class Image;
class RectTransform;
class Text;
class World;

// What the ad stand-in puts on screen, on canvases of its own above every other: the full-screen panel of
// an interstitial or rewarded video and the banner strip. Its objects are made on first need, kept across
// scene loads and destroyed with the view. Names a script can tap: "AdCloseButton", "AdCreative", "AdBanner".
class AdStandInView {
public:
    static constexpr int kBannerSortingOrder = 30000;
    static constexpr int kPanelSortingOrder = 31000;

    struct Panel {
        bool rewarded = false;
        float secondsLeft = 0;
        float seconds = 0;
        bool opened = false;  // false: the request was made, the ad has not started playing yet
    };
    struct Banner {
        BannerPosition position = BannerPosition::Bottom;
        float width = 0;  // canvas units; 0: the canvas's whole width
        float height = 0;
    };
    struct Hands {
        std::function<void()> close;
        std::function<void()> clickAd;
        std::function<void()> clickBanner;
    };

    AdStandInView(World& world, Hands hands);
    ~AdStandInView();
    AdStandInView(const AdStandInView&) = delete;
    AdStandInView& operator=(const AdStandInView&) = delete;

    // Called every frame with what should be on screen now.
    void Present(const std::optional<Panel>& panel, const std::optional<Banner>& banner);

private:
    void Build();
    void PresentPanel(const Panel& panel);
    void PresentBanner(const Banner& banner);

    World& world_;
    Hands hands_;
    Ref<GameObject> root_;
    Ref<GameObject> panelCanvas_;
    Ref<GameObject> bannerCanvas_;
    Ref<Image> card_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    Ref<Text> status_;
    Ref<Image> progress_;
    Ref<RectTransform> banner_;
    Ref<Text> bannerText_;
    Ref<Text> bannerBadgeText_;
    Ref<RectTransform> bannerBadge_;
    Ref<RectTransform> bannerEdge_;
};

}  // namespace engine
