/*
 * Maps sound ids to resource names through a table indexed by the enum's values, so both must keep
 * the same order.
 */
#include "engine/gui/GUISoundManager.h"

std::string GUISoundName(int id)
{
    static const char* const kNames[] = {
        "GUI_SOUND_BUTTON_SELECT",
        "GUI_SOUND_BUTTON_CLICK",
        "GUI_SOUND_CHECK_BOX_SELECT",
        "GUI_SOUND_CHECK_BOX_CLICK",
        "GUI_SOUND_RADIO_BUTTON_SELECT",
        "GUI_SOUND_RADIO_BUTTON_CLICK",
        "GUI_SOUND_SLIDER_TODDLER_SELECT",
        "GUI_SOUND_SLIDER_TODDLER_CLICK",
        "GUI_SOUND_SCROLL_TODDLER_SELECT",
        "GUI_SOUND_SCROLL_TODDLER_CLICK",
        "GUI_SOUND_SCROLL_NAVIGATION_SELECT",
        "GUI_SOUND_SCROLL_NAVIGATION_CLICK",
        "GUI_SOUND_EDIT_BOX_PRINT",
    };
    // Id 0 takes the fallback, which is its own name; negative or too large ids share it.
    return id >= 1 && id <= GUI_SOUND_EDIT_BOX_PRINT ? kNames[id] : kNames[0];
}

void GUISoundManager::Play(int /*id*/)
{}
