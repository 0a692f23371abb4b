/*
 * Checks that a Material is read from a JSON asset file, and that bad values are reported instead
 * of loaded. Each test writes its file into the data folder of a temporary asset directory and
 * then asks the world's AssetDatabase for it by relative path.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"

namespace engine {
namespace {

class MaterialFileTest : public ::testing::Test {
protected:
    MaterialFileTest() {
        // The types are registered before any file is read, since the database has to turn the
        // \"type\" and \"shader\" names into code.
        RegisterAssetTypes();
        RegisterRenderTypes();
        std::filesystem::create_directories(dir / "data");
        database.SetAssetDir(dir);
    }
    ~MaterialFileTest() override {
        // The error code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the database opens it.
        std::ofstream(dir / "data" / name) << text;
    }

    // Process id and test name together keep tests that run side by side out of each other's
    // folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("ropeshot-material-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    World world;
    AssetDatabase& database = world.Service<AssetDatabase>();
};

TEST_F(MaterialFileTest, ReadsShaderColoursAndTransparency) {
    Write("background.json", R"({"type": "Material", "fields": {"shader": "Gradient", "color": "#ffffff80",
        "colors": [{"name": "_TopColor", "value": "#336699"}, {"name": "_BottomColor", "value": [1, 0.5, 0]}],
        "transparent": true}})");
    const Material* m = database.AssetAs<Material>("data/background.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, MaterialShader::Gradient);
    EXPECT_TRUE(m->transparent);
    EXPECT_NEAR(m->GetColor().a, 128.0f / 255.0f, 1e-6f);
    // Six hex digits or three numbers leave the alpha at 1; the eight digits of the main colour
    // set it to 0x80, which is 128 / 255.
    EXPECT_EQ(m->GetColor(Material::kTopColor), Color::FromRgba8(0x336699ffu));
    EXPECT_EQ(m->GetColor(Material::kBottomColor), (Color{1, 0.5f, 0, 1}));
    // The copy a renderer takes keeps every value and is a material of its own.
    const auto copy = m->Clone();
    EXPECT_EQ(copy->GetColor(Material::kTopColor), m->GetColor(Material::kTopColor));
    EXPECT_EQ(copy->shader, MaterialShader::Gradient);
    EXPECT_NE(copy->Id(), m->Id());
}

TEST_F(MaterialFileTest, BadValuesAreReportedWithFileAndField) {
    Write("broken.json", R"({"type": "Material", "fields": {"shader": "Glossy", "colors": [{"name": 3}]}})");
    LogCapture log;
    // One bad field rejects the whole material, yet reading goes on past the first error, so both
    // paths are in the log.
    EXPECT_EQ(database.AssetAs<Material>("data/broken.json"), nullptr);
    EXPECT_TRUE(log.Contains("data/broken.json"));
    EXPECT_TRUE(log.Contains("/fields/shader"));
    EXPECT_TRUE(log.Contains("Glossy"));
    EXPECT_TRUE(log.Contains("/fields/colors/0/name"));
}

}  // namespace
}  // namespace engine
