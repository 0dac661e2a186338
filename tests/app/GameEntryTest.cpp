// The program as a player starts it: the real executable in a child process, headless.

#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

const std::string kExecutable = ORV_EXECUTABLE;

// Lookups that failed, but for two kinds of name that can never name a resource, as names from
// folders start with a folder or a backslash in lower case: the font shader's opacity "32bit"
// and the controls' "GUI_SOUND_*".
std::size_t UnexpectedMisses(const std::string& log)
{
    std::size_t misses = 0;
    for (std::size_t at = log.find("not found"); at != std::string::npos; at = log.find("not found", at + 1)) {
        const std::size_t line = log.rfind("Resource:", at);
        const std::string name = line == std::string::npos ? std::string() : log.substr(line + 9, at - line - 10);
        if (name != "32bit" && name.rfind("GUI_SOUND_", 0) != 0)
            ++misses;
    }
    return misses;
}

class GameEntryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        home = testsupport::MakeTempDir("entry-home");
        work = testsupport::MakeTempDir("entry-work");
        env = { "XDG_DATA_HOME=" + home, "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy" };
    }

    std::string UserFolder() const { return home + "/Halvernox Play/orvalesca2"; }

    // Runs the scripted menu player (`script` empty for the menu walk) to the program's end
    // and checks what every scripted run must leave: code 1, a report of "done", and a log
    // closed without errors or unexpected misses.
    void RunScriptedPlayer(const std::string& script)
    {
        const std::string report = work + "/" + (script.empty() ? "menu" : script) + "_report.txt";
        env.push_back("ORV_PLAYER_REPORT=" + report);
        if (!script.empty())
            env.push_back("ORV_PLAYER_SCRIPT=" + script);
        testsupport::ChildProcess game(ORV_MENU_PLAYER, {}, work, env);
        int code = -1;
        ASSERT_TRUE(game.Wait(180000, code)) << "the scripted run did not end the program";
        EXPECT_EQ(code, 1);
        EXPECT_EQ(testsupport::ReadFile(report), "done\n");
        const std::string log = testsupport::ReadFile(UserFolder() + "/orvalesca2.html");
        EXPECT_NE(log.find("orvalesca2 Log end: "), std::string::npos) << log;
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        EXPECT_EQ(UnexpectedMisses(log), 0u) << log;
    }

    // The running instance holds its lock file; wait until it does.
    bool WaitUntilLocked(int timeoutMs) const
    {
        const std::string lockPath = UserFolder() + "/Spell of Orvalescamy_project.lock";
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            const int fd = open(lockPath.c_str(), O_RDWR);
            if (fd >= 0) {
                const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
                if (!held)
                    flock(fd, LOCK_UN);
                close(fd);
                if (held)
                    return true;
            }
            usleep(20 * 1000);
        }
        return false;
    }

    static bool WaitForLog(const std::string& path, const std::string& text, int timeoutMs)
    {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (testsupport::ReadFile(path).find(text) != std::string::npos)
                return true;
            usleep(20 * 1000);
        }
        return false;
    }

    // Starts the program, and once it runs a second copy, which must end at once with its log
    // of the first copy only grown (the first may still be writing), with one header. Returns
    // the first copy's log from before the second start.
    std::string RunASecondCopyBesideTheFirst()
    {
        const std::string logPath = UserFolder() + "/orvalesca2.html";
        testsupport::ChildProcess first(kExecutable, {}, work, env);
        EXPECT_TRUE(WaitForLog(logPath, "No display", 20000));
        const std::string before = testsupport::ReadFile(logPath);

        testsupport::ChildProcess second(kExecutable, {}, work, env);
        int code = -1;
        EXPECT_TRUE(second.Wait(20000, code));
        EXPECT_EQ(code, 1);
        const std::string after = testsupport::ReadFile(logPath);
        EXPECT_EQ(after.compare(0, before.size(), before), 0) << after;
        EXPECT_EQ(after.find("orvalesca2 Log: "), after.rfind("orvalesca2 Log: "));

        first.Signal(SIGTERM);
        EXPECT_TRUE(first.Wait(20000, code));
        EXPECT_EQ(code, 1);
        return before;
    }

    std::string home;
    std::string work;
    std::vector<std::string> env;
};

