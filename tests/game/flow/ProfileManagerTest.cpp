/*
 * Checks that player progress outlives the program by running the real manager and creator over
 * real files through save, shutdown and restart. PlayTwoProfiles() puts a known state on disk; the
 * tests then delete the manager, harm or restore files, and call Start() to load them again.
 * Results are read through the globals: CurrentProfile follows the selection, and both it and
 * CurrentTopScore become null when the manager is deleted. Deleting the manager also saves, so a
 * test deletes it before it touches a file.
 */
#include "game/framework/ProfileManager.h"
#include "game/flow/GameProfileCreator.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/flow/Profile.h"
#include "tests/game/flow/PlayerRecordFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace playerfiles;
using GameFramework::ProfileList;
using GameFramework::ProfileManager;

namespace {

// The player's files as the game uses them: the manager with the game's creator, restarted
// from the files the way a new run of the program starts.
class ProfileManagerTest : public PlayerRecordTest
{
protected:
    ProfileManager& Start()
    {
        // The old manager goes first, so its closing save is on disk before the new one reads the
        // files.
        if (ProfileManager::Exists()) {
            delete ProfileManager::Instance();
        }
        ProfileManager* manager = ProfileManager::Instance();
        manager->SetCreator(std::make_unique<GameProfileCreator>(m_folder));
        return *manager;
    }

    // Looked up on each call, since a reference kept across Start() would point into the deleted
    // manager.
    ProfileList& Profiles() { return *ProfileManager::Instance()->GetProfiles(); }

    // Two players; Ann has played, Bob is current and has played a little.
    void PlayTwoProfiles()
    {
        ProfileManager& manager = Start();
        Profiles().Create(u"Ann");
        Profiles().Create(u"Bob");
        // The writes below go through CurrentProfile, so Select() has to come before them.
        Profiles().Select(u"Ann");
        CurrentProfile->m_coins = 300;
        CurrentProfile->m_score = 4567;
        CurrentProfile->m_stage = 1;
        CurrentProfile->m_stage_progress = 1;
        CurrentProfile->m_level_progress = 1;
        CurrentProfile->m_medals[0] = 3;
        CurrentProfile->m_won_levels = { 0, 1, 2, 1000 };
        CurrentProfile->m_trophies[4] = 2;
        CurrentProfile->m_upgrades[0].level = 3;
        CurrentProfile->m_slot_totems = { 1 };
        CurrentProfile->m_hints_shown[5] = true;
        CurrentProfile->m_dialogs_shown["intro"] = true;
        CurrentTopScore->AddScore(u"Ann", 4567);
        CurrentTopScore->UpdateLevelRecord(0, u"Ann", 9000, 20.0f);
        manager.Save();
        Profiles().Select(u"Bob");
        CurrentProfile->m_coins = 11;
        manager.Save();
    }

    // Repeats the values PlayTwoProfiles() gave Ann, so a change to one must be made in the other.
    // The dialogue map is read with at() because operator[] can't be used on a const map.
    static void ExpectAnnsProgress(const Profile& ann)
    {
        EXPECT_EQ(ann.m_coins, 300);
        EXPECT_EQ(ann.m_score, 4567);
        EXPECT_EQ(ann.m_stage, 1);
        EXPECT_EQ(ann.m_stage_progress, 1);
        EXPECT_EQ(ann.m_level_progress, 1);
        EXPECT_EQ(ann.m_medals, (std::map<std::int32_t, std::int32_t> { { 0, 3 } }));
        EXPECT_EQ(ann.m_won_levels, std::vector<std::int32_t>({ 0, 1, 2, 1000 }));
        EXPECT_EQ(ann.m_trophies[4], 2);
        EXPECT_EQ(ann.m_upgrades[0].level, 3);
        EXPECT_EQ(ann.m_slot_totems, std::vector<std::int32_t>({ 1 }));
        EXPECT_TRUE(ann.m_hints_shown[5]);
        EXPECT_TRUE(ann.m_dialogs_shown.at("intro"));
    }
};

} // namespace

TEST_F(ProfileManagerTest, TwoProfilesSurviveARestart)
{
    PlayTwoProfiles();
    // Changed after the last save: the manager's end writes it.
    CurrentProfile->m_coins = 12;
    delete ProfileManager::Instance();
    EXPECT_EQ(CurrentProfile, nullptr);
    EXPECT_EQ(CurrentTopScore, nullptr);

    Start();
    ASSERT_EQ(Profiles().GetProfiles().size(), 2u);
    ASSERT_NE(CurrentProfile, nullptr);
    EXPECT_EQ(CurrentProfile->GetName(), u"Bob");
    EXPECT_EQ(CurrentProfile->m_coins, 12);
    ASSERT_NE(CurrentTopScore, nullptr);
    EXPECT_EQ(CurrentTopScore->CheckRecordsTrophy(u"Ann"), 0);
    EXPECT_EQ(CurrentTopScore->m_top_ten.count(4567), 1u);
    EXPECT_EQ(CurrentTopScore->m_top_ten.size(), 10u);
    EXPECT_EQ(CurrentTopScore->FindLevelRecord(0)->best_score_name, u"Ann");
    EXPECT_EQ(CurrentTopScore->FindLevelRecord(0)->best_time, 20.0f);

    ASSERT_TRUE(Profiles().Select(u"Ann"));
    ExpectAnnsProgress(*CurrentProfile);
}

