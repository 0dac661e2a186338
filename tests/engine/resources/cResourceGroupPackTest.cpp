#include "engine/resources/cResourceGroup.h"

#include "engine/core/cFileStream.h"
#include "engine/resources/PackFormat.h"
#include "engine/resources/cDataResource.h"
#include "engine/resources/cXmlResource.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

cResource* CreateStoredCounting(const std::string& name, const cResourceDataSource& source)
{
    auto* resource = new cCountingResource(name, source);
    resource->canCompress = false;
    return resource;
}

std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

struct Snapshot {
    std::string name;
    std::string type;
    std::string bytes; // what Save writes, which a pack stores
};

class cResourceGroupPackTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        RegisterStoredType();
        m_root = testsupport::MakeTempDir("pack");
        m_source = m_root + "/source";
        testsupport::WriteFile(m_source + "/zeros.cnt", std::string(4096, '\0'));
        testsupport::WriteFile(m_source + "/noise.cnt", RandomBytes(2048, 7));
        testsupport::WriteFile(m_source + "/big.sto", std::string(3000, 'a'));
        testsupport::WriteFile(m_source + "/Config/Game.xml", "<game speed=\"1.5\"/>");
        testsupport::WriteFile(m_source + "/noext", "");
        testsupport::WriteFile(m_source + "/x.cnt", "x");
        testsupport::WriteFile(m_source + "/x.xml", "<x/>");
        testsupport::WriteFile(m_source + "/forms/forms.resource",
            "<list><resource name=\"Forms\\Menu\" type=\"counting\" payload=\"menu layout\"/>"
            "<resource name=\"Forms\\Shop\" type=\"counting\" payload=\"shop layout\"/></list>");
    }

    static void RegisterStoredType()
    {
        Manager()->RegisterType("stored", &CreateStoredCounting);
        Manager()->RegisterExtension("sto", "stored");
    }

    std::vector<Snapshot> Snap(const std::string& path)
    {
        std::vector<Snapshot> snapshot;
        for (cResource* resource : Manager()->FindGroup(path)->GetResources()) {
            cMemoryStream bytes;
            if (resource->GetDataSource().IsPackEntry()) {
                // A packed resource's bytes are its decoded block.
                resource->GetDataSource().Load(bytes);
            } else {
                resource->Save(bytes);
            }
            snapshot.push_back({ resource->GetName(), resource->GetTypeName(), Bytes(bytes) });
        }
        return snapshot;
    }

    std::string WritePackOf(const std::string& group, ArchiveMode mode)
    {
        cMemoryStream pack;
        EXPECT_TRUE(Manager()->WritePack(group, pack, mode));
        return Bytes(pack);
    }

    static PackIndex IndexOf(const std::string& pack)
    {
        cMemoryStream stream;
        stream.Write(pack.data(), static_cast<std::uint32_t>(pack.size()));
        PackIndex index;
        std::string error;
        EXPECT_TRUE(ReadPackIndex(stream, index, error)) << error;
        return index;
    }

    std::string m_root;
    std::string m_source;
};

void ExpectSameResources(const std::vector<Snapshot>& actual, const std::vector<Snapshot>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_EQ(actual[i].bytes, expected[i].bytes);
    }
}