TEST_F(GameEntryTest, RunsUntilTerminatedAndEndsWithCodeOne)
{
    testsupport::ChildProcess game(kExecutable, {}, work, env);
    ASSERT_TRUE(WaitUntilLocked(20000));
    int code = -1;
    EXPECT_FALSE(game.Wait(300, code)) << "the main loop should keep running";
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait(20000, code));
    EXPECT_EQ(code, 1);
}

// Without a debugger attached the log's entries go to its file only: a player who starts the
// game from a terminal sees nothing there.
TEST_F(GameEntryTest, PlainRunWritesNothingToTheTerminal)
{
    const std::string terminal = testsupport::MakeTempDir("entry-terminal") + "/stderr.txt";
    {
        testsupport::ChildProcess game(kExecutable, {}, work, env, terminal);
        ASSERT_TRUE(WaitUntilLocked(20000));
        int code = -1;
        EXPECT_FALSE(game.Wait(300, code));
        game.Signal(SIGTERM);
        ASSERT_TRUE(game.Wait(20000, code));
        EXPECT_EQ(code, 1);
    }
    EXPECT_EQ(testsupport::ReadFile(terminal), "");
    EXPECT_NE(testsupport::ReadFile(UserFolder() + "/orvalesca2.html").find("Creating DirectDraw"), std::string::npos);
}

TEST_F(GameEntryTest, SecondInstanceExitsAtOnceWithCodeOne)
{
    testsupport::ChildProcess first(kExecutable, {}, work, env);
    ASSERT_TRUE(WaitUntilLocked(20000));

    testsupport::ChildProcess second(kExecutable, {}, work, env);
    int code = -1;
    ASSERT_TRUE(second.Wait(20000, code));
    EXPECT_EQ(code, 1);

    // The first one is unaffected.
    int firstCode = -1;
    EXPECT_FALSE(first.Wait(100, firstCode));
    first.Signal(SIGTERM);
    ASSERT_TRUE(first.Wait(20000, firstCode));
    EXPECT_EQ(firstCode, 1);
}

} // namespace

namespace {

TEST_F(GameEntryTest, WritesItsConfigurationAndLogInTheUserFolder)
{
    {
        testsupport::ChildProcess game(kExecutable, {}, work, env);
        ASSERT_TRUE(WaitUntilLocked(20000));
        game.Signal(SIGTERM);
        int code = -1;
        ASSERT_TRUE(game.Wait(20000, code));
        EXPECT_EQ(code, 1);
    }
    const std::string config = testsupport::ReadFile(UserFolder() + "/orvalesca2.xml");
    EXPECT_NE(config.find("<config>"), std::string::npos) << config;
    const std::string log = testsupport::ReadFile(UserFolder() + "/orvalesca2.html");
    EXPECT_NE(log.find("orvalesca2 Log: "), std::string::npos);
    EXPECT_NE(log.find("orvalesca2 Log end: "), std::string::npos);
    // The display came up on the headless driver too.
    EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos) << log;
    EXPECT_NE(log.find("Creating m_d3d device"), std::string::npos) << log;
}

TEST_F(GameEntryTest, SecondInstanceLeavesTheRunningInstancesLogAlone)
{
    RunASecondCopyBesideTheFirst();
}

} // namespace

namespace {

// A copy of the installed program (executable and data folders) that a test may write into.
std::string CopyProgram(const std::string& into)
{
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(kExecutable).parent_path();
    fs::copy_file(kExecutable, fs::path(into) / "orvalesca2");
    for (const char* group : { "data", "localization" })
        fs::copy(bin / group, fs::path(into) / group, fs::copy_options::recursive);
    return (fs::path(into) / "orvalesca2").string();
}

TEST_F(GameEntryTest, PackSwitchWritesBothPacksAndSavesNothing)
{
    const std::string program = CopyProgram(work);
    // The switch counts anywhere in the command line, inside a longer word too.
    testsupport::ChildProcess packer(program, { "--fast", "x-packing" }, work, env);
    int code = -1;
    ASSERT_TRUE(packer.Wait(60000, code));
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::file_size(work + "/my_data") > 13);
    EXPECT_TRUE(std::filesystem::file_size(work + "/my_localization") > 13);
    EXPECT_FALSE(std::filesystem::exists(UserFolder() + "/orvalesca2.xml"));

