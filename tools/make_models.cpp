// Writes the sample models, particle systems and their pictures and resource list under the
// given data folder:
//   models/quad.mlf, morph.mlf, skinned.mlf, keyed.mlf   the four kinds of model file
//   models/skin.tga                                     a plain blue-green picture for them
//   models/models.resource                              the shader "models\skin"
//   particles/sparks.psf, puff.psf                      two particle systems
//   particles/spark.tga, spark_alpha.tga                their colour and opacity pictures
//   particles/particles.resource                        a shader and a "particles" binding each
//   particle systems/*.psf, particle systems.resource   the board's nineteen effects, drawn with
//                                                       the spark pictures
//   connections/lightning.tga, connections.resource     the grid shader of a connection's bolt
//   sand/sand.tga, sand.resource                        the sand meter's shader "sand\sand"
// and, for each GUI description given after the folder (content/gui), the models, pictures and
// resource list of its scene or form (see tools/GuiDataSynth.h).
// Everything is made here; each file is written to a temporary name and renamed into place.
#include "tools/GuiDataSynth.h"
#include "tools/ImageSynth.h"
#include "tools/ModelSynth.h"
#include "tools/ParticleSynth.h"
#include "tools/SaveDataFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool Save(const std::filesystem::path& path, const std::string& bytes)
{
    return tools::SaveDataFile("make_models", path, bytes);
}

const char* const kModelList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="models\skin" type="shader" diffuse="models\skin"/>
</resources>
)";

const char* const kParticleList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="particles\sparks" type="shader" diffuse="particles\spark" opacity="particles\spark_alpha" clamp="1"/>
  <resource name="particles\sparks" type="particles"/>
  <resource name="particles\puff" type="shader" diffuse="particles\spark" opacity="particles\spark_alpha" clamp="1"/>
  <resource name="particles\puff" type="particles"/>
</resources>
)";

// Four frames of a bolt, one per column: a bright jagged core in a pale blue glow, across the
// whole width of the strip it is drawn on.
Image LightningPicture()
{
    constexpr std::uint32_t kCell = 16;
    constexpr std::uint32_t kFrames = 4;
    Image image;
    image.Create(kCell * kFrames, kCell, 24);
    for (std::uint32_t y = 0; y < kCell; ++y) {
        std::uint8_t* row = image.GetRow(y);
        for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
            const std::uint32_t core = 4 + (y * (frame + 1) + frame * 5) % 8;
            for (std::uint32_t x = 0; x < kCell; ++x) {
                const std::uint32_t distance = x > core ? x - core : core - x;
                const std::uint8_t glow = static_cast<std::uint8_t>(distance <= 1 ? 255 : 255 - 12 * distance);
                std::uint8_t* pixel = row + 3 * (frame * kCell + x);
                pixel[0] = static_cast<std::uint8_t>(glow * 3 / 4);
                pixel[1] = static_cast<std::uint8_t>(glow * 7 / 8);
                pixel[2] = glow;
            }
        }
    }
    return image;
}

const char* const kConnectionList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="connections\lightning" type="shader" diffuse="connections\lightning"
            animation="SSAT_NET" net_width="4" net_height="1" fcount="4" speed="12"/>
</resources>
)";

// The sand meter's strip: sand coloured, its texture running along the strip and up the sand.
const char* const kSandList = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="sand\sand" type="shader" diffuse="sand\sand"/>
</resources>
)";

// A shader and a "particles" binding per effect, all over the spark pictures.
std::string EffectList(const std::vector<modelgen::NamedParticles>& effects)
{
    std::string list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
    for (const modelgen::NamedParticles& effect : effects) {
        const std::string name = "particle systems\\" + effect.name;
        list += "  <resource name=\"" + name
            + "\" type=\"shader\" diffuse=\"particles\\spark\" opacity=\"particles\\spark_alpha\" clamp=\"1\"/>\n";
        list += "  <resource name=\"" + name + "\" type=\"particles\"/>\n";
    }
    return list + "</resources>\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_models <data folder> [GUI descriptions...]\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const std::filesystem::path models = data / "models";
    const std::filesystem::path particles = data / "particles";
    bool ok = true;
    ok &= Save(models / "quad.mlf", modelgen::WriteModel(modelgen::QuadModel()));
    ok &= Save(models / "morph.mlf", modelgen::WriteModel(modelgen::MorphModel()));
    ok &= Save(models / "skinned.mlf", modelgen::WriteModel(modelgen::SkinnedModel()));
    ok &= Save(models / "keyed.mlf", modelgen::WriteModel(modelgen::TransformKeyModel()));
    ok &= Save(
        models / "skin.tga", imagegen::EncodeTga(imagegen::SolidPicture(16, 16, 24, Color { 0.2f, 0.6f, 1.0f, 1.0f })));
    ok &= Save(models / "models.resource", kModelList);
    ok &= Save(particles / "sparks.psf", modelgen::WriteParticleFile(modelgen::SparksParticles()));
    ok &= Save(particles / "puff.psf", modelgen::WriteParticleFile(modelgen::PuffParticles()));
    ok &= Save(particles / "spark.tga",
        imagegen::EncodeTga(imagegen::SolidPicture(16, 16, 24, Color { 1.0f, 1.0f, 1.0f, 1.0f })));
    ok &= Save(particles / "spark_alpha.tga", imagegen::EncodeTga(imagegen::SpotPicture(32)));
    ok &= Save(particles / "particles.resource", kParticleList);
    const std::filesystem::path effects = data / "particle systems";
    std::vector<modelgen::NamedParticles> board = modelgen::BoardEffectParticles();
    board.push_back({ "run_chip", modelgen::RunChipParticles() });
    for (const modelgen::NamedParticles& effect : board)
        ok &= Save(effects / (effect.name + ".psf"), modelgen::WriteParticleFile(effect.file));
    ok &= Save(effects / "particle systems.resource", EffectList(board));
    ok &= Save(data / "connections" / "lightning.tga", imagegen::EncodeTga(LightningPicture()));
    ok &= Save(data / "connections" / "connections.resource", kConnectionList);
    ok &= Save(data / "sand" / "sand.tga",
        imagegen::EncodeTga(imagegen::SolidPicture(16, 16, 24, Color { 0.9f, 0.75f, 0.4f, 1.0f })));
    ok &= Save(data / "sand" / "sand.resource", kSandList);
    for (int i = 2; i < argc; ++i) {
        ok &= guigen::WriteGuiData(data, argv[i]);
    }
    return ok ? 0 : 1;
}