TEST_F(cResourceGroupPackTest, FolderToPackToGroupKeepsNamesTypesOrderAndBytes)
{
    Manager()->AddGroup(m_source);
    const std::vector<Snapshot> folder = Snap(m_source);
    ASSERT_EQ(folder.size(), 9u);

    struct Case {
        ArchiveMode mode;
        const char* zeros; // method of the compressible block
        const char* noise; // and of the random one
    };
    const Case cases[] = {
        { ARCHIVE_DEFAULT_METHOD, "Zlib", "Zlib" },
        { ARCHIVE_SMALLEST, "Zlib", "" },
        { ARCHIVE_STORED, "", "" },
        { static_cast<ArchiveMode>(7), "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ResetManager();
        RegisterStoredType();
        Manager()->AddGroup(m_source);
        const std::string pack = WritePackOf(m_source, c.mode);

        const PackIndex index = IndexOf(pack);
        EXPECT_EQ(index.methods, (std::vector<std::string> { "", "Zlib" }));
        // Each type and name once, in order of first appearance: "\\x" is a counting and an xml.
        EXPECT_EQ(index.types, (std::vector<std::string> { "xml", "counting", "data" }));
        EXPECT_EQ(index.names.size(), folder.size() - 1);
        ASSERT_EQ(index.entries.size(), folder.size());
        // The header is encoded with the default method whatever the mode.
        std::uint32_t headerSize = 0;
        std::memcpy(&headerSize, pack.data() + 12, 4);
        EXPECT_EQ(pack.substr(4, 8), std::string("\x04\0\0\0Zlib", 8));
        EXPECT_EQ(index.entries[0].offset, 4 + 4 + 4 + 4 + headerSize + 4 + 20 * index.entries.size());
        std::uint32_t next = index.entries[0].offset;
        for (std::size_t i = 0; i < index.entries.size(); ++i) {
            const PackEntry& entry = index.entries[i];
            SCOPED_TRACE(folder[i].name);
            EXPECT_EQ(entry.offset, next); // blocks follow one another without gaps
            next += entry.size;
            const std::string& method = index.methods[entry.methodIndex];
            if (folder[i].name == "\\zeros") {
                EXPECT_EQ(method, c.zeros);
            } else if (folder[i].name == "\\noise") {
                EXPECT_EQ(method, c.noise);
            } else if (folder[i].name == "\\big") {
                EXPECT_EQ(method, ""); // its type never compresses
            }
        }
        EXPECT_EQ(next, pack.size());

        const std::string file = m_root + "/pack_" + std::to_string(c.mode);
        testsupport::WriteFile(file, pack);
        ResetManager();
        RegisterStoredType();
        Manager()->AddGroup(file);
        ASSERT_TRUE(Manager()->FindGroup(file)->IsPack());
        ExpectSameResources(Snap(file), folder);

        // Resources of a pack read their blocks at their first reference.
        cResourcePtr<cCountingResource> menu("Forms\\Menu");
        ASSERT_FALSE(menu.IsEmpty());
        EXPECT_EQ(menu->Text(), "menu layout");
    }
}

TEST_F(cResourceGroupPackTest, EmptyGroupWritesTheExactLayout)
{
    const std::string empty = m_root + "/empty";
    std::filesystem::create_directories(empty);
    Manager()->AddGroup(empty);
    const std::string pack = WritePackOf(empty, ARCHIVE_SMALLEST);

    // Methods "" and "Zlib", no types, no names.
    const std::string lists = std::string("\x02\0\0\0\0\0\0\0\x04\0\0\0Zlib\0\0\0\0\0\0\0\0", 24);
    std::string block(4 + lists.size() + 1000, '\0');
    uLongf packed = block.size() - 4;
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(block.data() + 4), &packed,
                  reinterpret_cast<const Bytef*>(lists.data()), lists.size()),
        Z_OK);
    block[0] = static_cast<char>(lists.size());
    block.resize(4 + packed);
    const auto u32 = [](std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    EXPECT_EQ(pack, "TQMX" + u32(4) + "Zlib" + u32(static_cast<std::uint32_t>(block.size())) + block + u32(0));
}

// Types that rebuild their bytes from a payload (forms, texts, fonts, scenes) have none
// until they are loaded; written again from a pack, they keep their stored blocks.
TEST_F(cResourceGroupPackTest, RepackingAPackKeepsEveryStoredBlock)
{
    Manager()->AddGroup(m_source);
    const std::string first = WritePackOf(m_source, ARCHIVE_SMALLEST);
    const std::string file = m_root + "/first";
    testsupport::WriteFile(file, first);

    for (ArchiveMode mode : { ARCHIVE_DEFAULT_METHOD, ARCHIVE_SMALLEST, ARCHIVE_STORED }) {
        SCOPED_TRACE(mode);
        ResetManager();
        RegisterStoredType();
        Manager()->AddGroup(file);
        EXPECT_EQ(WritePackOf(file, mode), first);
    }
}

