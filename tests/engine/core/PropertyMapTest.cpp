/*
 * Exercises a map from names to text values that can be bound to a variable or to getter and
 * setter functions. Text stored before a binding is converted and handed to it; after that, writes
 * go to the binding and reads come back from it. When a name is bound again, its current value
 * moves on to the new target. The tests cover conversion, reading back, rebinding, absent
 * functions and the release of shared delegates.
 */
#include "engine/core/PropertyMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An owner that exposes its fields through getter and setter functions.
struct Owner final {
    // Getters write through a reference and setters take a const reference, the form in which the
    // tests pass them to MakeDelegate.
    void GetCount(int& out) { out = count; }
    void SetCount(const int& value)
    {
        count = value;
        setCalls.push_back(std::to_string(value));
    }
    void GetName(std::string& out) { out = name; }
    void SetName(const std::string& value) { name = value; }
    void GetFlag(bool& out) { out = flag; }
    void SetFlag(const bool& value) { flag = value; }

    // The non-zero start value lets a test tell a value read through the getter from a default of
    // 0.
    int count { 7 };
    std::string name { "initial" };
    bool flag { false };
    // Records each value SetCount receives, in order, so a test can also see how often it was
    // called.
    std::vector<std::string> setCalls;
};

} // namespace

TEST(PropertyMapTest, ReadingAnUnknownNameLeavesAnEmptyEntry)
{
    PropertyMap map;
    // FindEntry only looks and returns nullptr, whereas GetText creates the entry, so the second
    // FindEntry succeeds.
    EXPECT_EQ(map.FindEntry("missing"), nullptr);
    EXPECT_EQ(map.GetText("missing"), "");
    PropertyEntry* entry = map.FindEntry("missing");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->GetValue().IsEmpty());

    // Names are case-sensitive: "key" and "Key" are separate entries.
    map.SetText("Key", "upper");
    EXPECT_EQ(map.GetText("key"), "");
    EXPECT_EQ(map.GetText("Key"), "upper");
}

TEST(PropertyMapTest, BindingHandsTheStoredTextOver)
{
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // Numbers are read from the start of the text as far as they go, so "12abc" gives 12 and "abc"
    // gives 0. In this table only "1" and lowercase "true" count as true.
    const Case cases[] = {
        { "0.5", 0, 0.5f, false },
        { "12abc", 12, 12.0f, false },
        { "abc", 0, 0.0f, false },
        { " -3", -3, -3.0f, false },
        { "1", 1, 1.0f, true },
        { "true", 0, 0.0f, true },
        { "True", 0, 0.0f, false },
        { "yes", 0, 0.0f, false },
        { "on", 0, 0.0f, false },
        { "", 0, 0.0f, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("text \"") + test.text + "\"");
        PropertyMap map;
        map.SetText("int", test.text);
        map.SetText("float", test.text);
        map.SetText("bool", test.text);
        // These start values differ from the expected ones, so a binding that failed to write
        // would be noticed.
        int intValue = 99;
        float floatValue = 99.0f;
        bool boolValue = !test.asBool;
        map.BindValue("int", &intValue);
        map.BindValue("float", &floatValue);
        map.BindValue("bool", &boolValue);
        EXPECT_EQ(intValue, test.asInt);
        EXPECT_EQ(floatValue, test.asFloat);
        EXPECT_EQ(boolValue, test.asBool);

        // The same texts must convert alike when they pass through a setter: with "abc" the
        // owner's count goes from 7 to 0.
        Owner owner;
        map.SetText("count", test.text);
        map.SetText("flag", test.text);
        map.BindFunctions<int>("count", MakeDelegate(&owner, &Owner::GetCount), MakeDelegate(&owner, &Owner::SetCount));
        map.BindFunctions<bool>("flag", MakeDelegate(&owner, &Owner::GetFlag), MakeDelegate(&owner, &Owner::SetFlag));
        EXPECT_EQ(owner.count, test.asInt);
        EXPECT_EQ(owner.flag, test.asBool);
    }
}

