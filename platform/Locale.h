#pragma once

#include <cstdint>

// The language side of the C library, and keyboard layouts.
//
// Layouts belong to the desktop here, not to the program: the calls keep their shape and
// report success without changing anything. Locales change only what text depends on,
// character classification and collation; numbers are read and written in the C locale
// whatever language is active.

namespace platform {

// Low word: language identifier; high word: layout. 0 is no layout of any language.
using KeyboardLayout = std::uint32_t;

KeyboardLayout GetKeyboardLayout();
bool ActivateKeyboardLayout(KeyboardLayout layout);
// `id` is eight hexadecimal digits; the result is that layout.
KeyboardLayout LoadKeyboardLayout(const char* id);
bool UnloadKeyboardLayout(KeyboardLayout layout);

// Every category back to "C".
void ResetLocale();

// LC_CTYPE and LC_COLLATE for a locale: a language name the program uses ("russian",
// "german", ...) stands for its UTF-8 locale ("ru_RU.UTF-8"), any other name is taken as it is.
// False when the locale is not installed; the two categories are then "C.UTF-8", so UTF-8
// text is still classified as such.
bool SetTextLocale(const char* name);

} // namespace platform
