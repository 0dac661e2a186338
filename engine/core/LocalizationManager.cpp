/*
 * Keeps the list of known languages and points the process's keyboard layout and text locale at
 * the selected one. The constructor fills the list from the built-in table; SetLanguage looks a
 * code up there, adds it on a miss, then switches first the layout and then the locale. A layout
 * that cannot be switched does not stop the locale step.
 */
#include "engine/core/LocalizationManager.h"

#include "engine/core/StringUtils.h"
#include "engine/core/cLog.h"

namespace {

constexpr std::int32_t kEnglishLcid = 1033;

struct BuiltInLanguage {
    const char* code;
    std::int32_t lcid;
    const char* locale_name;
};

constexpr BuiltInLanguage kBuiltInLanguages[] = {
    { "en", 1033, "english" },
    { "ru", 1049, "russian" },
    { "ge", 1031, "german" },
    { "fr", 1036, "french" },
    { "it", 1040, "italian" },
    { "sp", 1034, "spanish" },
};

// The layout part of a layout handle, read as a signed word.
std::int32_t LayoutWord(platform::KeyboardLayout layout)
{
    // The shift keeps the sign: 0x04190419 gives 0x0419 = 1049, while a handle with its top bit
    // set gives a negative number that matches no built-in lcid.
    return static_cast<std::int32_t>(layout) >> 16;
}

} // namespace

LocalizationManager::LocalizationManager()
{
    for (const BuiltInLanguage& language : kBuiltInLanguages)
        m_languages.push_back(
            std::make_unique<LanguageInfo>(LanguageInfo { language.code, language.lcid, language.locale_name }));
}

LocalizationManager::~LocalizationManager()
{
    if (m_loaded_layout != 0)
        platform::UnloadKeyboardLayout(m_loaded_layout);
}

LanguageInfo* LocalizationManager::FindLanguage(const std::string& code) const
{
    const std::string wanted = ToLower(code);
    for (const auto& language : m_languages)
        if (ToLower(language->code) == wanted)
            return language.get();
    return nullptr;
}

void LocalizationManager::SetLanguage(const std::string& code)
{
    m_active_language = FindLanguage(code);
    if (m_active_language == nullptr) {
        // The list holds pointers, so growing it moves no LanguageInfo and those handed out
        // earlier stay valid.
        m_languages.push_back(std::make_unique<LanguageInfo>(LanguageInfo { code, kEnglishLcid, "english" }));
        m_active_language = m_languages.back().get();
    }
    const std::int32_t lcid = m_active_language->lcid;

    if (LayoutWord(platform::GetKeyboardLayout()) != lcid
        && !platform::ActivateKeyboardLayout(static_cast<platform::KeyboardLayout>(lcid))) {
        char id[200];
        // Eight hexadecimal digits name the layout: 1049 becomes "00000419".
        FormatString200(id, "%08X", static_cast<unsigned>(lcid));
        const platform::KeyboardLayout loaded = platform::LoadKeyboardLayout(id);
        if (LayoutWord(loaded) == lcid) {
            if (m_loaded_layout != 0)
                platform::UnloadKeyboardLayout(m_loaded_layout);
            m_loaded_layout = loaded;
        }
    }

    // Resetting first keeps the previous language's locale from staying in force when the new one
    // is refused.
    platform::ResetLocale();
    if (!platform::SetTextLocale(m_active_language->locale_name.c_str()))
        LOG_WARNING("Locale \"%s\" of language \"%s\" is not installed; text is classified as UTF-8",
            m_active_language->locale_name.c_str(), m_active_language->code.c_str());
}

void LocalizationManager::SetDefaultLanguage()
{
    if (m_active_language == nullptr)
        SetLanguage("ru");
}
