#pragma once

#include <cstdint>
#include <map>
#include <string>

// A named span of frame numbers (first and last inclusive) played over `duration` seconds.
struct AnimationRange {
    float duration { 0.0f };
    bool loop { false };
    std::uint32_t first { 0 };
    std::uint32_t last { 0 };
};

// Turns time into the stored frame to show, the one to blend towards and the blend weight,
// over the named frame ranges of one mesh.
class AnimationController
{
public:
    // With a frame count, the range "def" spans every stored frame at speed 0 and is current.
    AnimationController(std::uint32_t frameCount, std::uint32_t baseFrame);
    AnimationController(const AnimationController&) = default;
    AnimationController& operator=(const AnimationController&) = default;
    virtual ~AnimationController() = default;

    // An existing range of that name is kept.
    void AddAnimation(const std::string& name, const AnimationRange& range);
    // Rewinds to the range's start without changing the playing state or the direction; an
    // unknown name becomes current as the empty range {0, no loop, 0, 0} and gives false.
    // Returns the range's loop flag.
    bool SetAnimation(const std::string& name);
    void SetLoop(const std::string& name, bool loop);
    // A frame number within the current range; anything else changes nothing.
    void SetFrame(float frame);
    void Play() { m_playing = 1; }
    // Rewinds to the start of the play direction.
    void Stop();
    // Advances by the frame clock's time.
    void Update();
    // Advances by dt seconds; 0 recomputes the frames without moving.
    void Update(float dt);

    std::uint32_t m_frame_count { 0 };
    std::uint32_t m_base_frame { 0 };
    float m_speed { 0.0f };    // frames per second of the current range
    float m_position { 0.0f }; // frames since the start of the current range
    float m_duration { 0.0f };
    std::uint8_t m_forward { 1 };
    std::uint8_t m_loop { 0 };
    std::uint8_t m_playing { 0 };
    // Ranges are added and changed, never erased: Update keeps a pointer to the current one.
    std::map<std::string, AnimationRange> m_ranges;
    std::string m_current_name;
    std::uint32_t m_current_first { 0 };
    // Stored-frame indexes, clamped to the stored frames.
    std::uint32_t m_frame { 0 };
    std::uint32_t m_next_frame { 0 };
    float m_blend { 0.0f };

private:
    // The range Update last found and the name it was found under; the map is searched again
    // only when the current name differs. A copy starts without one, its map being another.
    struct FoundRange {
        FoundRange() = default;
        FoundRange(const FoundRange&) {}
        FoundRange& operator=(const FoundRange&)
        {
            range = nullptr;
            return *this;
        }

        AnimationRange* range { nullptr };
        std::string name;
    };

    const AnimationRange& CurrentRange();

    FoundRange m_found;
};
