/*
 * Pins down how a profile is stored and what happens to it on loading, renaming and deletion.
 * Body() and WithHeader() build the stored bytes by hand, while Saved() and LoadBody() run the
 * profile's own code over a memory stream, so the two can be held against each other. Play() and
 * ExpectSameRecord() fill and compare the stored fields for the round trips. Loading treats bad
 * input in two ways: numbers out of range are corrected, but a broken structure is refused without
 * changing the profile.
 */
#include "game/flow/Profile.h"

#include "engine/core/cMemoryStream.h"
#include "game/flow/GameProfileCreator.h"
#include "game/framework/ProfileList.h"
#include "tests/game/flow/PlayerRecordFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace playerfiles;

namespace {

// Supplies profiles in the test folder and their stored form, so that the layout is checked
// against something other than the profile's own writer.
class ProfileTest : public PlayerRecordTest
{
protected:
    // SetName() applies the developer defaults when the name matches, so the returned profile may
    // already hold coins and open stages. No file is read or written here.
    std::unique_ptr<Profile> MakeProfile(const WString& name)
    {
        auto profile = std::make_unique<Profile>();
        profile->SetFolder(m_folder);
        profile->SetName(name);
        return profile;
    }

    // A body as the record lays it out, with the goods and trophy lists given.
    static Bytes Body(std::uint32_t goodsCount, std::uint32_t trophyCount, std::uint32_t hintCount)
    {
        // Sizes for Body(5, 10, 28): 16 bytes of leading values, three goods lists of 4 + 5 * 8 =
        // 44 to reach 148, two empty slot lists and three numbers to 168, trophies 4 + 40 to 212,
        // 29 bytes to 241, hints 4 + 28 to 273, and two empty maps to 281.
        Bytes body;
        body.Value(std::uint64_t { 0 }).I32(0).I32(0);
        for (int list = 0; list < 3; ++list) {
            body.U32(goodsCount);
            for (std::uint32_t i = 0; i < goodsCount; ++i) {
                body.I32(0).I32(0);
            }
        }
        body.U32(0).U32(0);
        body.I32(0).I32(0).I32(0);
        body.U32(trophyCount);
        for (std::uint32_t i = 0; i < trophyCount; ++i) {
            body.I32(0);
        }
        body.I32(0).Value(std::uint8_t { 0 }).I32(0).I32(0);
        body.U32(0).I32(0).U32(0).U32(0);
        body.U32(hintCount).Text(std::string(hintCount, '\0'));
        body.U32(0).U32(0);
        return body;
    }

    // Five letters and a 4-byte version put 9 bytes in front of the body.
    static std::string WithHeader(const Bytes& body) { return Bytes().Text("ZKPRF").U32(102).data + body.data; }

    // Every stored field away from its reset value.
    static void Play(Profile& profile)
    {
        // The values stay inside the ranges that loading clamps to, such as 0 to 4 for goods and 0
        // to 3 for trophies; otherwise a round trip would not return them unchanged. A new stored
        // field needs a value here and a line in ExpectSameRecord().
        profile.m_reserved64 = 0x1122334455667788;
        profile.m_stage = 2;
        profile.m_stage_progress = 2;
        profile.m_level_progress = 1;
        profile.m_levels_without_spells = 4;
        profile.m_spells_cast = 5;
        profile.m_coins_collected = 6;
        profile.m_won_levels = { 0, 1, 1000 };
        profile.m_medals = { { 0, 3 }, { 1, 1 }, { 1000, 2 } };
        profile.m_reserved_int = -7;
        profile.m_stage_entered = true;
        profile.m_trophies = { 1, 2, 3, 0, 1, 2, 3, 0, 1, 2 };
        profile.m_coins = 1234;
        profile.m_score = 98765;
        profile.m_bonuses = { { 1, 2 }, { 3, 4 }, { 0, 1 }, { 2, 2 }, { 4, 3 } };
        profile.m_upgrades = { { 1, 1 }, { 2, 2 }, { 3, 3 }, { 0, 0 }, { 4, 4 } };
        profile.m_totems = { { 4, 4 }, { 3, 3 }, { 2, 2 }, { 1, 1 }, { 0, 0 } };
        profile.m_reserved_strings = { "kept", "", "as they are" };
        // The lengths of the slot lists, trophies and won levels are built into the offsets and
        // counts of the damaged body test below.
        profile.m_slot_totems = { 2, 4 };
        profile.m_slot_upgrades = { 1 };
        profile.m_hints_shown.assign(Profile::HintCount, false);
        profile.m_hints_shown[0] = profile.m_hints_shown[27] = true;
        profile.m_dialogs_shown = { { "intro", true }, { "b_dialog", false } };
        profile.m_minigames_done = { { "minigame_0", true }, { "minigame_3", false } };
    }

