// The log is an HTML file read in a browser after the fact, so it is written for survival
// rather than speed: with "hard_log" on (the default) every entry opens the file, appends and
// closes it again, and whatever was logged before a crash is on the disk. Every entry is also
// copied to the debugger output, which is all that entries made before Init reach.
//
// The file layer reports a failed open through this log. The log's own open therefore runs
// under a guard, and an entry that arrives while the guard is up goes to the debugger output
// only, so a log folder that cannot be written ends in one report per entry, not a recursion.
#include "engine/core/cLog.h"

#include "engine/core/Color.h"
#include "engine/core/FileHelpers.h"
#include "engine/core/cConfig.h"
#include "engine/core/cFileStream.h"
#include "platform/DebuggerOutput.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr Color White { 1.0f, 1.0f, 1.0f, 1.0f };
constexpr Color Black { 0.0f, 0.0f, 0.0f, 1.0f };
constexpr Color Green { 0.0f, 1.0f, 0.0f, 1.0f };
constexpr Color Grey { 0.5f, 0.5f, 0.5f, 1.0f };
constexpr Color Red { 1.0f, 0.0f, 0.0f, 1.0f };

// Each component as an integer 0..255 in two upper-case hexadecimal digits: grey 0.5 is 7F.
std::string ColorText(const Color& color)
{
    char text[8];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", static_cast<int>(color.r * 255.0f),
        static_cast<int>(color.g * 255.0f), static_cast<int>(color.b * 255.0f));
    return text;
}

std::string FontTag(const Color& color)
{
    return "<FONT color=\"" + ColorText(color) + "\">";
}

std::string BodyTag(const Color& color)
{
    return "<BODY bgcolor=\"" + ColorText(color) + "\">";
}

bool IsOn(const std::string& text)
{
    return text == "1" || text == "true";
}

} // namespace

cLog::cLog() = default;

cLog::~cLog()
{
    if (m_enabled) {
        if (m_reopen_per_entry) {
            OpenFile();
        }
        if (m_file) {
            WriteBanner("\n======== ", " Log end: ", " ========\n");
            WriteRaw("</BODY>");
            WriteRaw("</HTML>");
        }
    }
    CloseFile();
}

void cLog::Init()
{
    CloseFile();
    cConfig* config = cConfig::Instance();
    m_name = config->GetValue("short_name");
    m_enabled = IsOn(config->GetValue("log"));
    m_reopen_per_entry = IsOn(config->GetValue("hard_log"));

    // Also with the log off: this is what creates the per-user folder.
    const std::string directory = config->GetValue("log_directory");
    CreateDirectoryTree(directory);

    if (!m_enabled) {
        return;
    }
    m_file_path = directory + "\\" + m_name + ".html";
    if (OpenFile()) {
        m_file->SetSize(0);
        WriteRaw("<HTML>");
        WriteRaw("<HEAD>");
        WriteRaw("<TITLE>" + m_name + " Log</TITLE>");
        WriteRaw("</HEAD>");
        WriteRaw(BodyTag(Black));
        // Stays open: every entry after the banner inherits white.
        WriteRaw(FontTag(White));
        WriteBanner("======== ", " Log: ", " ========\n\n");
    }
    if (m_reopen_per_entry) {
        CloseFile();
    }
}

void cLog::SetSource(LogLevel level, const char* file, int line)
{
    m_level = level;
    m_source_file = file != nullptr ? file : "";
    m_line = line;
}

void cLog::Printf(const char* format, ...)
{
    char buffer[MaxMessageLength + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length < 0) {
        buffer[0] = '\0';
    }
    Write(buffer);
}

void cLog::Write(const std::string& message)
{
    // Copied: an entry the file layer makes while this one is written resets the fields.
    const LogLevel level = m_level;
    const std::string where = std::string(m_source_file) + "(" + std::to_string(m_line) + "): ";

    std::string entry;
    std::string debugText;
    switch (level) {
    case LogLevel::Plain:
        entry = message + "\n";
        debugText = entry;
        break;
    case LogLevel::Warning:
        entry = "\nWarning: " + message + "!\n\n";
        debugText = "Warning: " + message + "\n";
        break;
    case LogLevel::Error:
        entry = "\n" + where + "Error: " + message + "!\n\n";
        debugText = where + "Error: " + message + "\n";
        break;
    case LogLevel::Fatal:
        entry = where + "PROGRAM ABORTING! " + message + "\n";
        debugText = entry;
        break;
    }
    WriteEntry(level, entry);
    platform::WriteDebuggerOutput(debugText.c_str());
    if (level == LogLevel::Fatal) {
        throw message;
    }
}

void cLog::SetTimeSource(TimeSource source)
{
    m_time_source = std::move(source);
}

void cLog::WriteEntry(LogLevel level, const std::string& entry)
{
    if (!m_enabled || m_opening_file) {
        return;
    }
    if (m_reopen_per_entry) {
        OpenFile();
    }
    if (!m_file) {
        return;
    }
    switch (level) {
    case LogLevel::Plain:
        WriteRaw(entry);
        break;
    case LogLevel::Warning:
        WriteRaw(FontTag(Grey) + entry + "</FONT>");
        break;
    case LogLevel::Error:
    case LogLevel::Fatal:
        WriteRaw(FontTag(Red) + entry + "</FONT>");
        break;
    }
    if (m_reopen_per_entry) {
        CloseFile();
    }
}

// Messages go into the HTML as they are (markup in a message is the caller's intent); only
// line breaks need translating to show.
void cLog::WriteRaw(const std::string& text)
{
    if (!m_file) {
        return;
    }
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            if (i > runStart) {
                m_file->Write(text.data() + runStart, static_cast<std::uint32_t>(i - runStart));
            }
            if (i < text.size()) {
                m_file->Write("<BR>", 4);
            }
            runStart = i + 1;
        }
    }
}

// The name and the time in green between white rules.
void cLog::WriteBanner(const char* lead, const char* label, const char* trail)
{
    WriteRaw(FontTag(White) + lead + "</FONT>");
    WriteRaw(FontTag(Green) + m_name + label + LocalTimeText() + "</FONT>");
    WriteRaw(FontTag(White) + trail + "</FONT>");
}

bool cLog::OpenFile()
{
    CloseFile();
    m_opening_file = true;
    auto file = std::make_unique<cFileStream>(m_file_path, FILE_OPEN_ALWAYS, FILE_ACCESS_READ_WRITE, FILE_SHARED_READ);
    m_opening_file = false;
    if (!file->IsOpen()) {
        return false;
    }
    file->Seek(0, SEEK_FROM_END);
    m_file = std::move(file);
    return true;
}

void cLog::CloseFile()
{
    m_file.reset();
}

// asctime's form, spelled out so that the month and weekday names stay English whatever
// locale the localization manager has set.
std::string cLog::LocalTimeText() const
{
    static const char* const Weekdays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static const char* const Months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    const std::time_t now = m_time_source ? m_time_source() : std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%.3s %.3s%3d %.2d:%.2d:%.2d %d", Weekdays[local->tm_wday % 7],
        Months[local->tm_mon % 12], local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec,
        1900 + local->tm_year);
    return text;
}
