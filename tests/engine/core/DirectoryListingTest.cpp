/*
 * Lists a real temporary folder through patterns in the engine's backslash form and checks which
 * names come back. A pattern ending in a wildcard yields the folder's contents, split into folders
 * and files; a plain path yields the entry itself if it exists. A pattern that matches nothing
 * leaves both lists empty.
 */
#include "engine/core/DirectoryListing.h"

#include "platform/Files.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Keeps the listing's order, so a comparison with a vector checks sorting as well as content.
std::vector<std::string> FileNames(const DirectoryListing& listing)
{
    std::vector<std::string> names;
    for (const PathInfo& file : listing.GetFiles()) {
        names.push_back(file.fullPath);
    }
    return names;
}

class DirectoryListingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The names probe the ordering and the depth: capitals sort before small letters in byte
        // order, y has no extension, and inner.txt lies a level down, where a wildcard on the
        // parent must not find it.
        testsupport::WriteFile(m_native + "/y", "");
        testsupport::WriteFile(m_native + "/x.TGA", "");
        testsupport::WriteFile(m_native + "/sub/inner.txt", "");
        std::filesystem::create_directory(m_native + "/Another");
    }

    std::string m_native { testsupport::MakeTempDir("listing") };
    // Built from m_native, so it has to stay declared after it.
    std::string m_dir { platform::FromNativePath(m_native) };
};

} // namespace

TEST_F(DirectoryListingTest, WildcardListsFoldersAndFilesApartInByteOrder)
{
    // Both wildcards match everything, so *.* has to find y although that name has no dot.
    for (const char* wildcard : { "\\*", "\\*.*" }) {
        SCOPED_TRACE(wildcard);
        const DirectoryListing listing(m_dir + wildcard);
        EXPECT_EQ(listing.GetPattern(), m_dir + wildcard);
        EXPECT_EQ(listing.GetFolders(), (std::vector<std::string> { "Another", "sub" }));
        EXPECT_EQ(FileNames(listing), (std::vector<std::string> { "x.TGA", "y" }));
        // Records of bare names: no directory, the extension lower-cased.
        ASSERT_EQ(listing.GetFiles().size(), 2u);
        EXPECT_EQ(listing.GetFiles()[0].directory, "");
        EXPECT_EQ(listing.GetFiles()[0].extension, "tga");
        EXPECT_EQ(listing.GetFiles()[0].baseName, "x");
    }
}

TEST_F(DirectoryListingTest, BarePathIsAnExistenceTest)
{
    // Without a wildcard the folder is reported by its own name; inner.txt inside it is not
    // listed.
    const DirectoryListing folder(m_dir + "\\sub");
    EXPECT_EQ(folder.GetFolders(), std::vector<std::string> { "sub" });
    EXPECT_TRUE(folder.GetFiles().empty());

    const DirectoryListing file(m_dir + "\\sub\\inner.txt");
    EXPECT_TRUE(file.GetFolders().empty());
    EXPECT_EQ(FileNames(file), std::vector<std::string> { "inner.txt" });

    // A missing entry, a wildcard inside a missing folder and an empty pattern.
    for (const std::string& pattern : { m_dir + "\\missing", m_dir + "\\missing\\*.*", std::string() }) {
        SCOPED_TRACE(pattern);
        const DirectoryListing none(pattern);
        EXPECT_TRUE(none.GetFolders().empty());
        EXPECT_TRUE(none.GetFiles().empty());
    }
}
