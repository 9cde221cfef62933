// The operating-mode models on their own: the chosen mode and the switch position in step, the lists by
// view, and the value signals of a control.
#include "OcModel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts the calls that come back from the model, so a test can tell that a request reached the
// owner without any real hardware behind it.
class Owner : public OcModelOwner {
public:
    int pushes = 0;
    void pushSystemManualToDefault() override { ++pushes; }
};

// A model offering these modes, each available and offered, with one control in the QBX list.
struct Fixture {
    // Takes the modes in switch order: the place of an ID in the list becomes its position on the
    // switch.
    explicit Fixture(const QList<int>& modes)
        : model(&owner)
    {
        // Available has to be set before offered, because offering a mode that is not available is
        // ignored, as flagsOfAModeChangeOnlyWhileItIsAvailable shows.
        for (int id : modes) {
            model.setModeAvailable(id, true);
            model.setModeOffered(id, true);
            model.addMode(id);
        }
        // This one control is why the tests expect a list of size 1 for mode 3006 and an empty one
        // for 3004.
        auto* ppt = new AdvancedOcModel;
        ppt->setIConfigID(3009);
        model.addControl(OcModel::kQbx, ppt);
    }
    // Declared before the model, so it is built first and destroyed last; the model is constructed
    // with its address.
    Owner owner;
    OcModel model;
};

// The order matters, not just the content: 3005 sits at position 2, 3006 at 3 and 3008 at 5, and
// the tests below rely on those positions.
const QList<int> kAllModes { 3004, 3003, 3005, 3006, 3007, 3008 };

} // namespace

