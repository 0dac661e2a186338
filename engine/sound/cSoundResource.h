#pragma once

#include "engine/resources/cTypedResource.h"
#include "engine/sound/cSoundDecoder.h"

#include <memory>

class cResourceManager;

// "sound": a WAV or Ogg Vorbis file. Loading opens a decoder over the bytes rather than
// decoding them: an entry a pack stores compressed is decompressed whole into memory, while a
// file, or an entry stored as it is, is read from disk as it plays.
class cSoundResource final : public cTypedResource<cSoundResource>
{
public:
    // Sounds this large are never compressed in packs, so that they stream.
    static constexpr std::uint32_t kStreamedSize = 500000;

    cSoundResource(const std::string& name, const cResourceDataSource& source);
    ~cSoundResource() override;

    // False when no decoder accepts the bytes; nothing plays then.
    bool Load() override;
    bool Unload() override;
    bool CanCompress() override;
    const char* GetTypeName() const override { return "sound"; }

    // Null while unloaded or when the bytes were not a sound.
    cSoundDecoder* GetDecoder() const { return m_decoder.get(); }

private:
    std::unique_ptr<cSoundDecoder> m_decoder;
};

// The type "sound" with its extensions "wav" and "ogg", and the decoder probes, Ogg first.
void RegisterSoundResourceType(cResourceManager* manager);
