/*
 * Cuts off the folder before looking for the dot, so the search sees the file name alone.
 */
#include "engine/core/PathInfo.h"

#include "engine/core/StringUtils.h"

PathInfo::PathInfo(const std::string& path)
    : fullPath(path)
{
    std::string work = path;
    const std::size_t slash = work.find_last_of('\\');
    if (slash != std::string::npos) {
        directory = work.substr(0, slash);
        work = work.substr(slash + 1);
    }
    const std::size_t dot = work.find_last_of('.');
    // A leading dot counts too: ".cfg" gives extension "cfg" and an empty base name.
    if (dot != std::string::npos) {
        extension = ToLower(work.substr(dot + 1));
        work.resize(dot);
    }
    baseName = work;
    directoryAndBaseName = directory + "\\" + baseName;
}