class OcModelTest : public QObject {
    Q_OBJECT
private slots:
    void supportedNeedsTwoModes_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<bool>("supported");
        // One mode leaves nothing to switch between, so the limit lies between this row and the
        // next.
        QTest::newRow("only Default") << QList<int> { 3004 } << false;
        QTest::newRow("Default and Manual") << QList<int> { 3004, 3008 } << true;
        QTest::newRow("all six") << kAllModes << true;
    }
    void supportedNeedsTwoModes()
    {
        QFETCH(QList<int>, modes);
        QFETCH(bool, supported);
        Fixture f(modes);
        QCOMPARE(f.model.getBIsOcModeSupported(), supported);
    }

    // Mode and switch position are tied together, so a write to one must not echo back as a second
    // signal from the other.
    void choosingAModeMovesTheSwitchOnceAndOnlyOnce()
    {
        Fixture f(kAllModes);
        QSignalSpy chosen(&f.model, &OcModel::tuningOcModeValChanged);
        QSignalSpy index(&f.model, &OcModel::iOCModeSwitchIndexChanged);
        f.model.setITuningOcModeVal(3008);
        // 3008 is the last of six modes, hence position 5.
        QCOMPARE(f.model.getIOCModeSwitchIndex(), 5);
        QCOMPARE(f.model.getStrTunningOcModeVal(), QStringLiteral("Manual"));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 3008);
        QCOMPARE(index.count(), 1);

        // Neither the mode already chosen nor -1 counts as a new choice: both counts stay at 1 and
        // 3008 remains.
        f.model.setITuningOcModeVal(3008);
        f.model.setITuningOcModeVal(-1);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(index.count(), 1);
        QCOMPARE(f.model.getITuningOcModeVal(), 3008);
    }

    // The opposite direction to the test above: position 3 of kAllModes leads to 3006, with a
    // single signal.
    void movingTheSwitchChoosesTheModeAtThatPosition()
    {
        Fixture f(kAllModes);
        QSignalSpy chosen(&f.model, &OcModel::tuningOcModeValChanged);
        f.model.setIOCModeSwitchIndex(3);
        QCOMPARE(f.model.getITuningOcModeVal(), 3006);
        QCOMPARE(chosen.count(), 1);
        // A position past the list chooses nothing.
        f.model.setIOCModeSwitchIndex(9);
        QCOMPARE(f.model.getITuningOcModeVal(), 3006);
        QCOMPARE(chosen.count(), 1);
    }

    // The name follows the mode ID while the position follows the list. 3006 puts the switch at 1;
    // 3008 is not in the list, so the switch stays at 1 but the name becomes Manual.
    void aModeNotOfferedKeepsThePositionButTakesItsName()
    {
        Fixture f({ 3004, 3006 });
        f.model.setITuningOcModeVal(3006);
        f.model.setITuningOcModeVal(3008);
        QCOMPARE(f.model.getIOCModeSwitchIndex(), 1);
        QCOMPARE(f.model.getStrTunningOcModeVal(), QStringLiteral("Manual"));
    }

    // With two modes the valid positions are 0 and 1, so -1 and 2 are the nearest misses on either
    // side.
    void positionsOutsideTheListHaveNoMode()
    {
        Fixture f({ 3004, 3006 });
        QCOMPARE(f.model.getOcModeValueFromindex(1), 3006);
        QCOMPARE(f.model.getOcModeValueFromindex(-1), -1);
        QCOMPARE(f.model.getOcModeValueFromindex(2), -1);
    }

    // The position asked about is compared with that of Manual, which is -1 when the list lacks
    // 3008. So -1 matches in the first fixture, while in the second only 5 does.
    void manualPositionIsMinusOneWhenManualIsNotOffered()
    {
        Fixture without({ 3004, 3006 });
        QVERIFY(without.model.isSelectedModeManual(-1));
        QVERIFY(!without.model.isSelectedModeManual(1));
        Fixture with(kAllModes);
        QVERIFY(with.model.isSelectedModeManual(5));
        QVERIFY(!with.model.isSelectedModeManual(-1));
    }

    void tuningListOnlyInTheAdvancedView()
    {
        Fixture f(kAllModes);
        // 3006 has a control, yet its list stays empty until the advanced view is on. The spy is
        // attached after this choice, so it counts the view change alone.
        f.model.setITuningOcModeVal(3006);
        QVERIFY(f.model.getAdvancedOcModeModelTuning().isEmpty());
        QSignalSpy list(&f.model, &OcModel::advancedOcModeModelTuningChanged);
        f.model.setAdvancedView(true);
        QCOMPARE(list.count(), 1);
        QCOMPARE(f.model.getAdvancedOcModeModelTuning().size(), 1);
        // Modes without a list, and the mode in force while unset, show none.
        f.model.setITuningOcModeVal(3004);
        QVERIFY(f.model.getAdvancedOcModeModelTuning().isEmpty());
        QVERIFY(f.model.getAdvancedOcModeModelCurrent().isEmpty());
    }

    void modeInForceAnnouncesItsName()
    {
        Fixture f(kAllModes);
        QSignalSpy name(&f.model, &OcModel::notifyOcMode);
        QSignalSpy list(&f.model, &OcModel::advancedOcModeModelCurrentChanged);
        // The name signal carries the text QBX rather than the ID, and the list of the mode in
        // force is filled without the advanced view being turned on.
        f.model.setCurrentMode(3006);
        QCOMPARE(name.count(), 1);
        QCOMPARE(name.at(0).at(0).toString(), QStringLiteral("QBX"));
        QCOMPARE(list.count(), 1);
        QCOMPARE(f.model.getAdvancedOcModeModelCurrent().size(), 1);
        QVERIFY(!f.model.checkSystemManualMode());
        // A repeat and -1 must leave the list alone; the count is read before 3008 is put in
        // force.
        f.model.setCurrentMode(3006);
        f.model.setCurrentMode(-1);
        QCOMPARE(list.count(), 1);
        f.model.setCurrentMode(3008);
        // The answer follows the mode in force: no tuning mode was chosen in this test.
        QVERIFY(f.model.checkSystemManualMode());
    }

    void flagsOfAModeChangeOnlyWhileItIsAvailable()
    {
        Fixture f({ 3004 });
        QSignalSpy offered(&f.model, &OcModel::bTuningOcModeQBXVisibleChanged);
        // 3006 was never made available in this fixture, so the write is dropped, with neither a
        // flag change nor a signal.
        f.model.setModeOffered(3006, true);
        QVERIFY(!f.model.mode(3006).offered);
        QCOMPARE(offered.count(), 0);
        f.model.setModeAvailable(3006, true);
        f.model.setModeOffered(3006, true);
        // Writing the same value again is silent, which keeps the count at 1.
        f.model.setModeOffered(3006, true);
        QVERIFY(f.model.mode(3006).offered);
        QCOMPARE(offered.count(), 1);
    }

    void systemPageChoiceAndManualSwitchOffReachTheOwner()
    {
        Fixture f(kAllModes);
        QSignalSpy system(&f.model, &OcModel::systemTuningOcModeSelectedValChanged);
        // The argument is a switch position, but the signal passes on the mode ID: position 2
        // becomes 3005.
        f.model.handleSystemTuningOCModeSelectedVal(2);
        QCOMPARE(system.count(), 1);
        QCOMPARE(system.at(0).at(0).toInt(), 3005);
        f.model.setSystemManualToDefaultState();
        QCOMPARE(f.owner.pushes, 1);
    }

    void controlValuesSignalOnlyRealChanges()
    {
        AdvancedOcModel control;
        // Set before the spies exist, so 200 is the starting value and its own signal is not
        // counted.
        control.setVarCompTuningVal(200);
        QSignalSpy changed(&control, &AdvancedOcModel::compValChanged);
        QSignalSpy tuning(&control, &AdvancedOcModel::varCompTuningValChanged);
        QSignalSpy current(&control, &AdvancedOcModel::varCompCurrentValChanged);
        control.setVarCompTuningVal(200);
        control.setVarCompTuningVal(200.0); // QML hands numbers over as doubles
        QCOMPARE(changed.count(), 0);
        QCOMPARE(tuning.count(), 0);
        control.setVarCompTuningVal(201);
        control.setVarCompCurrentVal(150);
        // compValChanged covers both values, one signal for 201 and one for 150, while the two
        // specific signals fire once each. It passes the control itself, so a listener shared by
        // several controls can tell which one changed.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).value<AdvancedOcModel*>(), &control);
        QCOMPARE(tuning.count(), 1);
        QCOMPARE(current.count(), 1);

        QSignalSpy touched(&control, &AdvancedOcModel::compTouched);
        // Reports a touch without any value having changed.
        control.handleCompTouched();
        QCOMPARE(touched.count(), 1);
    }

    void controlTakesItsTextsFromTheLabelTable()
    {
        AdvancedOcModel control(
            AdvancedOcModel::kSwitch, { QStringLiteral("65 W"), QStringLiteral("105 W") });
        // The ID brings in the name and unit; the two texts come from the constructor and are
        // still there afterwards.
        control.setIConfigID(3009);
        QCOMPARE(control.getStrCompName(), QStringLiteral("PPT"));
        QCOMPARE(control.getStrCompValueUnit(), QStringLiteral("W"));
        QCOMPARE(control.getIControlType(), 5);
        QCOMPARE(control.getListOfTexts().size(), 2);
    }
};

// Runs with a core application only, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(OcModelTest)
#include "test_oc_model.moc"
