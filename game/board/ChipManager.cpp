#include "game/board/ChipManager.h"

#include "engine/core/Random.h"
#include "engine/core/cLog.h"
#include "engine/core/cTimerManager.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/SceneResource.h"
#include "engine/render/RenderObject.h"
#include "game/board/Cell.h"
#include "game/board/ChipBomb.h"
#include "game/board/ChipExplosionCross.h"
#include "game/board/ChipExplosionDiscard.h"
#include "game/board/ChipExplosionSimple.h"
#include "game/board/ChipIce.h"
#include "game/board/ChipKey.h"
#include "game/board/ChipMain.h"
#include "game/board/ChipTough.h"
#include "game/board/Connection.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/Profile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The shop's crystals goods among the player's bonuses, and the upgrade table of their bonus.
constexpr std::size_t kCrystalsBonus = 4;
constexpr std::size_t kCrystalsTable = 3;

constexpr int kMaxKeyChance = 99;
constexpr int kKeyChanceBase = 500;

constexpr int kStateIdle = kChipStateNone;
// The idle wave: its time, and the width of the band of glow before its front; 1280 is the
// diagonal of the 1024 x 768 screen.
constexpr float kWaveTime = 1.5f;
constexpr float kWaveBand = 150.0f;
constexpr float kWaveDiagonal = 1280.0f;
constexpr int kScreenHeight = 768;
// Upgrades in the order a reshuffle offers their bombs: linear explosion, colour discard,
// point explosion, with the bomb kind each gives.
constexpr std::array<std::array<int, 2>, 3> kReshuffleBombs { { { 1, 2 }, { 2, 3 }, { 0, 1 } } };

// Both counts drop by one, never below 0.
void Uncount(LayerCounter& counter)
{
    counter.on_board = std::max(counter.on_board - 1, 0);
    counter.total = std::max(counter.total - 1, 0);
}

// 50 with none on the board, 33, 16, 9, 5, 3, 2, then 1 and from ten on 0; nothing once the
// board holds the level's limit.
int OnBoardChance(const LayerCounter& counter)
{
    if (counter.limit - counter.on_board <= 0)
        return 0;
    return 100 / (counter.on_board * counter.on_board + 2);
}

int KeyBonus(const Profile* profile)
{
    if (profile == nullptr || profile->m_bonuses.size() <= kCrystalsBonus)
        return 0;
    const std::vector<std::vector<float>> tables = GameLogicConfig::Instance()->GetUpgradeTables();
    const int level = profile->m_bonuses[kCrystalsBonus].level;
    if (tables.size() <= kCrystalsTable || level < 0
        || static_cast<std::size_t>(level) >= tables[kCrystalsTable].size())
        return 0;
    return static_cast<int>(tables[kCrystalsTable][static_cast<std::size_t>(level)]);
}

} // namespace

void LayerCounter::Raise()
{
    ++on_board;
    ++total;
}

void LayerCounter::Lower()
{
    on_board = std::max(on_board - 1, 0);
}

