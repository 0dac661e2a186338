/*
 * Compares the HTML log file and the debugger output with exact expected text, which a fixed time
 * source and time zone make possible. The fixture builds a new configuration and a new log for
 * each test; a test may then change settings before Start loads the configuration and starts the
 * log. Entries go to the file and, through standard error, to the debugger output that the tests
 * capture. Deleting the log writes the footer, so comparisons of a whole file close the log first.
 */
#include "engine/core/cLog.h"

#include "engine/core/cConfig.h"
#include "platform/DebuggerOutput.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// 1970-01-01 is a Thursday; with TZ=UTC the banners read the same on every machine.
constexpr std::time_t FixedTime = 86400 * 365 + 3600 * 13 + 60 * 7 + 5; // Fri Jan  1 13:07:05 1971

// The text at the top of a started log. The date follows from FixedTime: 365 days are 52 weeks and
// one day, so Thursday moves on to Friday, and the rest adds 13:07:05. The day is padded to two
// columns, hence the double space before the 1.
const std::string Header = "<HTML><HEAD><TITLE>orvalesca2 Log</TITLE></HEAD><BODY bgcolor=\"#000000\">"
                           "<FONT color=\"#FFFFFF\"><FONT color=\"#FFFFFF\">======== </FONT>"
                           "<FONT color=\"#00FF00\">orvalesca2 Log: Fri Jan  1 13:07:05 1971</FONT>"
                           "<FONT color=\"#FFFFFF\"> ========<BR><BR></FONT>";

// The text added when the log is deleted. It shows the same time as the header because the time
// source returns a constant.
const std::string Footer = "<FONT color=\"#FFFFFF\"><BR>======== </FONT>"
                           "<FONT color=\"#00FF00\">orvalesca2 Log end: Fri Jan  1 13:07:05 1971</FONT>"
                           "<FONT color=\"#FFFFFF\"> ========<BR></FONT></BODY></HTML>";

// A fresh configuration and log per test, with the per-user folder in a folder of its own.
class LogTest : public testing::Test
{
protected:
    // The environment is set before the instances are created, and the configuration before the
    // log. The name stored here is the one that the expected banners and paths contain. Two tests
    // also call this by hand, to start over within a loop.
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        // Makes the C library take over the TZ value just set; otherwise it could go on using the
        // zone it read earlier.
        tzset();
        m_data_home = testsupport::MakeTempDir("log");
        setenv("XDG_DATA_HOME", m_data_home.c_str(), 1);
        DeleteInstances();
        m_config = cConfig::CreateInstance();
        m_config->SetValue("short_name", "orvalesca2");
        m_log = cLog::CreateInstance();
        m_log->SetTimeSource([] { return FixedTime; });
    }

    void TearDown() override { DeleteInstances(); }

    // The log goes before the configuration, the reverse of their creation. Asking Exists first
    // lets this run after a test has already deleted the log itself.
    static void DeleteInstances()
    {
        if (cLog::Exists()) {
            delete cLog::Instance();
        }
        if (cConfig::Exists()) {
            delete cConfig::Instance();
        }
    }

    // Loads the configuration (which finds the per-user folder) and starts the log.
    void Start()
    {
        m_config->Load();
        m_log->Init();
    }

    // Closing the log writes its footer, so the whole file can be compared.
    std::string CloseAndRead()
    {
        // This has to be the last use of the log in a test, or in a round of a loop, because m_log
        // is null afterwards.
        delete m_log;
        m_log = nullptr;
        return testsupport::ReadFile(LogPath());
    }

    std::string Folder() const { return m_data_home + "/Halvernox Play/orvalesca2"; }
    std::string LogPath() const { return Folder() + "/orvalesca2.html"; }

    // Value of XDG_DATA_HOME for this test; the expected folder and log path are built from it.
    std::string m_data_home;
    cConfig* m_config { nullptr };
    cLog* m_log { nullptr };
};

