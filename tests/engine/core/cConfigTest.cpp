/*
 * Takes the configuration store through simulated program runs: it loads the per-user XML file,
 * binds variables, registers persistent keys, saves, and compares the file byte for byte. The
 * fixture points XDG_DATA_HOME at a temporary folder, and NewRun swaps the single cConfig instance
 * for a new one, so that values reach the next run through the file alone. Later tests cover files
 * that are missing, damaged, unreadable or linked, and saves that fail or are killed halfway. Load
 * has to follow NewRun, which sets the name that the folder and file are found by.
 */
#include "engine/core/cConfig.h"

#include "engine/core/cLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Mirrors the exact layout Save writes, with tabs, two nested config elements and no line break at
// the end. It does not fit an empty list, for which Save writes the inner element as <config/>;
// the test without keys spells that text out.
std::string ConfigFileText(const std::string& items)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config>" + items + "\n\t</config>\n</config>";
}

// Paths as the engine holds them, above the file layer.
std::string Backslashed(const std::string& path)
{
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

// The value goes in as it is, without escaping, because the store also writes "Ann <&>" unchanged.
std::string Item(const std::string& id, const std::string& value)
{
    return "\n\t\t<item id=\"" + id + "\" value=\"" + value + "\"/>";
}

// Each test gets its own per-user folder and a fresh store, as one run of the program would.
class ConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_data_home = testsupport::MakeTempDir("config");
        // Must be set before Load, which looks for the per-user folder beneath it.
        setenv("XDG_DATA_HOME", m_data_home.c_str(), 1);
        std::filesystem::create_directories(Folder());
        NewRun();
    }

    void TearDown() override
    {
        // NewRun calls this too, to end the run before, and on the call from SetUp there may be no
        // store yet.
        if (cConfig::Exists()) {
            delete cConfig::Instance();
        }
    }

    // The store as the next start of the program makes it: defaults plus identity.
    cConfig& NewRun()
    {
        TearDown();
        cConfig* config = cConfig::CreateInstance();
        // Names both the folder and the file below the data home, so it has to be in place before
        // Load.
        config->SetValue("short_name", "orvalesca2");
        return *config;
    }

    // Fetches the instance anew on every call. A reference kept across NewRun would point to a
    // deleted store.
    cConfig& Config() { return *cConfig::Instance(); }
    std::string Folder() const { return m_data_home + "/Halvernox Play/orvalesca2"; }
    std::string FilePath() const { return Folder() + "/orvalesca2.xml"; }

    std::string m_data_home;
};