    // Compares stored fields one by one; the name, m_developer and m_replaying are outside the
    // comparison.
    static void ExpectSameRecord(const Profile& a, const Profile& b)
    {
        EXPECT_EQ(a.m_reserved64, b.m_reserved64);
        EXPECT_EQ(a.m_stage, b.m_stage);
        EXPECT_EQ(a.m_stage_progress, b.m_stage_progress);
        EXPECT_EQ(a.m_level_progress, b.m_level_progress);
        EXPECT_EQ(a.m_levels_without_spells, b.m_levels_without_spells);
        EXPECT_EQ(a.m_spells_cast, b.m_spells_cast);
        EXPECT_EQ(a.m_coins_collected, b.m_coins_collected);
        EXPECT_EQ(a.m_won_levels, b.m_won_levels);
        EXPECT_EQ(a.m_medals, b.m_medals);
        EXPECT_EQ(a.m_reserved_int, b.m_reserved_int);
        EXPECT_EQ(a.m_stage_entered, b.m_stage_entered);
        EXPECT_EQ(a.m_trophies, b.m_trophies);
        EXPECT_EQ(a.m_coins, b.m_coins);
        EXPECT_EQ(a.m_score, b.m_score);
        EXPECT_EQ(a.m_bonuses, b.m_bonuses);
        EXPECT_EQ(a.m_upgrades, b.m_upgrades);
        EXPECT_EQ(a.m_totems, b.m_totems);
        EXPECT_EQ(a.m_reserved_strings, b.m_reserved_strings);
        EXPECT_EQ(a.m_slot_totems, b.m_slot_totems);
        EXPECT_EQ(a.m_slot_upgrades, b.m_slot_upgrades);
        EXPECT_EQ(a.m_hints_shown, b.m_hints_shown);
        EXPECT_EQ(a.m_dialogs_shown, b.m_dialogs_shown);
        EXPECT_EQ(a.m_minigames_done, b.m_minigames_done);
    }

    // Gives the body without the 9-byte header, which is also the form LoadBody() takes.
    static std::string Saved(Profile& profile)
    {
        cMemoryStream stream;
        profile.SaveBody(stream);
        return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
    }

    static bool LoadBody(Profile& profile, const std::string& body)
    {
        cMemoryStream stream;
        stream.Write(body.data(), static_cast<std::uint32_t>(body.size()));
        // Writing leaves the position at the end, so the stream is wound back before it is read.
        stream.Seek(0, SEEK_FROM_START);
        return profile.LoadBody(stream);
    }
};

} // namespace

TEST_F(ProfileTest, NewProfileNamedBobIs290Bytes)
{
    const auto bob = MakeProfile(u"Bob");
    EXPECT_FALSE(bob->m_developer);
    ASSERT_TRUE(bob->WriteFile());
    const std::string file = Read(ProfilePath("6611198"));
    EXPECT_EQ(file.size(), 290u);
    // 9 header bytes and 281 body bytes make 290. Comparing the content as well pins the list
    // counts to their places, which the length alone would not.
    EXPECT_EQ(file, WithHeader(Body(5, 10, 28)));
}

TEST_F(ProfileTest, EveryStoredFieldComesBackFromTheFile)
{
    const auto saved = MakeProfile(u"Ann");
    Play(*saved);
    saved->m_replaying = true;
    ASSERT_TRUE(saved->WriteFile());

    const auto loaded = MakeProfile(u"Ann");
    // Not stored, and not touched by loading.
    loaded->m_replaying = true;
    ASSERT_TRUE(loaded->ReadFile());
    ExpectSameRecord(*saved, *loaded);
    EXPECT_TRUE(loaded->m_replaying);
    // Saving the loaded profile again must give the same bytes, which can also reveal a lost field
    // that ExpectSameRecord() doesn't list.
    EXPECT_EQ(Saved(*loaded), Saved(*saved));
}