TEST_F(LogTest, HeaderAndOneEntryOfEachLevelMatchTheGoldenText)
{
    Start();
    // SetSource gives the level and place for the Printf that follows, so the two calls together
    // make one entry.
    m_log->SetSource(LogLevel::Plain, "ignored.cpp", 1);
    m_log->Printf("plain %d", 1);
    m_log->SetSource(LogLevel::Warning, "ignored.cpp", 2);
    m_log->Printf("careful %s", "now");
    m_log->SetSource(LogLevel::Error, ".\\sources\\cThing.cpp", 42);
    m_log->Printf("broken");
    m_log->SetSource(LogLevel::Fatal, ".\\sources\\cThing.cpp", 43);
    // A fatal entry throws its message as a std::string. The log can still be closed normally
    // afterwards, so the footer is expected too.
    EXPECT_THROW(m_log->Printf("gone"), std::string);

    // The source place appears for the error and the fatal entry but not for the plain one or the
    // warning. The log itself adds the exclamation mark to warnings and errors.
    EXPECT_EQ(CloseAndRead(),
        Header
            + "plain 1<BR>"
              "<FONT color=\"#7F7F7F\"><BR>Warning: careful now!<BR><BR></FONT>"
              "<FONT color=\"#FF0000\"><BR>.\\sources\\cThing.cpp(42): Error: broken!<BR><BR></FONT>"
              "<FONT color=\"#FF0000\">.\\sources\\cThing.cpp(43): PROGRAM ABORTING! gone<BR></FONT>"
            + Footer);
}

TEST_F(LogTest, KeptOpenFileWritesTheSameTextAsReopeningPerEntry)
{
    // With this setting off the file stays open between entries; the text must come out the same
    // as with the default used by the other tests.
    m_config->SetValue("hard_log", "false");
    Start();
    LOG_INFO("plain %d", 1);
    LOG_WARNING("careful");
    EXPECT_EQ(
        CloseAndRead(), Header + "plain 1<BR><FONT color=\"#7F7F7F\"><BR>Warning: careful!<BR><BR></FONT>" + Footer);
}

TEST_F(LogTest, MacrosNameTheCallersSourceAndLine)
{
    Start();
    testing::internal::CaptureStderr();
    // The macro call has to stay on the line directly below this one, or the expected line number
    // is wrong.
    const int line = __LINE__ + 1;
    LOG_ERROR("code %x", 255u);
    const std::string debugText = testing::internal::GetCapturedStderr();

    const std::string where = std::string(__FILE__) + "(" + std::to_string(line) + "): Error: code ff";
    EXPECT_EQ(debugText, where + "\n");
    // The file has the same text as the debugger output, with an exclamation mark and breaks
    // around it.
    EXPECT_NE(CloseAndRead().find("<BR>" + where + "!<BR><BR>"), std::string::npos);
}

TEST_F(LogTest, DebuggerOutputHasTheLevelPrefixesButNoMarkup)
{
    Start();
    testing::internal::CaptureStderr();
    LOG_INFO("one");
    LOG_WARNING("two");
    // Calling SetSource directly gives a fixed file name and line, so the whole output can be
    // compared literally.
    m_log->SetSource(LogLevel::Fatal, "f.cpp", 7);
    EXPECT_THROW(m_log->Printf("three"), std::string);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "one\nWarning: two\nf.cpp(7): PROGRAM ABORTING! three\n");
}

TEST_F(LogTest, WithoutADebuggerEntriesReachOnlyTheFile)
{
    Start();
    // The fixture does not reset this switch, so the test has to turn it back on itself; other
    // tests capture standard error and depend on it.
    platform::SetDebuggerOutputToStandardError(false);
    testing::internal::CaptureStderr();
    LOG_INFO("one");
    LOG_WARNING("two");
    const std::string terminal = testing::internal::GetCapturedStderr();
    platform::SetDebuggerOutputToStandardError(true);

    EXPECT_EQ(terminal, "");
    EXPECT_EQ(CloseAndRead(), Header + "one<BR><FONT color=\"#7F7F7F\"><BR>Warning: two!<BR><BR></FONT>" + Footer);
}

TEST_F(LogTest, FatalEntryThrowsItsMessageAfterItIsWritten)
{
    Start();
    m_log->SetSource(LogLevel::Fatal, "f.cpp", 9);
    // Stays empty if Printf does not throw, and then the comparison at the end fails.
    std::string thrown;
    try {
        m_log->Printf("no %s", "device");
    } catch (const std::string& message) {
        thrown = message;
        // Already on the disk when the exception leaves, since nothing may run afterwards.
        EXPECT_NE(
            testsupport::ReadFile(LogPath()).find("f.cpp(9): PROGRAM ABORTING! no device<BR>"), std::string::npos);
    }
    EXPECT_EQ(thrown, "no device");
}

