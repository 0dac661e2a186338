/*
 * Checks that a data source gives the same bytes whether they come from a loose file or a pack
 * entry, and whether they are loaded whole or streamed. Generated contents steer how entries are
 * packed: noise ends up stored and repeating text ends up as Zlib, so both ways of reading are
 * covered. The pack tests mount a pack through the fixture, take data sources from its resources
 * and compare the results with the contents they wrote, first in sequence and then from two
 * threads at once.
 */
#include "engine/resources/cResourceDataSource.h"

#include "engine/resources/cResourceGroup.h"
#include "tests/support/ResourceTestTypes.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

// The same arguments give the same bytes, so a test can generate the expected contents again
// instead of keeping them. Compressible data is made of runs of 64 equal letters: with seed 2 the
// first run is 'c', since (0 + 2) % 7 is 2, and the next is 'd'.
std::string Pattern(std::size_t size, unsigned seed, bool compressible)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = compressible ? static_cast<char>('a' + (i / 64 + seed) % 7) : static_cast<char>(random());
    }
    return bytes;
}

class cResourceDataSourceTest : public ResourceTest
{
protected:
    // Packs the folder with the smallest encoding of each entry and mounts the pack.
    cResourceGroup* MountPackOf(const std::string& folder)
    {
        Manager()->AddGroup(folder);
        const std::string pack = folder + ".pack";
        EXPECT_TRUE(Manager()->WritePackFile(folder, pack, ARCHIVE_SMALLEST));
        // Resetting removes the loose folder, so what is found afterwards can come only from the
        // pack. Group and resource pointers obtained before this call must not be used after it.
        ResetManager();
        Manager()->AddGroup(pack);
        return Manager()->FindGroup(pack);
    }
};

TEST_F(cResourceDataSourceTest, AnEmptySourceHasNothing)
{
    cResourceDataSource source;
    cMemoryStream out;
    EXPECT_FALSE(source.Load(out));
    EXPECT_EQ(source.GetSize(), 0u);
    EXPECT_EQ(source.GetStream(), nullptr);
}

TEST_F(cResourceDataSourceTest, AFileStreamIsOpenedOnceAndShared)
{
    const std::string file = testsupport::MakeTempDir("source") + "/sound.bin";
    testsupport::WriteFile(file, "0123456789");
    cResourceDataSource source = cResourceDataSource::FromFile(file);
    EXPECT_EQ(source.GetSize(), 10u);
    cStream* stream = source.GetStream();
    ASSERT_NE(stream, nullptr);
    // A second call has to return the same stream, and so does a copy of the source below. The
    // size is asked for before and after opening, and must not change.
    EXPECT_EQ(source.GetStream(), stream);
    EXPECT_EQ(source.GetSize(), 10u);
    const cResourceDataSource copy = source;
    EXPECT_EQ(const_cast<cResourceDataSource&>(copy).GetStream(), stream);
    cMemoryStream out;
    EXPECT_TRUE(source.Load(out));
    EXPECT_EQ(Bytes(out), "0123456789");
}

TEST_F(cResourceDataSourceTest, PackEntriesLoadTheSameBytesEveryTime)
{
    const std::string folder = testsupport::MakeTempDir("entries");
    testsupport::WriteFile(folder + "/a.cnt", Pattern(3000, 1, false));
    testsupport::WriteFile(folder + "/b.cnt", Pattern(3000, 2, true));
    testsupport::WriteFile(folder + "/c.cnt", "c");
    cResourceGroup* group = MountPackOf(folder);
    ASSERT_EQ(group->GetResources().size(), 3u);

    // Index 1 relies on the entries standing in name order; the method check confirms that this is
    // the compressible file.
    cResourceDataSource& b = group->GetResources()[1]->GetDataSource();
    EXPECT_EQ(b.GetMethod(), "Zlib");
    cMemoryStream first;
    b.Load(first);
    // Loading every entry in between moves any read position the pack keeps, so the second load of
    // b must find its own start again.
    for (cResource* other : group->GetResources()) {
        cMemoryStream bytes;
        other->GetDataSource().Load(bytes);
    }
    cMemoryStream second;
    b.Load(second);
    EXPECT_EQ(Bytes(first), Pattern(3000, 2, true));
    EXPECT_EQ(Bytes(second), Bytes(first));
}

// The mixer's thread streams one entry while the main thread loads another from the same
// pack file; reads through one shared file pointer would hand either thread the other's bytes.
TEST_F(cResourceDataSourceTest, TwoThreadsReadDifferentEntriesOfOnePackAtOnce)
{
    const std::string folder = testsupport::MakeTempDir("threads");
    // 3 << 20 is 3 MiB, which takes 768 reads of 4096 bytes per pass and gives the two threads
    // time to overlap.
    const std::string stored = Pattern(3 << 20, 11, false);
    const std::string packed = Pattern(3 << 20, 12, true);
    testsupport::WriteFile(folder + "/music.cnt", stored);
    testsupport::WriteFile(folder + "/texture.cnt", packed);
    cResourceGroup* group = MountPackOf(folder);
    ASSERT_EQ(group->GetResources().size(), 2u);
    cResourceDataSource& music = group->GetResources()[0]->GetDataSource();
    cResourceDataSource& texture = group->GetResources()[1]->GetDataSource();
    ASSERT_EQ(music.GetMethod(), "");
    ASSERT_EQ(texture.GetMethod(), "Zlib");

    std::atomic<int> wrong { 0 };
    std::atomic<bool> go { false };
    const auto reader = [&](cResourceDataSource& source, const std::string& expected) {
        // Both threads wait for the flag, so neither finishes its passes before the other has been
        // created.
        while (!go) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 12; ++i) {
            // The streaming reader's way: small reads at its own position.
            cStream* stream = source.GetStream();
            // The stream is shared between passes and stands at its end after the first one, so
            // each pass has to rewind it.
            stream->Seek(0, SEEK_FROM_START);
            std::string chunk(4096, '\0');
            std::string read;
            while (std::uint32_t got = stream->Read(chunk.data(), 4096)) {
                read.append(chunk.data(), got);
            }
            // The stream of a stored entry carries the content itself and can be compared
            // directly. For a packed entry only the length is compared.
            if (source.GetMethod().empty() ? read != expected : read.size() != source.GetSize()) {
                ++wrong;
            }
        }
    };
    const auto loader = [&](cResourceDataSource& source, const std::string& expected) {
        while (!go) {
            std::this_thread::yield();
        }
        for (int i = 0; i < 12; ++i) {
            cMemoryStream bytes;
            source.Load(bytes);
            if (Bytes(bytes) != expected) {
                ++wrong;
            }
        }
    };
    // std::thread copies its arguments, so the wrappers are needed to pass the resources' own data
    // sources. The strings and sources outlive both joins.
    std::thread streaming(reader, std::ref(music), std::cref(stored));
    std::thread loading(loader, std::ref(texture), std::cref(packed));
    go = true;
    streaming.join();
    loading.join();
    // Read after both joins, when no thread can still add to the count.
    EXPECT_EQ(wrong, 0);
}

} // namespace
