#pragma once

// Stores a property's new value and emits its change signal, only when the value differs: QML redraws
// only what moved.
template <typename T, typename Emit> bool assignProperty(T& member, const T& value, Emit emitChange)
{
    if (member == value)
        return false;
    member = value;
    emitChange();
    return true;
}