TEST_F(ProfileTest, DeveloperProfileStartsWithCoinsAndEveryStageOpen)
{
    const auto developer = MakeProfile(u"30915862");
    EXPECT_TRUE(developer->m_developer);
    EXPECT_EQ(developer->m_coins, 10000);
    EXPECT_EQ(developer->m_stage_progress, static_cast<std::int32_t>(SampleStageCount));
    EXPECT_TRUE(developer->m_stage_entered);

    // Once its file is read the stored values rule, and it stays a developer profile.
    developer->m_coins = 5;
    developer->m_stage_progress = 1;
    developer->WriteFile();
    const auto loaded = std::make_unique<Profile>();
    loaded->SetFolder(m_folder);
    // Calling the base class's SetName() bypasses the one in Profile, so no developer defaults are
    // applied and the flag seen after ReadFile() comes from the load itself.
    loaded->GameFramework::ProfileBase::SetName(u"30915862");
    EXPECT_FALSE(loaded->m_developer);
    ASSERT_TRUE(loaded->ReadFile());
    EXPECT_TRUE(loaded->m_developer);
    EXPECT_EQ(loaded->m_coins, 5);
    EXPECT_EQ(loaded->m_stage_progress, 1);
}

// The name that opens the developer keys comes from the configuration; the built-in value is
// only its default.
TEST_F(ProfileTest, DeveloperProfileNameIsAConfigurationSetting)
{
    EXPECT_EQ(Profile::GetDeveloperProfileName(), u"30915862");
    // The name is looked up when it is asked for, so the change takes effect at once and the
    // former name becomes an ordinary one with 0 coins.
    cConfig::Instance()->SetValue("developer_profile_name", "Тест");
    EXPECT_EQ(Profile::GetDeveloperProfileName(), u"Тест");
    EXPECT_TRUE(MakeProfile(u"Тест")->m_developer);
    const auto former = MakeProfile(u"30915862");
    EXPECT_FALSE(former->m_developer);
    EXPECT_EQ(former->m_coins, 0);
}

TEST_F(ProfileTest, SetNameResetsOnlyForTheDeveloperName)
{
    const auto profile = MakeProfile(u"Ann");
    Play(*profile);
    // An ordinary new name leaves the 1234 coins alone, while the developer name further down
    // replaces the progress with its starting values.
    profile->SetName(u"Amy");
    EXPECT_EQ(profile->m_coins, 1234);
    profile->SetName(u"30915862");
    EXPECT_EQ(profile->m_coins, 10000);
    EXPECT_EQ(profile->m_score, 0);
    EXPECT_EQ(profile->m_trophies, std::vector<std::int32_t>(10, 0));
    // The dialogues seen are not part of the reset.
    EXPECT_EQ(profile->m_dialogs_shown.size(), 2u);
}

TEST_F(ProfileTest, RenameKeepsProgressAndTheDeveloperFlagFollowsOnTheNextLoad)
{
    const auto profile = MakeProfile(u"Ann");
    Play(*profile);
    profile->WriteFile();
    // Unlike SetName(), this keeps the progress even for the developer name, and the flag is not
    // worked out again until the next load.
    ASSERT_TRUE(profile->Rename(u"30915862"));
    EXPECT_FALSE(profile->m_developer);
    EXPECT_EQ(profile->m_coins, 1234);
    // The old file is the profile list's to remove, once its saved list names the new one.
    EXPECT_TRUE(Exists(ProfilePath("65110110")));
    // Reads under the new name, so it also shows that Rename() has written a file there.
    ASSERT_TRUE(profile->ReadFile());
    EXPECT_TRUE(profile->m_developer);
    EXPECT_EQ(profile->m_coins, 1234);
}

TEST_F(ProfileTest, HintFlagsArePaddedOrCutToTwentyEight)
{
    for (const std::uint32_t stored : { 0u, 10u, 28u, 40u }) {
        SCOPED_TRACE(stored);
        Bytes body = Body(5, 10, 0);
        // Replace the empty hint list (4 bytes before the two empty maps) with `stored` set flags.
        body.data.resize(body.data.size() - 12);
        // With 40 stored flags the 12 surplus bytes must still be read past, or the map counts
        // that follow would be taken from flag bytes. With 10 stored, flags 10 to 27 read as
        // false.
        body.U32(stored).Text(std::string(stored, '\x01')).U32(0).U32(0);
        const auto profile = MakeProfile(u"Ann");
        ASSERT_TRUE(LoadBody(*profile, body.data));
        ASSERT_EQ(profile->m_hints_shown.size(), 28u);
        for (std::size_t i = 0; i < 28; ++i) {
            EXPECT_EQ(profile->m_hints_shown[i], i < stored) << i;
        }
    }
}

