/*
 * Encodes and decodes blocks by methods held in a map under their names. Compress reports the name
 * it used and Decompress needs that same name back; the empty name stands for a plain copy on both
 * sides.
 */
#include "engine/resources/cArchiver.h"

#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/resources/cZlibArchiver.h"

#include <utility>

cArchiver::cArchiver()
{
    RegisterMethod(new cZlibArchiver());
}

cArchiver::~cArchiver() = default;

bool cArchiver::RegisterMethod(cArchiverMethod* method)
{
    // Tested before the insertion below, so only the first registration sets the default.
    if (m_methods.empty()) {
        m_default_name = method->GetName();
    }
    m_methods[method->GetName()] = cSharedPtr<cArchiverMethod>(method);
    return true;
}

void cArchiver::GetMethodNames(std::vector<std::string>& out) const
{
    // Position 0 is thereby the stored method, which is also where a new PackEntry's methodIndex
    // points.
    out.emplace_back();
    for (const auto& entry : m_methods) {
        out.push_back(entry.first);
    }
}

bool cArchiver::Compress(cStream& in, cStream& out, ArchiveMode mode, std::string& methodName)
{
    methodName.clear();
    if (mode == ARCHIVE_DEFAULT_METHOD) {
        const auto found = m_methods.find(m_default_name);
        cMemoryStream encoded;
        if (found != m_methods.end() && found->second->Compress(in, encoded)) {
            methodName = m_default_name;
            out.CopyFrom(encoded, COPY_WHOLE_SOURCE);
            return true;
        }
    } else if (mode == ARCHIVE_SMALLEST) {
        // The raw bytes are the candidate to beat: for 100 bytes, an encoding of 99 is taken and
        // one of 100 is not.
        cMemoryStream best(in);
        for (const auto& [name, method] : m_methods) {
            cMemoryStream encoded;
            // Ties keep the earlier candidate, so an encoding no smaller than the raw bytes
            // is never chosen.
            if (method->Compress(in, encoded) && encoded.GetSize() < best.GetSize()) {
                best = std::move(encoded);
                methodName = name;
            }
        }
        out.CopyFrom(best, COPY_WHOLE_SOURCE);
        return true;
    }
    // Also reached when the default method is missing or has failed; methodName is still empty
    // then.
    out.CopyFrom(in, COPY_WHOLE_SOURCE);
    return true;
}

bool cArchiver::Decompress(cStream& in, cMemoryStream& out, const std::string& methodName)
{
    if (methodName.empty()) {
        out.CopyFrom(in, COPY_WHOLE_SOURCE);
        return true;
    }
    const auto found = m_methods.find(methodName);
    if (found == m_methods.end()) {
        LOG_ERROR("archiver method not found ");
        return false;
    }
    // A scratch stream keeps a half-finished decoding out of `out`.
    cMemoryStream decoded;
    if (!found->second->Uncompress(in, decoded)) {
        return false;
    }
    out = std::move(decoded);
    return true;
}
