/*
 * Turns a sound resource's bytes into a decoder. Load picks a stream over the source, lets the
 * decoder probes try it and keeps whichever decoder accepts it until Unload.
 * RegisterSoundResourceType adds the Ogg and WAV probes that Load relies on.
 */
#include "engine/sound/cSoundResource.h"

#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "engine/core/cSubStream.h"
#include "engine/resources/cResourceManager.h"
#include "engine/sound/cOggDecoder.h"
#include "engine/sound/cWavDecoder.h"

cSoundResource::cSoundResource(const std::string& name, const cResourceDataSource& source)
    : cTypedResource(name, source)
{}

cSoundResource::~cSoundResource() = default;

bool cSoundResource::Load()
{
    std::unique_ptr<cStream> stream;
    if (m_source.IsPackEntry() && !m_source.GetMethod().empty()) {
        auto bytes = std::make_unique<cMemoryStream>();
        m_source.Load(*bytes);
        stream = std::move(bytes);
    } else if (cStream* source = m_source.GetStream()) {
        stream = std::make_unique<cSubStream>(source, 0, source->GetSize());
    }
    // Noted before the move below empties `stream`, so that the warning can tell unreadable bytes
    // from unrecognised ones.
    const bool haveBytes = stream != nullptr;
    cSoundDecoder* decoder = ProbeSoundDecoder(std::move(stream));
    // A source that could not be read at all has been reported by the file layer already.
    if (decoder == nullptr && haveBytes) {
        LOG_WARNING("Sound: %s is neither a WAV nor an Ogg Vorbis sound", GetName());
    }
    // Resetting to the pointer already held would delete the decoder in use. A failed reload
    // passes null here and so drops the earlier decoder.
    if (decoder != m_decoder.get()) {
        m_decoder.reset(decoder);
    }
    return m_decoder != nullptr;
}

bool cSoundResource::Unload()
{
    // Pointers handed out by GetDecoder dangle from here on.
    m_decoder.reset();
    return true;
}

bool cSoundResource::CanCompress()
{
    return m_source.GetSize() < kStreamedSize;
}

void RegisterSoundResourceType(cResourceManager* manager)
{
    manager->RegisterType("sound", &cSoundResource::Create);
    manager->RegisterExtension("wav", "sound");
    manager->RegisterExtension("ogg", "sound");
    AddSoundDecoderProbe(&cOggDecoder::Probe);
    AddSoundDecoderProbe(&cWavDecoder::Probe);
}
