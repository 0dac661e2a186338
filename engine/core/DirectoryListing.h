#pragma once

#include "engine/core/PathInfo.h"

#include <string>
#include <vector>

// A one-level snapshot of what a pattern finds: a folder, a backslash and a wildcard, or a
// single path (which makes the listing an existence test of that name). Entries come in
// byte order of their names; "." and ".." never appear; file records are made from the bare
// names, so their directory is empty.
class DirectoryListing
{
public:
    explicit DirectoryListing(const std::string& pattern);

    const std::string& GetPattern() const { return m_pattern; }
    const std::vector<std::string>& GetFolders() const { return m_folders; }
    const std::vector<PathInfo>& GetFiles() const { return m_files; }

private:
    void Scan();

    std::string m_pattern;
    std::vector<std::string> m_folders;
    std::vector<PathInfo> m_files;
};