TEST_F(cResourceGroupPackTest, FailedWritesAreReported)
{
    Manager()->AddGroup(m_source);

    const std::string readOnly = m_root + "/read_only";
    testsupport::WriteFile(readOnly, "old");
    {
        cFileStream out(readOnly, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
        const std::string log
            = CaptureLog([&] { EXPECT_FALSE(Manager()->WritePack(m_source, out, ARCHIVE_DEFAULT_METHOD)); });
        EXPECT_TRUE(Contains(log, "Could not write the pack of the resource group " + m_source)) << log;
    }

    const std::string log = CaptureLog([&] {
        EXPECT_FALSE(Manager()->WritePackFile(m_source, m_root + "/no/such/folder/my_data", ARCHIVE_DEFAULT_METHOD));
    });
    EXPECT_FALSE(log.empty());

    // A file written whole holds exactly the pack.
    const std::string file = m_root + "/my_data";
    testsupport::WriteFile(file, std::string(100000, 'x'));
    EXPECT_TRUE(Manager()->WritePackFile(m_source, file, ARCHIVE_DEFAULT_METHOD));
    EXPECT_EQ(testsupport::ReadFile(file), WritePackOf(m_source, ARCHIVE_DEFAULT_METHOD));
}

// What "-pack" does to the sample data the build writes: each group is written to its pack
// file, and the packs, renamed to the groups' names, mount the same resources as the folders.
TEST_F(cResourceGroupPackTest, GeneratedGroupsMountTheSameFromTheirPacks)
{
    const std::string bin = ORV_BIN_DIR;
    const std::string packs = testsupport::MakeTempDir("generated-packs");
    for (const char* group : { "data", "localization" }) {
        SCOPED_TRACE(group);
        ResetManager();
        const std::string folderPath = bin + "/" + group;
        Manager()->AddGroup(folderPath);
        const std::vector<Snapshot> folder = Snap(folderPath);
        ASSERT_FALSE(folder.empty()) << "no sample data in " << folderPath;
        const std::string written = packs + "/my_" + group;
        ASSERT_TRUE(Manager()->WritePackFile(folderPath, written, ARCHIVE_DEFAULT_METHOD));

        const std::string packPath = packs + "/" + group;
        std::filesystem::rename(written, packPath);
        ResetManager();
        Manager()->AddGroup(packPath);
        ASSERT_TRUE(Manager()->FindGroup(packPath)->IsPack());
        ExpectSameResources(Snap(packPath), folder);
    }
    // The data is what the pipeline makes: nested folders, a file without an extension, XML,
    // and a track large enough to be streamed.
    ResetManager();
    Manager()->AddGroup(packs + "/data");
    EXPECT_NE(Manager()->GetResource<cDataResource>("\\readme"), nullptr);
    cDataResource* track = Manager()->GetResource<cDataResource>("audio\\music\\game_theme_1");
    ASSERT_NE(track, nullptr);
    EXPECT_GE(track->GetData().GetSize(), 500000u);
    EXPECT_NE(Manager()->GetResource<cXmlResource>("game_config\\stages"), nullptr);
}

} // namespace

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A 4 MiB pack whose entry's raw-size prefix is damaged to the largest value: within what
// 4 MiB could inflate to, so only the memory the data really fills may be taken. Loaded in a
// child under a 1 GiB address-space limit (which the sanitizers' own reservations rule out;
// there the peak resident size stands in for it).
TEST_F(cResourceGroupPackTest, DamagedSizeInALargePackTakesOnlyTheMemoryItsDataFills)
{
    // Four bits of noise per byte: it packs to about half, so the entry stays "Zlib".
    std::mt19937 random(11);
    std::string raw(8 * 1024 * 1024, '\0');
    for (char& byte : raw) {
        byte = static_cast<char>('a' + random() % 16);
    }
    const std::string folder = m_root + "/large";
    testsupport::WriteFile(folder + "/large.cnt", raw);
    Manager()->AddGroup(folder);
    std::string pack = WritePackOf(folder, ARCHIVE_DEFAULT_METHOD);
    const PackIndex index = IndexOf(pack);
    ASSERT_EQ(index.methods[index.entries[0].methodIndex], "Zlib");
    ASSERT_GT(pack.size(), 4u * 1024 * 1024);
    const std::uint32_t damaged = 0xFFFFFFFF;
    std::memcpy(pack.data() + index.entries[0].offset, &damaged, 4);
    const std::string file = m_root + "/large_pack";
    testsupport::WriteFile(file, pack);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!kSanitized) {
            const rlimit space { 1024ul * 1024 * 1024, 1024ul * 1024 * 1024 };
            setrlimit(RLIMIT_AS, &space);
        }
        rusage before {};
        getrusage(RUSAGE_SELF, &before);
        Manager()->AddGroup(file);
        cMemoryStream bytes;
        cResource* entry = Manager()->FindGroup(file)->GetResources().at(0);
        entry->GetDataSource().Load(bytes);
        rusage after {};
        getrusage(RUSAGE_SELF, &after);
        const bool whole = Bytes(bytes) == raw;
        const bool modest = after.ru_maxrss - before.ru_maxrss < 256 * 1024; // KiB
        _exit(whole && modest ? 0 : whole ? 3 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the loading child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the entry did not decode whole, 3: it took too much memory";
}

} // namespace