TEST_F(ProfileTest, LoadedIndexesAreClampedToTheirRanges)
{
    const auto saved = MakeProfile(u"Ann");
    Play(*saved);
    // Both numbers of a goods entry are clamped to 0 to 4, so { -1, 9 } loads as { 0, 4 }.
    saved->m_bonuses[0] = { -1, 9 };
    saved->m_upgrades[1] = { 5, -3 };
    saved->m_totems[4] = { 4, 4 };
    // Slot entries out of range are dropped, not clamped: 7, -1 and 5 go, while 2 and 4 stay in
    // their order. Clamping 7 to 4 would have put the same totem in the list twice. The slot
    // upgrades below already refuse 3.
    saved->m_slot_totems = { 7, 2, -1, 4, 5 };
    saved->m_slot_upgrades = { 3, 0, 2, -1 };
    saved->m_trophies[3] = 9;
    saved->m_medals[2005] = -2;
    saved->m_stage_progress = 99;
    saved->m_stage = -5;
    saved->m_level_progress = 50;
    saved->WriteFile();

    const auto loaded = MakeProfile(u"Ann");
    ASSERT_TRUE(loaded->ReadFile());
    EXPECT_EQ(loaded->m_bonuses[0], (GoodsLevel { 0, 4 }));
    EXPECT_EQ(loaded->m_upgrades[1], (GoodsLevel { 4, 0 }));
    EXPECT_EQ(loaded->m_totems[4], (GoodsLevel { 4, 4 }));
    EXPECT_EQ(loaded->m_slot_totems, std::vector<std::int32_t>({ 2, 4 }));
    EXPECT_EQ(loaded->m_slot_upgrades, std::vector<std::int32_t>({ 0, 2 }));
    EXPECT_EQ(loaded->m_trophies[3], 3);
    EXPECT_EQ(loaded->m_medals[2005], 0);
    EXPECT_EQ(loaded->m_stage_progress, 6);
    EXPECT_EQ(loaded->m_stage, 0);
    // Every stage done: no level of a newest stage is left to count.
    EXPECT_EQ(loaded->m_level_progress, 0);

    // A second round with stages still to do: stage 8 is cut to the last index, 5, and not to the
    // progress of 2. The level progress of 50 is cut to the last index of its stage, 4 - 1 = 3.
    saved->m_stage_progress = 2;
    saved->m_stage = 8;
    saved->m_level_progress = 50;
    saved->WriteFile();
    ASSERT_TRUE(loaded->ReadFile());
    EXPECT_EQ(loaded->m_stage_progress, 2);
    EXPECT_EQ(loaded->m_stage, 5);
    // The third stage has four levels.
    EXPECT_EQ(loaded->m_level_progress, 3);
}

// A damaged body is refused as a whole; the profile keeps what it held.
TEST_F(ProfileTest, DamagedBodyIsRefusedAndLeavesTheProfileAsItWas)
{
    const auto played = MakeProfile(u"Ann");
    Play(*played);
    const std::string whole = Saved(*played);
    std::vector<std::pair<std::string, std::string>> corpus = {
        { "four bonuses", Body(4, 10, 28).data },
        { "six of each goods", Body(6, 10, 28).data },
        { "nine trophies", Body(5, 9, 28).data },
        { "eleven trophies", Body(5, 11, 28).data },
    };
    // Takes the prefixes from 0 bytes to one byte short of the whole, so the body breaks off
    // inside counts, numbers and strings alike.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        corpus.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    }
    // Counts made huge: the three goods lists, the two slot lists, the trophies and the won
    // levels.
    const std::pair<std::size_t, std::uint32_t> counts[]
        = { { 16, 5 }, { 60, 5 }, { 104, 5 }, { 148, 2 }, { 160, 1 }, { 180, 10 }, { 237, 3 } };
    // Offsets in the Play() body: the goods lists start at 16 and take 44 bytes each, giving 60,
    // 104 and then 148. Two slot totems take 12 bytes to 160, one slot upgrade takes 8 to 168, and
    // three numbers lead to 180. Ten trophies take 44 to 224, and 13 more bytes lead to 237.
    for (const auto& [offset, count] : counts) {
        // Stops here if the layout has moved, instead of letting the patch land in another field.
        ASSERT_EQ(whole.substr(offset, 4), Bytes().U32(count).data) << offset;
        std::string huge = whole;
        // These bytes are 0x7fffffff in little-endian order, which is still positive as a signed
        // number, so a test for negative counts would not catch it.
        huge.replace(offset, 4, std::string("\xff\xff\xff\x7f", 4));
        corpus.emplace_back("huge count at " + std::to_string(offset), huge);
    }
    std::string hugeString = whole;
    // The first reserved string's length.
    const std::size_t stringsAt = whole.find("kept") - 8;
    // The list's count takes 4 bytes and the first string's length the next 4, which is why the
    // text was found 8 bytes into the list.
    hugeString.replace(stringsAt + 4, 4, std::string("\xff\xff\xff\xff", 4));
    corpus.emplace_back("huge string length", hugeString);

    for (const auto& [what, body] : corpus) {
        SCOPED_TRACE(what);
        const auto profile = MakeProfile(u"Ann");
        Play(*profile);
        // 77 differs from the 1234 in the body, so a load that copied the coins before it noticed
        // the damage would show. The played value is put back afterwards so that the other fields
        // can be compared.
        profile->m_coins = 77;
        EXPECT_FALSE(LoadBody(*profile, body));
        EXPECT_EQ(profile->m_coins, 77);
        profile->m_coins = played->m_coins;
        ExpectSameRecord(*profile, *played);
    }
}

