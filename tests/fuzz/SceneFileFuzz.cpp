// libFuzzer target for the binary form of "scene" resources: any bytes must be read or refused
// without a fault; a refused scene builds nothing, and one that is read builds its prototypes
// and survives saving and reading again unchanged.

#include "tests/fuzz/SceneFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scenefuzz::Initialize("SceneFuzz");
    scenefuzz::WriteSeed<SceneResource>("scene");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    cMemoryStream bytes;
    bytes.Write(data, static_cast<std::uint32_t>(size));
    const std::unique_ptr<SceneResource> scene = scenefuzz::ResourceOf<SceneResource>(bytes);
    if (!scene->Load()) {
        if (!scene->GetPrototypes().empty() || !scene->GetModels().empty()) {
            std::abort(); // a refused scene must build nothing
        }
        return 0;
    }
    if (scene->GetPrototypes().size() != scene->GetModels().size()) {
        std::abort();
    }
    cMemoryStream written;
    scene->Save(written);
    const std::unique_ptr<SceneResource> again = scenefuzz::ResourceOf<SceneResource>(written);
    if (!again->Load() || !scenefuzz::SameScene(*scene, *again)) {
        std::abort();
    }
    return 0;
}
