#pragma once

// Something updated by its owner that the render manager keeps a list of. An object is in the
// list exactly once for its lifetime.
class Updatable
{
public:
    Updatable();
    Updatable(const Updatable&);
    Updatable& operator=(const Updatable&) { return *this; }
    virtual ~Updatable();
    virtual void Update() = 0;
};