ChipManager::ChipManager()
{
    for (const char* name : { "audio\\game\\chip_ice_destroy", "audio\\game\\chip_tough_destroy",
             "audio\\game\\powerup_simple", "audio\\game\\powerup_linear", "audio\\game\\powerup_discard",
             "audio\\game\\powerup_linear", "audio\\game\\powerup_discard" })
        m_preloaded_sounds.emplace_back(name);

    // The scenes are needed only while their models are copied.
    {
        const cResourcePtr<SceneResource> crystals("chips\\crystals_glow");
        for (int colour = 0; colour < kChipColourCount; ++colour) {
            ChipModelGroup& group = m_crystal_groups[static_cast<std::size_t>(colour)];
            if (crystals)
                group.LoadFromScene(*crystals, "_" + std::to_string(colour + 1) + "_");
            group.SetAnimationLoop("main", true);
            group.PlayAnimation("main");
        }
    }
    {
        if (const RenderObject* glint = GUISystem::Instance()->FindModel("chips\\chips_2\\w_chip_crystal_sfx_01"))
            m_glint_group.AddModel(*glint);
        else
            LOG_WARNING("ChipManager: model chips\\chips_2\\w_chip_crystal_sfx_01 not registered; keys show no glint");
        const cResourcePtr<SceneResource> effects("chips\\chips_2");
        if (effects)
            m_glint_group.LoadAlphaCurves(*effects);
    }

    m_main_prototype = std::make_unique<ChipMain>();
    m_key_prototype = std::make_unique<ChipKey>();
    m_ice_prototype = std::make_unique<ChipIce>();
    m_tough_prototype = std::make_unique<ChipTough>();
    m_bomb_prototype = std::make_unique<ChipBomb>();

    if (const RenderObject* chip = GUISystem::Instance()->FindModel("chips\\chips\\i_chip"))
        m_chip_box = chip->m_box;
}

ChipManager::~ChipManager()
{
    // Chips leave their cells and their layers before the prototypes they came from go.
    DeleteChips();
    m_running_explosions.clear();
}

void ChipManager::DeleteChips()
{
    m_pool.clear();
    m_free_list.clear();
    for (auto& ghost : m_ghosts)
        ghost.reset();
}

ChipItem* ChipManager::CloneLayer(int slot, const int* attributes) const
{
    switch (slot) {
    case 1:
        return m_main_prototype->Clone(attributes);
    case 2:
        return m_key_prototype->Clone(attributes);
    case 3:
        return m_ice_prototype->Clone(attributes);
    case 4:
        return m_tough_prototype->Clone(attributes);
    case 5:
        return m_bomb_prototype->Clone(attributes);
    default:
        return nullptr;
    }
}

void ChipManager::StartLevel(const LevelRecord& level, unsigned chipCount)
{
    m_running_explosions.clear();
    m_profile = CurrentProfile;
    m_reshuffle_queue.clear();
    DeleteChips();
    m_all_idle = true;
    m_score_sound_frames = { -1, -1 };

    m_pool.reserve(chipCount);
    for (unsigned i = 0; i < chipCount; ++i) {
        m_pool.push_back(std::make_unique<Chip>(false));
        m_free_list.push_back(static_cast<int>(i));
    }
    const float origin[2] {};
    for (auto& ghost : m_ghosts) {
        ghost = std::make_unique<Chip>(true);
        ghost->Place(origin, 0);
    }

    m_stones = LayerCounter { 0, 0, level.stone, 0 };
    m_ice = LayerCounter { 0, 0, level.ice, 0 };
    m_tough = LayerCounter { 0, 0, level.tough, 0 };
    m_keys = LayerCounter { 0, 0, level.keysCount, KeyBonus(m_profile) };
}

Chip* ChipManager::TakeChip()
{
    if (m_free_list.empty()) {
        m_pool.push_back(std::make_unique<Chip>(false));
        return m_pool.back().get();
    }
    const int index = m_free_list.back();
    m_free_list.pop_back();
    return m_pool[static_cast<std::size_t>(index)].get();
}

int ChipManager::StoneChance() const
{
    return OnBoardChance(m_stones);
}

int ChipManager::IceChance() const
{
    return OnBoardChance(m_ice);
}

int ChipManager::ToughChance() const
{
    return OnBoardChance(m_tough);
}

int ChipManager::KeyChance() const
{
    // Keys are limited by how many were made, the other extras by how many are on the board.
    if (m_keys.limit - m_keys.total <= 0)
        return 0;
    return std::min((m_keys.bonus + kKeyChanceBase) / (m_keys.on_board + 1), kMaxKeyChance);
}

