#pragma once

#include "engine/core/Singletone.h"
#include "game/framework/ProfileCreator.h"
#include "game/framework/ProfileList.h"
#include "game/framework/TopScoreList.h"

#include <memory>

namespace GameFramework {

// The one owner of the player data: the creator, the top-score list and the profile list.
// Until SetCreator it holds nothing and Save does nothing.
class ProfileManager final : public Singletone<ProfileManager>
{
public:
    ProfileManager() = default;
    // The profile list goes first, writing the current profile's file once more; the top
    // scores are not written here (Save is called before).
    ~ProfileManager() override;

    // Takes the creator, removes the temporaries that saves cut short by a kill left in the
    // player's folders, and builds both lists from the player's files. Made again by a later
    // call, after the old lists are gone, so that the old profile list writes its current
    // profile before the new one reads it.
    void SetCreator(std::unique_ptr<ProfileCreator> creator);
    // The top scores, then the profile list with the current profile's file. False when a file
    // could not be written (each failure is logged).
    bool Save();

    ProfileCreator* GetCreator() const { return m_creator.get(); }
    TopScoreList* GetTopScores() const { return m_top_scores.get(); }
    ProfileList* GetProfiles() const { return m_profiles.get(); }

private:
    std::unique_ptr<ProfileCreator> m_creator;
    std::unique_ptr<TopScoreList> m_top_scores;
    std::unique_ptr<ProfileList> m_profiles;
};

} // namespace GameFramework
