/*
 * Implements the card setters with a change signal: the new value goes through one comparison, and
 * a difference is stored before the signal goes out, so a slot that calls the getter already reads
 * the new value.
 */
#include "HardwareData.h"

namespace {
// Stores the value and reports whether it changed, so each setter emits only on a real change.
template <typename T> bool assign(T& member, const T& value)
{
    // Ending here on an equal value also stops two sides that write each other's value back from
    // signalling forever.
    if (member == value)
        return false;
    member = value;
    return true;
}
} // namespace

HardwareData::HardwareData() = default;
HardwareData::~HardwareData() = default;

void HardwareData::setBHardwareSelected(bool value)
{
    if (assign(m_bHardwareSelected, value))
        emit bHardwareSelectedChanged();
}

void HardwareData::setBHardwareModified(bool value)
{
    if (assign(m_bHardwareModified, value))
        emit bHardwareModifiedChanged();
}

void HardwareData::setBHardwareSwapped(bool value)
{
    if (assign(m_bHardwareSwapped, value))
        emit bHardwareSwappedChanged();
}

void HardwareData::setBShowHardwareNotCompatible(const bool& value)
{
    if (assign(m_bShowHardwareNotCompatible, value))
        emit bShowHardwareNotCompatibleChanged();
}

void HardwareData::setIHardwareView(const int& value)
{
    if (assign(m_iHardwareView, value))
        emit iHardwareViewChanged();
}

// A null and an empty QString compare equal, so replacing one by the other emits nothing.
void HardwareData::setStrHardwareNotCompatible(const QString& value)
{
    if (assign(m_strHardwareNotCompatible, value))
        emit strHardwareNotCompatibleChanged();
}
