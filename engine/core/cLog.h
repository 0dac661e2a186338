#pragma once

#include "engine/core/Singletone.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

class cStream;

enum class LogLevel : std::int32_t {
    Plain = 0,
    Warning = 1,
    Error = 2,
    Fatal = 3,
};

// The program's HTML log. Every entry goes to the debugger output (standard error); once Init
// has read the configuration it also goes to "<log_directory>\<short_name>.html". A fatal entry
// is thrown as a std::string after it is written.
//
// Not synchronised: the caller stores level, source file and line, and the next Printf reads
// them, so entries are made from the main thread only. Use the LOG_* macros below.
class cLog final : public Singletone<cLog>
{
public:
    using TimeSource = std::function<std::time_t()>;

    cLog();
    ~cLog() override;

    // Reads "short_name", "log", "hard_log" and "log_directory" from the configuration, creates
    // the log folder (also when the log is off) and writes the header.
    void Init();

    // Level, source file and line of the next entry; the file and line show in errors only.
    void SetSource(LogLevel level, const char* file, int line);

    // Texts longer than the entry limit are cut, never overrun.
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void Write(const std::string& message);

    // The clock of the banners; tests replace it so that the header is reproducible.
    void SetTimeSource(TimeSource source);

    bool IsEnabled() const { return m_enabled; }
    const std::string& GetFilePath() const { return m_file_path; }

    // Longest formatted message kept, in bytes; longer ones are truncated.
    static constexpr std::size_t MaxMessageLength { 999 };

private:
    void WriteEntry(LogLevel level, const std::string& entry);
    void WriteRaw(const std::string& text);
    void WriteBanner(const char* lead, const char* label, const char* trail);
    bool OpenFile();
    void CloseFile();
    std::string LocalTimeText() const;

    std::string m_name;
    bool m_enabled { false };
    bool m_reopen_per_entry { false };
    std::string m_file_path;
    std::unique_ptr<cStream> m_file;
    LogLevel m_level { LogLevel::Plain };
    const char* m_source_file { "" };
    int m_line { 0 };

    // Set while the log opens its own file: the file layer reports a failed open through this
    // log, and that report must not try to open the file again.
    bool m_opening_file { false };
    TimeSource m_time_source;
};

#define ORV_LOG_AT(level, ...)                                                                                         \
    do {                                                                                                               \
        cLog::Instance()->SetSource((level), __FILE__, __LINE__);                                                      \
        cLog::Instance()->Printf(__VA_ARGS__);                                                                         \
    } while (false)

#define LOG_INFO(...) ORV_LOG_AT(LogLevel::Plain, __VA_ARGS__)
#define LOG_WARNING(...) ORV_LOG_AT(LogLevel::Warning, __VA_ARGS__)
#define LOG_ERROR(...) ORV_LOG_AT(LogLevel::Error, __VA_ARGS__)
// Throws std::string with the message after writing it.
#define LOG_FATAL(...) ORV_LOG_AT(LogLevel::Fatal, __VA_ARGS__)
