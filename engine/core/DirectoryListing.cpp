/*
 * Runs one platform search in the constructor and sorts what it finds into folder names and file
 * records. A search that finds nothing leaves both lists empty.
 */
#include "engine/core/DirectoryListing.h"

#include "platform/Files.h"

DirectoryListing::DirectoryListing(const std::string& pattern)
    : m_pattern(pattern)
{
    Scan();
}

void DirectoryListing::Scan()
{
    m_folders.clear();
    m_files.clear();
    platform::FindData found;
    platform::FindSearch* search = platform::FindFirstFile(m_pattern, found);
    if (search == nullptr) {
        return;
    }
    do {
        if (found.name == "." || found.name == "..") {
            // In a do-while loop this still evaluates the condition, which fetches the next entry.
            continue;
        }
        if (found.isDirectory) {
            m_folders.push_back(found.name);
        } else {
            m_files.emplace_back(found.name);
        }
    } while (platform::FindNextFile(search, found));
    platform::FindClose(search);
}
