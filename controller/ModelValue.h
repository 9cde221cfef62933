#pragma once

// Stores a property's new value and tells whether it changed, so a setter signals only a real change.
template <typename T> bool storeIfChanged(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
