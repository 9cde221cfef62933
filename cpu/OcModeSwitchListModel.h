#pragma once

#include "SwitchListModel.h"

#include <QList>

// The operating-mode switch: a switch list whose positions also say whether the mode can be tuned and
// whether the firmware implements it.
class OcModeSwitchListModel : public SwitchListModel {
    Q_OBJECT
    Q_PROPERTY(QList<bool> listBSwitchCompTuningSupported READ listBSwitchCompTuningSupported NOTIFY
            listBSwitchCompTuningSupportedChanged)
    Q_PROPERTY(QList<bool> listBSwitchCompBIOSImpl READ listBSwitchCompBIOSImpl NOTIFY
            listBSwitchCompBIOSImplChanged)

public:
    explicit OcModeSwitchListModel(QObject* parent = nullptr);

    QList<bool> listBSwitchCompTuningSupported() const { return m_listBSwitchCompTuningSupported; }
    QList<bool> listBSwitchCompBIOSImpl() const { return m_listBSwitchCompBIOSImpl; }

    // Like appendSwitch, with the two flags of a mode; emits nothing.
    void appendMode(const SwitchEntry& entry, bool tuningSupported, bool biosImplemented);

signals:
    void listBSwitchCompTuningSupportedChanged();
    void listBSwitchCompBIOSImplChanged();

private:
    QList<bool> m_listBSwitchCompTuningSupported;
    QList<bool> m_listBSwitchCompBIOSImpl;
};
