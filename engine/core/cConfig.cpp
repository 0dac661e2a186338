/*
 * Keeps the program's settings as text and carries them between memory and an XML file in a
 * per-user folder. The constructor fills in defaults, Load lays the file's items over them, and
 * Save writes the registered and the loaded keys back. The file name is built from current values,
 * so "short_name" and "company name" have to be set before Load. Problems met while loading are
 * queued, and LogLoadProblems passes them on once the log has its file.
 */
#include "engine/core/cConfig.h"

#include "engine/core/FileHelpers.h"
#include "engine/core/XmlDocument.h"
#include "engine/core/cLog.h"
#include "engine/core/cMemoryStream.h"
#include "platform/Files.h"

#include <algorithm>

namespace {

// The executable's path cut before its last backslash: no trailing separator.
std::string ExecutableFolder()
{
    const std::string path = platform::GetModuleFileName();
    const std::size_t slash = path.rfind('\\');
    // With no backslash, npos as the length would return the whole path, so that case gives empty
    // text instead.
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

void cConfig::SetValue(const std::string& key, const std::string& text)
{
    m_values.GetEntry(key).SetText(text);
}

void cConfig::SetValue(const std::string& key, ConfigPersistence persistence, const std::string& text)
{
    if (persistence == ConfigPersistence::Persistent) {
        AddPersistentKey(key);
    }
    SetValue(key, text);
}

std::string cConfig::GetValue(const std::string& key)
{
    return m_values.GetEntry(key).GetText();
}

void cConfig::AddPersistentKey(const std::string& key)
{
    // A repeated key keeps its first place; listed twice, it would be written twice by Save.
    if (std::find(m_persistent_keys.begin(), m_persistent_keys.end(), key) == m_persistent_keys.end()) {
        m_persistent_keys.push_back(key);
    }
}

std::string cConfig::GetFileName()
{
    return GetValue("engine_directory") + "\\" + GetValue("short_name") + ".xml";
}

void cConfig::Load()
{
    m_user_folder = platform::GetAppDataFolder() + "\\" + GetValue("company name") + "\\" + GetValue("short_name");
    // Has to come before GetFileName below, which builds the path from this value.
    SetValue("engine_directory", m_user_folder);
    SetValue("log_directory", m_user_folder);
    RemoveStaleTemporaries(m_user_folder);

    const std::string fileName = GetFileName();
    cMemoryStream bytes;
    const FileReadResult read = ReadWholeFile(fileName, bytes);
    if (read == FileReadResult::Unreadable) {
        m_load_problems.push_back(
            "Configuration " + fileName + " cannot be read: the settings are the defaults, and it is not saved over");
    }
    // A missing file ends here too, but without a message: the defaults simply stand.
    if (read != FileReadResult::Read) {
        return;
    }
    XmlDocument document;
    // An empty file holds nothing to keep.
    XmlNode* outer = document.Load(bytes) ? document.GetRoot().FindChild("config") : nullptr;
    // Null either because the text did not parse or because it parsed without a "config" element;
    // both count as damaged unless the file is empty.
    if (outer == nullptr) {
        if (bytes.GetSize() == 0) {
            return;
        }
        const std::string aside = KeepDamagedFile(fileName, bytes, "not a configuration file");
        // An empty name means no copy was made, so the original is the only one left and is
        // protected from Save.
        if (aside.empty()) {
            ProtectFile(fileName);
            m_load_problems.push_back(
                "Configuration " + fileName + " is damaged and could not be kept aside: it is not saved over");
        } else {
            m_load_problems.push_back(
                "Configuration " + fileName + " is damaged: kept as " + aside + ", the settings are the defaults");
        }
        return;
    }

    // The file is the player's own: whatever it sets stands, including the folders above.
    for (XmlNode* item = outer->FirstChild(); item != nullptr; item = item->NextSibling()) {
        const XmlNode* value = item->FindAttribute("value");
        const XmlNode* id = item->FindAttribute("id");
        // Never written by Save; an item that names no key or no value has nothing to set.
        if (value == nullptr || id == nullptr) {
            continue;
        }
        // For an id that occurs twice the later value wins, while the key is listed once, at its
        // first place.
        m_values.GetEntry(id->value).SetText(value->value);
        if (std::find(m_loaded_keys.begin(), m_loaded_keys.end(), id->value) == m_loaded_keys.end()) {
            m_loaded_keys.push_back(id->value);
        }
    }
}

void cConfig::LogLoadProblems()
{
    for (const std::string& problem : m_load_problems) {
        // The text goes through "%s" because a path in it may hold a percent sign, which Printf
        // would take for a format.
        LOG_WARNING("%s", problem.c_str());
    }
    m_load_problems.clear();
}

bool cConfig::Save()
{
    const std::string fileName = GetFileName();

    XmlDocument document("config");
    XmlNode* inner = document.GetRoot().AddChildByPath("config");
    const auto addItem = [&](const std::string& key) {
        XmlNode* item = inner->AddChildByPath("item");
        item->AddAttribute("id")->value = key;
        item->AddAttribute("value")->value = GetValue(key);
    };
    for (const std::string& key : m_persistent_keys) {
        addItem(key);
    }
    // With A and B registered and B and C loaded, the file gets A, B, C.
    for (const std::string& key : m_loaded_keys) {
        if (std::find(m_persistent_keys.begin(), m_persistent_keys.end(), key) == m_persistent_keys.end()) {
            addItem(key);
        }
    }

    // The whole document is built in memory first, so the file is touched only when the text is
    // complete.
    cMemoryStream text;
    document.Save(text);
    // Logs a failure itself.
    return SaveFileAtomically(fileName, text.GetData(), text.GetSize());
}
