#pragma once

#include "engine/core/PropertyMap.h"
#include "engine/core/Singletone.h"

#include <string>
#include <vector>

// Whether cConfig::Save writes a key back to the configuration file.
enum class ConfigPersistence {
    Transient,
    Persistent,
};

// Every configuration value of the program by key, as text. Owners bind their own variables
// into GetValues() by name; a value loaded from the file before an owner binds it waits as text
// and reaches the variable at the moment of binding. The keys registered as persistent are
// written back in the order they were registered, then every other key the file held, in its
// order: a save made before the owners came up (or by a version that lacks one) loses
// nothing. Main thread only.
class cConfig final : public Singletone<cConfig>
{
public:
    cConfig();

    void SetValue(const std::string& key, const std::string& text);
    // With ConfigPersistence::Persistent the key is registered for saving (once) before the
    // text is set.
    void SetValue(const std::string& key, ConfigPersistence persistence, const std::string& text);
    // An absent key reads as empty text (and gets an empty entry).
    std::string GetValue(const std::string& key);

    // Owners call this and then bind their variable on GetValues(), in that order.
    void AddPersistentKey(const std::string& key);
    const std::vector<std::string>& GetPersistentKeys() const { return m_persistent_keys; }

    PropertyMap& GetValues() { return m_values; }

    // Finds the per-user folder, points "engine_directory" and "log_directory" at it and reads
    // the configuration file found there. A missing file loads nothing. A malformed one loads
    // nothing either and is copied to "<file>.damaged" first; one that cannot be read (or
    // copied aside) is left alone and not saved over this run.
    void Load();
    // What Load found wrong, as warnings: Load runs before the log has its file.
    void LogLoadProblems();
    // Writes the keys to a temporary file beside the configuration file and renames it into
    // place, so a failed or interrupted save leaves the previous file whole. False (and a log
    // entry) when the file could not be written.
    bool Save();

    // "engine_directory" + "\" + "short_name" + ".xml", from the current values.
    std::string GetFileName();
    // Computed by Load; empty before.
    const std::string& GetUserFolder() const { return m_user_folder; }

private:
    PropertyMap m_values;
    std::vector<std::string> m_persistent_keys;
    // Every key the file set, in its order.
    std::vector<std::string> m_loaded_keys;
    std::vector<std::string> m_load_problems;
    std::string m_user_folder;
};
