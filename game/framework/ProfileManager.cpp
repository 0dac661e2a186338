/*
 * Both lists hold a reference to the creator, so it is made before them and destroyed after them,
 * here and in SetCreator.
 */
#include "game/framework/ProfileManager.h"

#include "engine/core/FileHelpers.h"

namespace GameFramework {

ProfileManager::~ProfileManager()
{
    m_profiles.reset();
    m_top_scores.reset();
    m_creator.reset();
}

void ProfileManager::SetCreator(std::unique_ptr<ProfileCreator> creator)
{
    m_profiles.reset();
    m_top_scores.reset();
    m_creator = std::move(creator);
    RemoveStaleTemporaries(m_creator->GetFolder() + "\\usersdata");
    RemoveStaleTemporaries(m_creator->GetFolder() + "\\usersdata\\profiles");
    m_top_scores = std::make_unique<TopScoreList>(*m_creator);
    m_profiles = std::make_unique<ProfileList>(*m_creator);
}

bool ProfileManager::Save()
{
    bool saved = true;
    if (m_top_scores != nullptr) {
        saved = m_top_scores->Save();
    }
    if (m_profiles != nullptr) {
        // The call stands left of && so that the profiles are saved even when the top scores
        // failed.
        saved = m_profiles->Save() && saved;
    }
    return saved;
}

} // namespace GameFramework