    const std::string packed = testsupport::ReadFile(work + "/my_data");
    EXPECT_EQ(packed.substr(0, 4), "TQMX");
}

TEST_F(GameEntryTest, PackSwitchIsCaseSensitive)
{
    const std::string program = CopyProgram(work);
    testsupport::ChildProcess game(program, { "-PACK" }, work, env);
    ASSERT_TRUE(WaitUntilLocked(20000));
    int code = -1;
    EXPECT_FALSE(game.Wait(300, code)) << "an upper-case switch should start the game";
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait(20000, code));
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(std::filesystem::exists(work + "/my_data"));
}

} // namespace

namespace {

TEST_F(GameEntryTest, WithoutAnAudioDeviceTheGameRunsSilent)
{
    env.push_back("SDL_AUDIODRIVER=none-such-driver");
    testsupport::ChildProcess game(kExecutable, {}, work, env);
    ASSERT_TRUE(WaitUntilLocked(20000));
    const std::string logPath = UserFolder() + "/orvalesca2.html";
    std::string log;
    for (int waited = 0; waited < 20000 && log.find("runs silent") == std::string::npos; waited += 20) {
        usleep(20 * 1000);
        log = testsupport::ReadFile(logPath);
    }
    EXPECT_NE(log.find("runs silent"), std::string::npos) << log;
    int code = -1;
    EXPECT_FALSE(game.Wait(300, code)) << "the game should keep running";
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait(20000, code));
    EXPECT_EQ(code, 1);
}

} // namespace

namespace {

void RunOnce(const std::vector<std::string>& env, const std::string& work, const std::string& lockHome)
{
    testsupport::ChildProcess game(kExecutable, {}, work, env);
    const std::string lockPath = lockHome + "/Spell of Orvalescamy_project.lock";
    for (int waited = 0; waited < 20000; waited += 20) {
        const int fd = open(lockPath.c_str(), O_RDWR);
        const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            close(fd);
        if (held)
            break;
        usleep(20 * 1000);
    }
    game.Signal(SIGTERM);
    int code = -1;
    ASSERT_TRUE(game.Wait(20000, code));
    EXPECT_EQ(code, 1);
}

TEST_F(GameEntryTest, ValueChangedInTheConfigurationFileSurvivesTheNextRun)
{
    RunOnce(env, work, UserFolder());
    const std::string path = UserFolder() + "/orvalesca2.xml";
    std::string config = testsupport::ReadFile(path);
    const std::string written = "<item id=\"music_volume\" value=\"1.000000\"/>";
    const size_t at = config.find(written);
    ASSERT_NE(at, std::string::npos) << config;
    config.replace(at, written.size(), "<item id=\"music_volume\" value=\"0.5\"/>");
    testsupport::WriteFile(path, config);

    RunOnce(env, work, UserFolder());
    EXPECT_NE(testsupport::ReadFile(path).find("<item id=\"music_volume\" value=\"0.500000\"/>"), std::string::npos)
        << testsupport::ReadFile(path);
}

} // namespace

