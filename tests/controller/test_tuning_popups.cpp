// Qt Quick tests of the apply, exception and failure pop-ups and the tuning tab bar (qml/tst_*.qml),
// against the real tree and common models of a tuning controller on a simulated PC.
#include "ControllerRig.h"
#include "QuickRigSetup.h"
#include "QuickSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>

#include <memory>

// What the QML tests ask of the simulated PC and the handlers behind the models.
class TuningRig : public QObject {
    Q_OBJECT
public:
    TuningRig()
        : m_rig(std::make_unique<tmtest::ControllerRig>())
    {
        m_rig->start();
    }

    // The changes the handlers report at the next check: a processor change in a restart group or not,
    // an immediate memory change, an alert on the processor change, a processor change that breaks a rule.
    Q_INVOKABLE void prepare(bool cpuRestart, bool withMemory, bool withAlert, bool withException)
    {
        CompData ppt = tmtest::ControllerRig::ppt(cpuRestart);
        ppt.strCompCurrentUnit = ppt.strCompSelectedUnit = QStringLiteral("W");
        ppt.valCurrent = 142;
        ppt.valSelected = 88;
        ppt.bShowAlertSymbol = withAlert;
        ppt.strAlertString = withAlert ? QStringLiteral("Below the processor's rated limit") : QString();
        // A name too long for its column: it wraps instead of losing its end.
        CompData voltage = tmtest::changeRow(5011, 5010, false, QStringLiteral("Maximum Frequency / High Temperature Band Voltage"));
        voltage.valCurrent = 1.25;
        voltage.valSelected = 1.3125;
        voltage.strCompCurrentUnit = voltage.strCompSelectedUnit = QStringLiteral("V");
        voltage.varValues = 1;
        if (withException) {
            ppt.bException = true;
            ppt.strExceptionString = QStringLiteral("PPT Limit must not be below TDC Limit.");
        }
        m_rig->cpuChanges({ ppt, voltage });
        CompData clock = tmtest::ControllerRig::memoryClock();
        clock.valCurrent = 4800;
        clock.valSelected = 6000;
        clock.strCompCurrentUnit = clock.strCompSelectedUnit = QStringLiteral("MT/s");
        m_rig->ramChanges(withMemory ? QList<CompData> { clock } : QList<CompData> {});
    }
    // Makes the processor's writes fail (the library answers "invalid argument").
    Q_INVOKABLE void failProcessorWrites(bool fail)
    {
        m_rig->hw.record().setOperationStatus("SetPPT", fail ? 5 : 0);
        m_rig->hw.record().setOperationStatus("SetOverclockCPUVoltage", fail ? 5 : 0);
    }
    Q_INVOKABLE bool todoWritten() const { return m_rig->fileExists(QStringLiteral("TodoTQ.json")); }
    Q_INVOKABLE int restartCount() const { return plat::restartCount(); }
    Q_INVOKABLE void reset()
    {
        failProcessorWrites(false);
        m_rig->tree.handleClearApplyDataModel();
        m_rig->model()->setISelectedTuningPage(0);
        m_rig->model()->setBComponentModified(false);
    }
    Q_INVOKABLE bool screenshot(QQuickItem* item, const QString& name) const
    {
        return item && tmtest::grabToPng(item->window(), tmtest::screenshotPath(name));
    }

private:
    std::unique_ptr<tmtest::ControllerRig> m_rig;
};

class Setup : public QuickRigSetup {
public:
    Setup()
        : QuickRigSetup(QStringLiteral("tuningRig"), [] { return std::make_unique<TuningRig>(); })
    {
    }
};

QUICK_TEST_MAIN_WITH_SETUP(test_tuning_popups, Setup)

#include "test_tuning_popups.moc"
