#pragma once

#include "FakeSettings.h"
#include "MemoryCompCoupleMode.h"
#include "MemoryCompDetails.h"
#include "MemoryControl.h"
#include "MemoryModelOwner.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace tmtest {

// The handler side of the memory models, for tests of a model alone: settings the test sets, and the
// expanded states the model asked to keep.
class FakeMemoryOwner : public MemoryModelOwner {
public:
    // No settings by default: MHz, no warning before a profile load.
    SettingsAccess* settings = nullptr;
    QList<QPair<int, bool>> saved;

    SettingsAccess* settingsAccess() const override { return settings; }
    void saveControlExpandedStateDashboard(const int& c_iControlID, const bool& c_bValue) override
    {
        saved.append({ c_iControlID, c_bValue });
    }
    QString memoryHardwareName() const override { return QStringLiteral("RAM - 32 GB DDR5"); }
};

// Records the named signals of an object in the order they arrive.
class SignalOrder : public QObject {
public:
    template <typename T>
    SignalOrder(T* object, std::initializer_list<std::pair<void (T::*)(), const char*>> named)
    {
        for (const auto& [signal, name] : named)
            connect(object, signal, this, [this, n = QString::fromLatin1(name)] { names << n; });
    }
    QStringList take() { return std::exchange(names, {}); }
    QStringList names;
};

// A setting as the handler builds it, with the fields the rules look at.
inline MemoryCompDetails* makeItem(int id, int dataType = 1, bool manualChoice = false,
    bool tuningSupported = true, const QVariant& tuning = {})
{
    auto* item = new MemoryCompDetails;
    item->setConfigID(id);
    item->setIDataType(dataType);
    item->setBIsCompManualVisible(manualChoice);
    item->setBTuningSupported(tuningSupported);
    item->setBMetricsSupported(true);
    item->setBMetricsVisible(true);
    item->setBTuningVisible(tuningSupported);
    item->setBTuningEnabled(tuningSupported);
    if (tuning.isValid())
        item->setVarTuningVal(tuning);
    return item;
}

inline MemoryCompCoupleMode* makeCouple(int id)
{
    auto* couple = new MemoryCompCoupleMode;
    couple->setConfigID(id);
    return couple;
}

// A group of the given number holding the objects (it takes them).
inline MemoryControl* makeGroup(int index, const QList<QObject*>& items)
{
    auto* control = new MemoryControl;
    control->setControlIndex(index);
    for (QObject* item : items)
        item->setParent(control);
    control->setListMemoryControl(items);
    return control;
}

} // namespace tmtest
