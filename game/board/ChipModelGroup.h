#pragma once

#include "engine/gui/KeyCurve.h"

#include <map>
#include <string>
#include <vector>

class RenderObject;
class SceneResource;

// A few model copies that play as one visual (a key's crystal, its glint, a bomb, the
// selection marker): their named animations run as a unit and each model fades by the alpha
// curve its scene gives it. A group is filled once as a prototype and copied into every chip
// that shows it.
class ChipModelGroup
{
public:
    ChipModelGroup() = default;
    virtual ~ChipModelGroup();
    ChipModelGroup(const ChipModelGroup&) = delete;
    ChipModelGroup& operator=(const ChipModelGroup&) = delete;

    // Appends a copy; the group owns it.
    void AddModel(const RenderObject& prototype);
    // The first model whose mesh has that name, or null.
    RenderObject* FindModel(const std::string& name) const;
    // The scene's models whose names contain the filter, each starting at "appear" when it has
    // one, with "working" looping; then the scene's alpha curves.
    void LoadFromScene(const SceneResource& scene, const std::string& filter);
    // Every model of the scene, each made to start at "appear"; "working" loops.
    void LoadBombModels(const SceneResource& scene);
    // For every object entry with "alpha" keys whose "model" is one of the group's, a curve
    // of "time,percent" keys. An entry naming no model of the group adds nothing; a key
    // without a comma is logged and left out.
    void LoadAlphaCurves(const SceneResource& scene);
    // Replaces the whole content with copies of the other's models, each in its source's
    // state, and of its curves, aimed at the copies.
    void CopyFrom(const ChipModelGroup& other);

    // The curves at their models' frames, then the models' own step.
    void Update();
    void Render();
    void SetColour(const float rgba[4]);
    bool IsPlaying() const;
    // From the start, on every model that has it.
    void PlayAnimation(const std::string& name);
    void SetAnimationLoop(const std::string& name, bool loop);
    // Stopped models that have the animation play it; true when some model was still playing.
    bool ContinueWith(const std::string& name);
    // False while a model plays `name`; such a model goes on with `next` when it has it.
    bool HasFinished(const std::string& name, const std::string& next);

    const std::vector<RenderObject*>& GetModels() const { return m_models; }
    const std::vector<KeyCurve>& GetCurves() const { return m_curves; }

private:
    void Clear();
    void AddLoadedModel(const RenderObject& prototype, bool alwaysAppear);

    std::vector<RenderObject*> m_models;
    std::vector<KeyCurve> m_curves;
    std::map<const RenderObject*, int> m_curve_index;
};