namespace {

// The GUI runs every frame; terminated while it does, the program takes its windows, cursor and
// camera down after the display without an error (and, in the sanitizer build, without a fault).
TEST_F(GameEntryTest, TerminatedWithTheGuiRunningEndsCleanly)
{
    testsupport::ChildProcess game(kExecutable, {}, work, env);
    ASSERT_TRUE(WaitUntilLocked(20000));
    int code = -1;
    EXPECT_FALSE(game.Wait(500, code)) << "the main loop should keep running";
    game.Signal(SIGTERM);
    ASSERT_TRUE(game.Wait(20000, code));
    EXPECT_EQ(code, 1);
    const std::string log = testsupport::ReadFile(UserFolder() + "/orvalesca2.html");
    EXPECT_NE(log.find("orvalesca2 Log end: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(UnexpectedMisses(log), 0u) << log;
}

// A configuration as a player's program leaves it, with a key this build does not know.
const std::string kPlayersConfig = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>"
                                   "\n\t\t<item id=\"music_volume\" value=\"0.250000\"/>"
                                   "\n\t\t<item id=\"from_a_later_version\" value=\"kept\"/>"
                                   "\n\t</config>\n</config>";

// A second start while the first runs saves nothing, so not even the first copy's crash
// afterwards costs a setting.
TEST_F(GameEntryTest, SecondCopyThenAKillOfTheFirstLoseNoSetting)
{
    const std::string path = UserFolder() + "/orvalesca2.xml";
    testsupport::WriteFile(path, kPlayersConfig);
    testsupport::ChildProcess first(kExecutable, {}, work, env);
    ASSERT_TRUE(WaitUntilLocked(20000));

    testsupport::ChildProcess second(kExecutable, {}, work, env);
    int code = -1;
    ASSERT_TRUE(second.Wait(20000, code));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(testsupport::ReadFile(path), kPlayersConfig);

    first.Signal(SIGKILL);
    ASSERT_TRUE(first.Wait(20000, code));
    EXPECT_EQ(testsupport::ReadFile(path), kPlayersConfig);
}

// The window cannot be created, so no owner ever registers its keys: the save still writes
// back every setting the file held.
TEST_F(GameEntryTest, FailedWindowCreationKeepsEverySetting)
{
    const std::string path = UserFolder() + "/orvalesca2.xml";
    testsupport::WriteFile(path, kPlayersConfig);
    env.push_back("SDL_VIDEODRIVER=none-such-driver");
    testsupport::ChildProcess game(kExecutable, {}, work, env);
    int code = -1;
    ASSERT_TRUE(game.Wait(20000, code));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(testsupport::ReadFile(path), kPlayersConfig);
    EXPECT_NE(
        testsupport::ReadFile(UserFolder() + "/orvalesca2.html").find("Class registering failed"), std::string::npos);
}

// A closed terminal and SIGQUIT end the program as SIGTERM does: through the shutdown, with
// the saves and the log's end.
TEST_F(GameEntryTest, HangupAndQuitSignalsEndThroughTheShutdown)
{
    for (const int signal : { SIGHUP, SIGQUIT }) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(UserFolder());
        testsupport::ChildProcess game(kExecutable, {}, work, env);
        ASSERT_TRUE(WaitUntilLocked(20000));
        ASSERT_TRUE(WaitForLog(UserFolder() + "/orvalesca2.html", "No display", 20000));
        // A broken pipe on the way ends nothing.
        game.Signal(SIGPIPE);
        game.Signal(signal);
        int code = -1;
        ASSERT_TRUE(game.Wait(20000, code));
        EXPECT_EQ(code, 1);
        EXPECT_NE(
            testsupport::ReadFile(UserFolder() + "/orvalesca2.html").find("orvalesca2 Log end: "), std::string::npos);
        EXPECT_NE(testsupport::ReadFile(UserFolder() + "/orvalesca2.xml").find("music_volume"), std::string::npos);
    }
}

// A window size no surface can have falls back to the default with a warning, and the save
// repairs the file, instead of a fatal entry at every start.
TEST_F(GameEntryTest, OutOfRangeWindowSizesFallBackToTheDefault)
{
    for (const char* size : { "0", "-1", "100000", "NaN", "-2147483648" }) {
        SCOPED_TRACE(size);
        std::filesystem::remove_all(UserFolder());
        const std::string path = UserFolder() + "/orvalesca2.xml";
        testsupport::WriteFile(path,
            "<config><config><item id=\"x_size\" value=\"" + std::string(size)
                + "\"/><item id=\"m_video_mode.y_size\" value=\"" + size
                + "\"/><item id=\"video_fullscreen\" value=\"false\"/></config></config>");
        testsupport::ChildProcess game(kExecutable, {}, work, env);
        const std::string logPath = UserFolder() + "/orvalesca2.html";
        ASSERT_TRUE(WaitForLog(logPath, "No display", 20000)) << testsupport::ReadFile(logPath);
        game.Signal(SIGTERM);
        int code = -1;
        ASSERT_TRUE(game.Wait(20000, code));
        EXPECT_EQ(code, 1);
        const std::string log = testsupport::ReadFile(logPath);
        EXPECT_NE(log.find("is out of range: using 1024 x 768"), std::string::npos) << log;
        EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos) << log;
        EXPECT_NE(testsupport::ReadFile(path).find("<item id=\"x_size\" value=\"1024\"/>"), std::string::npos);
    }
}

// With a folder where the lock file goes, the guard takes another lock rather than switching
// off: a second copy still leaves the running one (and its log) alone.
TEST_F(GameEntryTest, LockFileThatCannotBeOpenedFallsBackToAnotherLock)
{
    std::filesystem::create_directories(UserFolder() + "/Spell of Orvalescamy_project.lock");
    const std::string log = RunASecondCopyBesideTheFirst();
    EXPECT_NE(log.find("cannot be used"), std::string::npos) << log;
}

} // namespace

