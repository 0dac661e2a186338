#pragma once

#include "engine/core/Singletone.h"
#include "platform/Locale.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One language the program can run in.
struct LanguageInfo {
    std::string code;        // what SetLanguage is given, compared in any letter case
    std::int32_t lcid { 0 }; // locale identifier; its low word is the keyboard layout's language
    std::string locale_name; // the C library locale of its text
};

// The languages the program knows and the active one. Selecting a language switches the
// keyboard layout and the locale of text (classification and collation); numbers stay in the
// C locale. The texts themselves come from the localized text resources. Main thread only.
class LocalizationManager final : public Singletone<LocalizationManager>
{
public:
    ~LocalizationManager() override;

    // The first language whose code equals `code` in any letter case, or null.
    LanguageInfo* FindLanguage(const std::string& code) const;

    // Makes the language active; an unknown code becomes a new language with the English
    // identifier and locale. A locale that is not installed is logged and leaves text in UTF-8.
    void SetLanguage(const std::string& code);

    // "ru" when no language is active yet; otherwise nothing.
    void SetDefaultLanguage();

    // Null until a language has been selected.
    LanguageInfo* GetActiveLanguage() const { return m_active_language; }

private:
    friend class Singletone<LocalizationManager>;
    LocalizationManager();

    std::vector<std::unique_ptr<LanguageInfo>> m_languages;
    LanguageInfo* m_active_language { nullptr };
    // A layout this manager loaded itself, unloaded with it; 0 when there is none.
    platform::KeyboardLayout m_loaded_layout { 0 };
};
