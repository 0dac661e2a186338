#pragma once

#include "engine/core/cDelegate.h"
#include "engine/core/cSharedPtr.h"

#include <map>
#include <string>

class XmlNode;

namespace GameFramework {

class GameState;

// The base of the game object: prepares the GUI (view size, language, fonts, texts) from the
// start-up file "game_init\game_init" and runs the one current top-level state every frame.
class GameBase
{
public:
    using ElementHandler = cSharedPtr<cDelegate<const XmlNode&>>;

    // Selects the default language and registers the "font" handler.
    GameBase();
    GameBase(const GameBase&) = delete;
    GameBase& operator=(const GameBase&) = delete;
    virtual ~GameBase();

    virtual void Init();
    virtual void Update(float dt);
    // Leaves the current state and enters the next; nothing when they are the same.
    virtual void SetCurrentState(GameState* next);

    GameState* GetCurrentState() const { return m_current_state; }
    const std::string& GetUserFolder() const { return m_user_folder; }

protected:
    // A "select" element of type "font": the font resource "name" at index "id", or at the
    // running index without one.
    void OnFontElement(const XmlNode& element);

    std::map<std::string, ElementHandler> m_element_handlers;
    int m_next_font_id { 0 };
    GameState* m_current_state { nullptr };
    std::string m_engine_directory;
    std::string m_user_folder;

private:
    // The language's "select" elements, or the language switches before them.
    void ReadStartupFile();
};

} // namespace GameFramework