TEST_F(ConfigTest, DefaultsBeforeLoading)
{
    // On Linux this link leads to the running binary, whose folder is the default for the three
    // directories until Load redirects two of them.
    const std::string exeFolder = Backslashed(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    EXPECT_EQ(Config().GetValue("exe_directory"), exeFolder);
    EXPECT_EQ(Config().GetValue("engine_directory"), exeFolder);
    EXPECT_EQ(Config().GetValue("log_directory"), exeFolder);
    EXPECT_EQ(Config().GetValue("company name"), "Halvernox Play");
    EXPECT_EQ(Config().GetValue("log"), "true");
    EXPECT_EQ(Config().GetValue("hard_log"), "true");
    EXPECT_EQ(Config().GetValue("application_name"), "");
    EXPECT_TRUE(Config().GetPersistentKeys().empty());
    EXPECT_EQ(Config().GetUserFolder(), "");
}

TEST_F(ConfigTest, LoadPointsTheFoldersAtThePerUserFolder)
{
    Config().Load();
    const std::string expected = Backslashed(Folder());
    EXPECT_EQ(Config().GetUserFolder(), expected);
    EXPECT_EQ(Config().GetValue("engine_directory"), expected);
    EXPECT_EQ(Config().GetValue("log_directory"), expected);
    EXPECT_EQ(Config().GetFileName(), expected + "\\orvalesca2.xml");
}

TEST_F(ConfigTest, SavedValuesComeBackOnTheNextRun)
{
    Config().Load();
    int volume = 80;
    float gamma = 1.0f;
    Config().AddPersistentKey("music_volume");
    // Binding keeps the address, not a copy: the 35 assigned below, after the bind, is what Save
    // writes. A bound variable therefore has to outlive the saves that read it.
    Config().GetValues().BindValue("music_volume", &volume);
    Config().AddPersistentKey("gamma");
    Config().GetValues().BindValue("gamma", &gamma);
    // Setting a value as persistent registers its key as well, so "player" is saved without an
    // AddPersistentKey call.
    Config().SetValue("player", ConfigPersistence::Persistent, "Ann <&>");
    volume = 35;
    gamma = 0.5f;
    ASSERT_TRUE(Config().Save());
    // Floats are written with six decimals, so 0.5f becomes "0.500000".
    EXPECT_EQ(testsupport::ReadFile(FilePath()),
        ConfigFileText(Item("music_volume", "35") + Item("gamma", "0.500000") + Item("player", "Ann <&>")));

    NewRun().Load();
    int volumeAgain = 80;
    float gammaAgain = 1.0f;
    Config().AddPersistentKey("music_volume");
    Config().GetValues().BindValue("music_volume", &volumeAgain);
    // Not registered in this run, yet the variable still receives the loaded value: binding and
    // registering are independent.
    Config().GetValues().BindValue("gamma", &gammaAgain);
    EXPECT_EQ(volumeAgain, 35);
    EXPECT_FLOAT_EQ(gammaAgain, 0.5f);
    EXPECT_EQ(Config().GetValue("player"), "Ann <&>");
}

TEST_F(ConfigTest, VariableBoundBeforeLoadReceivesTheValueDuringLoad)
{
    testsupport::WriteFile(FilePath(), ConfigFileText(Item("sound_volume", "12")));
    int volume = 100;
    // No value is stored yet, so the variable keeps 100 until Load writes 12 through the bound
    // address.
    Config().GetValues().BindValue("sound_volume", &volume);
    Config().Load();
    EXPECT_EQ(volume, 12);
}

TEST_F(ConfigTest, VariableBoundAfterLoadReceivesTheLoadedValue)
{
    testsupport::WriteFile(FilePath(), ConfigFileText(Item("sound_volume", "12")));
    Config().Load();
    int volume = 100;
    // Here the value is already in the store, and the bind itself overwrites the 100 with 12.
    Config().GetValues().BindValue("sound_volume", &volume);
    EXPECT_EQ(volume, 12);
}

TEST_F(ConfigTest, VariableWithoutAStoredValueKeepsItsOwnDefault)
{
    Config().Load();
    int volume = 100;
    Config().AddPersistentKey("sound_volume");
    // With nothing stored under the key the value flows the other way, and the variable's own 100
    // is what gets saved.
    Config().GetValues().BindValue("sound_volume", &volume);
    EXPECT_EQ(volume, 100);
    ASSERT_TRUE(Config().Save());
    EXPECT_EQ(testsupport::ReadFile(FilePath()), ConfigFileText(Item("sound_volume", "100")));
}

TEST_F(ConfigTest, PersistentKeysAreSavedInRegistrationOrderThenTheFilesOthers)
{
    // Any order, and keys nobody registers: all are loaded and all return, the registered
    // ones first.
    testsupport::WriteFile(FilePath(),
        ConfigFileText(Item("zeta", "1") + Item("unknown", "kept") + Item("alpha", "2") + Item("zeta", "3")));
    Config().Load();
    EXPECT_EQ(Config().GetValue("unknown"), "kept");
    // The file holds "zeta" twice, as 1 and later as 3; the later item wins.
    EXPECT_EQ(Config().GetValue("zeta"), "3");

    Config().AddPersistentKey("zeta");
    Config().SetValue("alpha", ConfigPersistence::Persistent, "20");
    // Registering a key again, here or through SetValue below, neither adds a second entry nor
    // moves the first, so "zeta" stays ahead of "alpha".
    Config().AddPersistentKey("zeta");
    Config().SetValue("zeta", ConfigPersistence::Persistent, "30");
    Config().SetValue("transient", ConfigPersistence::Transient, "x");
    Config().AddPersistentKey("never_set");
    EXPECT_EQ(Config().GetPersistentKeys(), (std::vector<std::string> { "zeta", "alpha", "never_set" }));

    ASSERT_TRUE(Config().Save());
    // A registered key without a value is still written, as an empty one, while the transient key
    // is left out. "unknown" comes last because nobody registered it.
    EXPECT_EQ(testsupport::ReadFile(FilePath()),
        ConfigFileText(Item("zeta", "30") + Item("alpha", "20") + Item("never_set", "") + Item("unknown", "kept")));
}

// A save made before any owner registered its keys (a failed window creation) writes back
// exactly what it loaded.
TEST_F(ConfigTest, SaveBeforeAnyOwnerRegistersKeepsEveryItem)
{
    const std::string text
        = ConfigFileText(Item("x_size", "800") + Item("music_volume", "0.25") + Item("player", "Ann"));
    testsupport::WriteFile(FilePath(), text);
    Config().Load();
    ASSERT_TRUE(Config().Save());
    EXPECT_EQ(testsupport::ReadFile(FilePath()), text);
}

TEST_F(ConfigTest, NoPersistentKeysSavesTheTwoConfigElementsOnly)
{
    Config().Load();
    ASSERT_TRUE(Config().Save());
    EXPECT_EQ(testsupport::ReadFile(FilePath()),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<config/>\n</config>");
}

TEST_F(ConfigTest, KeysTheFileSetsStandOverTheComputedOnes)
{
    const std::string elsewhere = testsupport::MakeTempDir("elsewhere");
    testsupport::WriteFile(
        FilePath(), ConfigFileText(Item("engine_directory", Backslashed(elsewhere)) + Item("log", "false")));
    // Load reads from the per-user folder, but the engine_directory it finds there replaces the
    // computed one, and the save below goes to that other folder.
    Config().Load();
    EXPECT_EQ(Config().GetValue("log"), "false");
    Config().SetValue("k", ConfigPersistence::Persistent, "v");
    ASSERT_TRUE(Config().Save());
    EXPECT_EQ(testsupport::ReadFile(elsewhere + "/orvalesca2.xml"),
        ConfigFileText(Item("k", "v") + Item("engine_directory", Backslashed(elsewhere)) + Item("log", "false")));
}

TEST_F(ConfigTest, UnusableFileLoadsNothing)
{
    const char* files[] = {
        "",
        "not xml at all",
        "<config><item id=\"a\" value=\"1\"/></config>",         // one "config" only
        "<config><config><item id=\"a\" value=\"1\"/></config>", // unclosed is still read
        "<config><config><item id=\"a\" value=\"1\"></x></config></config>",
        "<config><config><item value=\"1\"/><item id=\"b\"/></config></config>",
    };
    // Expected value of "a" for the file at the same index. A mismatched end tag discards even the
    // item read before it, while an item lacking its id or its value is merely skipped.
    const char* expectedA[] = { "", "", "", "1", "", "" };
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i]);
        testsupport::WriteFile(FilePath(), files[i]);
        NewRun().Load();
        EXPECT_EQ(Config().GetValue("a"), expectedA[i]);
        EXPECT_EQ(Config().GetValue("b"), "");
        // The built-in default has to survive whatever the file held.
        EXPECT_EQ(Config().GetValue("log"), "true");
    }
}

