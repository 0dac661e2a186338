// libFuzzer target for the pack index and its blocks: any bytes are read or refused without a
// fault and without memory beyond what the input could decode to. A pack that is read holds
// only entries inside the file and indexes inside their lists, and every block decodes or is
// refused.

#include "engine/core/cMemoryStream.h"
#include "engine/resources/PackFormat.h"
#include "engine/resources/cArchiver.h"
#include "engine/resources/cResourceManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// With ORV_FUZZ_SEEDS naming a folder, packs this program writes (stored and packed) are the
// seeds.
void WriteSeeds()
{
    const char* seeds = std::getenv("ORV_FUZZ_SEEDS");
    if (seeds == nullptr || *seeds == '\0') {
        return;
    }
    const std::filesystem::path base
        = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path folder = base / ("orv_fuzz_pack_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "text.xml") << "<window name=\"main\"><button text=\"play\"/></window>";
    std::ofstream(folder / "sub" / "zeros.dat") << std::string(3000, '\0');
    std::ofstream(folder / "sub" / "short") << "x";
    cResourceManager* manager = cResourceManager::Instance();
    manager->AddGroup(folder.string());
    std::filesystem::create_directories(seeds);
    for (const ArchiveMode mode : { ARCHIVE_DEFAULT_METHOD, ARCHIVE_STORED }) {
        cMemoryStream pack;
        manager->WritePack(folder.string(), pack, mode);
        std::ofstream(std::filesystem::path(seeds) / ("pack_mode_" + std::to_string(mode)), std::ios::binary)
            .write(reinterpret_cast<const char*>(pack.GetData()), pack.GetSize());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WriteSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cMemoryStream pack;
    pack.Write(data, static_cast<std::uint32_t>(size));
    PackIndex index;
    std::string error;
    if (!ReadPackIndex(pack, index, error)) {
        Require(index.entries.empty() && !error.empty());
        return 0;
    }
    for (const PackEntry& entry : index.entries) {
        Require(std::uint64_t { entry.offset } + entry.size <= size);
        Require(entry.methodIndex < index.methods.size() && entry.typeIndex < index.types.size()
            && entry.nameIndex < index.names.size());
        cMemoryStream block;
        block.Write(data + entry.offset, entry.size);
        block.Seek(0, SEEK_FROM_START);
        cMemoryStream decoded;
        if (!cArchiver::Instance()->Decompress(block, decoded, index.methods[entry.methodIndex])) {
            Require(decoded.GetSize() == 0);
        }
    }
    return 0;
}