Chip* ChipManager::SpawnChip(Cell* cell, const float position[2], const int& colour)
{
    if (!m_spawning_enabled)
        return nullptr;
    Chip* chip = TakeChip();
    chip->Place(position, colour);
    cell->SetChip(chip);
    chip->SetVisible(true);
    if (!m_reshuffle_queue.empty()) {
        const std::size_t index = RandomInt() % m_reshuffle_queue.size();
        chip->SetAttributes(m_reshuffle_queue[index].data());
        m_reshuffle_queue.erase(m_reshuffle_queue.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        AddExtras(*chip);
    }
    chip->Refresh();
    return chip;
}

void ChipManager::AddExtras(Chip& chip)
{
    const int stone = StoneChance();
    const int key = KeyChance();
    const int tough = ToughChance();
    const int ice = IceChance();
    // A chip that came with a key, ice or tough layer from its cell never turns to stone.
    if (RandomChance(static_cast<unsigned>(stone)) && chip.GetAttribute(kChipKey) == 0
        && chip.GetAttribute(kChipIce) == 0 && chip.GetAttribute(kChipTough) == 0)
        chip.SetAttribute(kChipColour, kChipStone);
    if (chip.GetAttribute(kChipColour) == kChipStone)
        return;
    if (key != 0 && RandomChance(static_cast<unsigned>(key)))
        chip.SetAttribute(kChipKey, 1);
    // Never both tough and ice from the chances.
    if (RandomChance(static_cast<unsigned>(tough)))
        chip.SetAttribute(kChipTough, 1);
    else if (RandomChance(static_cast<unsigned>(ice)))
        chip.SetAttribute(kChipIce, 1);
}

void ChipManager::Update()
{
    m_wave_timer -= cTimerManager::Instance()->dt;
    m_all_idle = true;
    m_reshuffling = false;
    for (std::size_t i = 0; i < m_pool.size(); ++i) {
        Chip& chip = *m_pool[i];
        chip.Update(true);
        if (chip.IsFree() && chip.IsReleased()) {
            const int index = static_cast<int>(i);
            if (std::find(m_free_list.begin(), m_free_list.end(), index) == m_free_list.end())
                m_free_list.push_back(index);
            continue;
        }
        const int state = chip.GetStateId();
        m_all_idle = m_all_idle && state == kStateIdle;
        m_reshuffling = m_reshuffling || state == kChipStateReshuffle;
    }
    for (auto& ghost : m_ghosts) {
        if (ghost)
            ghost->Update(true);
    }
    for (std::size_t i = 0; i < m_running_explosions.size();) {
        if (m_running_explosions[i]->Update()) {
            ++i;
            continue;
        }
        m_running_explosions.erase(m_running_explosions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ChipManager::RenderChips()
{
    const float progress = std::clamp((kWaveTime - m_wave_timer) / kWaveTime, 0.0f, 1.0f);
    const float front = kWaveDiagonal * progress - kWaveBand;
    for (const auto& chip : m_pool) {
        if (!chip->IsVisible())
            continue;
        chip->Render();
        if (!m_wave_active)
            continue;
        const Vector3 position = chip->GetPosition();
        const float distance = std::hypot(position.x - m_wave_centre.x, position.y - m_wave_centre.y);
        const float h = std::clamp((distance - front) / kWaveBand, 0.0f, 2.0f);
        chip->RenderGlow(h <= 1.0f ? h : 2.0f - h);
    }
    if (m_wave_active && progress >= 1.0f)
        m_wave_active = false;
}

void ChipManager::AddSimpleExplosion(const float position[2], float reach)
{
    m_running_explosions.push_back(std::make_unique<ChipExplosionSimple>(position, reach));
}

void ChipManager::AddCrossExplosion(const Chip* chip, float reach)
{
    m_running_explosions.push_back(std::make_unique<ChipExplosionCross>(*chip, reach));
}

void ChipManager::AddDiscardExplosion(int colour, const float position[2], float reach)
{
    m_running_explosions.push_back(std::make_unique<ChipExplosionDiscard>(colour, position, reach));
}

void ChipManager::Reshuffle(int mode)
{
    m_reshuffling = true;
    std::vector<int> bombs;
    for (const auto& [upgrade, bomb] : kReshuffleBombs) {
        if (m_profile != nullptr && static_cast<std::size_t>(upgrade) < m_profile->m_upgrades.size()
            && m_profile->m_upgrades[static_cast<std::size_t>(upgrade)].level > 1)
            bombs.push_back(bomb);
    }
    for (const auto& chip : m_pool) {
        if (!chip->IsVisible())
            continue;
        std::array<int, kChipAttributeCount> entry {};
        std::copy(chip->GetAttributes(), chip->GetAttributes() + kChipAttributeCount, entry.begin());
        chip->StartReshuffle();
        if (mode == 2 || mode == 3) {
            if (entry[kChipColour] == kChipStone) {
                entry[kChipColour] = static_cast<int>(RandomInt() % kChipColourCount);
                Uncount(m_stones);
            }
            if (entry[kChipTough] != 0) {
                entry[kChipTough] = 0;
                Uncount(m_tough);
            }
            if (entry[kChipIce] != 0) {
                entry[kChipIce] = 0;
                Uncount(m_ice);
            }
        }
        if (mode == 3 && !bombs.empty() && RandomInt() % 10 == 0)
            entry[kChipBomb] = bombs[RandomInt() % bombs.size()];
        m_reshuffle_queue.push_back(entry);
    }
}

void ChipManager::ShowHint(const Connection& connection)
{
    Cell* cells[2] { connection.GetCell(0), connection.GetCell(1) };
    for (std::size_t i = 0; i < m_ghosts.size(); ++i) {
        Chip* ghost = m_ghosts[i].get();
        const Chip* chip = cells[i]->GetChip();
        if (ghost == nullptr || chip == nullptr)
            continue;
        const Vector3 at = chip->GetPosition();
        const float position[2] { at.x, at.y };
        ghost->Place(position, chip->GetAttribute(kChipColour));
        ghost->Refresh();
        ghost->SetVisible(true);
        if (const Path* path = connection.GetPath(cells[i], cells[1 - i]))
            ghost->StartUnswap(*path);
    }
}

void ChipManager::RenderHintChips()
{
    for (const auto& ghost : m_ghosts) {
        if (ghost && ghost->IsVisible())
            ghost->Render();
    }
}

void ChipManager::StartWave()
{
    if (m_wave_active)
        return;
    m_wave_active = true;
    m_wave_timer = kWaveTime;
    m_wave_centre = Vector3 { 0.0f, static_cast<float>(RandomInt() % kScreenHeight), 0.0f };
}

void ChipManager::StartGlints()
{
    for (const auto& chip : m_pool) {
        if (chip->IsVisible())
            chip->StartGlint(0.0f);
    }
}

void ChipManager::StopShake()
{
    for (const auto& chip : m_pool)
        chip->SetAnimationLoop("shake", false);
}

void ChipManager::RecomputeAllIdle()
{
    m_all_idle = std::all_of(m_pool.begin(), m_pool.end(),
        [](const std::unique_ptr<Chip>& chip) { return chip->GetStateId() == kStateIdle; });
}

bool ChipManager::DestroyChip(Chip* chip)
{
    if (!chip->IsVisible() || chip->GetStateId() != kStateIdle || chip->IsMarked())
        return false;
    chip->SetMarked(true);
    chip->SetDestroyReason(kDestroyBombSpell);
    chip->StartScore();
    return true;
}

Chip* ChipManager::FindChip(int index, int value, bool equal) const
{
    for (const auto& chip : m_pool) {
        if (chip->GetCell() != nullptr && chip->GetStateId() == kStateIdle
            && (chip->GetAttribute(index) == value) == equal)
            return chip.get();
    }
    return nullptr;
}

void ChipManager::Clear()
{
    DeleteChips();
}
