/*
 * Switches the C library's text categories, for the whole process, by language name, and answers
 * keyboard-layout calls with fixed results.
 */
#include "platform/Locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct LocaleAlias {
    const char* name;
    const char* locale;
};

constexpr LocaleAlias kAliases[] = {
    { "english", "en_US.UTF-8" },
    { "russian", "ru_RU.UTF-8" },
    { "german", "de_DE.UTF-8" },
    { "french", "fr_FR.UTF-8" },
    { "italian", "it_IT.UTF-8" },
    { "spanish", "es_ES.UTF-8" },
};

bool SetTextCategories(const char* locale)
{
    // LC_CTYPE goes first and alone decides success, so a failure leaves both categories as they
    // were.
    if (std::setlocale(LC_CTYPE, locale) == nullptr)
        return false;
    std::setlocale(LC_COLLATE, locale);
    return true;
}

} // namespace

KeyboardLayout GetKeyboardLayout()
{
    return 0;
}

bool ActivateKeyboardLayout(KeyboardLayout)
{
    return true;
}

KeyboardLayout LoadKeyboardLayout(const char* id)
{
    // Parsed as hexadecimal: "00000409" gives 0x409.
    return static_cast<KeyboardLayout>(std::strtoul(id, nullptr, 16));
}

bool UnloadKeyboardLayout(KeyboardLayout)
{
    return true;
}

void ResetLocale()
{
    std::setlocale(LC_ALL, "C");
}

bool SetTextLocale(const char* name)
{
    // An alias whose locale cannot be set falls through, and the bare name is tried next.
    for (const LocaleAlias& alias : kAliases)
        if (std::strcmp(alias.name, name) == 0 && SetTextCategories(alias.locale))
            return true;
    if (SetTextCategories(name))
        return true;
    SetTextCategories("C.UTF-8");
    return false;
}

} // namespace platform
