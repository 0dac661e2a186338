/*
 * Moves a position through a named range of frames and works out which two stored frames to show
 * and how far to blend between them. SetAnimation picks a range and rewinds, Play starts the
 * movement, and Update(dt) does the frame arithmetic, so m_frame, m_next_frame and m_blend keep
 * their old values until it runs. The position counts from the range's start.
 */
#include "engine/render/AnimationController.h"

#include "engine/core/cTimerManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The whole part of a position, toward zero. Owners write positions directly, so a value out
// of any sensible range (or not a number) must not reach an undefined conversion.
std::int64_t WholeFrames(float position)
{
    // Clamping lets a NaN through, so it is caught first.
    if (std::isnan(position))
        return 0;
    return static_cast<std::int64_t>(std::clamp(position, -1.0e9f, 1.0e9f));
}

} // namespace

AnimationController::AnimationController(std::uint32_t frameCount, std::uint32_t baseFrame)
    : m_frame_count(frameCount)
    , m_base_frame(baseFrame)
{
    // The last frame is inclusive, so 10 stored frames give 0 to 9. With none, frameCount - 1
    // would wrap.
    if (frameCount != 0) {
        AddAnimation("def", AnimationRange { 0.0f, false, 0, frameCount - 1 });
        SetAnimation("def");
    }
}

void AnimationController::AddAnimation(const std::string& name, const AnimationRange& range)
{
    m_ranges.emplace(name, range);
}

bool AnimationController::SetAnimation(const std::string& name)
{
    m_current_name = name;
    m_position = 0.0f;
    const auto found = m_ranges.find(name);
    if (found == m_ranges.end()) {
        m_speed = 0.0f;
        m_loop = 0;
        m_current_first = 0;
        m_duration = 0.0f;
        return false;
    }
    const AnimationRange& range = found->second;
    // Frames 10 to 40 over 2 seconds give 15 frames per second. A duration of 0 gives speed 0, a
    // range that stands still.
    m_speed = range.duration != 0.0f
        ? (static_cast<float>(range.last) - static_cast<float>(range.first)) / range.duration
        : 0.0f;
    m_loop = range.loop ? 1 : 0;
    m_current_first = range.first;
    m_duration = range.duration;
    return range.loop;
}

void AnimationController::SetLoop(const std::string& name, bool loop)
{
    const auto found = m_ranges.find(name);
    if (found == m_ranges.end())
        return;
    // Update copies the flag from the range on every call, so setting m_loop alone would not last.
    found->second.loop = loop;
    if (name == m_current_name)
        m_loop = loop ? 1 : 0;
}

void AnimationController::SetFrame(float frame)
{
    const auto found = m_ranges.find(m_current_name);
    if (found == m_ranges.end())
        return;
    const AnimationRange& range = found->second;
    // In a range from 10 to 40, frame 15 becomes position 5.
    if (frame >= static_cast<float>(range.first) && frame <= static_cast<float>(range.last))
        m_position = frame - static_cast<float>(range.first);
}

void AnimationController::Stop()
{
    m_playing = 0;
    // Duration times speed is last - first, where backward play starts.
    m_position = m_forward != 0 ? 0.0f : m_duration * m_speed;
}

void AnimationController::Update()
{
    Update(cTimerManager::Instance()->GetDt());
}

const AnimationRange& AnimationController::CurrentRange()
{
    if (m_found.range == nullptr || m_found.name != m_current_name) {
        // An unknown name is entered as an empty range, which a later AddAnimation would not
        // replace: add a range before updating with its name current. Map nodes do not move on
        // insertion, so the pointer stays valid.
        m_found.range = &m_ranges.try_emplace(m_current_name).first->second;
        m_found.name = m_current_name;
    }
    return *m_found.range;
}

void AnimationController::Update(float dt)
{
    const AnimationRange& range = CurrentRange();
    // Frame counts, kept signed: a range whose last frame lies before its first has no frames.
    const std::int64_t span = static_cast<std::int64_t>(range.last) - static_cast<std::int64_t>(range.first) + 1;
    const float length = static_cast<float>(span);

    m_blend = 0.0f;
    std::int64_t frame = 0;
    std::int64_t next = 0;
    m_loop = range.loop ? 1 : 0;

    if (m_playing != 0) {
        if (m_forward != 0) {
            m_position += dt * m_speed;
        } else {
            m_position -= dt * m_speed;
            if (m_position < 0.0f) {
                if (m_loop != 0) {
                    m_position = m_duration * m_speed;
                } else {
                    m_position = 0.0f;
                    m_playing = 0;
                }
            }
        }
    }

    // A range that does not loop holds its last frame with blend 0, so the next frame carries no
    // weight. Forward play has to be rewound before Play can move it again.
    if (m_loop == 0 && m_position + 1.0f >= length) {
        frame = span - 1;
        next = 0;
        m_position = length - 1.0f;
        m_playing = 0;
    } else {
        frame = WholeFrames(m_position);
        if (span > 1 && frame >= span - 1) {
            // A looping range repeats every span - 1 frames: its last frame is the blend target
            // of the second-to-last and shows again as frame 0 of the next pass.
            const std::int64_t passes = (frame - (span - 1)) / (span - 1) + 1;
            // With 31 frames and position 65.5, passes is (65 - 30) / 30 + 1 = 2, leaving position
            // 5.5, frame 5 and a blend of 0.5.
            m_position -= static_cast<float>(passes * (span - 1));
            frame -= passes * (span - 1);
        }
        m_blend = m_position - static_cast<float>(frame);
        // Only a looping range of one frame gets here with frame >= span.
        if (span > 0 && frame >= span)
            frame %= span;
        next = frame + 1;
        if (next >= span)
            next = 0;
    }

    frame += range.first;
    next += range.first;

    const std::int64_t base = m_base_frame;
    // With base 100, frame 112 is stored frame 12. Frames before the base show stored frame 0,
    // unblended.
    if (frame < base) {
        frame = 0;
        m_blend = 0.0f;
    } else {
        frame -= base;
    }
    if (next < base) {
        next = 0;
        m_blend = 0.0f;
    } else {
        next -= base;
    }

    // A range reaching past the stored frames stays on the last one.
    const std::int64_t lastStored = m_frame_count > 0 ? static_cast<std::int64_t>(m_frame_count) - 1 : 0;
    m_frame = static_cast<std::uint32_t>(std::clamp<std::int64_t>(frame, 0, lastStored));
    m_next_frame = static_cast<std::uint32_t>(std::clamp<std::int64_t>(next, 0, lastStored));
}