TEST_F(ProfileManagerTest, DamagedProfileFileCostsOnlyThatProfile)
{
    PlayTwoProfiles();
    delete ProfileManager::Instance();
    // The file stem is the name's character codes in decimal, run together: B is 66, o is 111 and
    // b is 98, giving 6611198. Ann gives 65110110 in the same way.
    const std::string bobsFile = ProfilePath("6611198");
    const std::string damaged = Read(bobsFile).substr(0, 100);
    testsupport::WriteFile(bobsFile, damaged);

    std::string log = CaptureLog([&] { Start(); });
    EXPECT_TRUE(Contains(log, "6611198.prf is damaged")) << log;
    ASSERT_NE(CurrentProfile, nullptr);
    EXPECT_EQ(CurrentProfile->GetName(), u"Bob");
    EXPECT_EQ(CurrentProfile->m_coins, 0);
    EXPECT_EQ(Read(bobsFile + ".damaged"), damaged);
    // 290 bytes is the size of a profile holding defaults, so a whole file has replaced the
    // 100-byte stump.
    EXPECT_EQ(Read(bobsFile).size(), 290u);

    ASSERT_TRUE(Profiles().Select(u"Ann"));
    ExpectAnnsProgress(*CurrentProfile);
}

TEST_F(ProfileManagerTest, DamagedListKeepsTheProfileFilesForRecovery)
{
    PlayTwoProfiles();
    delete ProfileManager::Instance();
    const std::string list = Read(ListPath());
    // One missing byte is enough to have the whole list refused; no player is taken from the part
    // that could still be read.
    testsupport::WriteFile(ListPath(), list.substr(0, list.size() - 1));

    CaptureLog([&] { Start(); });
    EXPECT_TRUE(Profiles().GetProfiles().empty());
    EXPECT_EQ(CurrentProfile, nullptr);
    EXPECT_EQ(Read(ListPath() + ".damaged"), list.substr(0, list.size() - 1));
    EXPECT_TRUE(Exists(ProfilePath("65110110")));
    EXPECT_TRUE(Exists(ProfilePath("6611198")));

    // Putting the kept list back by hand brings both players back.
    delete ProfileManager::Instance();
    testsupport::WriteFile(ListPath(), list);
    Start();
    ASSERT_TRUE(Profiles().Select(u"Ann"));
    ExpectAnnsProgress(*CurrentProfile);
}

// Every save cut short at every byte (as a full disk cuts it) leaves each player file either as
// it was or whole with the new content.
TEST_F(ProfileManagerTest, InterruptedSaveLeavesEveryFileWhole)
{
    PlayTwoProfiles();
    // The checks below rely on this order: Bob's profile is at index 1 and the top scores are at
    // index 2.
    const std::vector<std::string> paths = { ListPath(), ProfilePath("6611198"), TopScorePath() };
    std::vector<std::string> before;
    for (const std::string& path : paths) {
        before.push_back(Read(path));
    }
    CurrentProfile->m_coins = 999;
    // The string adds a 4-byte length and 14 characters, so Bob's file grows from 290 to 308
    // bytes.
    CurrentProfile->m_reserved_strings = { "grows the file" };
    CurrentTopScore->AddScore(u"Bob", 3000000);
    ASSERT_TRUE(ProfileManager::Instance()->Save());
    std::vector<std::string> after;
    for (const std::string& path : paths) {
        after.push_back(Read(path));
    }
    // If these two files had not changed, the loop below would prove nothing. The list is left out
    // because these changes need not alter it.
    ASSERT_NE(after[1], before[1]);
    ASSERT_NE(after[2], before[2]);

    const std::size_t largest = std::max(after[1].size(), after[2].size());
    // The limit rises by 1 until it is 20 bytes past Bob's new size, then by 7: with 308 bytes, it
    // takes the values 0 to 328 one by one, and 335 would come next.
    for (std::size_t limit = 0; limit <= largest; limit += limit < after[1].size() + 20 ? 1 : 7) {
        SCOPED_TRACE(limit);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // An earlier pass may have let a file through, so the old contents go back before the
            // next try.
            testsupport::WriteFile(paths[i], before[i]);
        }
        SaveWithByteLimit(limit, [] { ProfileManager::Instance()->Save(); });
        for (std::size_t i = 0; i < paths.size(); ++i) {
            const std::string now = Read(paths[i]);
            EXPECT_TRUE(now == before[i] || now == after[i]) << paths[i] << ": " << now.size() << " bytes";
            // What fits under the limit is written; the rest stays as it was.
            EXPECT_EQ(now == after[i], after[i].size() <= limit || after[i] == before[i]) << paths[i];
        }
    }
    // The exact listings show that the cut saves left no temporary or .damaged file behind.
    EXPECT_EQ(FilesIn(m_folder + "/usersdata"), std::vector<std::string>({ "profiles.pmf", "topscores.hsf" }));
    EXPECT_EQ(FilesIn(m_folder + "/usersdata/profiles"), std::vector<std::string>({ "65110110.prf", "6611198.prf" }));
}
