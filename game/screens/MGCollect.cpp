/*
 * Runs the tile-swapping puzzle as a sequence of phases advanced by Update. Show deals the tiles
 * and requests a check of their homes; two clicks start a swap, whose end requests the next check.
 * CheckHomes puts each tile that is home on the fading list, and when that list runs empty the
 * game goes back to IDLE or, with no tiles left, on to OnSolved. Input is taken in IDLE alone, so
 * a swap or fade runs to its end undisturbed. Once the pop-up has gone, the minigame finishes.
 */
#include "game/screens/MGCollect.h"

#include "engine/core/Random.h"
#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/render/RenderObject.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

const Color kOpaque { 1.0f, 1.0f, 1.0f, 1.0f };

Color Dimmed(float alpha)
{
    return Color { 0.7f, 0.7f, 0.7f, alpha };
}

} // namespace

MGCollect::MGCollect()
    : MGCommon("minigame_0", nullptr)
{
    Build("minigames\\minigame_0\\minigame_0", 19);
    m_complete = true;
    for (int tile = 0; tile < kTiles; ++tile) {
        // Names are row and column from 0: tile 6 uses "pic_1_2", "bor_1_2" and "stone_1_2".
        const std::string place = std::to_string(tile / 4) + "_" + std::to_string(tile % 4);
        const auto i = static_cast<std::size_t>(tile);
        m_pictures[i] = RequireChild("pic_" + place);
        m_frames[i] = RequireChild("bor_" + place);
        m_stones[i] = RequireChild("stone_" + place);
        if (m_pictures[i] == nullptr || m_frames[i] == nullptr || m_stones[i] == nullptr) {
            m_complete = false;
            continue;
        }
        m_frames[i]->SetEvent("on_click", MakeDelegate(this, &MGCollect::OnTileClick));
        m_frames[i]->SetProperty("click_sound", "");
        // A copy of the box from the layout, taken before any deal moves the picture; it remains
        // the tile's home for every later deal.
        if (const RenderObject* model = m_pictures[i]->GetVisual().GetModel())
            m_homes[i] = model->m_box;
    }
    m_select_sound.Load("audio\\game\\minigame_0_select");
    m_change_sound.Load("audio\\game\\minigame_0_change");
    m_match_sound.Load("audio\\game\\minigame_0_match");
}

MGCollect::~MGCollect() = default;

void MGCollect::PlaceTile(int tile, const Vector3& point)
{
    PlaceCentreAt(m_pictures[static_cast<std::size_t>(tile)], point);
    PlaceCentreAt(m_frames[static_cast<std::size_t>(tile)], point);
}

int MGCollect::TileOf(const GUIWindow* frame) const
{
    const auto found = std::find(m_frames.begin(), m_frames.end(), frame);
    return found != m_frames.end() ? static_cast<int>(found - m_frames.begin()) : -1;
}

