/*
 * Keeps one list of probes and offers a stream to each in turn until one returns a decoder. The
 * stream is passed by reference so that the accepting probe can move it into its decoder.
 */
#include "engine/sound/cSoundDecoder.h"

#include "engine/core/cStream.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<SoundDecoderProbe>& Probes()
{
    // Made on first use, so a probe can be added during static initialisation.
    static std::vector<SoundDecoderProbe> probes;
    return probes;
}

} // namespace

void AddSoundDecoderProbe(SoundDecoderProbe probe)
{
    auto& probes = Probes();
    if (probe != nullptr && std::find(probes.begin(), probes.end(), probe) == probes.end()) {
        probes.push_back(probe);
    }
}

cSoundDecoder* ProbeSoundDecoder(std::unique_ptr<cStream> stream)
{
    if (!stream) {
        return nullptr;
    }
    for (SoundDecoderProbe probe : Probes()) {
        const std::uint32_t position = stream->Seek(0, SEEK_FROM_CURRENT);
        if (cSoundDecoder* decoder = probe(stream)) {
            return decoder;
        }
        stream->Seek(static_cast<std::int32_t>(position), SEEK_FROM_START);
    }
    return nullptr;
}
