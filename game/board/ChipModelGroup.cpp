/*
 * Keeps heap copies of render models and drives them as one visual. The load methods copy models
 * out of a scene first and read its alpha keys afterwards, because a curve is attached by looking
 * its model up in the group. Each curve points at a model of the same group, and an index from
 * model to curve lets CopyFrom rebuild that link for the copies. Update then steps the curves and
 * the models, while the animation methods start, chain and test them together.
 */
#include "game/board/ChipModelGroup.h"

#include "engine/core/StringUtils.h"
#include "engine/core/cLog.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderObject.h"

#include <algorithm>

namespace {

bool HasAnimation(const RenderObject& model, const std::string& name)
{
    return model.m_animation.m_ranges.count(name) != 0;
}

// A model without a mesh gets an empty name; the static string lets that case return a reference
// too.
const std::string& MeshName(const RenderObject& model)
{
    static const std::string kNone;
    return model.GetMesh() ? model.GetMesh()->GetName() : kNone;
}

} // namespace

ChipModelGroup::~ChipModelGroup()
{
    Clear();
}

// The curves and the index hold raw pointers to the models, so all three are emptied together.
void ChipModelGroup::Clear()
{
    for (RenderObject* model : m_models)
        delete model;
    m_models.clear();
    m_curves.clear();
    m_curve_index.clear();
}

void ChipModelGroup::AddModel(const RenderObject& prototype)
{
    m_models.push_back(new RenderObject(prototype));
}

RenderObject* ChipModelGroup::FindModel(const std::string& name) const
{
    for (RenderObject* model : m_models) {
        if (MeshName(*model) == name)
            return model;
    }
    return nullptr;
}

void ChipModelGroup::AddLoadedModel(const RenderObject& prototype, bool alwaysAppear)
{
    AddModel(prototype);
    AnimationController& animation = m_models.back()->m_animation;
    if (alwaysAppear || HasAnimation(*m_models.back(), "appear"))
        animation.SetAnimation("appear");
    animation.SetLoop("working", true);
}

void ChipModelGroup::LoadFromScene(const SceneResource& scene, const std::string& filter)
{
    for (const RenderObject* prototype : scene.GetPrototypes()) {
        // An empty filter is found in every name, so it takes all the scene's models.
        if (MeshName(*prototype).find(filter) != std::string::npos)
            AddLoadedModel(*prototype, false);
    }
    LoadAlphaCurves(scene);
}

void ChipModelGroup::LoadBombModels(const SceneResource& scene)
{
    for (const RenderObject* prototype : scene.GetPrototypes())
        AddLoadedModel(*prototype, true);
    LoadAlphaCurves(scene);
}

void ChipModelGroup::LoadAlphaCurves(const SceneResource& scene)
{
    for (const SceneResource::ObjectEntry& entry : scene.GetObjectEntries()) {
        // The range holds every alpha key of the entry, and together they form one curve.
        const auto keys = entry.equal_range("alpha");
        if (keys.first == keys.second)
            continue;
        const auto named = entry.find("model");
        RenderObject* model = named != entry.end() ? FindModel(named->second) : nullptr;
        if (model == nullptr)
            continue;
        KeyCurve curve(model);
        for (auto key = keys.first; key != keys.second; ++key) {
            const std::string& text = key->second;
            const std::size_t comma = text.find(',');
            if (comma == std::string::npos) {
                LOG_WARNING("ChipModelGroup: alpha key \"%s\" of %s has no comma; left out", text.c_str(),
                    named->second.c_str());
                continue;
            }
            // The percentage becomes a fraction: "0.5,80" gives a key at 0.5 with the value 0.8.
            curve.AddKey(static_cast<float>(StringToDouble(text.substr(0, comma))),
                static_cast<float>(StringToDouble(text.substr(comma + 1))) * 0.01f);
        }
        m_curve_index[model] = static_cast<int>(m_curves.size());
        m_curves.push_back(curve);
    }
}

void ChipModelGroup::CopyFrom(const ChipModelGroup& other)
{
    // Copying a group onto itself would delete the models before they could be copied.
    if (&other == this)
        return;
    Clear();
    for (const RenderObject* model : other.m_models)
        AddModel(*model);
    for (const auto& [source, curve] : other.m_curve_index) {
        // The copies were added in the same order, so a source at index 2 of the other group has
        // its copy at index 2 here. The curve index is filled only with models found in the group,
        // so the search succeeds.
        const auto at = std::find(other.m_models.begin(), other.m_models.end(), source);
        RenderObject* own = m_models[static_cast<std::size_t>(at - other.m_models.begin())];
        KeyCurve copy = other.m_curves[static_cast<std::size_t>(curve)];
        // Until this call the copied curve is still aimed at the other group's model.
        copy.SetTarget(own);
        m_curve_index[own] = static_cast<int>(m_curves.size());
        m_curves.push_back(copy);
    }
}

void ChipModelGroup::Update()
{
    // A model curve reads its model's own frame, so the time given is not used.
    for (KeyCurve& curve : m_curves)
        curve.Apply(0.0f);
    // Models step after the curves, so each curve has worked from the frame before this step.
    for (RenderObject* model : m_models)
        model->Update();
}

void ChipModelGroup::Render()
{
    for (RenderObject* model : m_models)
        model->Render();
}

void ChipModelGroup::SetColour(const float rgba[4])
{
    for (RenderObject* model : m_models)
        model->m_color = Color { rgba[0], rgba[1], rgba[2], rgba[3] };
}

bool ChipModelGroup::IsPlaying() const
{
    return std::any_of(
        m_models.begin(), m_models.end(), [](const RenderObject* model) { return model->m_animation.m_playing != 0; });
}

void ChipModelGroup::PlayAnimation(const std::string& name)
{
    for (RenderObject* model : m_models) {
        if (!HasAnimation(*model, name))
            continue;
        model->m_animation.SetAnimation(name);
        model->m_animation.Play();
    }
}

void ChipModelGroup::SetAnimationLoop(const std::string& name, bool loop)
{
    for (RenderObject* model : m_models)
        model->m_animation.SetLoop(name, loop);
}

// Only models already playing on entry count. With one of three still running, the other two start
// and the result is true; with all three stopped, they start and the result is false.
bool ChipModelGroup::ContinueWith(const std::string& name)
{
    bool playing = false;
    for (RenderObject* model : m_models) {
        if (model->m_animation.m_playing != 0) {
            playing = true;
        } else if (HasAnimation(*model, name)) {
            model->m_animation.SetAnimation(name);
            model->m_animation.Play();
        }
    }
    return playing;
}

bool ChipModelGroup::HasFinished(const std::string& name, const std::string& next)
{
    bool finished = true;
    for (RenderObject* model : m_models) {
        AnimationController& animation = model->m_animation;
        // Models that are stopped or play something else count as finished, so an empty group
        // answers true.
        if (animation.m_playing == 0 || animation.m_current_name != name)
            continue;
        finished = false;
        // The switch is made at once, in a call that still answers false.
        if (!next.empty() && HasAnimation(*model, next)) {
            animation.SetAnimation(next);
            animation.Play();
        }
    }
    return finished;
}