void MGCollect::Show()
{
    // Cleared first and set again only at the very end, so an incomplete layout never has its
    // homes checked.
    m_check_requested = false;
    MGCommon::Show();
    SetProperty("to_main_menu", "false");
    m_phase = IDLE;
    m_first = m_second = -1;
    m_fading.clear();

    std::vector<int> pool;
    for (int tile = 0; tile < kTiles; ++tile)
        pool.push_back(tile);
    // Drawing without putting back makes m_deal a permutation: each home is given out exactly
    // once.
    for (std::size_t p = 0; !pool.empty(); ++p) {
        const std::size_t index = RandomInt() % pool.size();
        m_deal[p] = pool[index];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // A tile dealt to its own home trades with the last one: with m_deal[3] = 3 and m_deal[15] =
    // 9, they become 9 and 3. As homes are unique, the value received cannot be the tile's own.
    // The last tile is put right after the loop in the same way, by trading with tile 0.
    for (int p = 0; p < kTiles - 1; ++p) {
        if (m_deal[static_cast<std::size_t>(p)] == p)
            std::swap(m_deal[static_cast<std::size_t>(p)], m_deal[kTiles - 1]);
    }
    if (m_deal[kTiles - 1] == kTiles - 1)
        std::swap(m_deal[kTiles - 1], m_deal[0]);

    if (!m_complete) {
        LOG_ERROR("%s: the layout lacks tiles; nothing is dealt", GetName().c_str());
        return;
    }
    for (int tile = 0; tile < kTiles; ++tile) {
        const auto i = static_cast<std::size_t>(tile);
        PlaceTile(tile, GetHome(m_deal[i]));
        SetOwnColor(m_frames[i], kOpaque);
        SetOwnColor(m_stones[i], kOpaque);
        SetOwnColor(m_pictures[i], Dimmed(1.0f));
        m_frames[i]->SetProperty("checked", "false");
        for (GUIWindow* window : { m_frames[i], m_pictures[i], m_stones[i] })
            window->SetVisible(true);
    }
    m_tiles_left = kTiles;
    m_check_requested = true;
}

bool MGCollect::HandleInput()
{
    if (m_phase != IDLE || !m_complete)
        return false;
    return GameFadedMenu::HandleInput();
}

void MGCollect::OnTileClick(GUIWindow* frame)
{
    const int tile = TileOf(frame);
    if (tile < 0)
        return;
    if (m_first < 0) {
        PlaySound(m_select_sound);
        m_first = tile;
        return;
    }
    // A second click on the chosen tile drops the choice.
    if (tile == m_first) {
        m_first = -1;
        return;
    }
    PlaySound(m_change_sound);
    m_second = tile;
    for (const int moved : { m_first, m_second }) {
        m_pictures[static_cast<std::size_t>(moved)]->SetMoveToFront(false);
        m_frames[static_cast<std::size_t>(moved)]->SetMoveToFront(false);
    }
    m_swap_start = BoxCentre(m_frames[static_cast<std::size_t>(m_first)]);
    m_swap_end = BoxCentre(m_frames[static_cast<std::size_t>(m_second)]);
    // The time follows from the distance, so the speed is constant: centres 250 units apart take
    // 0.25 seconds.
    m_swap_duration = m_swap_timer = (m_swap_end - m_swap_start).Length() / kSwapSpeed;
    m_phase = SWAPPING;
}

void MGCollect::CheckHomes()
{
    for (int tile = 0; tile < kTiles; ++tile) {
        const auto i = static_cast<std::size_t>(tile);
        // Tiles already faded still sit on their homes; without this test they would match again
        // and be subtracted from m_tiles_left twice.
        if (!m_frames[i]->IsVisible())
            continue;
        const Vector3 d = BoxCentre(m_frames[i]) - GetHome(tile);
        if (d.x * d.x + d.y * d.y < kHomeDistance2) {
            PlaySound(m_match_sound);
            m_fading.push_back(Fading { tile, kFadeSeconds });
            m_phase = FADING;
        }
    }
}

bool MGCollect::Update()
{
    const float dt = cTimerManager::Instance()->dt;
    // Ahead of the phases, so a match found here begins to fade in this same update.
    if (m_check_requested && m_complete) {
        CheckHomes();
        m_check_requested = false;
    }
    if (m_phase == SWAPPING) {
        m_swap_timer -= dt;
        // The share of the way still to go, from 1 down to 0. With a duration of 0.2 and 0.05 left
        // it is 0.25, three quarters of the way. The clamp makes an overlong frame land exactly on
        // the target, and a zero duration goes there at once.
        const float b = m_swap_duration > 0.0f ? std::clamp(m_swap_timer / m_swap_duration, 0.0f, 1.0f) : 0.0f;
        PlaceTile(m_first, m_swap_end + (m_swap_start - m_swap_end) * b);
        PlaceTile(m_second, m_swap_start + (m_swap_end - m_swap_start) * b);
        if (m_swap_timer <= 0.0f) {
            m_phase = IDLE;
            m_check_requested = true;
            m_frames[static_cast<std::size_t>(m_first)]->SetProperty("checked", "false");
            m_frames[static_cast<std::size_t>(m_second)]->SetProperty("checked", "false");
            m_first = m_second = -1;
        }
    } else if (m_phase == FADING) {
        for (auto entry = m_fading.begin(); entry != m_fading.end();) {
            const auto i = static_cast<std::size_t>(entry->tile);
            entry->timer -= dt;
            // The factor 2 is the inverse of kFadeSeconds, giving full opacity at 0.5 seconds and
            // half at 0.25; changing one requires changing the other.
            const float b = std::clamp(entry->timer * 2.0f, 0.0f, 1.0f);
            SetOwnColor(m_stones[i], Color { 1.0f, 1.0f, 1.0f, b });
            SetOwnColor(m_frames[i], Color { 1.0f, 1.0f, 1.0f, b });
            SetOwnColor(m_pictures[i], Dimmed(b));
            if (entry->timer <= 0.0f) {
                // A hidden frame is also the mark by which CheckHomes knows the tile is done.
                m_frames[i]->SetVisible(false);
                --m_tiles_left;
                entry = m_fading.erase(entry);
            } else {
                ++entry;
            }
        }
        if (m_fading.empty()) {
            if (m_tiles_left > 0)
                m_phase = IDLE;
            else
                OnSolved();
        }
    } else if (m_phase == SOLVED && !IsPopupShown()) {
        // Leaving SOLVED first keeps Finish to one call per deal.
        m_phase = FINISHED;
        Finish();
    }
    return GameFadedMenu::Update();
}

void MGCollect::OnSolved()
{
    // The pop-up is shown before the phase changes, because Update takes SOLVED without a visible
    // pop-up as the moment to finish.
    MGCommon::OnSolved();
    m_phase = SOLVED;
}
