#include "engine/core/cLog.h"

#include "engine/core/cStream.h"

#include <cstdarg>
#include <cstdio>

cLog::cLog() = default;

cLog::~cLog() = default;

void cLog::Init() {}

void cLog::SetSource(LogLevel level, const char* file, int line)
{
    m_level = level;
    m_sourceFile = file != nullptr ? file : "";
    m_line = line;
}

void cLog::Printf(const char* format, ...)
{
    char buffer[MaxMessageLength + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    Write(buffer);
}

void cLog::Write(const std::string& message)
{
    std::string debugText;
    switch (m_level) {
    case LogLevel::Plain:
        debugText = message + "\n";
        break;
    case LogLevel::Warning:
        debugText = "Warning: " + message + "\n";
        break;
    case LogLevel::Error:
        debugText = std::string(m_sourceFile) + "(" + std::to_string(m_line) + "): Error: " + message + "\n";
        break;
    case LogLevel::Fatal:
        debugText = std::string(m_sourceFile) + "(" + std::to_string(m_line) + "): PROGRAM ABORTING! " + message + "\n";
        break;
    }
    std::fputs(debugText.c_str(), stderr);
    if (m_level == LogLevel::Fatal) {
        throw message;
    }
}

void cLog::SetTimeSource(TimeSource source) { m_timeSource = std::move(source); }

void cLog::WriteEntry(LogLevel, const std::string&) {}
void cLog::WriteRaw(const std::string&) {}
void cLog::WriteColored(float, float, float, const std::string&) {}
bool cLog::OpenFile() { return false; }
void cLog::CloseFile() {}
std::string cLog::LocalTimeText() const { return {}; }