TEST_F(ConfigTest, MissingFileLoadsNothingAndSaveCreatesIt)
{
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    Config().Load();
    EXPECT_EQ(Config().GetValue("log"), "true");
    Config().SetValue("a", ConfigPersistence::Persistent, "1");
    ASSERT_TRUE(Config().Save());
    EXPECT_EQ(testsupport::ReadFile(FilePath()), ConfigFileText(Item("a", "1")));
}

// One stray character anywhere makes the whole file unreadable; the player's copy is kept
// aside before the defaults are saved in its place, and the log says where.
TEST_F(ConfigTest, DamagedFileIsKeptAsideBeforeTheDefaultsAreSaved)
{
    const std::string good = ConfigFileText(Item("x_size", "800") + Item("player", "Ann"));
    // Start of the first item, where the damage is done. The three variants give "<<item", a stray
    // quote right after "<item" (five characters on), and a first item that has lost its "/>".
    const std::size_t item = good.find("<item");
    std::vector<std::string> damaged = {
        good.substr(0, item) + "<" + good.substr(item),
        good.substr(0, item + 5) + "\"" + good.substr(item + 5),
        good.substr(0, good.find("/>")) + good.substr(good.find("/>") + 2),
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        // Clears the ".damaged" copy of the round before, which could otherwise make the checks
        // below pass by itself.
        std::filesystem::remove_all(Folder());
        testsupport::WriteFile(FilePath(), bytes);
        testing::internal::CaptureStderr();
        NewRun().Load();
        EXPECT_EQ(Config().GetValue("player"), "");
        // Load only notes the trouble; this call reports it, so the capture has to span both.
        Config().LogLoadProblems();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("orvalesca2.xml is damaged"), std::string::npos) << log;
        EXPECT_NE(log.find("kept as"), std::string::npos) << log;
        EXPECT_EQ(testsupport::ReadFile(FilePath() + ".damaged"), bytes);

        Config().SetValue("x_size", ConfigPersistence::Persistent, "1024");
        ASSERT_TRUE(Config().Save());
        // "player" is gone from the new file since nothing of the damaged one was loaded; its
        // bytes live on in the copy, which the save leaves untouched.
        EXPECT_EQ(testsupport::ReadFile(FilePath()), ConfigFileText(Item("x_size", "1024")));
        EXPECT_EQ(testsupport::ReadFile(FilePath() + ".damaged"), bytes);
    }
}

