#pragma once

#include "platform/D3D7.h"
#include "platform/DDraw7.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The display drivers, their Direct3D devices and the display modes each device can render
// in, as found at start-up.

struct ModeEntry {
    std::uint32_t width { 0 };
    std::uint32_t height { 0 };
    std::uint32_t bpp { 0 };                          // 16, or 32 for 24- and 32-bit modes
    const platform::DDSURFACEDESC2* desc { nullptr }; // the driver's mode
};

struct DeviceRecord {
    std::vector<std::unique_ptr<ModeEntry>> modes;
    ModeEntry* chosen_mode { nullptr }; // null: windowed at the configured size
    bool full_screen { false };
    platform::GUID guid;
    platform::GUID* guid_ptr { nullptr };
    std::string name;
    std::string description;
    platform::D3DDEVICEDESC7 device_desc;
    bool hardware_rasterization { false };
};

struct DriverRecord {
    virtual ~DriverRecord() = default;

    std::vector<std::unique_ptr<DeviceRecord>> devices;
    DeviceRecord* chosen_device { nullptr };
    platform::GUID guid;
    platform::GUID* guid_ptr { nullptr }; // null for the primary display driver
    std::string description;
    platform::DDCAPS hardware_caps;
    platform::DDCAPS emulation_caps;
    bool renders_windowed { false };
    platform::DEVMODE current_settings;
    std::vector<platform::DDSURFACEDESC2> display_modes; // sorted, largest first
};
