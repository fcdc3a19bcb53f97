#pragma once

namespace quenlark {

// Something that recolours itself for the current appearance when told that it changed.
// Objects registered in Common::Views that implement it are reached by notifyAll().
class AppearanceChangeable {
public:
    virtual ~AppearanceChangeable() = default;
    virtual void appearanceChanged() = 0;

    // Calls appearanceChanged() on every registered object that implements this interface, in
    // registry order. Objects that leave the registry or die during the walk are skipped.
    static void notifyAll();
};

} // namespace quenlark
