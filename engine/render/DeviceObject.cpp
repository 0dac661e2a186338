#include "engine/render/DeviceObject.h"

#include <algorithm>

namespace {

std::vector<DeviceObject*>& Registry()
{
    static std::vector<DeviceObject*> registry;
    return registry;
}

bool IsRegistered(DeviceObject* object)
{
    const auto& registry = Registry();
    return std::find(registry.begin(), registry.end(), object) != registry.end();
}

template <class Notify>
void NotifyAll(Notify notify)
{
    const std::vector<DeviceObject*> snapshot = Registry();
    for (DeviceObject* object : snapshot) {
        if (IsRegistered(object))
            notify(object);
    }
}

} // namespace

DeviceObject::DeviceObject()
{
    Registry().push_back(this);
}

DeviceObject::DeviceObject(const DeviceObject&)
{
    Registry().push_back(this);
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
