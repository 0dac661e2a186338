#pragma once

#include <memory>
#include <string>

class Chip;
class RenderObject;

// One visual layer of a chip (its colour, key, ice, tough layer or bomb). Each kind is built
// once as a prototype by the chip pool and cloned into every chip that needs it. A layer reads
// its chip's five attributes through a pointer to them; prototypes read zeros.
class ChipItem
{
public:
    // Null reads zeros.
    explicit ChipItem(const int* attributes);
    virtual ~ChipItem() = default;
    ChipItem(const ChipItem&) = delete;
    ChipItem& operator=(const ChipItem&) = delete;

    virtual void PlayAnimation(const std::string& name);
    virtual void SetAnimationLoop(const std::string& name, bool loop);
    virtual void Update();
    // The chip draws its layers in passes; each layer knows what it draws in which.
    virtual void Render(int pass) = 0;
    virtual void RenderGlow(float intensity);
    virtual void SetEnabled(const bool& enabled);
    virtual bool IsBusy();
    // True when the layer absorbed or used the hit of a destroyed chip.
    virtual bool OnChipHit(bool marked, Chip* chip);
    virtual void StartDisappear();
    virtual void Refresh();
    virtual float GetAnimationFrame();
    virtual void SetColour(const float rgba[4]) = 0;
    virtual void StartGlint(float delay);
    virtual void Reset();
    // The chip's own layer, reading `attributes`.
    virtual ChipItem* Clone(const int* attributes) = 0;

    bool IsEnabled() const { return m_enabled; }
    const int* GetAttributes() const { return m_attributes; }

protected:
    // A copy of the registry's model of that name; when the registry has none, logged, an
    // empty object that draws nothing.
    static std::unique_ptr<RenderObject> CopyRegisteredModel(const std::string& name);
    // Makes the named animation current unless it is, and plays it unless it plays; nothing
    // when the model has no such animation.
    static void PlayModelAnimation(RenderObject& model, const std::string& name);
    // The cell of the chip-coloured texture the model shows: the colour's, 7 for a stone.
    static void ShowColour(RenderObject& model, int colour);

    bool m_enabled { false };
    const int* m_attributes { nullptr };
};
