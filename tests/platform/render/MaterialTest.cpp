/*
 * Checks how materials store properties, how renderers hand out private copies of a shared
 * material, and how textures take or refuse their sources. A property that was not written falls
 * back to the shader's default, and a renderer keeps drawing with the shared material until its
 * own copy is asked for. Textures are built from built-in names, raw pixels or files, and a
 * refused source is recognised by zero width and an error. Each test creates a World before the
 * objects it checks, because errors are read back from that world's log.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/testing/World.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;

TEST(Material, UnsetPropertiesReadAsShaderDefaults) {
    platform::testing::World world;
    Material water("Water");
    EXPECT_TRUE(water.HasProperty("_DeepWater"));
    EXPECT_TRUE(water.HasProperty("_ShallowWater"));
    EXPECT_FALSE(water.HasProperty("_ShadowTex"));
    water.SetColor("_DeepWater", Color::Red());
    EXPECT_EQ(water.GetColor("_DeepWater"), Color::Red());
    EXPECT_EQ(water.GetColor("_ShallowWater"),
              ShaderCatalog::Find("Water")->Find("_ShallowWater")->color);

    Material decal("Decal");
    EXPECT_TRUE(decal.HasProperty("_Tint"));
    EXPECT_TRUE(decal.HasProperty("_ShadowTex"));
    // A declared texture property counts as present even while it holds no texture, so HasProperty
    // cannot stand in for a null check.
    EXPECT_EQ(decal.GetTexture("_ShadowTex"), nullptr);
    Texture tex("builtin:ring");
    decal.SetTexture("_ShadowTex", &tex);
    EXPECT_EQ(decal.GetTexture("_ShadowTex"), &tex);

    Material lit;
    EXPECT_EQ(lit.GetColor(), Color::White());
    EXPECT_FALSE(lit.HasProperty("_Tint"));
    // Writing a name that the Lit shader does not declare makes it exist on this material alone; a
    // name that was never written reads as 0.
    lit.SetFloat("_Custom", 2.5f);
    EXPECT_TRUE(lit.HasProperty("_Custom"));
    EXPECT_FLOAT_EQ(lit.GetFloat("_Custom"), 2.5f);
    EXPECT_FLOAT_EQ(lit.GetFloat("_Missing"), 0.0f);
}

TEST(Material, UnknownShaderIsReportedAndDrawsLit) {
    platform::testing::World world;
    Material m("Glass", "window");
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "Material 'window': unknown shader 'Glass'"));
    EXPECT_EQ(m.Shader().name, "Lit");
}

TEST(Material, CopiesAreIndependent) {
    platform::testing::World world;
    Material shared("Decal", "shadow");
    shared.SetColor("_Tint", Color::Blue());
    auto copy = shared.Copy();
    EXPECT_EQ(copy->Name(), "shadow (Instance)");
    // The copy starts from the values the source holds at that moment, not from the shader's
    // defaults.
    EXPECT_EQ(copy->GetColor("_Tint"), Color::Blue());
    copy->SetColor("_Tint", Color::Green());
    EXPECT_EQ(shared.GetColor("_Tint"), Color::Blue());
    EXPECT_EQ(copy->GetColor("_Tint"), Color::Green());
}

TEST(Material, BatchKeyIgnoresMainColourOnly) {
    platform::testing::World world;
    Material a, b;
    a.SetColor(Color::Red());
    b.SetColor(Color::Blue());
    EXPECT_EQ(a.BatchKey(), b.BatchKey());
    b.SetFloat("_Glossiness", 0.9f);
    EXPECT_NE(a.BatchKey(), b.BatchKey());
    // Both materials now hold a written _Glossiness equal to the default, so the keys are compared
    // on like terms; whether a written default matches an unwritten one is left open.
    b.SetFloat("_Glossiness", a.GetFloat("_Glossiness"));
    a.SetFloat("_Glossiness", a.GetFloat("_Glossiness"));
    EXPECT_EQ(a.BatchKey(), b.BatchKey());
    // Fading out leaves the opaque batch.
    b.SetColor(Color(0, 0, 1, 0.5f));
    // Alpha 0.5 switches the blend mode, and that enters the key even though the colour itself
    // does not.
    EXPECT_EQ(b.EffectiveBlend(), BlendMode::Alpha);
    EXPECT_NE(a.BatchKey(), b.BatchKey());
}

TEST(RendererMaterial, FirstAccessCopiesAndSharedStaysUntouched) {
    platform::testing::World world;
    Material shared("Lit", "body");
    shared.SetColor(Color::White());
    auto& r1 = world.Add<SkinnedMeshRenderer>("guy1");
    auto& r2 = world.Add<SkinnedMeshRenderer>("guy2");
    r1.sharedMaterial = &shared;
    r2.sharedMaterial = &shared;
    // Asking what to draw must not create a copy; only GetMaterial does, which is why this is
    // checked before its first call.
    EXPECT_EQ(r1.DrawMaterial(), &shared);
    EXPECT_FALSE(r1.HasOwnMaterial());

    Material& own1 = r1.GetMaterial();
    EXPECT_NE(&own1, &shared);
    EXPECT_EQ(&r1.GetMaterial(), &own1) << "later accesses return the same instance";
    EXPECT_EQ(r1.DrawMaterial(), &own1);
    own1.SetColor(Color::Red());
    EXPECT_EQ(shared.GetColor(), Color::White());
    // This call makes r2's own copy from the shared material, so white here shows that the red
    // went to r1's copy alone.
    EXPECT_EQ(r2.GetMaterial().GetColor(), Color::White());
    EXPECT_EQ(r1.SharedMaterial(), &shared);

    // Setting a shared material again drops the instance.
    r1.SetSharedMaterial(&shared);
    EXPECT_FALSE(r1.HasOwnMaterial());
    // The red was lost with the dropped instance; this access copies the shared material afresh.
    EXPECT_EQ(r1.GetMaterial().GetColor(), Color::White());
}

TEST(RendererMaterial, InstanceDiesWithRenderer) {
    platform::testing::World world;
    Material shared;
    auto& r = world.Add<MeshRenderer>("prop");
    r.sharedMaterial = &shared;
    // Ref watches the instance without keeping it alive and turns false once it is destroyed.
    Ref<Material> own(&r.GetMaterial());
    EXPECT_TRUE(own);
    // Immediate destruction lets the result be checked without stepping the world; r is invalid
    // from here on.
    world.GetEngine().DestroyImmediate(r.Owner());
    EXPECT_FALSE(own);
}

TEST(RendererMaterial, NoSharedMaterialGivesWhiteLitInstance) {
    platform::testing::World world;
    auto& r = world.Add<MeshRenderer>("bare");
    // Must come before GetMaterial, which would give the renderer an instance to draw with.
    EXPECT_EQ(r.DrawMaterial(), nullptr);
    EXPECT_EQ(r.GetMaterial().Shader().name, "Lit");
    EXPECT_EQ(r.GetMaterial().GetColor(), Color::White());
}

TEST(RendererMaterial, ExplicitCopyHandedToRenderer) {
    platform::testing::World world;
    Material shared("Lit", "prop");
    auto& r = world.Add<MeshRenderer>("prop");
    r.sharedMaterial = &shared;
    auto copy = shared.Copy();
    // Taken before the move, which leaves copy empty; the renderer must adopt this very object
    // rather than copy it again.
    Material* raw = copy.get();
    r.SetMaterial(std::move(copy));
    EXPECT_EQ(&r.GetMaterial(), raw);
    raw->SetColor(Color::Yellow());
    EXPECT_EQ(shared.GetColor(), Color::White());
}

TEST(Texture, BuiltinsAndBadInput) {
    platform::testing::World world;
    for (std::string_view name : Texture::BuiltinNames()) {
        SCOPED_TRACE(name);
        Texture t("builtin:" + std::string(name));
        EXPECT_GT(t.Width(), 0);
        // Four bytes per pixel; the cast comes first so that the product is computed in size_t.
        EXPECT_EQ(t.Pixels().size(), size_t(t.Width()) * t.Height() * 4);
    }
    Texture blob("builtin:blob");
    const auto& px = blob.Pixels();
    // Alpha byte of pixel (32, 32) in a 64-wide image: (32 * 64 + 32) * 4 + 3 = 8323.
    const size_t centre = (size_t(32) * 64 + 32) * 4 + 3;
    EXPECT_GT(px[centre], 240);
    EXPECT_EQ(px[3], 0) << "the corner of a blob is transparent";

    Texture bad("builtin:nope");
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "unknown built-in texture 'builtin:nope'"));
    EXPECT_EQ(bad.Width(), 0);
    Texture missing("/nonexistent/file.png");
    EXPECT_TRUE(world.Log().Contains(LogLevel::Error, "cannot read image '/nonexistent/file.png'"));
    // A 2x2 image needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    EXPECT_FALSE(blob.SetPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_EQ(blob.Width(), 64) << "a rejected SetPixels keeps the old image";
}

}  // namespace

namespace {

// A 2x2 grey PNG whose header claims `side` x `side` pixels (stb checks no chunk checksums);
// one channel keeps 20000x20000 under stb's own limit, so only ours stops it.
std::string PngClaiming(uint32_t side) {
    const uint8_t pixels[4] = {0, 80, 160, 240};
    std::string bytes;
    // The writer hands its output to the callback, which appends it to bytes; the last argument is
    // the row stride, two bytes for two one-channel pixels.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size_t(size));
        },
        &bytes, 2, 2, 1, pixels, 2);
    if (side != 2) {
        for (int i = 0; i < 4; ++i) {
            // A PNG starts with an 8-byte signature, then the header chunk's length and type, 4
            // bytes each, so width begins at byte 16 and height at 20, both big-endian. For 20000
            // (0x4E20) the loop writes 00 00 4E 20 into each.
            bytes[size_t(16 + i)] = char((side >> (24 - 8 * i)) & 0xff);
            bytes[size_t(20 + i)] = char((side >> (24 - 8 * i)) & 0xff);
        }
    }
    return bytes;
}

TEST(Texture, ImageFilesAreCheckedBeforeTheyAreDecoded) {
    platform::testing::TempFolder dir;
    platform::testing::World world;
    Texture small(dir.Write("small.png", PngClaiming(2)));
    EXPECT_EQ(small.Width(), 2);
    // The untouched image must load silently, which shows that the error below comes from the
    // altered size and not from the way the file is made.
    EXPECT_TRUE(world.Log().Lines().empty());

    const std::string huge = dir.Write("huge.png", PngClaiming(20000));
    Texture big(huge);
    EXPECT_EQ(big.Width(), 0);
    // Fatal on failure, since the next check reads the first log line.
    ASSERT_EQ(world.Log().Count(LogLevel::Error), 1u);
    EXPECT_EQ(world.Log().Lines()[0].text, "Texture: image '" + huge +
                                               "' declares 20000x20000 pixels, more than the "
                                               "limit of 8192 per side");

    // A FIFO as the source is refused without waiting for a writer (the child would hang).
    const std::string fifo = dir.File("fifo.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The load runs in a child process so that a blocking open cannot stall the whole test run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // If the open does block, the alarm's signal ends the child after 5 seconds and waitpid
        // below returns.
        alarm(5);
        // The child inherits the parent's log, which already holds the error about the huge image.
        world.Log().Clear();
        Texture t(fifo);
        // _exit skips destructors and exit handlers, so the child neither cleans up the parent's
        // temporary folder nor goes on to run further tests; the exit code carries the result
        // back.
        _exit(world.Log().Contains(LogLevel::Error,
                                   "cannot read image '" + fifo + "': not a regular file")
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by the alarm has no exit code, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
