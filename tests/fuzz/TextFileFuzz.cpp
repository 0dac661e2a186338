// libFuzzer target for the binary form of "text" resources: any bytes must be read or refused
// without a fault; a refused one holds no texts, and one that is read survives saving and
// reading again unchanged.

#include "engine/core/XmlNode.h"
#include "engine/core/cMemoryStream.h"
#include "engine/gui/GUITextResource.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::unique_ptr<GUITextResource> TextsOf(cMemoryStream& bytes)
{
    return std::make_unique<GUITextResource>(
        "fuzz", cResourceDataSource::FromPackEntry(&bytes, 0, bytes.GetSize(), ""));
}

} // namespace

// With ORV_FUZZ_SEEDS naming a folder, the binary form of a small table of two sections, as
// the pack writer stores it, is written there as a seed.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* seeds = std::getenv("ORV_FUZZ_SEEDS");
    if (seeds == nullptr) {
        return 0;
    }
    XmlNode element("resource");
    for (const char* sectionName : { "common", "menu" }) {
        auto* section = new XmlNode("section");
        element.AddChild(section);
        section->AddAttribute("name")->value = sectionName;
        for (const char* id : { "EXIT_TITLE", "expert", "lines" }) {
            XmlNode* text = new XmlNode("text");
            section->AddChild(text);
            text->AddAttribute("id")->value = id;
            text->AddAttribute("text")->value = std::string(sectionName) + " Покинуть\\nOrvalesca?";
        }
    }
    GUITextResource resource("seed", cResourceDataSource());
    resource.ReadXml(&element);
    cMemoryStream bytes;
    resource.Save(bytes);
    std::ofstream(std::string(seeds) + "/texts", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    cMemoryStream bytes;
    bytes.Write(data, static_cast<std::uint32_t>(size));
    const std::unique_ptr<GUITextResource> texts = TextsOf(bytes);
    if (!texts->Load()) {
        if (!texts->GetTexts().empty() || !texts->GetSections().empty()) {
            std::abort(); // a refused table must leave nothing behind
        }
        return 0;
    }
    cMemoryStream written;
    texts->Save(written);
    const std::unique_ptr<GUITextResource> again = TextsOf(written);
    if (!again->Load() || again->GetTexts() != texts->GetTexts() || again->GetSections() != texts->GetSections()) {
        std::abort();
    }
    return 0;
}