// A file that exists but cannot be read is not a missing one: the run goes on with the
// defaults and leaves the file exactly as it is.
TEST_F(ConfigTest, UnreadableFileIsLeftAloneAndNotSavedOver)
{
    // Two ways to exist without being readable: a folder in the file's place, and a link whose
    // relative target is its own name, so that following it never ends.
    const std::function<void(const std::string&)> fixtures[] = {
        [](const std::string& path) { testsupport::WriteFile(path + "/inside", "kept"); },
        [](const std::string& path) { std::filesystem::create_symlink("orvalesca2.xml", path); },
    };
    for (const auto& makeUnreadable : fixtures) {
        // A new data home for each fixture, since the path of the one before is already occupied.
        m_data_home = testsupport::MakeTempDir("config_unreadable");
        setenv("XDG_DATA_HOME", m_data_home.c_str(), 1);
        std::filesystem::create_directories(Folder());
        makeUnreadable(FilePath());
        testing::internal::CaptureStderr();
        NewRun().Load();
        Config().LogLoadProblems();
        Config().SetValue("a", ConfigPersistence::Persistent, "1");
        EXPECT_FALSE(Config().Save());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("cannot be read"), std::string::npos) << log;
        EXPECT_EQ(Config().GetValue("log"), "true");
        // symlink_status looks at the link itself, so a save that had replaced it with a regular
        // file would show up here.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(FilePath())));
    }
    // m_data_home still belongs to the last fixture, the link, which must keep its target.
    EXPECT_EQ(std::filesystem::read_symlink(FilePath()), "orvalesca2.xml");
}

