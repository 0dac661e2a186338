#include "engine/render/DeviceObject.h"

#include <algorithm>

namespace {

// Never destroyed: the singleton registry deletes the render manager, whose objects leave this
// list, after the process's other statics are gone.
std::vector<DeviceObject*>& Registry()
{
    static auto* registry = new std::vector<DeviceObject*>();
    return *registry;
}

bool IsRegistered(DeviceObject* object)
{
    const auto& registry = Registry();
    return std::find(registry.begin(), registry.end(), object) != registry.end();
}

unsigned long long g_next_registration = 1;

} // namespace

void DeviceObject::Register()
{
    m_registration = g_next_registration++;
    Registry().push_back(this);
}

DeviceObject::DeviceObject()
{
    Register();
}

DeviceObject::DeviceObject(const DeviceObject&)
{
    Register();
}

template <class Notify>
void DeviceObject::NotifyAll(Notify notify)
{
    struct Entry {
        DeviceObject* object;
        unsigned long long registration;
    };
    std::vector<Entry> snapshot;
    snapshot.reserve(Registry().size());
    for (DeviceObject* object : Registry())
        snapshot.push_back({ object, object->m_registration });
    for (const Entry& entry : snapshot) {
        // Only a registered object may be looked at: the others are gone.
        if (IsRegistered(entry.object) && entry.object->m_registration == entry.registration)
            notify(entry.object);
    }
}

DeviceObject::~DeviceObject()
{
    auto& registry = Registry();
    auto it = std::find(registry.begin(), registry.end(), this);
    if (it != registry.end())
        registry.erase(it);
}

void DeviceObject::NotifyDeviceLost()
{
    NotifyAll([](DeviceObject* object) { object->OnDeviceLost(); });
}

void DeviceObject::NotifyDeviceRestore()
{
    NotifyAll([](DeviceObject* object) { object->OnDeviceRestore(); });
}

const std::vector<DeviceObject*>& DeviceObject::GetRegistry()
{
    return Registry();
}