TEST(PropertyMapTest, BoundValuesReadBackInTheirTextForms)
{
    PropertyMap map;
    int count = -5;
    float volume = 1.0f;
    bool checked = true;
    Owner owner;
    owner.count = 42;
    map.BindValue("count", &count);
    map.BindValue("volume", &volume);
    map.BindValue("checked", &checked);
    // The empty second delegate gives a binding that can be read but has no setter.
    map.BindFunctions<int>("owner_count", MakeDelegate(&owner, &Owner::GetCount), {});
    map.BindFunctions<std::string>("owner_name", MakeDelegate(&owner, &Owner::GetName), {});

    // Nothing was set before the binding, so each variable keeps its own value as the default.
    EXPECT_EQ(count, -5);
    EXPECT_EQ(map.GetText("count"), "-5");
    // Floats are written with six decimals.
    EXPECT_EQ(map.GetText("volume"), "1.000000");
    EXPECT_EQ(map.GetText("checked"), "true");
    EXPECT_EQ(map.GetText("owner_count"), "42");
    EXPECT_EQ(map.GetText("owner_name"), "initial");

    // Later texts go straight to the binding and reads follow the variable.
    map.SetText("volume", "0.25");
    EXPECT_EQ(volume, 0.25f);
    // The variable is changed without telling the map; the next GetText still sees it because the
    // text is made from the current value.
    checked = false;
    EXPECT_EQ(map.GetText("checked"), "false");
    volume = 3.5f;
    EXPECT_EQ(map.GetEntry("volume").GetText(), "3.500000");
}

TEST(PropertyMapTest, RebindingCopiesTheCurrentValueToTheNewBinding)
{
    PropertyMap map;
    int first = 10;
    int second = 0;
    map.BindValue("value", &first);
    // Changed behind the map's back. The next BindValue must fetch 23 through the old binding, not
    // the 10 present when it was made.
    first = 23;
    map.BindValue("value", &second);
    EXPECT_EQ(second, 23);
    map.SetText("value", "4");
    EXPECT_EQ(second, 4);
    // The replaced binding no longer receives writes, so first keeps 23 while second becomes 4.
    EXPECT_EQ(first, 23);

    // From a variable to functions: the setter hears the current value.
    Owner owner;
    map.BindFunctions<int>("value", MakeDelegate(&owner, &Owner::GetCount), MakeDelegate(&owner, &Owner::SetCount));
    EXPECT_EQ(owner.setCalls, (std::vector<std::string> { "4" }));
}

TEST(PropertyMapTest, MissingGetterOrSetterIsHarmless)
{
    PropertyMap map;
    Owner owner;
    map.BindFunctions<std::string>("name", {}, MakeDelegate(&owner, &Owner::SetName));
    // The setter still forwards the text to the owner although nothing can be read back.
    map.SetText("name", "renamed");
    EXPECT_EQ(owner.name, "renamed");
    // Without a getter the cached text is whatever was read last: nothing yet.
    EXPECT_EQ(map.GetText("name"), "");

    map.BindFunctions<int>("count", MakeDelegate(&owner, &Owner::GetCount), {});
    // Without a setter the text is dropped, and the read below returns the owner's 7, not "100".
    map.SetText("count", "100");
    EXPECT_EQ(owner.count, 7);
    EXPECT_EQ(map.GetText("count"), "7");

    // A binding without a getter passes on the text cached from the one before it.
    map.SetText("late", "12");
    map.BindFunctions<int>("late", {}, {});
    int late = 0;
    map.BindValue("late", &late);
    EXPECT_EQ(late, 12);
}

TEST(PropertyMapTest, BindingsShareTheDelegatesAndReleaseThemWhenReplaced)
{
    PropertyMap map;
    Owner owner;
    // Here getter.GetCount() is the delegate's own reference count, unrelated to Owner::GetCount.
    // This handle holds one reference and the binding adds a second.
    const auto getter = MakeDelegate(&owner, &Owner::GetCount);
    const auto setter = MakeDelegate(&owner, &Owner::SetCount);
    map.BindFunctions<int>("count", getter, setter);
    EXPECT_EQ(getter.GetCount(), 2);
    EXPECT_EQ(setter.GetCount(), 2);

    int plain = 0;
    // The old getter has to be called before it is released: plain receives 7, and then both
    // counts fall back to 1.
    map.BindValue("count", &plain);
    EXPECT_EQ(plain, 7);
    EXPECT_EQ(getter.GetCount(), 1);
    EXPECT_EQ(setter.GetCount(), 1);
}
