// Writes the sample models, particle systems and their pictures and resource list under the
// given data folder:
//   models/quad.mlf, morph.mlf, skinned.mlf, keyed.mlf   the four kinds of model file
//   models/skin.tga                                     a plain blue-green picture for them
//   models/models.resource                              the shader "models\skin"
//   particles/sparks.psf, puff.psf                      two particle systems
//   particles/spark.tga, spark_alpha.tga                their colour and opacity pictures
//   particles/particles.resource                        a shader and a "particles" binding each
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
    ok &= Save(models / "skin.tga", imagegen::EncodeTga(imagegen::SolidPicture(16, 16, 24, Color { 0.2f, 0.6f, 1.0f, 1.0f })));
    ok &= Save(models / "models.resource", kModelList);
    ok &= Save(particles / "sparks.psf", modelgen::WriteParticleFile(modelgen::SparksParticles()));
    ok &= Save(particles / "puff.psf", modelgen::WriteParticleFile(modelgen::PuffParticles()));
    ok &= Save(particles / "spark.tga", imagegen::EncodeTga(imagegen::SolidPicture(16, 16, 24, Color { 1.0f, 1.0f, 1.0f, 1.0f })));
    ok &= Save(particles / "spark_alpha.tga", imagegen::EncodeTga(imagegen::SpotPicture(32)));
    ok &= Save(particles / "particles.resource", kParticleList);
    for (int i = 2; i < argc; ++i) {
        ok &= guigen::WriteGuiData(data, argv[i]);
    }
    return ok ? 0 : 1;
}
