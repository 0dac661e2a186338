// libFuzzer target for the profile-list file: any bytes are read or refused without a fault. A
// refused list is kept aside and replaced by the empty list; a list that is read writes itself
// back so that reading it again gives the same names and the same current profile.

#include "game/flow/GameProfileCreator.h"
#include "game/flow/Profile.h"
#include "game/framework/ProfileList.h"
#include "tests/fuzz/PlayerFileFuzzSupport.h"

#include <memory>
#include <vector>

using namespace playerfilefuzz;

namespace {

std::string g_folder;

std::vector<WString> Names(const GameFramework::ProfileList& list)
{
    std::vector<WString> names;
    for (const auto& [name, profile] : list.GetProfiles()) {
        names.push_back(name);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = MakeFolder("profile_list");
    LoadSampleConfiguration(g_folder);

    GameProfileCreator creator(g_folder);
    GameFramework::ProfileList list(creator);
    KeepSeed(list.GetFilePath(), "empty_list");
    list.Create(u"Ann");
    list.Create(u"Bob");
    list.Select(u"Bob");
    KeepSeed(list.GetFilePath(), "two_profiles");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearPlayerFolder(g_folder);
    const std::string path = g_folder + "/usersdata/profiles.pmf";
    WriteBytes(path, data, size);
    GameProfileCreator creator(g_folder);

    std::vector<WString> names;
    WString current;
    {
        GameFramework::ProfileList list(creator);
        names = Names(list);
        Require((list.GetCurrent() == nullptr) == (CurrentProfile == nullptr));
        if (list.GetCurrent() != nullptr) {
            Require(CurrentProfile == list.GetCurrent());
            current = list.GetCurrent()->GetName();
        }
    }
    Require(CurrentProfile == nullptr);

    GameFramework::ProfileList again(creator);
    Require(Names(again) == names);
    Require((again.GetCurrent() != nullptr ? again.GetCurrent()->GetName() : WString()) == current);
    return 0;
}
