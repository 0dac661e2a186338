#pragma once

// The screens around the journal with the build's layouts, the English texts, the build's game
// configuration and a profile of the test's own. The stage flow is a small stand-in that selects
// stages and levels from the configuration and records the states it is sent to.

#include "game/flow/GameLogic.h"
#include "game/flow/GameLogicConfig.h"
#include "game/flow/Profile.h"
#include "game/framework/GameForm.h"
#include "tests/game/forms/FormFixture.h"

#include <algorithm>
#include <vector>

class JournalLogic final : public GameLogic
{
public:
    void SetState(int state) override
    {
        m_state = state;
        m_states.push_back(state);
    }

    void SelectStage(int index) override
    {
        const auto& stages = GameLogicConfig::Instance()->m_stages;
        index = std::min(index, static_cast<int>(stages.size()) - 1);
        if (index == m_stage || index < 0)
            return;
        m_stage = index;
        const Profile* profile = CurrentProfile;
        SelectLevel(profile != nullptr && profile->m_stage < profile->m_stage_progress ? 0 : profile->m_level_progress);
    }

    int SelectLevel(int index) override
    {
        const int count = m_stage < 0 ? 0 : static_cast<int>(Stage().levels.size());
        m_level = count == 0 ? -1 : std::min(index, count - 1);
        return count;
    }

    int GetStageIndex() const override { return m_stage; }
    int GetLevelIndex() const override { return m_level; }
    const LevelRecord* GetCurrentLevel() const override
    {
        return m_level < 0 ? nullptr : &Stage().levels[static_cast<std::size_t>(m_level)];
    }
    bool IsFadeShown() const override { return m_fade_shown; }

    StageRecord& Stage() const { return GameLogicConfig::Instance()->m_stages[static_cast<std::size_t>(m_stage)]; }

    std::vector<int> m_states;
    bool m_fade_shown { false };

private:
    int m_stage { -1 };
    int m_level { -1 };
};

class JournalFixture : public FormFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames until the form works (or at most two seconds).
    void UntilWorking(GameFramework::GameForm* form);
    // Frames while the condition holds, at most `limit`; the frames it took.
    template <class F>
    int FramesWhile(F&& condition, int limit = 600)
    {
        int frames = 0;
        while (frames < limit && condition()) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The text a static shows, in UTF-8.
    static std::string TextOf(GUIWindow* window);

    Profile m_profile;
    JournalLogic m_logic;
};
