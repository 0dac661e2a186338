/*
 * Gives a resource its bytes from a shared stream or from a file path. A stream, when there is
 * one, takes precedence over the path; a path opens the file on demand, and an empty source yields
 * nothing.
 */
#include "engine/resources/cResourceDataSource.h"

#include "engine/core/cFileStream.h"
#include "engine/core/cMemoryStream.h"
#include "engine/core/cSubStream.h"
#include "engine/resources/cArchiver.h"

cResourceDataSource cResourceDataSource::FromFile(const std::string& path)
{
    cResourceDataSource source;
    // The disk is not touched until size, stream or bytes are asked for.
    source.m_file_path = path;
    return source;
}

cResourceDataSource cResourceDataSource::FromPackEntry(
    cStream* pack, std::uint32_t offset, std::uint32_t size, const std::string& method)
{
    cResourceDataSource source;
    source.m_stream.Reset(new cSubStream(pack, offset, size));
    source.m_method = method;
    return source;
}

std::uint32_t cResourceDataSource::GetSize()
{
    if (!m_stream.IsEmpty()) {
        // For a pack entry this is the encoded size, not the decoded one.
        return m_stream->GetSize();
    }
    if (m_file_path.empty()) {
        return 0;
    }
    cFileStream file(m_file_path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
    return file.GetSize();
}

cStream* cResourceDataSource::GetStream()
{
    if (m_stream.IsEmpty() && !m_file_path.empty()) {
        auto* file = new cFileStream(m_file_path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
        if (!file->IsOpen()) {
            delete file;
            return nullptr;
        }
        // The path stays set, so IsPackEntry still tells this source from a pack entry.
        m_stream.Reset(file);
    }
    return m_stream.Get();
}

bool cResourceDataSource::Load(cMemoryStream& out)
{
    if (!m_stream.IsEmpty()) {
        // An earlier reader may have left the shared stream at any position.
        m_stream->Seek(0, SEEK_FROM_START);
        if (m_method.empty()) {
            out.CopyFrom(*m_stream, COPY_WHOLE_SOURCE);
        } else {
            // A failure has been logged by the archiver and leaves `out` empty.
            cArchiver::Instance()->Decompress(*m_stream, out, m_method);
        }
        out.Seek(0, SEEK_FROM_START);
        return true;
    }
    if (!m_file_path.empty()) {
        // Opened for this call alone, so loading holds no file open afterwards.
        cFileStream file(m_file_path, FILE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_SHARED_READ);
        out.Load(file);
        out.Seek(0, SEEK_FROM_START);
        return true;
    }
    return false;
}
