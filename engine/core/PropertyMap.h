#pragma once

#include "engine/core/PropertyEntry.h"
#include "engine/core/PropertyFunctions.h"
#include "engine/core/PropertyValueModifier.h"
#include "engine/core/cDelegate.h"

#include <map>
#include <string>

// Properties by name, case-sensitive and in byte order. Every window keeps one for its
// attributes and the configuration store one for all keys. Reads and writes go through
// GetEntry, so even reading an unknown name leaves an empty entry behind; entries are never
// removed while the map lives.
class PropertyMap
{
public:
    using Entries = std::map<std::string, PropertyEntry>;

    // The entry of the name, created empty when there is none.
    PropertyEntry& GetEntry(const std::string& name) { return m_entries[name]; }

    // The entry of the name, or null; creates nothing.
    PropertyEntry* FindEntry(const std::string& name);

    void SetText(const std::string& name, const std::string& text) { GetEntry(name).SetText(text); }
    const std::string& GetText(const std::string& name) { return GetEntry(name).GetText(); }

    // Binds the name to an owner's getter and setter (T = std::string, int or bool); either
    // may be empty. A value already set under the name is handed to the setter at once.
    template <class T>
    void BindFunctions(
        const std::string& name, const cSharedPtr<cDelegate<T&>>& getter, const cSharedPtr<cDelegate<T const&>>& setter)
    {
        GetEntry(name).Bind(cSharedPtr<PropertyValue>(new PropertyFunctions<T>(getter, setter)));
    }

    // Binds the name to a variable of the owner (T = bool, int or float), which must outlive
    // the map's entry. A value already set under the name is parsed into it at once.
    template <class T>
    void BindValue(const std::string& name, T* variable)
    {
        GetEntry(name).Bind(cSharedPtr<PropertyValue>(new PropertyValueModifier<T>(variable)));
    }

    const Entries& GetEntries() const { return m_entries; }

private:
    Entries m_entries;
};
