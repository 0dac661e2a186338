#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <initializer_list>

namespace testsupport {

bool SelectCommaLocale()
{
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8" }) {
        if (std::setlocale(LC_ALL, name) != nullptr)
            return true;
    }
    // The build compiles one into its own folder once (tests/CMakeLists.txt), for systems that
    // have none installed.
    setenv("LOCPATH", ORV_TEST_LOCALE_DIR, 1);
    const bool selected = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return selected;
}

} // namespace testsupport
