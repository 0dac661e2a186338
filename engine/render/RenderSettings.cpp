/*
 * Holds the one settings object, built with its defaults on first use.
 */
#include "engine/render/RenderSettings.h"

RenderSettings& GetRenderSettings()
{
    static RenderSettings settings;
    return settings;
}
