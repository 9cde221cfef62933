// The processor card's tuning page in Qt Quick on the whole program without its window (ProgramRig, the
// default machine in the advanced view): every kind of edit a person makes on its panels marks the card and
// the title bar's Tuning entry while it is pending, and Apply or Discard clears them (quick/tst_*.qml).
#include "Person.h"

#include "AdvancedOcModel.h"
#include "CCXCoresModel.h"
#include "ChangeRecords.h"
#include "CpuCurveShaperModel.h"
#include "CurveShaperCell.h"
#include "CurveShaperRow.h"
#include "FontSubstitution.h"
#include "Style.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

// What the QML tests ask of the program: the Control Mode in force with nothing left to apply, the changes
// Apply would list, and the answer to Apply's question.
class EditProbe : public QObject {
    Q_OBJECT
public:
    EditProbe(tmtest::ProgramRig& rig, QObject* parent)
        : QObject(parent)
        , m_rig(rig)
    {
    }

    // The Control Mode `mode` in force, with Core Sync as asked where the page offers it, applied as a
    // person applies it; the curve shaper on where asked. Empty once nothing waits to be applied, else what
    // stopped it.
    Q_INVOKABLE QString settle(int mode, bool coreSync, bool curveShaper)
    {
        tmtest::Program& p = *m_rig.program;
        OcModel& modes = *p.modes->model();
        if (modes.getITuningOcModeVal() != mode) {
            if (!tmtest::chooseMode(p, mode))
                return QStringLiteral("the Control Mode switch does not offer %1").arg(mode);
            // QBX the same as Default is refused: its power limits a step below the board's.
            for (AdvancedOcModel* control : modes.getAdvancedOcModeModelTuning())
                if (control->getBCompVisible() && control->getBCompSupported() && control->getIControlType() != 0
                    && control->getIControlType() != 5)
                    control->setVarCompTuningVal(
                        control->getICompMaximumVal() - std::max(control->getICompStepSize(), 1));
        }
        CoreModel& cores = *p.cores->model();
        // Manual holds the voltage it is given; without one the reading it is compared with moves.
        if (cores.bOcManualMode() && cores.bTuningTargetVoltageSupported() && !m_voltageSet) {
            cores.setDTuningTargetVoltage(kVoltage);
            tmtest::markModified(p);
            m_voltageSet = true;
        }
        if (cores.bCoresSyncVisible() && cores.bMirrorAllCoresSpeed() != coreSync) {
            cores.setBMirrorAllCoresSpeed(coreSync);
            tmtest::markModified(p);
        }
        // Without Core Sync the first core runs faster than the others, so Core Sync has a speed to give
        // them.
        const QList<CCXCoresModel*> all = cores.listAllCoresModel();
        if (cores.bCoresSyncVisible() && !coreSync && all.size() > 1
            && all.at(0)->iTuningSpeed() == all.at(1)->iTuningSpeed()) {
            all.at(0)->setITuningSpeed(all.at(1)->iTuningSpeed() + cores.iCoreSpeedStepSize());
            tmtest::markModified(p);
        }
        // The curve shaper on takes an offset other than 0: its last one at its top.
        CpuCurveShaperModel& shaper = *p.curveShaper->model();
        if (shaper.bCurveShaperTuningVisible() && shaper.bTuningCurveShaperEnabled() != curveShaper) {
            shaper.setBTuningCurveShaperEnabled(curveShaper);
            CurveShaperCell* last = nullptr;
            for (CurveShaperRow* row : shaper.listTuningRows())
                for (CurveShaperCell* cell : row->listCells())
                    if (cell->iCellType() == 2)
                        last = cell;
            if (curveShaper && last)
                last->setIOffsetTuning(last->iMax());
            tmtest::markModified(p);
        }
        if (const QString applied = apply(); !applied.isEmpty())
            return applied;
        if (!pending().isEmpty())
            return QStringLiteral("still pending: ") + pending().join(QStringLiteral(", "));
        return {};
    }

    // What the event loop does once a person's edit is done, before the next one: the work the edit left
    // queued runs.
    Q_INVOKABLE void letEditsSettle() { QCoreApplication::sendPostedEvents(); }

    // The changes Apply would list now, every area's.
    Q_INVOKABLE QStringList pending() const
    {
        QStringList rows;
        for (ModelBaseHandler* handler : std::as_const(m_rig.program->handlers))
            rows << tmtest::changeRowNames(*handler);
        return rows;
    }

    // Apply's question, raised as its button raises it, answered with its primary button. None of the
    // edits applied here asks for a restart, which would start the program again under the page.
    Q_INVOKABLE QString apply()
    {
        tmtest::Program& p = *m_rig.program;
        const tmtest::Asked asked = tmtest::pressApplyButton(p);
        if (!asked.question)
            return asked.stopped;
        if (p.controller->handleApplyClicked() != 0)
            return QStringLiteral("the apply failed: ") + p.page().getStrStatusBarMessage();
        if (p.restarts > 0)
            return QStringLiteral("the apply asked for a restart");
        p.tick();
        return {};
    }

private:
    static constexpr double kVoltage = 1.2;
    tmtest::ProgramRig& m_rig;
    bool m_voltageSet = false;
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        Look::installFontSubstitutions();
        Look::registerStyle();
        m_rig = std::make_unique<tmtest::ProgramRig>("default.json", 1);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("probe"), new EditProbe(*m_rig, engine));
    }
    void cleanupTestCase() { m_rig.reset(); }

private:
    std::unique_ptr<tmtest::ProgramRig> m_rig;
};

QUICK_TEST_MAIN_WITH_SETUP(test_processor_edits, Setup)

#include "test_processor_edits.moc"
