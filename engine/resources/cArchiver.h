#pragma once

#include "engine/core/Singletone.h"
#include "engine/core/cSharedPtr.h"
#include "engine/resources/cArchiverMethod.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cMemoryStream;
class cStream;

// How a block is to be encoded. The values are those stored nowhere but passed by the
// "-pack" command; any value other than the first two stores.
enum ArchiveMode : std::int32_t {
    ARCHIVE_DEFAULT_METHOD = 0, // the first method registered ("Zlib"); stored when it fails
    ARCHIVE_SMALLEST = 1,       // the smallest of stored and every method
    ARCHIVE_STORED = 2,
};

// The registry of encoding methods, by the names stored in packs. The empty name means stored
// as is. No lock: methods are registered at start-up and only used afterwards.
class cArchiver final : public Singletone<cArchiver>
{
public:
    // Registers "Zlib", which so becomes the default method.
    cArchiver();
    ~cArchiver() override;

    // Takes ownership; replaces (and releases) a method of the same name.
    bool RegisterMethod(cArchiverMethod* method);
    // Appends the empty name, then every method name in ascending byte order.
    void GetMethodNames(std::vector<std::string>& out) const;

    // Encodes the whole of `in` into `out` and names the method used (empty when stored).
    // Encoding never fails as seen from here: a method that fails leads to stored bytes.
    bool Compress(cStream& in, cStream& out, ArchiveMode mode, std::string& methodName);
    // Decodes the whole of `in` into `out`, which callers give empty. An unknown name or a
    // failed decoding is logged and leaves `out` as it was. Names are compared exactly.
    bool Decompress(cStream& in, cMemoryStream& out, const std::string& methodName);

    const std::string& GetDefaultMethodName() const { return m_default_name; }

private:
    std::map<std::string, cSharedPtr<cArchiverMethod>> m_methods;
    std::string m_default_name;
};
