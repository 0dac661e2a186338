/*
 * Exercises language lookup, language switching and the effect of a switch on the C locale. Each
 * test takes a new manager from MakeManager, so no language carries over from one to the next. The
 * C locale and the environment belong to the whole process, so the tests that need a real Russian
 * locale use LocaleTest, which prepares both before the manager switches and resets them
 * afterwards.
 */
#include "engine/core/LocalizationManager.h"

#include "tests/support/TestEnvironment.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<LocalizationManager> MakeManager()
{
    // The unique_ptr takes ownership, so the manager is destroyed when the test's scope ends.
    return std::unique_ptr<LocalizationManager>(Singletone<LocalizationManager>::CreateInstance());
}

// A Russian locale, which writes numbers with a decimal comma, built for this process: the
// machine itself may have none but C.
std::string BuildRussianLocale()
{
    // A function-local static runs the lambda once per process, so localedef is run once and later
    // calls return the same folder.
    static const std::string folder = [] {
        const std::string dir = testsupport::MakeTempDir("locales");
        // An output name containing a slash makes localedef write to that directory instead of the
        // system's locale archive. The exit status is not used; SetUp looks for the resulting file
        // instead.
        const std::string command = "localedef -i ru_RU -f UTF-8 '" + dir + "/ru_RU.UTF-8' >/dev/null 2>&1";
        std::system(command.c_str());
        return dir;
    }();
    return folder;
}

class LocaleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = BuildRussianLocale();
        // A fatal failure here keeps the test body from running without its locale.
        ASSERT_TRUE(std::filesystem::exists(folder + "/ru_RU.UTF-8/LC_NUMERIC"))
            << "localedef could not build ru_RU.UTF-8 (package \"locales\")";
        // glibc searches LOCPATH when a locale is loaded, so it has to be set before newlocale or
        // SetLanguage is called.
        setenv("LOCPATH", folder.c_str(), 1);
    }

    void TearDown() override
    {
        // Tests in the same process share the locale, so later ones would otherwise start with
        // whatever this one selected.
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
};

// Uses snprintf because it obeys LC_NUMERIC: with a decimal comma 0.5 would come out as
// "0,500000".
std::string Format(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", value);
    return text;
}

} // namespace

TEST(LocalizationManagerTest, BuiltInLanguagesAreFoundInAnyLetterCase)
{
    const auto manager = MakeManager();
    EXPECT_EQ(manager->GetActiveLanguage(), nullptr);

    struct Case {
        const char* asked;
        const char* code;
        int lcid;
        const char* locale;
    };
    const Case cases[] = {
        { "en", "en", 1033, "english" },
        { "RU", "ru", 1049, "russian" },
        { "Ge", "ge", 1031, "german" },
        { "fR", "fr", 1036, "french" },
        { "IT", "it", 1040, "italian" },
        { "sp", "sp", 1034, "spanish" },
    };
    for (const Case& c : cases) {
        const LanguageInfo* language = manager->FindLanguage(c.asked);
        ASSERT_NE(language, nullptr) << c.asked;
        EXPECT_EQ(language->code, c.code);
        EXPECT_EQ(language->lcid, c.lcid);
        EXPECT_EQ(language->locale_name, c.locale);
    }
    // The German entry is stored under "ge", so "de" finds nothing, and an empty code matches no
    // entry either.
    EXPECT_EQ(manager->FindLanguage("de"), nullptr);
    EXPECT_EQ(manager->FindLanguage(""), nullptr);
}

TEST(LocalizationManagerTest, UnknownCodeBecomesASeventhLanguageOnce)
{
    const auto manager = MakeManager();
    manager->SetLanguage("Pt");

    LanguageInfo* added = manager->GetActiveLanguage();
    ASSERT_NE(added, nullptr);
    // The new entry keeps the spelling it was first given and takes the same lcid and locale name
    // as English.
    EXPECT_EQ(added->code, "Pt");
    EXPECT_EQ(added->lcid, 1033);
    EXPECT_EQ(added->locale_name, "english");
    EXPECT_EQ(manager->FindLanguage("pT"), added);

    // Leaving the language and coming back in another letter case must reach the same object,
    // which the pointer comparison checks.
    manager->SetLanguage("en");
    manager->SetLanguage("PT");
    EXPECT_EQ(manager->GetActiveLanguage(), added);
}

TEST(LocalizationManagerTest, DefaultLanguageOnlyWhenNoneIsActive)
{
    const auto manager = MakeManager();
    manager->SetDefaultLanguage();
    ASSERT_NE(manager->GetActiveLanguage(), nullptr);
    EXPECT_EQ(manager->GetActiveLanguage()->code, "ru");

    // With "fr" already active, the second SetDefaultLanguage call changes nothing.
    manager->SetLanguage("fr");
    manager->SetDefaultLanguage();
    EXPECT_EQ(manager->GetActiveLanguage()->code, "fr");
}

TEST_F(LocaleTest, NumbersKeepTheDecimalPointAfterSwitching)
{
    // The locale really writes a comma, so a switch that reached the numbers would show.
    locale_t russian = newlocale(LC_NUMERIC_MASK, "ru_RU.UTF-8", nullptr);
    ASSERT_NE(russian, nullptr);
    EXPECT_STREQ(nl_langinfo_l(RADIXCHAR, russian), ",");
    freelocale(russian);

    const auto manager = MakeManager();
    manager->SetLanguage("ru");

    // Passing nullptr only queries the locale. Character and collation rules follow the language
    // while LC_NUMERIC stays at "C".
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "ru_RU.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_COLLATE, nullptr), "ru_RU.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Format(0.5), "0.500000");
    // With a decimal comma strtod would stop at the point and return 0.
    EXPECT_EQ(std::strtod("0.25", nullptr), 0.25);
}

TEST_F(LocaleTest, MissingLocaleIsHarmless)
{
    // If either name can be loaded, the fallback checked below would not be reached, so the test
    // is skipped.
    for (const char* name : { "de_DE.UTF-8", "german" }) {
        if (locale_t german = newlocale(LC_CTYPE_MASK, name, nullptr)) {
            freelocale(german);
            GTEST_SKIP() << "this machine has a German locale (" << name << ")";
        }
    }
    const auto manager = MakeManager();
    // Starting from Russian makes the fallback visible: LC_CTYPE has to move to C.UTF-8, not stay
    // at the previous language.
    manager->SetLanguage("ru");
    manager->SetLanguage("ge"); // no de_DE here

    EXPECT_EQ(manager->GetActiveLanguage()->code, "ge");
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(Format(1.5), "1.500000");
}
