/*
 * Checks how shader entries written in resource markup become descriptors, and what happens to
 * those descriptors on unloading and packing. The fixture writes two synthetic pictures and one
 * markup list, registers the shader type and opens the folder, so both tests go through the real
 * resource manager. One test compares parsed descriptors field by field. The other loads and
 * releases an entry, writes the folder to a pack, replaces the manager and reads the same entry
 * back from the pack.
 */
#include "engine/render/cShaderResource.h"

#include "engine/render/Shader.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/resources/cResourceManager.h"
#include "engine/resources/cResourcePtr.h"
#include "tests/engine/render/TexturedQuadFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tools/ImageSynth.h"

#include <gtest/gtest.h>

namespace {

// The tests' expected values depend on these exact attributes. The capitals in the first path show
// that names are lower-cased: Textures\Grid must come out as textures\grid.
const char* const kList = R"(<?xml version="1.0"?>
<resources>
  <resource name="plain" type="shader" diffuse="Textures\Grid"/>
  <resource name="grid" type="shader" diffuse="\grid" animation="SSAT_NET" net_width="4" net_height="2" fcount="8" speed="4"/>
  <resource name="lower" type="shader" diffuse="\grid" animation="ssat_net" net_width="4x" fcount="-"/>
  <resource name="blended" type="shader" diffuse="\grid" opacity="\spot" clamp="true" random="1"/>
  <resource name="border" type="shader" diffuse="\grid" clamp="true" border=""/>
  <resource name="bordered" type="shader" diffuse="\grid" border="1" clamp_v="true" texture_scale="2" texture_offset="0.5 0.25"/>
</resources>
)";

class cShaderResourceTest : public TexturedQuadFixture
{
protected:
    void SetUp() override
    {
        TexturedQuadFixture::SetUp();
        // The 4 and 2 here match net_width and net_height of the grid entry, whose eight frames
        // fill that net.
        AddPicture("grid.tga", imagegen::EncodeTga(imagegen::GridPicture(4, 2, 8)));
        AddPicture("spot.tga", imagegen::EncodeTga(imagegen::SpotPicture(32)));
        AddPicture("shaders.resource", kList);
        RegisterShaderResourceType(cResourceManager::Instance());
        OpenPictures();
    }

    // Finds the resource through the type map, without a cResourcePtr, so the descriptor has to be
    // there from the markup alone. The name must be one from kList: the check cannot be an ASSERT
    // in a function that returns a value, and the pointer is dereferenced right after it.
    static const ShaderDescriptor& Descriptor(const char* name)
    {
        cShaderResource* resource = cResourceManager::GetTypeMap<cShaderResource>()[name];
        EXPECT_NE(resource, nullptr) << name;
        return *resource->GetDescriptor();
    }
};

TEST_F(cShaderResourceTest, MarkupBuildsTheDescriptor)
{
    const ShaderDescriptor& plain = Descriptor("plain");
    ASSERT_EQ(plain.GetStageCount(), 1u);
    EXPECT_EQ(plain.GetStage(0).diffuse_name, "textures\\grid");
    EXPECT_EQ(plain.GetStage(0).opacity_name, "");
    EXPECT_EQ(plain.GetStage(0).address_u, 1u) << "not clamped";
    EXPECT_EQ(plain.GetFlags(), 0u);

    const ShaderStage& grid = Descriptor("grid").GetStage(0);
    EXPECT_EQ(grid.animation_type, SSAT_NET);
    EXPECT_EQ(grid.columns, 4u);
    EXPECT_EQ(grid.rows, 2u);
    EXPECT_EQ(grid.frame_count, 8u);
    EXPECT_EQ(grid.speed, 4.0f);

    // Names are exact: another letter case is no animation, and bad numbers read as their
    // leading digits.
    const ShaderStage& lower = Descriptor("lower").GetStage(0);
    EXPECT_EQ(lower.animation_type, SSAT_NONE);
    EXPECT_EQ(lower.columns, 4u);
    // This entry has no net_height, so the 0 is what a missing number gives.
    EXPECT_EQ(lower.rows, 0u);

    const ShaderDescriptor& blended = Descriptor("blended");
    EXPECT_EQ(blended.GetFlags(), SHADER_ALPHA_BLEND | 2u);
    EXPECT_EQ(blended.GetSourceBlend(), 4u);
    EXPECT_EQ(blended.GetDestinationBlend(), 5u);
    EXPECT_EQ(blended.GetStage(0).address_u, 0u);

    const ShaderStage& border = Descriptor("border").GetStage(0);
    EXPECT_EQ(border.address_u, 0u) << "clamp_u defaults to clamp";
    EXPECT_EQ(border.address_v, 0u);
    EXPECT_EQ(border.scale_u, 1.0f);
    EXPECT_EQ(border.offset_v, 0.0f);

    const ShaderStage& bordered = Descriptor("bordered").GetStage(0);
    // Only clamp_v is given, so v is clamped and u keeps the unclamped 1; the two axes are set
    // independently.
    EXPECT_EQ(bordered.address_u, 1u);
    EXPECT_EQ(bordered.address_v, 0u);
    EXPECT_EQ(bordered.scale_u, 2.0f);
    EXPECT_EQ(bordered.scale_v, 1.0f) << "a missing second number keeps the default";
    EXPECT_EQ(bordered.offset_u, 0.5f);
    EXPECT_EQ(bordered.offset_v, 0.25f);
}

TEST_F(cShaderResourceTest, MarkupDescriptorOutlivesUnloadAndPacksStoreItInBinary)
{
    {
        // The pointer lives only in this block. Leaving it releases the resource, which the null
        // payload below depends on.
        cResourcePtr<cShaderResource> grid("grid");
        ASSERT_NE(grid->GetPayloadObject(), nullptr);
        EXPECT_NE(grid->GetPayloadObject()->GetFrameTexture(0, 0), nullptr);
    }
    cShaderResource* unloaded = cResourceManager::GetTypeMap<cShaderResource>()["grid"];
    EXPECT_EQ(unloaded->GetPayloadObject(), nullptr);
    ASSERT_NE(unloaded->GetDescriptor(), nullptr) << "the markup is not read again";

    const std::string pack = testsupport::MakeTempDir("shaderpack") + "/data";
    ASSERT_TRUE(cResourceManager::Instance()->WritePackFile(m_folder, pack, ARCHIVE_DEFAULT_METHOD));
    // Dropping the manager makes sure the entry can come only from the pack. The unloaded pointer
    // must not be used from here on, and the shader type has to be registered again with the new
    // manager before the pack is added.
    delete cResourceManager::Instance();
    cResourceManager* resources = cResourceManager::Instance();
    RegisterShaderResourceType(resources);
    resources->AddGroup(pack);

    cShaderResource* packed = resources->GetTypeMap<cShaderResource>()["grid"];
    ASSERT_NE(packed, nullptr);
    EXPECT_FALSE(packed->IsDescribedInXml());
    {
        cResourcePtr<cShaderResource> grid("grid");
        ASSERT_NE(grid->GetDescriptor(), nullptr);
        EXPECT_EQ(grid->GetDescriptor()->GetStage(0).animation_type, SSAT_NET);
        EXPECT_EQ(grid->GetDescriptor()->GetStage(0).diffuse_name, "\\grid");
        EXPECT_NE(grid->GetPayloadObject(), nullptr);
    }
    EXPECT_EQ(packed->GetDescriptor(), nullptr) << "read from the bytes again on the next load";
}

} // namespace
