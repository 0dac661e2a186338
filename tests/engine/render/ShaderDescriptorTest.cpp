/*
 * Checks how a ShaderDescriptor is built, written to bytes, read back, refused when damaged, and
 * copied. Most tests pass a descriptor through Saved and hand the bytes to Read; the damage test
 * patches those bytes in between with PutU32 and expects the defaults. The offsets used there
 * follow the saved layout: total size at 0, five letters at 4, version at 9, stage count at 97,
 * then the stages.
 */
#include "engine/render/ShaderDescriptor.h"

#include "engine/core/cMemoryStream.h"
#include "tests/support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Saved(const ShaderDescriptor& descriptor)
{
    cMemoryStream stream;
    EXPECT_TRUE(descriptor.Save(stream, "", ""));
    // 13 is 4 bytes of size, 5 letters and 4 bytes of version. The bytes returned come from the
    // whole buffer, whatever the position.
    EXPECT_EQ(stream.Seek(0, SEEK_FROM_CURRENT), 13u) << "left just after the header";
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

ShaderDescriptor Read(const std::string& bytes)
{
    cMemoryStream stream = StreamOf(bytes);
    return ShaderDescriptor("shaders\\test", stream);
}

// Overwrites four bytes in place in the machine's byte order; it never grows the string, so at + 4
// must not pass its end.
void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

void ExpectDefaults(const ShaderDescriptor& d, const char* what)
{
    EXPECT_EQ(d.GetStageCount(), 0u) << what;
    EXPECT_EQ(d.GetFlags(), 0u) << what;
    EXPECT_EQ(d.GetSourceBlend(), 0u) << what;
    EXPECT_EQ(d.GetColor(3).r, 0.0f) << what;
    EXPECT_EQ(d.GetColor(0).r, 1.0f) << what;
}

TEST(ShaderDescriptorTest, ConstructorsSetBlendingAndTheirStage)
{
    // An empty diffuse name adds no stage, yet alpha blending with factors 4 and 5 is still set.
    const ShaderDescriptor none("", "mask", true, false);
    EXPECT_EQ(none.GetStageCount(), 0u);
    EXPECT_EQ(none.GetFlags(), SHADER_ALPHA_BLEND);
    EXPECT_EQ(none.GetSourceBlend(), 4u);
    EXPECT_EQ(none.GetDestinationBlend(), 5u);

    const ShaderDescriptor plain("Textures\\Fire.TGA", "", true, true);
    ASSERT_EQ(plain.GetStageCount(), 1u);
    EXPECT_EQ(plain.GetFlags(), 0u);
    const ShaderStage& stage = plain.GetStage(0);
    // The constructor lowers the case but keeps the extension; the extension is gone only after
    // saving and reading back.
    EXPECT_EQ(stage.diffuse_name, "textures\\fire.tga");
    EXPECT_EQ(stage.flags, STAGE_MIPMAPPED);
    EXPECT_EQ(stage.frame_count, 0u) << "a stage without animation has no frames";
    EXPECT_EQ(stage.address_u, 0u) << "clamped";
    EXPECT_EQ(stage.address_v, 0u);

    // The full constructor always adds its stage, even without names.
    const ShaderDescriptor animated(false, SSAT_NET, 4, 2, 8, 2.0f, "", "", false);
    ASSERT_EQ(animated.GetStageCount(), 1u);
    EXPECT_EQ(animated.GetStage(0).frame_count, 8u);
    EXPECT_EQ(animated.GetStage(0).address_u, 1u);
}

TEST(ShaderDescriptorTest, SavedDescriptorReadsBackWithReducedNames)
{
    ShaderDescriptor original(true, SSAT_NET, 4, 2, 8, 2.5f, "Textures\\Fire.TGA", "Textures\\Fire_A.tga", true);
    // The alpha blend flag set by the constructor is expected to survive this call, as the check
    // after reading shows.
    original.SetFlags(2);
    // Changes the source factor alone: it reads back as 9 while the destination stays 5.
    original.SetBlend(0, 9);
    ASSERT_EQ(
        original.AddStage(STAGE_RANDOM_START, SSAT_ROTATORY_OPACITY_MAP, 3, 3, 5, 10.0f, "Glow\\Ring.jpg", "", true),
        1);
    // A reference into the descriptor, so these edits are saved with it. Each value differs from
    // the others, so fields swapped in the file would show up.
    ShaderStage& second = original.GetStage(1);
    second.address_v = 0;
    second.scale_u = 2.0f;
    second.scale_v = 0.5f;
    second.offset_u = 0.25f;
    second.offset_v = -0.75f;

    const std::string bytes = Saved(original);
    std::uint32_t total = 0;
    // The leading size counts its own four bytes as well.
    std::memcpy(&total, bytes.data(), 4);
    EXPECT_EQ(total, bytes.size());
    EXPECT_EQ(bytes.substr(4, 5), "QVSRF");

    const ShaderDescriptor back = Read(bytes);
    EXPECT_EQ(back.GetFlags(), SHADER_ALPHA_BLEND | 2u);
    EXPECT_EQ(back.GetSourceBlend(), 9u);
    EXPECT_EQ(back.GetDestinationBlend(), 5u);
    for (std::uint32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(back.GetColor(c).g, original.GetColor(c).g);
        EXPECT_EQ(back.GetColor(c).a, original.GetColor(c).a);
    }
    ASSERT_EQ(back.GetStageCount(), 2u);
    const ShaderStage& first = back.GetStage(0);
    EXPECT_EQ(first.flags, STAGE_MIPMAPPED);
    EXPECT_EQ(first.animation_type, SSAT_NET);
    EXPECT_EQ(first.columns, 4u);
    EXPECT_EQ(first.rows, 2u);
    EXPECT_EQ(first.frame_count, 8u);
    EXPECT_EQ(first.speed, 2.5f);
    EXPECT_EQ(first.diffuse_name, "textures\\fire");
    EXPECT_EQ(first.opacity_name, "textures\\fire_a");
    // The last argument was true for both stages, but the constructor turned it into address 0 and
    // AddStage into address 1.
    EXPECT_EQ(first.address_u, 0u);
    const ShaderStage& rotatory = back.GetStage(1);
    EXPECT_EQ(rotatory.animation_type, SSAT_ROTATORY_OPACITY_MAP);
    EXPECT_EQ(rotatory.frame_count, 5u);
    EXPECT_EQ(rotatory.speed, 10.0f);
    EXPECT_EQ(rotatory.columns, 1u) << "a rotatory stage stores no grid";
    EXPECT_EQ(rotatory.diffuse_name, "glow\\ring");
    EXPECT_EQ(rotatory.opacity_name, "") << "no name stays empty";
    EXPECT_EQ(rotatory.address_u, 1u);
    EXPECT_EQ(rotatory.address_v, 0u);
    EXPECT_EQ(rotatory.scale_u, 2.0f);
    EXPECT_EQ(rotatory.scale_v, 0.5f);
    EXPECT_EQ(rotatory.offset_u, 0.25f);
    EXPECT_EQ(rotatory.offset_v, -0.75f);
}

TEST(ShaderDescriptorTest, StageFieldsAreStoredByAnimationType)
{
    // Header, flags, four colours, values, blends and the stage count take 101 bytes; a stage
    // always takes its flags and type, two names, addressing, scale and offset.
    const std::size_t fixed = 101;
    // With one-letter names, each name is a 4-byte length and 1 character, so the base is 8 + 10 +
    // 8 + 16 = 42. A still stage gives 101 + 42 = 143 bytes, a net stage 159.
    const std::size_t stageBase = 8 + (4 + 1) * 2 + 8 + 16;
    struct Case {
        std::uint32_t type;
        // 8 extra bytes are the frame count and speed; 16 add the columns and rows.
        std::size_t extra;
    } cases[] = { { SSAT_NONE, 0 }, { SSAT_NET, 16 }, { SSAT_SEQUENCE, 16 }, { SSAT_ROTATORY_DIFFUSE_MAP, 8 },
        { SSAT_ROTATORY_DIFFUSE_AND_OPACITY_MAPS, 8 } };
    for (const Case& c : cases) {
        ShaderDescriptor d(0);
        d.AddStage(0, c.type, 3, 2, 6, 1.0f, "a", "b", true);
        const std::string bytes = Saved(d);
        EXPECT_EQ(bytes.size(), fixed + stageBase + c.extra) << c.type;
        const ShaderDescriptor back = Read(bytes);
        ASSERT_EQ(back.GetStageCount(), 1u) << c.type;
        // Six frames are passed in each case, but a still stage does not store them and reads back
        // 0.
        EXPECT_EQ(back.GetStage(0).frame_count, c.type == SSAT_NONE ? 0u : 6u) << c.type;
        EXPECT_EQ(back.GetStage(0).columns, c.extra == 16 ? 3u : 1u) << c.type;
        EXPECT_EQ(back.GetStage(0).rows, c.extra == 16 ? 2u : 1u) << c.type;
    }
}

// A type above the known ones carries a frame count and speed in the file; read back it is a
// still stage (one frame, which is all a shader loads for it), logged once per file.
TEST(ShaderDescriptorTest, UnknownAnimationTypeReadsAsAStillStage)
{
    ShaderDescriptor d(0);
    d.AddStage(0, 9, 1, 1, 4, 10.0f, "a", "", true);
    // A second unknown type, different from the first, shows that only the first one met in a file
    // is logged.
    d.AddStage(0, 6, 1, 1, 3, 5.0f, "b", "", true);
    d.GetStage(1).scale_u = 2.0f;
    const std::string bytes = Saved(d);

    // Capturing starts after Saved, so the log holds only what reading prints.
    testing::internal::CaptureStderr();
    const ShaderDescriptor back = Read(bytes);
    const std::string log = testing::internal::GetCapturedStderr();

    ASSERT_EQ(back.GetStageCount(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back.GetStage(i).animation_type, static_cast<std::uint32_t>(SSAT_NONE)) << i;
        EXPECT_EQ(back.GetStage(i).frame_count, 0u) << i;
    }
    EXPECT_EQ(back.GetStage(1).scale_u, 2.0f) << "the fields after the frame count are still in step";
    const std::size_t first = log.find("Unknown stage animation type 9");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Unknown stage animation type", first + 1), std::string::npos) << log;
}

// A damaged file leaves the defaults and no stages rather than half a descriptor; more stages
// than a descriptor holds is damage too, not a reason to end the program.
TEST(ShaderDescriptorTest, DamagedFilesAreRefusedWithTheDefaults)
{
    ShaderDescriptor source(false, SSAT_NET, 2, 2, 4, 1.0f, "tex\\a", "tex\\b", false);
    // A flag other than the default lets ExpectDefaults notice a descriptor that was left half
    // read.
    source.SetFlags(8);
    const std::string good = Saved(source);

    std::string shortSize = good;
    PutU32(shortSize, 0, static_cast<std::uint32_t>(good.size() - 1));
    std::string badMagic = good;
    // Offset 6 is the third of the five letters that start at 4.
    badMagic[6] = 'X';
    std::string badVersion = good;
    PutU32(badVersion, 9, 210);
    std::string cut = good.substr(0, good.size() - 10);
    // The size is corrected to match the shortened data, so the size check passes and reading has
    // to fail inside the stage itself.
    PutU32(cut, 0, static_cast<std::uint32_t>(cut.size()));
    std::string threeStages = good;
    // The stage count is the last field before the stages: 97 + 4 = 101.
    PutU32(threeStages, 97, 3);
    std::string longName = good;
    // A name's length sits in the four bytes before its text. The search finds the diffuse name,
    // as "tex\\b" does not match.
    const std::size_t nameAt = good.find("tex\\a") - 4;
    PutU32(longName, nameAt, 0x7FFFFFFF);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = { { "size one byte short", shortSize }, { "wrong magic", badMagic }, { "wrong version", badVersion },
        { "cut inside a stage", cut }, { "three stages", threeStages }, { "name longer than the file", longName },
        { "empty", std::string() } };
    for (const auto& c : cases) {
        ExpectDefaults(Read(c.bytes), c.name);
    }
    // The unpatched bytes still load, so the refusals above come from the patches and not from the
    // source descriptor.
    EXPECT_EQ(Read(good).GetStageCount(), 1u);
}

TEST(ShaderDescriptorTest, AThirdStageFromCodeEndsTheProgram)
{
    ShaderDescriptor d(0);
    EXPECT_EQ(d.AddStage(0, 0, 1, 1, 1, 0, "a", "", true), 0);
    EXPECT_EQ(d.AddStage(0, 0, 1, 1, 1, 0, "b", "", true), 1);
    // The fatal error reaches the test as a thrown std::string; the two stages already added must
    // remain.
    EXPECT_THROW(d.AddStage(0, 0, 1, 1, 1, 0, "c", "", true), std::string);
    EXPECT_EQ(d.GetStageCount(), 2u);
}

TEST(ShaderDescriptorTest, CopiesKeepEverythingButTheTextures)
{
    ShaderDescriptor original(false, SSAT_NET, 4, 2, 8, 2.0f, "a", "b", false);
    // The current frame is playback state that is never saved, but a copy does take it over.
    original.GetStage(0).current_frame = 3;
    original.GetStage(0).texture = cSharedPtr<Texture>(new Texture("t", "", "", false));
    const ShaderDescriptor copy(original);
    EXPECT_EQ(copy.GetStage(0).current_frame, 3u);
    EXPECT_EQ(copy.GetStage(0).columns, 4u);
    EXPECT_EQ(copy.GetFlags(), SHADER_ALPHA_BLEND);
    EXPECT_TRUE(copy.GetStage(0).texture.IsEmpty());
    ShaderDescriptor assigned(0);
    assigned = original;
    EXPECT_TRUE(assigned.GetStage(0).texture.IsEmpty());
    // A count of 1 proves that neither the copy nor the assignment kept a reference, and that the
    // original still holds its texture.
    EXPECT_EQ(original.GetStage(0).texture.GetCount(), 1);
}

} // namespace
