#include "engine/core/cConfig.h"

#include "platform/Files.h"

namespace {

// The executable's path cut before its last backslash: no trailing separator.
std::string ExecutableFolder()
{
    const std::string path = platform::GetModuleFileName();
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

cConfig::cConfig()
{
    const std::string exeFolder = ExecutableFolder();
    SetValue("application_name", "");
    SetValue("application_version", "");
    SetValue("company name", "Halvernox Play");
    SetValue("exe_directory", exeFolder);
    SetValue("engine_directory", exeFolder);
    SetValue("log_directory", exeFolder);
    SetValue("log", "true");
    SetValue("hard_log", "true");
}

void cConfig::SetValue(const std::string& key, const std::string& text) { m_values.GetEntry(key).SetText(text); }

void cConfig::SetValue(const std::string& key, ConfigPersistence persistence, const std::string& text)
{
    if (persistence == ConfigPersistence::Persistent) {
        AddPersistentKey(key);
    }
    SetValue(key, text);
}

std::string cConfig::GetValue(const std::string& key) { return m_values.GetEntry(key).GetText(); }

void cConfig::AddPersistentKey(const std::string& key)
{
    for (const std::string& known : m_persistentKeys) {
        if (known == key) {
            return;
        }
    }
    m_persistentKeys.push_back(key);
}

std::string cConfig::GetFileName() { return GetValue("engine_directory") + "\\" + GetValue("short_name") + ".xml"; }

void cConfig::Load()
{
    m_userFolder = platform::GetAppDataFolder() + "\\" + GetValue("company name") + "\\" + GetValue("short_name");
    SetValue("engine_directory", m_userFolder);
    SetValue("log_directory", m_userFolder);

    // Reading the file waits for the XML document.
}

bool cConfig::Save()
{
    // Writing the file waits for the XML document.
    return false;
}
