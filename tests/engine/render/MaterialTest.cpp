/*
 * Checks that a material offers the properties of its shader and no others, and how a renderer's
 * own values combine with those of the material it shares. A read on a renderer takes its own
 * value first and then the material's present one, so writes to the material still show through
 * where nothing was set. The renderer tests create objects and touch the shared default material,
 * so they end with Engine::Shutdown.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

TEST(Material, IsFoundByItsShadersNameAndTakesThatShadersProperties) {
    struct Case {
        const char* shader;
        bool emission;
        bool glow;
    };
    // Setting reports whether the shader has the property, and reading one it lacks gives CLEAR,
    // so the same flag decides both expectations below.
    for (auto [shader, emission, glow] :
         {Case{"Lit", true, true}, {"Unlit", false, false}, {"Transparent", true, false}, {"Additive", false, false}}) {
        MaterialRef material = Material::Create(shader);
        ASSERT_NE(material, nullptr) << shader;
        EXPECT_STREQ(material->ShaderName(), shader);
        EXPECT_TRUE(material->HasProperty("color")) << shader;
        EXPECT_TRUE(material->HasProperty("fog")) << shader;
        EXPECT_EQ(material->HasProperty("emission"), emission) << shader;
        EXPECT_EQ(material->HasProperty("glow"), glow) << shader;
        EXPECT_EQ(material->SetColor("emission", Color{3, 2, 1, 1}), emission) << shader;
        EXPECT_EQ(material->GetColor("emission"), (emission ? Color{3, 2, 1, 1} : CLEAR)) << shader;
    }
    // Names must match exactly: case and a trailing space count. Unknown ones give null, so
    // callers have to check before using the result.
    for (const char* unknown : {"lit", "Standard", "", "Lit "})
        EXPECT_EQ(Material::Create(unknown), nullptr) << unknown;
}

TEST(Material, KeepsValuesAboveOneAndRefusesNamesItsShaderLacks) {
    MaterialRef glow = Material::Create("Lit");
    EXPECT_EQ(glow->GetColor("color"), WHITE);
    EXPECT_EQ(glow->GetFloat("fog"), 1.0f);
    EXPECT_EQ(glow->GetFloat("glow"), 0.0f);
    // Components above 1 must come back as they were set, not clamped.
    EXPECT_TRUE(glow->SetColor("color", Color{2.5f, 1.2f, 0.3f, 1.0f}));
    EXPECT_TRUE(glow->SetFloat("glow", 4.0f));
    EXPECT_EQ(glow->GetColor("color"), (Color{2.5f, 1.2f, 0.3f, 1.0f}));
    EXPECT_EQ(glow->GetFloat("glow"), 4.0f);
    // The property exists but holds a colour, so the type has to match as well as the name.
    EXPECT_FALSE(glow->SetFloat("color", 1.0f)) << "a colour is no float";
    EXPECT_FALSE(glow->SetColor("_EdgeColor", BLACK));
    EXPECT_EQ(glow->GetFloat("_ZTest"), 0.0f);
    EXPECT_FALSE(glow->HasProperty("_ZTest"));
}

struct MaterialOnRenderers : testing::Test {
    void TearDown() override { Engine::Shutdown(); }
};

TEST_F(MaterialOnRenderers, ARenderersOwnValuesLieOverItsMaterialsForItAlone) {
    MaterialRef shared = Material::Create("Lit");
    shared->SetColor("color", Color::Hex(0x9a4032));
    Object& one = Object::Create("One");
    Object& other = Object::Create("Other");
    // Both renderers hold the same material, so a value that leaked into it would show up on the
    // other one.
    auto& flashed = one.Add<MeshRenderer>(Mesh::Box(ONE), shared);
    auto& plain = other.Add<MeshRenderer>(Mesh::Box(ONE), shared);

    EXPECT_TRUE(flashed.SetColor("emission", Color{2.0f, 2.0f, 2.0f, 1.0f}));
    EXPECT_FALSE(flashed.SetFloat("sparkle", 1.0f));
    EXPECT_EQ(flashed.GetColor("emission"), (Color{2.0f, 2.0f, 2.0f, 1.0f}));
    EXPECT_EQ(flashed.GetColor("color"), Color::Hex(0x9a4032)) << "what it did not set is the material's";
    EXPECT_EQ(plain.GetColor("emission"), CLEAR);
    EXPECT_EQ(shared->GetColor("emission"), CLEAR);

    shared->SetColor("color", WHITE);
    EXPECT_EQ(flashed.GetColor("color"), WHITE) << "the material's changes reach what the renderer did not set";
    flashed.ClearOverrides();
    EXPECT_EQ(flashed.GetColor("emission"), CLEAR);

    // Without a material of its own a renderer draws with the shared Lit one.
    auto& bare = Object::Create("Bare").Add<MeshRenderer>();
    // Compares addresses: it has to be the very same shared material, not a copy with equal
    // values. That is why the next lines check that an override on this renderer leaves it
    // untouched.
    EXPECT_EQ(&bare.DrawnMaterial(), Material::Default(ShaderKind::Lit).get());
    EXPECT_TRUE(bare.SetFloat("glow", 1.5f));
    EXPECT_EQ(Material::Default(ShaderKind::Lit)->GetFloat("glow"), 0.0f);

    // The shared one goes back to its defaults when the engine shuts down.
    Material::Default(ShaderKind::Lit)->SetColor("color", Color::Hex(0x123456));
    // Needed within the test, as the default material is shared: the changed colour would
    // otherwise carry over to whatever draws with it next.
    Engine::Shutdown();
    EXPECT_EQ(Material::Default(ShaderKind::Lit)->GetColor("color"), WHITE);
}

} // namespace
} // namespace ostras
