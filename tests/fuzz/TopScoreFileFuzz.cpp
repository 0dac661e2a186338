// libFuzzer target for the top-score file: any bytes are read or refused without a fault. The
// list always ends up with a table and CurrentTopScore pointing at the one made last; what it
// read writes back and reads again to the same bytes.

#include "game/flow/GameProfileCreator.h"
#include "game/flow/OrvalescaTopScore.h"
#include "game/framework/TopScoreList.h"
#include "tests/fuzz/PlayerFileFuzzSupport.h"

using namespace playerfilefuzz;

namespace {

std::string g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = MakeFolder("top_scores");
    LoadSampleConfiguration(g_folder);

    GameProfileCreator creator(g_folder);
    GameFramework::TopScoreList list(creator);
    KeepSeed(list.GetFilePath(), "default_table");
    CurrentTopScore->AddScore(u"Ann", 700000);
    CurrentTopScore->UpdateLevelRecord(5001, u"Ann", 900, 12.5f);
    list.Save();
    KeepSeed(list.GetFilePath(), "played_table");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearPlayerFolder(g_folder);
    const std::string path = g_folder + "/usersdata/topscores.hsf";
    WriteBytes(path, data, size);
    GameProfileCreator creator(g_folder);

    std::string saved;
    {
        GameFramework::TopScoreList list(creator);
        Require(!list.GetEntries().empty());
        Require(CurrentTopScore == list.GetEntries().back().get());
        CurrentTopScore->AddScore(u"Fuzz", 1);
        CurrentTopScore->UpdateLevelRecord(0, u"Fuzz", 1, 1.0f);
        Require(list.Save());
        saved = ReadBytes(path);
    }
    Require(CurrentTopScore == nullptr);

    GameFramework::TopScoreList again(creator);
    Require(again.Save() && ReadBytes(path) == saved);
    return 0;
}
