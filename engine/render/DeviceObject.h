#pragma once

#include <vector>

// Anything that keeps resources on the display device and must hear when the display is
// torn down and built again. Every device object is listed, in order of construction, for
// exactly its lifetime; the render system walks the list around a device reset.
class DeviceObject
{
public:
    DeviceObject();
    DeviceObject(const DeviceObject&);
    DeviceObject& operator=(const DeviceObject&) { return *this; }
    virtual ~DeviceObject();

    virtual void OnDeviceLost() {}
    virtual void OnDeviceRestore() {}

    // The two passes of the render system, front to back. Each walks a snapshot of the list,
    // so a notification may create or destroy device objects (a texture rebuilding itself
    // does): objects added meanwhile wait for the next pass, objects destroyed meanwhile are
    // skipped.
    static void NotifyDeviceLost();
    static void NotifyDeviceRestore();

    // The list in registration order, for diagnostics and tests.
    static const std::vector<DeviceObject*>& GetRegistry();

private:
    void Register();
    template <class Notify>
    static void NotifyAll(Notify notify);

    // Tells an object from a later one made at the same address during a pass.
    unsigned long long m_registration { 0 };
};
