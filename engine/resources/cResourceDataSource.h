#pragma once

#include "engine/core/cSharedPtr.h"
#include "engine/core/cStream.h"

#include <cstdint>
#include <string>

class cMemoryStream;

// Where a resource's bytes are: a file found by a folder scan, an entry of a pack with the
// archiver method that encoded it, or nowhere (resources defined in a resource list). Copies
// share the stream. Files are only ever opened for reading and never created.
class cResourceDataSource
{
public:
    // Neither stream nor path: Load gives nothing.
    cResourceDataSource() = default;

    static cResourceDataSource FromFile(const std::string& path);
    // A window of `size` bytes at `offset` of the pack stream, which the group owns and which
    // outlives every resource of the pack.
    static cResourceDataSource FromPackEntry(
        cStream* pack, std::uint32_t offset, std::uint32_t size, const std::string& method);

    // The stream's size; for a file source without a stream the file's size (0 when it cannot
    // be opened); 0 for an empty source.
    std::uint32_t GetSize();
    // The stream; a file source opens its file the first time and keeps it open from then on.
    // Null for an empty source and for a file that cannot be opened (the file layer logs it).
    cStream* GetStream();
    // The whole decoded content into the empty `out`, rewound. False only for an empty source:
    // a file or entry that cannot be read or decoded has been logged below and gives nothing.
    bool Load(cMemoryStream& out);

    // True for pack entries: the stream holds the encoded block, decoded by GetMethod().
    bool IsPackEntry() const { return !m_stream.IsEmpty() && m_file_path.empty(); }
    const std::string& GetFilePath() const { return m_file_path; }
    const std::string& GetMethod() const { return m_method; }

private:
    cSharedPtr<cStream> m_stream;
    std::string m_file_path;
    std::string m_method;
};
