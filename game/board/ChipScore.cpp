/*
 * Scores a marked chip, which either survives or leaves the board. Enter sets how long to wait,
 * Update counts that down, and Apply does the work: it hits the chip's items, may turn it into a
 * bomb, adds mana and, if the chip is still marked, plays the effects and removes it. The
 * profile's upgrades decide which bombs can appear.
 */
#include "game/board/ChipScore.h"

#include "engine/core/cTimerManager.h"
#include "engine/sound/cSoundManager.h"
#include "game/board/Chip.h"
#include "game/board/ChipManager.h"
#include "game/board/ExplosionManager.h"
#include "game/board/ParticleManager.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/GamePanel.h"
#include "game/flow/Profile.h"
#include "game/flow/Sand.h"

namespace {

constexpr int kPointExplosion = 0;
constexpr int kLinearExplosion = 1;
constexpr int kColourDiscard = 2;

constexpr int kBombSimple = 1;
constexpr int kBombCross = 2;
constexpr int kBombDiscard = 3;

constexpr int kBurstEffect = 0;
constexpr int kChipExplosion = 0;

// Levels 0 and 1 are what every player starts with.
bool OwnsUpgrade(const Profile* profile, int upgrade)
{
    // A missing profile or an upgrade beyond the end of the list counts as not owned.
    return profile != nullptr && static_cast<std::size_t>(upgrade) < profile->m_upgrades.size()
        && profile->m_upgrades[static_cast<std::size_t>(upgrade)].level > 1;
}

} // namespace

// The sounds are indexed by kSoundKey and kSoundKeyless, so their order here must match those
// values.
ChipScore::ChipScore(Chip* chip, ChipState* defaultState)
    : ChipState(chip, defaultState)
    , m_sounds { cResourcePtr<cSoundResource>("audio\\game\\chip_score_key"),
        cResourcePtr<cSoundResource>("audio\\game\\chip_score") }
    , m_profile(CurrentProfile)
{}

// A total of 4 in one run can give a discard bomb, in two runs a cross bomb. Without the upgrade
// that case asks for, or with a total outside 3 to 6, the result is 0 and no bomb is made.
int ChipScore::BombFromRuns(int total, int runs, const Profile* profile)
{
    if (total == 3 && OwnsUpgrade(profile, kPointExplosion))
        return kBombSimple;
    if (total == 4 && runs == 1 && OwnsUpgrade(profile, kColourDiscard))
        return kBombDiscard;
    if (total == 4 && runs == 2 && OwnsUpgrade(profile, kLinearExplosion))
        return kBombCross;
    if ((total == 5 || total == 6) && OwnsUpgrade(profile, kLinearExplosion))
        return kBombCross;
    return 0;
}

void ChipScore::Enter()
{
    m_delay = 0.0f;
    m_pending = true;
    if (!m_chip->IsMarked())
        return;
    // An unmarked chip returned above, so m_next names this state only when there is something to
    // score.
    m_next = this;
    // Only matched chips wait for the lightning; for other reasons the delay stays 0 and the first
    // Update applies the score.
    if (m_chip->GetDestroyReason() == kDestroyMatched)
        m_delay = GameLogicConfig::Instance()->m_lightning_time;
}

void ChipScore::Leave()
{
    m_next = m_default;
    Apply();
}

ChipState* ChipScore::Update()
{
    // With a delay of 0.5 and steps of 0.25, the second Update applies the score.
    m_delay -= cTimerManager::Instance()->dt;
    if (m_delay <= 0.0f) {
        Apply();
        Leave();
    }
    return m_next;
}

int ChipScore::GetId() const
{
    return kChipStateScore;
}

void ChipScore::Cancel()
{
    // A delay or pending score is not reset here; Enter sets both anew.
    m_profile = CurrentProfile;
}

void ChipScore::Apply()
{
    // Never cleared: the second application at the end finds the chip unmarked.
    if (!m_pending)
        return;
    Chip* chip = m_chip;
    const bool matched = chip->GetDestroyReason() == kDestroyMatched;
    // Read before HitItems, so that the sound chosen below depends on the key the chip had when it
    // was hit.
    const bool hadKey = chip->GetAttribute(kChipKey) != 0;

    bool absorbed = chip->HitItems();
    const int bomb = BombFromRuns(chip->GetMatchTotal(), static_cast<int>(chip->GetMatchRuns().size()), m_profile);
    if (bomb != 0) {
        // Unmarking keeps the new bomb on the board, since the removal below is for marked chips
        // only.
        chip->SetMarked(false);
        chip->SetAttribute(kChipBomb, bomb);
        absorbed = true;
    }
    chip->ClearMatchRuns();
    if (absorbed)
        chip->Refresh();

    const Vector3 position = chip->GetPosition();
    const int colour = chip->GetAttribute(kChipColour);
    // Comes before the marked test, so a chip that has just become a bomb gives mana too.
    GamePanel::Instance()->AddMana(colour, position, 1.0f);
    if (!chip->IsMarked())
        return;

    ParticleManager::Instance()->StartAt(kBurstEffect, Vector2 { position.x, position.y });
    if (matched)
        PlayScoreSound(hadKey ? kSoundKey : kSoundKeyless);
    const float at[2] { position.x, position.y };
    ExplosionManager::Instance()->AddExplosion(at, kChipExplosion, colour);
    Sand::Instance()->DropSand(position.x, position.y, GameLogicConfig::Instance()->m_mass);
    chip->SetMarked(false);
    // Taken before the removal, because the turn controller is told about this cell afterwards.
    const Cell* cell = chip->GetCell();
    chip->RemoveFromBoard();
    TellTurnController(cell);
}

void ChipScore::PlayScoreSound(int sound)
{
    // Chips scored in the same frame share one sound.
    int& lastFrame = ChipManager::Instance()->m_score_sound_frames[static_cast<std::size_t>(sound)];
    const int frame = GamePanel::Instance()->m_frame_counter;
    // The frame is kept per sound, so a key sound and a keyless one can both play in one frame.
    if (lastFrame == frame)
        return;
    lastFrame = frame;
    cSoundManager::Instance()->Play(m_sounds[static_cast<std::size_t>(sound)], SoundLoop::Once);
}
