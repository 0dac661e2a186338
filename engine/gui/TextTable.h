#pragma once

#include "engine/core/NoCopy.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUITextResource.h"
#include "engine/resources/cResourcePtr.h"

#include <string>

// The active language's texts, by id or by section and id. Holds one reference of its text
// resource, so the texts stay loaded while the table lives. Main thread only.
class TextTable : public NoCopy
{
public:
    // Lets go of the resource held so far and holds the handle's with a reference of its own.
    void SetResource(cResourcePtr<GUITextResource>& handle);
    // Ids in any letter case. An id with no text gives the empty string and is entered with it;
    // without a resource every query is empty.
    WString GetText(const std::string& id);
    // The section name is taken exactly as given (sections are stored lower-case); the id in
    // any letter case.
    WString GetSectionText(const std::string& section, const std::string& id);

    GUITextResource* GetResource() const { return m_resource.Get(); }

private:
    cResourcePtr<GUITextResource> m_resource;
};

// The active language's text for the id, from the GUI system's table: empty without a GUI
// system, before its Init, or while the table has no text resource.
WString LocalizedText(const std::string& id);