TEST_F(ConfigTest, SaveThroughALinkReachesItsTarget)
{
    const std::string elsewhere = testsupport::MakeTempDir("config_target") + "/mine.xml";
    testsupport::WriteFile(elsewhere, ConfigFileText(Item("a", "1")));
    std::filesystem::create_symlink(elsewhere, FilePath());
    Config().Load();
    EXPECT_EQ(Config().GetValue("a"), "1");
    Config().SetValue("a", ConfigPersistence::Persistent, "2");
    ASSERT_TRUE(Config().Save());
    // Renaming a new file onto the link's own path would replace the link and leave the target at
    // "1", so the save has to resolve the link first.
    EXPECT_TRUE(std::filesystem::is_symlink(FilePath()));
    EXPECT_EQ(testsupport::ReadFile(elsewhere), ConfigFileText(Item("a", "2")));
}

// A save killed between writing its temporary and renaming it leaves the temporary; the next
// start clears it away, and only that.
TEST_F(ConfigTest, LoadRemovesTheTemporariesOfEndedSaves)
{
    const pid_t ended = testsupport::EndedProcessId();
    // The number after the file name is the id of the process that saves. Load uses it to tell
    // leftovers from a save still under way, which is why the file with this process's own id must
    // stay.
    const std::string stale = FilePath() + "." + std::to_string(ended) + ".0.tmp";
    const std::string live = FilePath() + "." + std::to_string(getpid()) + ".0.tmp";
    testsupport::WriteFile(stale, "<config><con");
    testsupport::WriteFile(live, "<config>");
    Config().Load();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
}

// A folder stands where the file goes, so the new file cannot be renamed into place.
TEST_F(ConfigTest, FailedSaveIsLoggedAndLeavesNoTemporaryFile)
{
    Config().Load();
    // Made after Load on purpose: a folder already there at loading would count as an unreadable
    // file, and Save would refuse for that reason, as in the test above, instead of failing at the
    // rename.
    std::filesystem::create_directories(FilePath() + "/occupied");
    Config().SetValue("a", ConfigPersistence::Persistent, "1");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Config().Save());
    const std::string debugText = testing::internal::GetCapturedStderr();
    EXPECT_NE(debugText.find("Error: Could not save file: "), std::string::npos) << debugText;
    EXPECT_NE(debugText.find("orvalesca2.xml"), std::string::npos) << debugText;

    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder())) {
        ++entries;
    }
    // The one entry is the folder standing in the file's place; a temporary left behind would make
    // it two.
    EXPECT_EQ(entries, 1u);
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
}

// A child process saves a large configuration over and over and is killed at some moment
// of it; whatever the moment, the file holds one whole version, never a cut one.
TEST_F(ConfigTest, CrashDuringSaveLeavesAWholeFile)
{
    Config().Load();
    Config().SetValue("big", ConfigPersistence::Persistent, "old");
    ASSERT_TRUE(Config().Save());
    const std::string oldText = testsupport::ReadFile(FilePath());
    // Eight mebibytes make a write last long enough for some of the kills to land in the middle of
    // it.
    const std::string bigValue(8 * 1024 * 1024, 'n');
    const std::string newText = ConfigFileText(Item("big", bigValue));

    for (int delayMs : { 0, 2, 5, 10, 20, 40 }) {
        SCOPED_TRACE(delayMs);
        // The child gets its own copy of the loaded store, so the parent's still holds "old".
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // "big" was made persistent before the fork, so this shorter call is enough for it to
            // be saved.
            Config().SetValue("big", bigValue);
            // The child must not leave this loop, or it would carry on with the rest of the test
            // run as a second process.
            for (;;) {
                Config().Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that the file can no longer change while it is
        // read, and no zombie remains.
        waitpid(child, &status, 0);

        const std::string text = testsupport::ReadFile(FilePath());
        // The old text is possible while no save has completed; once one has, later rounds start
        // from the new text. The message gives just the size, as printing both texts would fill
        // the log with megabytes.
        EXPECT_TRUE(text == oldText || text == newText) << "file of " << text.size() << " bytes";
    }
}

} // namespace