TEST_F(ProfileTest, DamagedProfileFileIsKeptAsideAndRewrittenFromDefaults)
{
    const std::vector<std::pair<std::string, std::string>> corpus = {
        { "wrong magic", "ZKPRX" + WithHeader(Body(5, 10, 28)).substr(5) },
        { "wrong version", Bytes().Text("ZKPRF").U32(101).data + Body(5, 10, 28).data },
        { "cut body", WithHeader(Body(5, 10, 28)).substr(0, 200) },
        { "cut header", "ZKP" },
    };
    for (const auto& [what, bytes] : corpus) {
        SCOPED_TRACE(what);
        // Clears what the previous case left, including its .damaged copy, so the checks see the
        // files of this case.
        std::filesystem::remove_all(m_folder);
        testsupport::WriteFile(ProfilePath("65110110"), bytes);
        const auto profile = MakeProfile(u"Ann");
        // Damage doesn't stop LoadOrCreate(): the old bytes are kept under .damaged, a file of
        // defaults takes their place and the profile becomes the current one. The older version
        // number 101 counts as damage too and is not converted.
        const std::string log = CaptureLog([&] { profile->LoadOrCreate(); });
        EXPECT_TRUE(Contains(log, "65110110.prf is damaged")) << log;
        EXPECT_EQ(CurrentProfile, profile.get());
        EXPECT_EQ(Read(ProfilePath("65110110")), WithHeader(Body(5, 10, 28)));
        EXPECT_EQ(Read(ProfilePath("65110110") + ".damaged"), bytes);
    }
}

TEST_F(ProfileTest, UpgradeValueIsTheConfiguredValueAtTheOwnedLevel)
{
    const auto profile = MakeProfile(u"Ann");
    // The argument to GetUpgradeValue() picks the entry in m_upgrades, and that entry's level
    // picks the value: level 2 gives 10 and level 4 gives 30. An index outside the list, such as
    // -1 or 7, gives 0.
    profile->m_upgrades[1].level = 2;
    const std::int32_t linear = 1;
    // Levels 0 and 1 read 0; level 2 is the table's "upgrade_1".
    EXPECT_EQ(profile->GetUpgradeValue(linear), 10.0f);
    profile->m_upgrades[1].level = 4;
    EXPECT_EQ(profile->GetUpgradeValue(linear), 30.0f);
    profile->m_upgrades[1].level = 1;
    EXPECT_EQ(profile->GetUpgradeValue(linear), 0.0f);
    EXPECT_EQ(profile->GetUpgradeValue(-1), 0.0f);
    EXPECT_EQ(profile->GetUpgradeValue(7), 0.0f);
}

TEST_F(ProfileTest, CurrentProfileIsClearedWhenTheCurrentProfileIsDeleted)
{
    // Declared before the list, so it is destroyed after it.
    GameProfileCreator creator(m_folder);
    GameFramework::ProfileList list(creator);
    list.Create(u"Ann");
    list.Create(u"Bob");
    list.Select(u"Bob");
    ASSERT_EQ(CurrentProfile, list.FindProfile(u"Bob"));
    // Deleting the current profile hands the selection to the one that is left. Deleting the last
    // one leaves null and not a pointer to a freed profile.
    list.Delete(u"Bob");
    EXPECT_EQ(CurrentProfile, list.FindProfile(u"Ann"));
    list.Delete(u"Ann");
    EXPECT_EQ(CurrentProfile, nullptr);
    EXPECT_EQ(list.GetCurrent(), nullptr);
}
