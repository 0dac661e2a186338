#include "game/framework/ProfileBase.h"

#include "tests/game/framework/FrameworkTestTypes.h"

#include <gtest/gtest.h>

using GameFramework::ProfileBase;

TEST(ProfileBaseTest, FileNameIsTheDecimalTextOfEveryUnit)
{
    EXPECT_EQ(ProfileBase::MakeFileName(u"Bob"), "6611198");
    // Two names, one file: the reason the list refuses the second.
    EXPECT_EQ(ProfileBase::MakeFileName(u"12"), "4950");
    EXPECT_EQ(ProfileBase::MakeFileName(WString(1, char16_t { 4950 })), "4950");
    EXPECT_EQ(ProfileBase::MakeFileName(WString(1, char16_t { 0xFFFF })), "65535");

    frameworktest::NumberProfile profile;
    profile.SetFolder("C:\\users\\me\\");
    profile.SetName(u"Bob");
    // The folder's own backslash and the one before "usersdata" stay doubled; the file layer
    // reads the pair as one.
    EXPECT_EQ(profile.GetFilePath(), "C:\\users\\me\\\\usersdata\\profiles\\6611198.prf");
}
