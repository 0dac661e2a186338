// libFuzzer target for the binary form of "form" resources: any bytes must be read or refused
// without a fault; a damaged window description is dropped whole, and a form that is read
// survives saving and reading again unchanged.

#include "engine/gui/GUIFormResource.h"
#include "tests/fuzz/SceneFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    scenefuzz::Initialize("FormFuzz");
    scenefuzz::WriteSeed<GUIFormResource>("form");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    cMemoryStream bytes;
    bytes.Write(data, static_cast<std::uint32_t>(size));
    const std::unique_ptr<GUIFormResource> form = scenefuzz::ResourceOf<GUIFormResource>(bytes);
    if (!form->Load()) {
        if (!form->GetRoot().m_children.empty()) {
            std::abort(); // a refused description must leave no windows to build
        }
        return 0;
    }
    cMemoryStream written;
    form->Save(written);
    const std::unique_ptr<GUIFormResource> again = scenefuzz::ResourceOf<GUIFormResource>(written);
    if (!again->Load() || !scenefuzz::SameScene(*form, *again) || !(again->GetRoot() == form->GetRoot())) {
        std::abort();
    }
    return 0;
}
