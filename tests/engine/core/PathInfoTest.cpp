/*
 * Checks how a backslash-separated path is cut into directory, base name and extension at
 * construction.
 */
#include "engine/core/PathInfo.h"

#include <gtest/gtest.h>

TEST(PathInfo, SplitsAtTheLastBackslashAndTheFileNamesLastDot)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* directory;
        const char* baseName;
        const char* directoryAndBaseName;
    };
    // Only the extension is lowercased. The dot is sought after the last backslash, so "a.b\c" has
    // no extension. The joined form keeps its backslash even when the directory is empty, which
    // turns "readme" into "\readme".
    const Case cases[] = {
        { "gui\\windows\\Main.XML", "xml", "gui\\windows", "Main", "gui\\windows\\Main" },
        { "readme", "", "", "readme", "\\readme" },
        { "a.b\\c", "", "a.b", "c", "a.b\\c" },
        { "a\\b.c.tga", "tga", "a", "b.c", "a\\b.c" },
        { ".hidden", "hidden", "", "", "\\" },
        { "\\Root.Tga", "tga", "", "Root", "\\Root" },
        { "dir\\", "", "dir", "", "dir\\" },
        { "", "", "", "", "\\" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const PathInfo info(c.path);
        EXPECT_EQ(info.fullPath, c.path);
        EXPECT_EQ(info.extension, c.extension);
        EXPECT_EQ(info.directory, c.directory);
        EXPECT_EQ(info.baseName, c.baseName);
        EXPECT_EQ(info.directoryAndBaseName, c.directoryAndBaseName);
    }
}
