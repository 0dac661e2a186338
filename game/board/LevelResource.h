#pragma once

#include "engine/gui/GUIFormResource.h"
#include "engine/resources/cResourcePtr.h"
#include "engine/resources/cTypedResource.h"
#include "game/board/LevelData.h"

// "blf": a level file. The record is read on the first reference and emptied on the last
// release, so it stays filled while the play screen holds the level.
class LevelResource final : public cTypedResource<LevelResource>
{
public:
    LevelResource(const std::string& name, const cResourceDataSource& source);
    // The destructor's own Unload: the manager deletes resources without releasing them.
    ~LevelResource() override;

    // The factory registered under the type "blf".

    // False without bytes (silently) or for a file LevelData refuses (logged).
    bool Load() override;
    bool Unload() override;
    // Level files are stored in packs as they are.
    bool CanCompress() override { return false; }
    const char* GetTypeName() const override { return "blf"; }

    const LevelData& GetData() const { return m_data; }
    // The form the level's paths are drawn with; empty without one.
    const cResourcePtr<GUIFormResource>& GetPathForm() const { return m_path_form; }

private:
    LevelData m_data;
    cResourcePtr<GUIFormResource> m_path_form;
};