TEST_F(LogTest, FatalEntryThrowsAlsoWhenTheLogIsOff)
{
    // Switching the log off stops the file but not the exception, so a fatal entry still ends the
    // caller's work, and its message still reaches the debugger output.
    m_config->SetValue("log", "false");
    Start();
    m_log->SetSource(LogLevel::Fatal, "f.cpp", 9);
    testing::internal::CaptureStderr();
    EXPECT_THROW(m_log->Printf("x"), std::string);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "f.cpp(9): PROGRAM ABORTING! x\n");
}

TEST_F(LogTest, LogSwitchedOffCreatesTheFolderButNoFile)
{
    // The setting is matched exactly: capitals, another word for yes or a trailing space all leave
    // the log off.
    for (const char* text : { "0", "false", "TRUE", "yes", "", "true " }) {
        SCOPED_TRACE(text);
        // Each value needs new instances and a new folder, because the previous round deleted its
        // log and its configuration was already loaded.
        TearDown();
        SetUp();
        m_config->SetValue("log", text);
        Start();
        LOG_INFO("entry");
        delete m_log;
        m_log = nullptr;
        EXPECT_TRUE(std::filesystem::is_directory(Folder()));
        EXPECT_FALSE(std::filesystem::exists(LogPath()));
    }
}

TEST_F(LogTest, LogSwitchedOnByOneOrTrue)
{
    for (const char* text : { "1", "true" }) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        m_config->SetValue("log", text);
        Start();
        // A started log without entries consists of just the two banners.
        EXPECT_EQ(CloseAndRead(), Header + Footer);
    }
}

TEST_F(LogTest, NewlinesBecomeBreaksAndMarkupIsWrittenUnchanged)
{
    Start();
    LOG_INFO("a\nb <i>&amp; c\n");
    // The newline inside the text and the one at its end each become a break, and the entry adds
    // its own, hence two breaks at the end. The tag and the entity pass through without escaping.
    EXPECT_EQ(CloseAndRead(), Header + "a<BR>b <i>&amp; c<BR><BR>" + Footer);
}

TEST_F(LogTest, InitEmptiesTheLogOfThePreviousRun)
{
    // The old content is longer than both banners together, so anything not emptied would remain
    // visible behind the footer.
    testsupport::WriteFile(LogPath(), std::string(5000, 'x'));
    Start();
    EXPECT_EQ(CloseAndRead(), Header + Footer);
}

TEST_F(LogTest, EntriesBeforeInitReachOnlyTheDebuggerOutput)
{
    testing::internal::CaptureStderr();
    LOG_INFO("early");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "early\n");
    Start();
    // The early entry is not kept and written later; the file holds only what came after Init.
    EXPECT_EQ(CloseAndRead(), Header + Footer);
}

TEST_F(LogTest, OverlongMessageIsTruncatedNotOverrun)
{
    Start();
    const std::string longText(5000, 'y');
    testing::internal::CaptureStderr();
    LOG_INFO("%s", longText.c_str());
    // The limit counts the message alone: exactly MaxMessageLength characters survive, and the
    // line end is added after the cut, here as a newline and in the file as a break.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(cLog::MaxMessageLength, 'y') + "\n");
    EXPECT_EQ(CloseAndRead(), Header + std::string(cLog::MaxMessageLength, 'y') + "<BR>" + Footer);
}

// The log's file is a folder here, so every open fails and the file layer reports that
// through this same log; the report must not try to open the log again.
TEST_F(LogTest, FailedOpenOfTheLogFileIsReportedWithoutRecursion)
{
    std::filesystem::create_directories(LogPath());
    // Load and Init are called separately here, so that capturing can begin between them and cover
    // the report from Init.
    m_config->Load();
    testing::internal::CaptureStderr();
    m_log->Init();
    LOG_INFO("first");
    LOG_WARNING("second");
    const std::string debugText = testing::internal::GetCapturedStderr();

    // One report for Init's open and one for each entry's.
    std::size_t reports = 0;
    for (std::size_t at = debugText.find("Could not open file"); at != std::string::npos;
         at = debugText.find("Could not open file", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 3u);
    // The entries themselves still reach the debugger output although the file cannot be opened.
    EXPECT_NE(debugText.find("first\n"), std::string::npos);
    EXPECT_NE(debugText.find("Warning: second\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
}

} // namespace
