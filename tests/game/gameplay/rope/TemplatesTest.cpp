/*
 * Loads the authored hostage, rope, safe zone and hazard templates from the asset folder and
 * checks that they work in a running scene. Most tests follow one cycle: select a skin, hang the
 * templates, run frames so that components wake and start, check, then destroy both objects and
 * run a frame before the next skin. The skin must be selected before HangTemplates, since the rope
 * reads it as it wakes. The last tests cover reads of a skin catalogue that has not started, and
 * templates that are loaded without being placed in the scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "RopeScene.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/rope/RopePhysics.h"
#include "game/base/Constants.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageDetector.h"
#include "game/gameplay/Rope.h"
#include "game/gameplay/RopeDecoration.h"
#include "game/meta/CustomizationManager.h"

namespace game::test {
namespace {

using HostageType = Enums::Customization::HostageType;
using RopeType = Enums::Customization::RopeType;

// The authored templates, dropped into a scene as a level does: a hostage, a rope from a mount to its body.
class GameplayTemplatesTest : public RopeScene {
protected:
    // The component types have to be registered before the first template is loaded, because
    // loading looks them up. The world itself already exists by now, as the base class constructor
    // makes it.
    void SetUp() override {
        engine::RegisterAssetTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        RegisterGameplayTypes();
        database_ = &world_.Service<engine::AssetDatabase>();
        database_->SetAssetDir(ROPESHOT_ASSET_DIR);
    }
    engine::GameObject& Template(const char* path) {
        engine::GameObject* root = database_->Template(path);
        EXPECT_NE(root, nullptr) << path;
        // A load that reports errors fails the test even when it still returns a root object.
        EXPECT_THAT(database_->Errors(), ::testing::IsEmpty());
        return *root;
    }
    // The hostage's main body at the origin hanging from a mount 2 units above the top of its body.
    void HangTemplates() {
        // Keeps the rope asleep until its two end points, its anchor and the body are set. It
        // builds its links from them as it wakes, so without the scope it would build from the
        // values in the template.
        engine::World::ConstructionScope scope(world_);
        engine::GameObject& mount = world_.CreateGameObject("Mount");
        mount.transform().SetPosition({0, 2.3f, 0});
        hostage_ = &world_.Instantiate(Template("templates/gameplay/hostage.json"));
        engine::GameObject& ropeObject = world_.Instantiate(Template("templates/gameplay/rope.json"));
        rope_ = ropeObject.GetComponent<Rope>();
        rope_->beginPoint->transform().SetPosition({0, 2.3f, 0});
        // The top of the body lies 0.3 above its centre, so the rope runs from 2.3 to 0.3. Those 2
        // units give the 20 or 16 links expected below.
        rope_->endPoint->transform().SetPosition({0, 0.3f, 0});
        rope_->attachableArchorObject = &mount;
        rope_->attachableObject = hostage_->transform().Find("Body")->gameObject().GetComponent<engine::Rigidbody>();
    }
    // The component sits on the child named Body and not on the template's root, hence the search
    // through the children.
    Hostage& HostageOf() const { return *hostage_->GetComponentInChildren<Hostage>(); }

    engine::AssetDatabase* database_ = nullptr;
    // This pointer and rope_ refer to the latest pair made by HangTemplates. They dangle once a
    // loop has destroyed that pair, until the next call sets them again.
    engine::GameObject* hostage_ = nullptr;
    Rope* rope_ = nullptr;
};

// Runs the whole life of a rope for each skin: built with the right number of links, holding the
// hostage for half a second, then cut by one throw. Half a second also takes it past the 0.2 s in
// which nothing cuts.
TEST_F(GameplayTemplatesTest, EveryRopeSkinHangsTheHostageAndCuts) {
    for (auto [type, links] : {std::tuple{RopeType::Rope, 20}, std::tuple{RopeType::Chain, 16},
                               std::tuple{RopeType::ElectricWire, 20}, std::tuple{RopeType::Liana, 20}}) {
        SCOPED_TRACE(static_cast<int>(type));
        SetRopeType(type);
        HangTemplates();
        Seconds(0.5f);
        ASSERT_NE(rope_->GetRope(), nullptr);
        EXPECT_EQ(rope_->GetRope()->LinkCount(), links);
        EXPECT_THAT(HostageOf().UsedRopes(), ::testing::ElementsAre(rope_));
        // Without a rope the body would have dropped about 1.2 units by now, so 0.15 allows for
        // settling and stretch but not for falling.
        EXPECT_GT(HostageOf().transform().Position().y, -0.15f) << "held up by the rope";
        ASSERT_NE(rope_->CurrentSetup()->BreakEffectPrefab.Get(), nullptr);
        // Link 10 exists in both lengths: it is the middle of 20 links and a little below the
        // middle of 16.
        ThrowAtLink(world_, *rope_, 10, Constants::GameConst::LAYER_AMMUNATION_ID, {1, 0, 0});
        Frames(3);
        EXPECT_TRUE(rope_->IsTorn());
        EXPECT_THAT(HostageOf().UsedRopes(), ::testing::IsEmpty());
        world_.Destroy(*hostage_);
        world_.Destroy(rope_->gameObject());
        // This frame lets the destruction finish, so the next skin starts without the old hostage
        // and rope.
        Frames(1);
    }
}

// The look of a skin must never touch the rope's physics: its pieces hang on the links (so they swing and
// fall with them) and carry neither colliders nor bodies. That the dressed ropes still cut is shown above.
TEST_F(GameplayTemplatesTest, RopeSkinsAreDressedOnTheirLinksWithNothingPhysical) {
    for (auto [type, dressed] : {std::tuple{RopeType::Rope, true}, std::tuple{RopeType::Chain, false},
                                 std::tuple{RopeType::ElectricWire, true}, std::tuple{RopeType::Liana, true}}) {
        SCOPED_TRACE(static_cast<int>(type));
        SetRopeType(type);
        HangTemplates();
        Frames(1);
        const auto* dress = rope_->GetComponent<RopeDecoration>();
        ASSERT_NE(dress, nullptr);
        // A chain has the decoration component too, but with no pieces.
        EXPECT_EQ(dress->PieceCount() > 0, dressed);
        int onLinks = 0;
        for (const auto& link : rope_->GetRope()->Links()) {
            if (type == RopeType::Chain) continue;  // a chain's links are drawn by their own children
            for (engine::Transform* child : link->transform().Children()) {
                ++onLinks;
                EXPECT_THAT(child->gameObject().GetComponentsInChildren<engine::Collider>(true), ::testing::IsEmpty());
                EXPECT_THAT(child->gameObject().GetComponentsInChildren<engine::Rigidbody>(true), ::testing::IsEmpty());
            }
        }
        // Each piece must be a direct child of a link, so the two counts agree. For the chain both
        // are 0, because its links were skipped above.
        EXPECT_EQ(onLinks, dress->PieceCount());
        world_.Destroy(*hostage_);
        world_.Destroy(rope_->gameObject());
        Frames(1);
    }
}

// Puts on each of the seven hostage skins in turn and collects its colour and the names of its
// clothes. Sets drop duplicates, so seven entries at the end prove that no two skins share a
// colour or a complete outfit. Single items may still have the same name in two outfits.
TEST_F(GameplayTemplatesTest, EveryHostageSkinWearsItsOwnColourAndClothes) {
    std::set<uint32_t> colours;
    std::set<std::set<std::string>> outfits;
    for (int type = 0; type < 7; ++type) {
        SCOPED_TRACE(type);
        SetHostageType(static_cast<HostageType>(type));
        HangTemplates();
        Frames(1);
        Hostage& hostage = HostageOf();
        ASSERT_NE(hostage.CurrentSetup(), nullptr);
        const CustomHostageSetup& setup = *hostage.CurrentSetup();
        EXPECT_EQ(setup.HostageType, static_cast<HostageType>(type));
        EXPECT_EQ(hostage.meshRenderer->GetMaterial().GetColor(), setup.DummyColor);
        for (const auto& part : hostage.bodyPartRenderers) EXPECT_EQ(part->GetMaterial().GetColor(), setup.DummyColor);
        std::set<std::string> worn;
        for (const auto& item : setup.ClothItems) {
            EXPECT_TRUE(item->ActiveInHierarchy());
            worn.insert(item->Name());
        }
        EXPECT_FALSE(worn.empty());
        size_t active = 0;
        for (const auto& other : hostage.customHostageSetups) {
            // Counts the active items of all skins, not just the current one. The current skin's
            // items were each found active above, so an equal total means that no other skin's
            // item is on. An object listed by two skins would count twice and fail the check.
            for (const auto& item : other.ClothItems) active += item->ActiveInHierarchy() ? 1u : 0u;
        }
        EXPECT_EQ(active, setup.ClothItems.size()) << "only this skin's items are on";
        const engine::Color c = setup.DummyColor;
        // Packs the colour into one number with 8 bits per channel, cutting off fractions: (1,
        // 0.5, 0) gives 255, 127 and 0, which is 0xFF7F00. Colours that differ by less than one
        // such step count as equal.
        colours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 | static_cast<uint32_t>(c.b * 255));
        outfits.insert(worn);
        world_.Destroy(*hostage_);
        world_.Destroy(rope_->gameObject());
        Frames(1);
    }
    EXPECT_EQ(colours.size(), 7u);
    EXPECT_EQ(outfits.size(), 7u);
}

// Until the catalogue has started, its types are the scene's and not the stored selections: a skinnable
// object that reads them that early names itself and the catalogue. The rope reads as it wakes, the hostage
// when it starts; a catalogue that starts first goes unremarked.
TEST_F(GameplayTemplatesTest, AReadBeforeTheCatalogueStartsNamesTheReaderAndTheCatalogue) {
    // The fixture's own catalogue has long been set up, so it has to go before each case can make
    // one at the moment it needs.
    world_.Destroy(skins_->gameObject());
    Frames(1);
    struct Case {
        const char* order;
        bool catalogueFirst;
        bool catalogueStarted;
        const char* reader;  // "" when nothing may be reported
    };
    // In the first case the rope wakes beside a catalogue that has not started and is reported;
    // the hostage starts after the catalogue and is not. In the second the rope wakes with no
    // catalogue to read, and the hostage then starts ahead of the catalogue. In the third both
    // read a started one.
    for (const Case& c : {Case{"catalogue, then the level", true, false, "Rope on \"Rope\""},
                          Case{"the level, then the catalogue", false, false, "Hostage on \"Body\""},
                          Case{"catalogue started, then the level", true, true, ""}}) {
        SCOPED_TRACE(c.order);
        engine::LogCapture capture;
        CustomizationManager* catalogue = nullptr;
        const auto makeCatalogue = [&] {
            catalogue = &world_.CreateGameObject("SkinCatalogue").AddComponent<CustomizationManager>();
            catalogue->customPlayerItemsContainer = &world_.CreateGameObject("PlayerTiles");
            catalogue->customHostageItemsContainer = &world_.CreateGameObject("HostageTiles");
            catalogue->customRopeItemsContainer = &world_.CreateGameObject("RopeTiles");
            catalogue->customAmmunationItemsContainer = &world_.CreateGameObject("AmmunitionTiles");
            // Components start during a frame, so this frame is what separates a started catalogue
            // from one that merely exists.
            if (c.catalogueStarted) Frames(1);
        };
        if (c.catalogueFirst) makeCatalogue();
        HangTemplates();
        if (!c.catalogueFirst) makeCatalogue();
        Frames(1);
        std::vector<std::string> reports;
        for (const engine::LogLine& line : capture.Lines()) {
            if (line.text.find("before the catalogue has started") != std::string::npos) reports.push_back(line.text);
        }
        if (*c.reader) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_THAT(reports[0], ::testing::StartsWith(std::string(c.reader) +
                                                          " reads the skin catalogue on \"SkinCatalogue\""));
            // Counts errors of every kind, so a second complaint with other wording fails as well.
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        } else {
            EXPECT_THAT(reports, ::testing::IsEmpty());
        }
        world_.Destroy(*hostage_);
        world_.Destroy(rope_->gameObject());
        world_.Destroy(catalogue->gameObject());
        Frames(1);
    }
}

// The hazard's layer matters beyond loading: ropes are cut by bodies on the destroyer layer, and
// on another layer the hazard would pass through them without effect.
TEST_F(GameplayTemplatesTest, TheSafeZoneAndHazardTemplatesLoad) {
    const engine::GameObject& zone = Template("templates/gameplay/safe-zone.json");
    EXPECT_NE(zone.GetComponent<HostageDetector>(), nullptr);
    const engine::GameObject& hazard = Template("templates/gameplay/hazard.json");
    EXPECT_EQ(hazard.Layer(), Constants::GameConst::LAYER_DESTROYER_ID);
}

}  // namespace
}  // namespace game::test
