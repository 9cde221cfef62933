#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// What the core view models ask of their handler. The models keep no hardware knowledge: counts, the CCDs
// that legacy compatibility mode keeps on, hardware writes, preferences and usage logging all go through
// this interface, which CoreModelHandler implements and tests replace.
class CoreModelCallbacks {
public:
    virtual ~CoreModelCallbacks() = default;

    // The processor's CCD count as the handler read it (at least 1 once read).
    virtual int ccdCount() const = 0;
    // The processor's core count as the hardware library reports it.
    virtual int processorCoreCount() const = 0;
    // CCX models in the CCD with that number; 0 for a CCD the tree does not hold.
    virtual int ccxCountOfCcd(int ccd) const = 0;
    // The CCD indexes that stay on under a legacy compatibility mode value (0: every CCD).
    virtual QList<int> ccdsKeptOnByLcm(int lcmValue) const = 0;
    // Writes every CCD's cores on at once; the status of the last write.
    virtual int writeUnparkedState() = 0;
    // A core's tuning on/off state changed; the handler keeps the CCD's and CCX's active counts.
    virtual void tuningCoreEnabledChanged(int ccd, int ccx, bool enabled) = 0;
    // A Dashboard view choice changed; key is the preference key ("1013", "1015", ...).
    virtual void dashboardChoiceChanged(const QString& key, const QVariant& value) = 0;
    virtual void logUserAction(const QString& action) = 0;
    // An apply took this operating mode, written or left for the restart: Manual mode's values go with it.
    virtual void operatingModeConfirmed(int mode, bool waitsForRestart) = 0;
};