namespace {

// The close button as a player uses it, with the real program and SDL events: the exit
// question appears drawn in the game's fonts, a second close while it is up changes nothing,
// "no" hides it, and after another close "yes" ends the run with the player's files saved.
TEST_F(GameEntryTest, CloseAsksTheExitQuestionAndYesEndsWithTheSaves)
{
    const std::string report = work + "/report.txt";
    env.push_back("ORV_PLAYER_REPORT=" + report);
    testsupport::ChildProcess game(ORV_EXIT_BOX_PLAYER, {}, work, env);
    int code = -1;
    ASSERT_TRUE(game.Wait(120000, code)) << "the scripted close did not end the program";
    EXPECT_EQ(code, 1);
    const std::string result = testsupport::ReadFile(report);
    EXPECT_NE(result.find("\ndone\n"), std::string::npos) << result;
    // No failed check comes before the count of the title's pixels.
    EXPECT_EQ(result.rfind("title pixels", 0), 0u) << result;
    EXPECT_TRUE(std::filesystem::exists(UserFolder() + "/usersdata/profiles.pmf"));
    EXPECT_TRUE(std::filesystem::exists(UserFolder() + "/usersdata/topscores.hsf"));
    const std::string log = testsupport::ReadFile(UserFolder() + "/orvalesca2.html");
    EXPECT_NE(log.find("orvalesca2 Log end: "), std::string::npos) << log;
    EXPECT_EQ(UnexpectedMisses(log), 0u) << log;
}

// A new player's first start through the real program: the logo, the first name, each screen
// the main menu opens, the credits' cursor walk, and "yes" to the exit question.
TEST_F(GameEntryTest, ANewPlayerWalksTheMenusAndLeavesWithTheSaves)
{
    RunScriptedPlayer("");
    EXPECT_TRUE(std::filesystem::exists(UserFolder() + "/usersdata/profiles.pmf"));
}

// Play from the main menu through the real program: the start fades into the stage's story and
// the journal, whose play button takes one click, the first level's board, the in-game menu's
// exit back to the main menu, and its exit button with "yes" ends the run with the player's
// files saved.
TEST_F(GameEntryTest, ANewPlayerStartsTheFirstLevelAndLeavesWithTheSaves)
{
    RunScriptedPlayer("play");
    EXPECT_TRUE(std::filesystem::exists(UserFolder() + "/usersdata/profiles.pmf"));
    EXPECT_TRUE(std::filesystem::exists(UserFolder() + "/usersdata/topscores.hsf"));
}

// The developer through the real program: the level before the last ended by Page Down, the
// journal turned to the last level, and back in the main menu the records trophy's room over
// it, closed by clicks, then the new record's box and the records, and the exit.
TEST_F(GameEntryTest, TheDeveloperPagesDownToTheLastLevelAndClosesTheRecordsTrophysRoom)
{
    RunScriptedPlayer("developer");
}

} // namespace
