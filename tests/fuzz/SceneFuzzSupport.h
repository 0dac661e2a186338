#pragma once

// Shared by the fuzz targets of the binary forms of scenes and forms: the offscreen display
// the prototypes' shaders need, a resource manager that knows models and textures (it finds
// none: every prototype is an object without a mesh), a seed written from a small markup, and
// the check that a scene read back from what it saved is the same.

#include "engine/core/XmlDocument.h"
#include "engine/core/cApplication.h"
#include "engine/core/cMemoryStream.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderManager.h"
#include "engine/render/cModelResource.h"
#include "engine/render/cTextureResource.h"
#include "engine/resources/cResourceManager.h"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace scenefuzz {

inline const char* const kSeedMarkup = R"(<resource name="gui\fuzz" type="form">
  <models>
    <model name="chip_red" order="5" speed="2"><state name="appear" frames="0 7" loop="true"/><state name="main" frames="7 7"/></model>
    <model name="frame" order="1"/>
  </models>
  <shaders>
    <shader name="chip_red" diffuse="gui\fuzz\grid" sanim="SSAT_NET" swidth="4" sheight="2" sfcount="8" sspeed="8"/>
    <shader name="frame" diffuse="gui\fuzz\paper" opacity="gui\fuzz\paper_alpha" clamp="1"/>
  </shaders>
  <objects><object model="chip_red" alpha="0,100" alpha="1.5,0"/></objects>
  <form>
    <window name="page" model="frame"><text name="body" model="frame" font_id="1" text="a b c"/></window>
    <static name="title" helper="chip_red" scaling="true"/>
  </form>
</resource>)";

inline void Initialize(const char* target)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::string name = std::string(target) + " " + std::to_string(getpid());
    if (!cApplication::Instance()->Create(WindowCreateInfo {}, name.c_str(), name.c_str())) {
        std::abort();
    }
    RenderManager::Instance();
    cResourceManager* resources = cResourceManager::Instance();
    RegisterModelResourceType(resources);
    RegisterTextureResourceType(resources);
    // After the display's own statics exist, so this runs before they go.
    std::atexit([] {
        delete cResourceManager::Instance();
        delete RenderManager::Instance();
        delete cApplication::Instance();
    });
}

// The binary form of the seed markup read as a resource of type T, written as a seed file
// when ORV_FUZZ_SEEDS names a folder.
template <class T>
void WriteSeed(const char* file)
{
    const char* seeds = std::getenv("ORV_FUZZ_SEEDS");
    if (seeds == nullptr) {
        return;
    }
    cMemoryStream text;
    text.Write(kSeedMarkup, static_cast<std::uint32_t>(std::string(kSeedMarkup).size()));
    text.Seek(0, SEEK_FROM_START);
    XmlDocument document;
    document.Parse(text);
    T resource("gui\\fuzz", cResourceDataSource());
    resource.ReadXml(&document.GetRoot());
    cMemoryStream bytes;
    resource.Save(bytes);
    std::ofstream(std::string(seeds) + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

template <class T>
std::unique_ptr<T> ResourceOf(cMemoryStream& bytes)
{
    return std::make_unique<T>("gui\\fuzz", cResourceDataSource::FromPackEntry(&bytes, 0, bytes.GetSize(), ""));
}

// Durations compared bit for bit: a NaN read from the bytes is written back as it was.
inline bool SameStates(const std::vector<SceneModelState>& a, const std::vector<SceneModelState>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].first != b[i].first || a[i].last != b[i].last || a[i].loop != b[i].loop
            || std::bit_cast<std::uint32_t>(a[i].duration) != std::bit_cast<std::uint32_t>(b[i].duration)) {
            return false;
        }
    }
    return true;
}

inline bool SameScene(const SceneResource& a, const SceneResource& b)
{
    if (a.GetModels().size() != b.GetModels().size() || a.GetShaders().size() != b.GetShaders().size()
        || a.GetObjectEntries() != b.GetObjectEntries() || a.GetPrototypes().size() != b.GetPrototypes().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.GetModels().size(); ++i) {
        const SceneModel& x = a.GetModels()[i];
        const SceneModel& y = b.GetModels()[i];
        if (x.m_name != y.m_name || x.m_item_name != y.m_item_name || x.m_group_name != y.m_group_name
            || !SameStates(x.m_states, y.m_states) || x.m_order != y.m_order
            || x.m_shader.IsEmpty() != y.m_shader.IsEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace scenefuzz
