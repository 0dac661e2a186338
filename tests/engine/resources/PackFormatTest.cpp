/*
 * Builds small packs, changes chosen bytes and checks that mounting or loading reports the damage
 * and yields no data. The fixture packs two text files into memory and works out where the entry
 * count and the directory start, so a test can aim at a single field. Damage to the header or
 * directory makes the whole pack mount empty, while damage inside one entry's block shows up only
 * when that entry is loaded. Log text is compared as well, since it tells which check refused the
 * pack.
 */
#include "engine/resources/PackFormat.h"

#include "engine/resources/cResourceGroup.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <functional>

namespace {

// Gives the four bytes of the value in memory order, the same form Put and Get use, so hand-built
// headers and patched ones agree.
std::string U32(std::uint32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Overwrites four bytes in place and never grows the string, so at + 4 must lie within it. The
// copy goes through memcpy because fields that follow the variable-length header can start at any
// alignment.
void Put(std::string& bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

std::uint32_t Get(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class PackFormatTest : public ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        m_root = testsupport::MakeTempDir("corrupt");
        testsupport::WriteFile(m_root + "/source/one.cnt", "first entry");
        testsupport::WriteFile(m_root + "/source/two.cnt", "second entry");
        Manager()->AddGroup(m_root + "/source");
        cMemoryStream pack;
        // Stored entries keep their text unpacked in the file, but the header block is still a
        // Zlib one, which the positions below rely on.
        Manager()->WritePack(m_root + "/source", pack, ARCHIVE_STORED);
        m_pack.assign(reinterpret_cast<const char*>(pack.GetData()), pack.GetSize());
        // Magic, the header method "Zlib" as a string, then the header size.
        m_header_size = Get(m_pack, 12);
        // The fixed part takes 16 bytes: magic at 0, method length at 4, the four letters of the
        // method at 8 and the header size at 12. The count follows the header block, and the
        // entries follow the count.
        m_count = 16 + m_header_size;
        m_entries = m_count + 4;
        ASSERT_EQ(Get(m_pack, m_count), 2u);
    }

    // Where field `field` (0 offset, 1 size, 2 type, 3 name, 4 method) of an entry is.
    std::size_t Field(std::size_t entry, std::size_t field) const { return m_entries + entry * 20 + field * 4; }

    std::string m_root;
    // The intact pack. Tests change copies of it, so one kind of damage never carries over into
    // another.
    std::string m_pack;
    std::uint32_t m_header_size { 0 };
    std::size_t m_count { 0 };
    std::size_t m_entries { 0 };
};

// The baseline for the damage tests: the same bytes mount when nothing is changed, so a refusal
// there comes from the change alone.
TEST_F(PackFormatTest, TheUntouchedPackMounts)
{
    const std::string file = m_root + "/good";
    testsupport::WriteFile(file, m_pack);
    Manager()->AddGroup(file);
    ASSERT_EQ(Manager()->FindGroup(file)->GetResources().size(), 2u);
    cResourcePtr<cCountingResource> two("\\two");
    ASSERT_FALSE(two.IsEmpty());
    EXPECT_EQ(two->Text(), "second entry");
}

// Every damage is refused as a whole, with a log entry: nothing of such a pack is mounted,
// and nothing is read outside the file or the lists (the sanitizer build checks that).
TEST_F(PackFormatTest, CorruptPacksAreRefusedCleanly)
{
    // A header whose string list claims more strings than it holds, stored.
    const std::string shortLists = U32(2) + U32(0) + U32(4) + "Zlib" + U32(5);
    // The empty method name means the header is stored, so the lists are read as they stand. The
    // method list is complete, but the next list claims 5 strings and the block ends there.
    const std::string badLists
        = "TQMX" + U32(0) + U32(static_cast<std::uint32_t>(shortLists.size())) + shortLists + U32(0);

    struct Case {
        const char* label;
        std::function<void(std::string&)> damage;
        const char* reason;
    };
    // The index cases sit at the edge of their lists: with one type, index 1 is the first bad one,
    // and with two names it is 2. The size cases use the last entry, whose block ends the file, so
    // one byte more in its size or one byte less in the file is already too much.
    const Case cases[] = {
        { "bad magic", [](std::string& p) { p[3] = 'Y'; }, "not a pack file" },
        { "inside the magic", [](std::string& p) { p.resize(3); }, "not a pack file" },
        { "inside the header method", [](std::string& p) { p.resize(10); }, "truncated header" },
        { "header method longer than the file", [](std::string& p) { Put(p, 4, 0x7FFFFFFF); }, "truncated header" },
        { "header size past the end", [](std::string& p) { Put(p, 12, 0xFFFFFF00); }, "truncated header" },
        { "inside the header block", [this](std::string& p) { p.resize(16 + m_header_size / 2); }, "truncated header" },
        { "unknown header method", [](std::string& p) { p[11] = 'x'; }, "header does not decode" },
        { "header raw size too small", [](std::string& p) { Put(p, 16, 3); }, "header does not decode" },
        { "damaged header lists", [&](std::string& p) { p = badLists; }, "damaged header lists" },
        { "no entry count", [this](std::string& p) { p.resize(m_count + 2); }, "directory longer than the file" },
        { "huge entry count", [this](std::string& p) { Put(p, m_count, 0x7FFFFFFF); },
            "directory longer than the file" },
        // The third entry is read from the data blocks, whose text makes no index.
        { "count one too many", [this](std::string& p) { Put(p, m_count, 3); }, "entry index outside its list" },
        { "type index past its list", [this](std::string& p) { Put(p, Field(0, 2), 1); },
            "entry index outside its list" },
        { "name index past its list", [this](std::string& p) { Put(p, Field(1, 3), 2); },
            "entry index outside its list" },
        { "method index past its list", [this](std::string& p) { Put(p, Field(1, 4), 0xFFFFFFFF); },
            "entry index outside its list" },
        { "entry one byte past the end", [this](std::string& p) { Put(p, Field(1, 1), Get(p, Field(1, 1)) + 1); },
            "entry past the end of the file" },
        { "file cut inside the last block", [](std::string& p) { p.pop_back(); }, "entry past the end of the file" },
        { "offset and size that wrap",
            [this](std::string& p) {
                // Added in 32 bits, 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks like a valid end
                // near the start of the file. The range check has to see past that.
                Put(p, Field(0, 0), 0xFFFFFFF0);
                Put(p, Field(0, 1), 0x20);
            },
            "entry past the end of the file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string damaged = m_pack;
        c.damage(damaged);
        // The label doubles as the file name, so labels must be distinct and usable as one.
        const std::string file = m_root + "/" + c.label;
        testsupport::WriteFile(file, damaged);
        const std::string log = CaptureLog([&] { Manager()->AddGroup(file); });
        // A refused pack still leaves a group behind; it just holds no resources.
        ASSERT_NE(Manager()->FindGroup(file), nullptr);
        EXPECT_TRUE(Manager()->FindGroup(file)->GetResources().empty());
        EXPECT_TRUE(Contains(log, "Pack " + file + " refused (" + c.reason + ")")) << log;
    }
    // The source folder mounted in SetUp still serves its entry after all the refusals, and a
    // count of 0 on release shows that nothing else holds it.
    EXPECT_EQ(Manager()->GetResource<cCountingResource>("\\one")->Release(), 0);
}

// A damaged raw-size prefix as large as it gets, more than its block could ever decode to, is
// refused before anything is allocated: in the header it refuses the pack, in an entry that
// entry's bytes.
TEST_F(PackFormatTest, RawSizePrefixesTheirBlocksCannotHoldAreRefused)
{
    cMemoryStream pack;
    ASSERT_TRUE(Manager()->WritePack(m_root + "/source", pack, ARCHIVE_DEFAULT_METHOD));
    PackIndex index;
    std::string error;
    ASSERT_TRUE(ReadPackIndex(pack, index, error)) << error;
    ASSERT_EQ(index.methods[index.entries[1].methodIndex], "Zlib");
    const std::string bytes(reinterpret_cast<const char*>(pack.GetData()), pack.GetSize());

    std::string badHeader = bytes;
    // Offset 16 is the start of the header block, where its raw-size prefix stands.
    Put(badHeader, 16, 0xFFFFFFFF);
    const std::string headerFile = m_root + "/huge_header_prefix";
    testsupport::WriteFile(headerFile, badHeader);
    std::string log = CaptureLog([&] { Manager()->AddGroup(headerFile); });
    EXPECT_TRUE(Contains(log, "header does not decode")) << log;
    EXPECT_TRUE(Manager()->FindGroup(headerFile)->GetResources().empty());

    std::string badEntry = bytes;
    Put(badEntry, index.entries[1].offset, 0xFFFFFFFF);
    const std::string entryFile = m_root + "/huge_entry_prefix";
    testsupport::WriteFile(entryFile, badEntry);
    Manager()->AddGroup(entryFile);
    // The directory is intact, so the pack mounts with both entries and the damage is met only on
    // loading.
    ASSERT_EQ(Manager()->FindGroup(entryFile)->GetResources().size(), 2u);
    log = CaptureLog([&] {
        cResourcePtr<cCountingResource> two("\\two");
        ASSERT_FALSE(two.IsEmpty());
        // The source folder has a \two of its own, so this confirms that the bytes come from the
        // damaged pack.
        EXPECT_TRUE(two->GetDataSource().IsPackEntry());
        EXPECT_EQ(two->Text(), "");
    });
    EXPECT_TRUE(Contains(log, "zlib uncompression failed")) << log;
}

TEST_F(PackFormatTest, EntriesWithAnUnknownMethodLoadNothing)
{
    // Method names are part of the header; a pack may name one this program does not have.
    testsupport::WriteFile(m_root + "/zip/data.cnt", std::string(500, 'q'));
    Manager()->AddGroup(m_root + "/zip");
    cMemoryStream pack;
    Manager()->WritePack(m_root + "/zip", pack, ARCHIVE_DEFAULT_METHOD);
    std::string bytes(reinterpret_cast<const char*>(pack.GetData()), pack.GetSize());
    // Re-encode the header with its method list renamed, so the entry's method is unknown.
    PackIndex index;
    std::string error;
    ASSERT_TRUE(ReadPackIndex(pack, index, error));
    ASSERT_EQ(index.methods[index.entries[0].methodIndex], "Zlib");
    // Three lists, each a count followed by length-prefixed strings: methods, types and names. The
    // replaced name keeps its place at index 1, so the entry's method index still fits.
    const std::string lists
        = U32(2) + U32(0) + U32(4) + "Lzma" + U32(1) + U32(8) + "counting" + U32(1) + U32(5) + "\\data";
    const std::size_t directory = 16 + Get(bytes, 12);
    const std::string rest = bytes.substr(directory);
    std::string rewritten = "TQMX" + U32(0) + U32(static_cast<std::uint32_t>(lists.size())) + lists + rest;
    // Entry offsets count from the start of the file, so replacing the header moves them. The
    // difference is signed because the new header may be shorter or longer than the packed one.
    const std::int64_t shift = static_cast<std::int64_t>(rewritten.size()) - static_cast<std::int64_t>(bytes.size());
    // The stored header has 12 fixed bytes and the lists take 45, so with the 4-byte count the
    // entry starts at 61. Its first field is the offset, the only one that needs correcting.
    const std::size_t entry = 12 + lists.size() + 4;
    Put(rewritten, entry, static_cast<std::uint32_t>(Get(rewritten, entry) + shift));

    const std::string file = m_root + "/lzma";
    testsupport::WriteFile(file, rewritten);
    Manager()->AddGroup(file);
    ASSERT_EQ(Manager()->FindGroup(file)->GetResources().size(), 1u);
    cCountingResource* data = nullptr;
    const std::string log = CaptureLog([&] { data = Manager()->GetResource<cCountingResource>("\\data"); });
    // The resource itself is still handed out, only with no bytes, and has to be released like any
    // other.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->bytes.GetSize(), 0u);
    EXPECT_TRUE(Contains(log, "archiver method not found ")) << log;
    data->Release();
}

} // namespace
