/*
 * Takes the profile manager through a first start, saves, its deletion and a change of creator,
 * and compares the files it leaves on disk with exact bytes. SetCreator comes first in practice:
 * until it is called there are no lists and Save succeeds without writing. Instance() hands out
 * one manager for the whole process, so each test must end with it deleted, while the files live
 * in a new temporary folder per test.
 */
#include "game/framework/ProfileManager.h"

#include "tests/game/framework/FrameworkTestTypes.h"
#include "tests/game/framework/PlayerFileTestSupport.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

using namespace playerfiles;
using GameFramework::ProfileManager;

namespace {

class ProfileManagerTest : public testing::Test
{
protected:
    // Also runs after the test that deletes the manager itself, so Instance() has to stay callable
    // after a delete.
    void TearDown() override { delete ProfileManager::Instance(); }

    std::string m_folder { testsupport::MakeTempDir("profile_manager") };
};

} // namespace

TEST_F(ProfileManagerTest, SaveBeforeSetCreatorWritesNothing)
{
    EXPECT_TRUE(ProfileManager::Instance()->Save());
    EXPECT_EQ(ProfileManager::Instance()->GetProfiles(), nullptr);
    EXPECT_TRUE(FilesIn(m_folder).empty());
    EXPECT_FALSE(Exists(m_folder + "/usersdata"));
}

TEST_F(ProfileManagerTest, FirstStartWritesBothListFilesAndNoProfile)
{
    ProfileManager* manager = ProfileManager::Instance();
    manager->SetCreator(std::make_unique<frameworktest::NumberCreator>(m_folder));
    ASSERT_NE(manager->GetProfiles(), nullptr);
    ASSERT_NE(manager->GetTopScores(), nullptr);

    EXPECT_EQ(FilesIn(m_folder + "/usersdata"), std::vector<std::string>({ "profiles.pmf", "topscores.hsf" }));
    EXPECT_TRUE(FilesIn(m_folder + "/usersdata/profiles").empty());
    const std::string list = Read(m_folder + "/usersdata/profiles.pmf");
    const std::string scores = Read(m_folder + "/usersdata/topscores.hsf");
    // Nine bytes of header, five of magic and four of version, then eight more.
    EXPECT_EQ(list.size(), 17u);
    EXPECT_EQ(list.substr(0, 9), scores.substr(0, 9));
    EXPECT_EQ(list.substr(0, 9), Bytes().Text("ZKPMF").U32(116).data);
}

TEST_F(ProfileManagerTest, SaveWritesTheCurrentProfileAndTheEndWritesItOnceMore)
{
    ProfileManager* manager = ProfileManager::Instance();
    manager->SetCreator(std::make_unique<frameworktest::NumberCreator>(m_folder));
    GameFramework::ProfileList* profiles = manager->GetProfiles();
    profiles->Create(u"Ann");
    profiles->Select(u"Ann");
    // The file name is the decimal character codes of the profile name run together: A is 65 and n
    // is 110, so Ann gives 65110110.
    const std::string path = m_folder + "/usersdata/profiles/65110110.prf";

    frameworktest::AsNumber(profiles->GetCurrent())->number = 4;
    EXPECT_TRUE(manager->Save());
    EXPECT_EQ(Read(path).substr(9), Bytes().I32(4).data);

    frameworktest::AsNumber(profiles->GetCurrent())->number = 5;
    // No Save follows the change to 5, so only the destructor can have put it in the file.
    delete manager;
    EXPECT_EQ(Read(path).substr(9), Bytes().I32(5).data);
}

// A second creator: the old list writes its current profile before the new one reads it.
TEST_F(ProfileManagerTest, ReplacingTheCreatorRereadsWhatTheOldListsWrote)
{
    ProfileManager* manager = ProfileManager::Instance();
    manager->SetCreator(std::make_unique<frameworktest::NumberCreator>(m_folder));
    manager->GetProfiles()->Create(u"Ann");
    manager->GetProfiles()->Select(u"Ann");
    frameworktest::AsNumber(manager->GetProfiles()->GetCurrent())->number = 8;

    manager->SetCreator(std::make_unique<frameworktest::NumberCreator>(m_folder));
    // The lists are fetched from the manager again because SetCreator replaces them. Nothing
    // selects Ann a second time, so a current profile here means the selection was stored as well.
    ASSERT_NE(manager->GetProfiles()->GetCurrent(), nullptr);
    EXPECT_EQ(frameworktest::AsNumber(manager->GetProfiles()->GetCurrent())->number, 8);
}

// Saves killed between writing and renaming leave their temporaries beside the player's files;
// the next start clears them from both player folders.
TEST_F(ProfileManagerTest, StartRemovesTheTemporariesOfEndedSaves)
{
    // The id belongs to a process that no longer runs, which marks the files as leftovers. With id
    // 1234 the first is profiles.pmf.1234.0.tmp.
    const pid_t ended = testsupport::EndedProcessId();
    const std::string suffix = "." + std::to_string(ended) + ".0.tmp";
    const std::string list = m_folder + "/usersdata/profiles.pmf" + suffix;
    const std::string profile = m_folder + "/usersdata/profiles/65110110.prf" + suffix;
    testsupport::WriteFile(list, "cut");
    testsupport::WriteFile(profile, "cut");
    CaptureLog(
        [&] { ProfileManager::Instance()->SetCreator(std::make_unique<frameworktest::NumberCreator>(m_folder)); });
    EXPECT_FALSE(Exists(list));
    EXPECT_FALSE(Exists(profile));
}
