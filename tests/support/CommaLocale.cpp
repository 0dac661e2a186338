#include "tests/support/CommaLocale.h"

#include "tests/support/TestEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace testsupport {

bool SelectCommaLocale()
{
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "fr_FR.UTF-8" }) {
        if (std::setlocale(LC_ALL, name) != nullptr)
            return true;
    }
    const std::string folder = MakeTempDir("locales");
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", folder.c_str(), 1);
    const bool selected = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return selected;
}

} // namespace testsupport
