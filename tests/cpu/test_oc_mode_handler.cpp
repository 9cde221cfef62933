// The operating-mode handler on a simulated PC: the modes on offer and in force, the advanced controls
// with their bounds, validation with its alerts and exceptions, the writes of an apply and of the
// firmware setting, stock values, records, discard and reset.
#include "LabelTable.h"
#include "ProcessorRig.h"

#include <QSignalSpy>
#include <QtTest>

#include <nlohmann/json.hpp>

using tmtest::ProcessorRig;
using tmtest::SimulatedHardware;

namespace {

// A QtTest row can hand its JSON text straight in. Malformed text makes nlohmann's parse throw, so
// a typo in a patch stops the test before a rig exists.
std::string profileWith(const char* patch)
{
    return SimulatedHardware::profileWith("default.json", nlohmann::json::parse(patch));
}

// Keeps the model's order, so the comparisons with a QStringList check the sequence of the
// controls as well as their names.
QStringList namesOf(const QList<AdvancedOcModel*>& controls)
{
    QStringList names;
    for (const AdvancedOcModel* control : controls)
        names << control->getStrCompName();
    return names;
}

// Returns the first match. ID 3020 occurs once per active CCD, so for it the answer is the first
// CCD's optimizer. A mode that lacks the control gives nullptr, and most callers dereference the
// result at once, so they may ask only for controls the mode offers.
AdvancedOcModel* controlOf(OcModel& model, int mode, int id)
{
    for (AdvancedOcModel* control : model.controlsOf(mode))
        if (control->getIConfigID() == id)
            return control;
    return nullptr;
}

// Drops the handler's return code and starts from an empty group, so the rows come from this one
// call. Tests that need the code, such as the one expecting -1, call validateTuningChanges
// themselves.
CompDataGroup validated(OcModelHandler& handler)
{
    CompDataGroup group;
    handler.validateTuningChanges(group);
    return group;
}

// The handler's view is advanced and the user chose `mode` with these tuning values.
void choose(ProcessorRig& rig, int mode, const QList<std::pair<int, int>>& values = {}, bool advanced = true)
{
    // The view comes first because validation reads a choice differently in the two views: the
    // basic one judges a mode by its own limits, the advanced one by the values typed here.
    rig.oc().handleHardwareViewChanged(2, advanced ? 1 : 0);
    rig.ocModel().setITuningOcModeVal(mode);
    // Each mode has its own control object even for a shared ID, so 3009 of QBX and 3009 of QBX
    // Advanced hold separate values. The lookup by mode puts the value on the chosen mode's
    // control only.
    for (const auto& [id, value] : values)
        controlOf(rig.ocModel(), mode, id)->setVarCompTuningVal(value);
}

// Puts the processor in QBX at this PPT, at once, and lets the handler see it.
void qbxInForce(ProcessorRig& rig, int pptW = 200)
{
    // Asking for the handler creates it if it does not exist yet. Here it must exist before the
    // write, so that it sees the machine go from Default to QBX while running.
    rig.oc();
    rig.sdk.setValueByID(3009, pptW, WriteTargetImmediate);
    rig.tick();
    // The write above is itself recorded. Clearing the record last leaves rig.calls() with nothing
    // but what the step under test wrote.
    rig.hw.record().clear();
}

// QBX in force when the program starts: what a restart or an earlier run of the program left.
void qbxInForceAtTheStart(ProcessorRig& rig)
{
    // Written before the first rig.oc(), so the handler finds QBX already in force when it is
    // created. Swapping the two lines would turn this into qbxInForce.
    rig.sdk.setValueByID(3009, 200, WriteTargetImmediate);
    rig.oc();
    rig.tick();
    rig.hw.record().clear();
}

// Starts in mid-sentence on purpose: the expected alert is a mode name, a space and this text, as
// in "QBX is dependent on ...".
const QString kQbxNote = QStringLiteral(
    "is dependent on Write QBX to BIOS setting, changes will be applied on-the-fly but may not be preserved "
    "after a system restart. To ensure applied values persist even after a reboot, turn ON the Write QBX to "
    "BIOS feature in the Settings page.");

} // namespace

// QtTest runs each slot as a test, and one with a _data partner once per row. The tests build
// their own ProcessorRig, so settings, faults and recorded calls do not carry over. The usual
// course is to bring a mode into force, clear the record, choose, validate, apply, and then
// compare the recorded writes as text.
class OcModeHandlerTest : public QObject {
    Q_OBJECT
private slots:
    // ---- modes and controls

    void defaultMachineOffersEveryModeWithItsControls()
    {
        ProcessorRig rig;
        OcModel& model = rig.ocModel();
        // This is the order on the page, not numeric order: Default, 3004, stands before Eco Mode,
        // 3003. The names compared next follow the same positions.
        QCOMPARE(model.modeIds(), (QList<int> { 3004, 3003, 3005, 3006, 3007, 3008 }));
        QCOMPARE(model.getOcModeObjTuningSwitchList()->listStrSwitchCompName(),
            (QStringList { "Default", "Eco Mode", "Valmor Spec", "QBX", "QBX Advanced", "Manual" }));
        QCOMPARE(model.currentMode(), 3004);
        QCOMPARE(model.getITuningOcModeVal(), 3004);
        QCOMPARE(model.getStrCurrentOcModeVal(), QStringLiteral("Default"));
        // Hardware number 2 is the one this handler answers for. The later calls with 4 check that
        // it turns other hardware away.
        QVERIFY(rig.oc().isHardwareSupported(2));
        QVERIFY(!rig.oc().isHardwareSupported(4));

        // The family-C part limits its CPU currents, not the package's.
        QCOMPARE(namesOf(model.controlsOf(3006)), (QStringList { "PPT", "TDC (CPU)", "EDC (CPU)" }));
        // QBX Advanced repeats the three limits of QBX and adds its extras. The two optimizers are
        // separate controls that share ID 3020 and differ by CCD.
        QCOMPARE(namesOf(model.controlsOf(3007)),
            (QStringList { "PPT", "TDC (CPU)", "EDC (CPU)", "Boost Override CPU", "Boost Override GPU",
                "QBX Scalar", "CCD Frequency Optimizer 0", "CCD Frequency Optimizer 1" }));
        AdvancedOcModel* preset = controlOf(model, 3003, 3016);
        QVERIFY(preset);
        QCOMPARE(preset->getIControlType(), 5);
        QCOMPARE(preset->getListOfTexts(), (QStringList { "65 W", "105 W" }));
        // The effective limits are in whole watts and amperes, while the recorded writes carry a
        // thousand times that: 230 here appears as 230000 in SetPPT.
        QCOMPARE(rig.oc().effectiveLimits()[OcModelHandler::Ppt], 230);
        QCOMPARE(rig.oc().effectiveLimits()[OcModelHandler::Edc], 225);
    }

    void limitBoundsFollowSpecCeilingAndBoard_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("specShown");
        QTest::addColumn<QList<int>>("specPpt"); // minimum, maximum
        QTest::addColumn<QList<int>>("qbxPpt");
        // Valmor Spec ends at 162 W and QBX begins one watt higher, at 163, so a PPT value belongs
        // to one mode or the other.
        QTest::newRow("spec below the ceiling")
            << "{}" << 20 << true << QList<int> { 35, 162 } << QList<int> { 163, 230 };
        // With the spec limit equal to the ceiling of 250 W, Valmor Spec stops one short at 249
        // and QBX starts one above at 251, up to the board's 300. The 250 itself falls in neither
        // range.
        QTest::newRow("spec at the ceiling, board above it")
            << R"({"processor": {"limits": {"pptW": 300, "pptCeilingW": 250, "specPptW": 250}}})" << 20
            << true << QList<int> { 35, 249 } << QList<int> { 251, 300 };
        // One above the spec limit would be 231, more than the board's 230. The lower bound is
        // held at the maximum, which leaves QBX the single value 230 instead of an inverted range.
        QTest::newRow("spec and board at the ceiling")
            << R"({"processor": {"limits": {"specPptW": 230}}})" << 20 << true << QList<int> { 35, 229 }
            << QList<int> { 230, 230 };
        // The Valmor Spec control still exists here, but hidden and unsupported with both bounds
        // 0. QBX then has no spec limit to start above and goes down to 35.
        QTest::newRow("type 17 without Valmor Spec")
            << "{}" << 17 << false << QList<int> { 0, 0 } << QList<int> { 35, 230 };
        // The ceiling is 230 W, so the lower bound is 230 / 2 = 115.
        QTest::newRow("type 12 without Valmor Spec: half the ceiling")
            << "{}" << 12 << false << QList<int> { 0, 0 } << QList<int> { 115, 230 };
    }
    void limitBoundsFollowSpecCeilingAndBoard()
    {
        QFETCH(QString, patch);
        QFETCH(int, type);
        QFETCH(bool, specShown);
        QFETCH(QList<int>, specPpt);
        QFETCH(QList<int>, qbxPpt);
        // The pointer from qPrintable lives only until the end of this full expression. That is
        // enough, because profileWith parses the text and returns a string of its own within it.
        ProcessorRig rig(profileWith(qPrintable(patch)), type);
        const AdvancedOcModel* spec = controlOf(rig.ocModel(), 3005, 3009);
        const AdvancedOcModel* qbx = controlOf(rig.ocModel(), 3006, 3009);
        const AdvancedOcModel* advanced = controlOf(rig.ocModel(), 3007, 3009);
        // A failed QVERIFY returns from the test, so the lines below never dereference a null
        // control.
        QVERIFY(spec && qbx && advanced);
        QCOMPARE(spec->getBCompVisible(), specShown);
        QCOMPARE(spec->getBCompSupported(), specShown);
        QCOMPARE((QList<int> { spec->getICompMinimumVal(), spec->getICompMaximumVal() }), specPpt);
        QCOMPARE((QList<int> { qbx->getICompMinimumVal(), qbx->getICompMaximumVal() }), qbxPpt);
        // QBX Advanced takes the same PPT range as QBX in each row; a change to one mode's bounds
        // has to reach the other.
        QCOMPARE((QList<int> { advanced->getICompMinimumVal(), advanced->getICompMaximumVal() }), qbxPpt);
    }

    void socCurrentsOnlyWhereTheBoardLimitsThem()
    {
        ProcessorRig soc("default.json", 18);
        QVERIFY(controlOf(soc.ocModel(), 3006, 3013));
        QVERIFY(controlOf(soc.ocModel(), 3006, 3015));
        // A maximum of 0 would mean a control that exists without a usable limit, so presence
        // alone is not enough.
        QVERIFY(controlOf(soc.ocModel(), 3006, 3013)->getICompMaximumVal() > 0);
        // Type 20 describes the SOC currents too, but has no board limit for them: no control writes 0 A.
        ProcessorRig other;
        QVERIFY(!controlOf(other.ocModel(), 3005, 3013));
        QVERIFY(!controlOf(other.ocModel(), 3006, 3015));
    }

    void oneOptimizerPerActiveCcd()
    {
        // The third mask is 0, which leaves CCD 2 without cores. It must get no optimizer, while
        // the CCDs after it keep their own numbers.
        ProcessorRig rig(
            SimulatedHardware::profileWith("four-ccd.json",
                nlohmann::json::parse(
                    R"({"processor": {"fusedCoreMasks": [255, 255, 0, 255], "stabilityFloors": null}})")),
            22);
        QList<int> ccds;
        QStringList names;
        for (const AdvancedOcModel* control : rig.ocModel().controlsOf(3007)) {
            // The QBX Advanced list also holds the limits and boost controls, which belong to no
            // single CCD.
            if (control->getIConfigID() != 3020)
                continue;
            ccds << control->getICCDIndex();
            names << control->getStrCompName();
        }
        // CCD 3 stays 3 and is not renumbered to 2. The index, the name on the page and
        // getActiveCcdList must agree on this.
        QCOMPARE(ccds, (QList<int> { 0, 1, 3 }));
        QCOMPARE(names.last(), QStringLiteral("CCD Frequency Optimizer 3"));
        QCOMPARE(rig.oc().getActiveCcdList(), (QList<int> { 0, 1, 3 }));
    }

    void ecoPresetNeedsAChoiceOfPresets()
    {
        // With only the value 2 left beside 0 there is nothing to choose between. The mode stays
        // on offer without a preset control, and 2, the 105 W preset, counts as selected.
        ProcessorRig rig(profileWith(R"({"processor": {"componentDetails": {"81": {"values": [0, 2]}}}})"));
        QVERIFY(rig.ocModel().modeIds().contains(3003));
        QVERIFY(rig.ocModel().controlsOf(3003).isEmpty());
        QVERIFY(!rig.ocModel().ecoPresetFlag());
        QVERIFY(rig.oc().defaultEcoPreset105W());
        QCOMPARE(rig.oc().getSelectedEcoPreset(), 2);
    }

    void ecoIsLeftOutButOtherUntunableModesAreGreyed()
    {
        // The patch cuts the modes down in two ways: Eco Mode's component is marked as not
        // tunable, and the capability word leaves the processor without the QBX modes and Manual.
        ProcessorRig rig(profileWith(R"({"processor": {"ocCapability": "0x10",
            "componentDetails": {"81": {"isTunable": false}}}, "faults": {"hwplat": {"operations": {"bios.65": 5}}}})"));
        OcModel& model = rig.ocModel();
        QCOMPARE(model.modeIds(), (QList<int> { 3004, 3005, 3006, 3007, 3008 }));
        const OcModeSwitchListModel* switchList = model.getOcModeObjTuningSwitchList();
        QCOMPARE(switchList->listISwitchCompIndex(), (QList<int> { 3004, 3005, 3006, 3007, 3008 }));
        // The switch lists run in parallel with the index list: position 0 is Default, 1 is Valmor
        // Spec, and the three false entries are QBX, QBX Advanced and Manual. An entry added to
        // one list needs a partner in the others.
        QCOMPARE(switchList->listBSwitchVisible(), (QList<bool> { true, true, false, false, false }));
        QCOMPARE(switchList->listBSwitchEnabled(), (QList<bool> { true, true, false, false, false }));
        QCOMPARE(
            switchList->listBSwitchCompTuningSupported(), (QList<bool> { true, true, false, false, false }));
        QVERIFY(!model.mode(3006).available);
        // Eco Mode is missing from modeIds, yet asking for it by ID still gives an answer, which
        // says that it is not available.
        QVERIFY(!model.mode(3003).available);
    }

    void modeWordDecoding_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("eco");
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing set") << 0x1 << false << 3004;
        // Several bits can be set at once, so the order of the checks decides. The rows pin it
        // pair by pair: Eco Mode's own reading, then QBX (0x4), Valmor Spec (0x40), QBX Advanced
        // (0x8), Manual (0x2), and Default when none applies.
        QTest::newRow("Eco Mode's own reading wins") << 0x4 << true << 3003;
        QTest::newRow("QBX over Valmor Spec") << (0x4 | 0x40) << false << 3006;
        QTest::newRow("Valmor Spec over QBX Advanced") << (0x40 | 0x8) << false << 3005;
        QTest::newRow("QBX Advanced over Manual") << (0x8 | 0x2) << false << 3007;
        QTest::newRow("Manual") << 0x2 << false << 3008;
        // Eco Mode is taken only from the separate reading passed as the second argument, so a
        // word of 0x20 without it decodes to Default.
        QTest::newRow("preset bits alone are not Eco Mode") << 0x20 << false << 3004;
    }
    void modeWordDecoding()
    {
        QFETCH(int, word);
        QFETCH(bool, eco);
        QFETCH(int, mode);
        ProcessorRig rig;
        QCOMPARE(rig.oc().decodeMode(word, eco), mode);
    }

    void refreshFollowsTheModeAndValuesInForce()
    {
        ProcessorRig rig;
        QSignalSpy current(&rig.oc(), &OcModelHandler::notifyCurrentOCModeChanged);
        qbxInForce(rig);
        QCOMPARE(rig.ocModel().currentMode(), 3006);
        // Looks at the last signal rather than at a count, so further notifications before it
        // would not fail the test.
        QCOMPARE(current.last().at(0).toInt(), 3006);
        const AdvancedOcModel* ppt = controlOf(rig.ocModel(), 3006, 3009);
        QCOMPARE(ppt->getVarCompCurrentVal().toInt(), 200);
        QCOMPARE(ppt->getStrCompCurrentVal(), QStringLiteral("200"));
        QCOMPARE(namesOf(rig.ocModel().getAdvancedOcModeModelCurrent()).first(), QStringLiteral("PPT"));
        // The chosen side stays the user's.
        QCOMPARE(rig.ocModel().getITuningOcModeVal(), 3004);
    }

    // ---- validation

    void changeToQbxWithoutFirmwareWritesAlerts_data()
    {
        QTest::addColumn<bool>("writeQbxToBios");
        QTest::addColumn<QString>("alert");
        // The note warns that the change will not outlast a restart, so it belongs only to the
        // case where the firmware does not follow.
        QTest::newRow("off") << false << QStringLiteral("QBX ") + kQbxNote;
        QTest::newRow("on") << true << QString();
    }
    void changeToQbxWithoutFirmwareWritesAlerts()
    {
        QFETCH(bool, writeQbxToBios);
        QFETCH(QString, alert);
        ProcessorRig rig;
        // Set before the validation, which reads the setting to decide on the alert.
        rig.settings.writeQbxToBios = writeQbxToBios;
        // (The basic view's QBX, at the board's own limits, would be Default on this board.)
        choose(rig, 3006, { { 3009, 200 } });
        const CompDataGroup group = validated(rig.oc());
        QCOMPARE(group.iHandlerConfigID, 3000);
        QCOMPARE(group.strHardwareName, QStringLiteral("CPU - ") + ProcessorRig::kProcessorName);
        // One row for the mode and one for the PPT, which differs from its current value at 200.
        // The mode row comes first.
        QCOMPARE(group.listCompData.size(), 2);
        const CompData& row = group.listCompData.first();
        QCOMPARE(row.iConfigID, 3002);
        QCOMPARE(row.iGroupConfigID, 3001);
        QCOMPARE(row.valCurrent.toString(), QStringLiteral("Default"));
        QCOMPARE(row.valSelected.toString(), QStringLiteral("QBX"));
        // The visible texts are names, while varValues carries the IDs in the same order: the mode
        // in force, then the chosen one.
        QCOMPARE(row.varValues.toList(), (QVariantList { 3004, 3006 }));
        QCOMPARE(row.strAlertString, alert);
        QCOMPARE(row.bShowAlertSymbol, !alert.isEmpty());
    }

    void leavingQbxForDefaultNamesDefault()
    {
        ProcessorRig rig;
        qbxInForce(rig);
        choose(rig, 3004);
        const CompDataGroup group = validated(rig.oc());
        // The alert names the mode being entered, not the one being left, so going from QBX to
        // Default must start with "Default".
        QCOMPARE(group.listCompData.first().strAlertString, QStringLiteral("Default ") + kQbxNote);
    }

    void enteringManualSuggestsWhatToSetFirst_data()
    {
        QTest::addColumn<bool>("frequency");
        QTest::addColumn<bool>("voltage");
        QTest::addColumn<QString>("alert");
        QTest::newRow("nothing touched") << false << false
                                         << "Consider setting Core Frequency and Peak Core(s) Voltage before "
                                            "engaging Manual mode";
        QTest::newRow("frequency touched")
            << true << false << "Consider setting Peak Core(s) Voltage before engaging Manual mode";
        QTest::newRow("voltage touched")
            << false << true << "Consider setting Core Frequency before engaging Manual mode";
        QTest::newRow("both touched") << true << true << QString();
    }
    void enteringManualSuggestsWhatToSetFirst()
    {
        QFETCH(bool, frequency);
        QFETCH(bool, voltage);
        QFETCH(QString, alert);
        ProcessorRig rig;
        choose(rig, 3008);
        // The touched flags stand for the user having used the frequency and voltage controls. The
        // alert names just those whose flag is still false, and with both true there is no alert.
        rig.ocModel().setBCorefreqTouched(frequency);
        rig.ocModel().setBVoltageTouched(voltage);
        const CompDataGroup group = validated(rig.oc());
        // Entering Manual gives the mode row alone, so the suggestion has to hang on that row.
        QCOMPARE(group.listCompData.size(), 1);
        QCOMPARE(group.listCompData.first().strAlertString, alert);
    }

    void ecoOnTheRestartFamilyNeedsARestartAndNoAlert()
    {
        ProcessorRig rig("default.json", 12);
        choose(rig, 3003);
        const CompDataGroup group = validated(rig.oc());
        QCOMPARE(group.listCompData.size(), 1);
        // On type 12 the restart is announced by the row's own flag; neither an alert text nor its
        // symbol goes with it.
        QVERIFY(group.listCompData.first().bRestartReq);
        QVERIFY(group.listCompData.first().strAlertString.isEmpty());
        QVERIFY(!group.listCompData.first().bShowAlertSymbol);
    }

    void exceptions_data()
    {
        // A family-C type 20 limits its CPU currents; without the family flags the package's TDC and EDC
        // make up the lists.
        QTest::addColumn<QString>("patch");
        QTest::addColumn<bool>("familyFlags");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<int>("mode");
        // Flat because a QtTest column needs one registered type. The test pairs the numbers up
        // again, so 3009, 88, 3010, 75 means PPT 88 and TDC 75.
        QTest::addColumn<QList<int>>("values"); // pairs of ID and tuning value
        QTest::addColumn<QString>("exception");
        // No value is typed, so the QBX controls still hold the default limits, and choosing the
        // mode would change nothing but its name.
        QTest::newRow("QBX at the default limits")
            << "{}" << true << 20 << true << 3006 << QList<int> {}
            << "Surgeboost (QBX) Parameter values are same as 'Default' Control Mode";
        // These are the very limits a switch to Default writes: 230 W, 160 A and 225 A. All three
        // have to be given for the sets to match.
        QTest::newRow("Valmor Spec at the default limits")
            << "{}" << false << 20 << true << 3005 << QList<int> { 3009, 230, 3010, 160, 3011, 225 }
            << "Valmor Spec Parameter values are same as 'Default' Control Mode";
        QTest::newRow("QBX at the 65 W preset")
            << "{}" << false << 20 << true << 3006 << QList<int> { 3009, 88, 3010, 75, 3011, 150 }
            << "The default values of Surgeboost (QBX) Parameter values are "
               "same as Eco-Mode.";
        // The patch moves the 105 W preset up to 230/160/225, the values QBX stands for in the
        // basic view. They collide without anything typed, and the message adds the way out
        // through Advanced Mode.
        QTest::newRow("QBX in the basic view at a preset")
            << R"({"processor": {"ecoPresets": {"105W": {"pptW": 230, "tdcA": 160, "edcA": 225}}}})" << false
            << 20 << false << 3006 << QList<int> {}
            << "The default values of Surgeboost (QBX) Parameter values are same as Eco-Mode. To use custom "
               "Surgeboost (QBX) values, switch to Advanced Mode.";
        // The same collision for Valmor Spec, this time with the 65 W preset moved to that mode's
        // own 162/120/170.
        QTest::newRow("Valmor Spec in the basic view at a preset")
            << R"({"processor": {"ecoPresets": {"65W": {"pptW": 162, "tdcA": 120, "edcA": 170}}}})" << false
            << 20 << false << 3005 << QList<int> {}
            << "The default values of Valmor Spec Parameter values are same as Eco-Mode. To use custom "
               "Valmor "
               "Spec values, switch to Advanced Mode.";
        // The GPU override of 50 does not help on type 17: CPU boost 0 with scalar 1 is enough for
        // the exception. The next row gives the same values to type 18, where they are valid.
        QTest::newRow("type 17: CPU boost 0 and scalar 1, whatever the GPU override")
            << "{}" << true << 17 << true << 3007 << QList<int> { 3017, 0, 3018, 50, 3019, 1 }
            << "QBX Advanced Control mode does not support Boost Override CPU set to zero and QBX scalar set "
               "to "
               "one at the same time";
        QTest::newRow("type 18: a GPU override keeps it valid")
            << "{}" << true << 18 << true << 3007 << QList<int> { 3017, 0, 3018, 50, 3019, 1 } << QString();
        // On type 18 all three must be neutral together, and the message then names both
        // overrides.
        QTest::newRow("type 18: both overrides 0 and scalar 1")
            << "{}" << true << 18 << true << 3007 << QList<int> { 3017, 0, 3018, 0, 3019, 1 }
            << "QBX Advanced Control mode does not support Boost Override CPU & GPU set to zero and QBX "
               "scalar "
               "set to one at the same time";
    }
    void exceptions()
    {
        QFETCH(QString, patch);
        QFETCH(bool, familyFlags);
        QFETCH(int, type);
        QFETCH(bool, advanced);
        QFETCH(int, mode);
        QFETCH(QList<int>, values);
        QFETCH(QString, exception);
        ProcessorClass facts = tmtest::processorOfType(type);
        // Without the family flags the handler works with the package's TDC and EDC, IDs 3010 and
        // 3011, which the rows comparing whole sets of limits rely on.
        if (!familyFlags)
            facts = tmtest::typeOnly(type);
        ProcessorRig rig(profileWith(qPrintable(patch)), facts);
        QList<std::pair<int, int>> pairs;
        // Stops before an ID without a value, so an odd number at the end of a row's list is
        // ignored and not read past the end.
        for (qsizetype i = 0; i + 1 < values.size(); i += 2)
            pairs.append({ values.at(i), values.at(i + 1) });
        choose(rig, mode, pairs, advanced);
        const CompDataGroup group = validated(rig.oc());
        if (exception.isEmpty()) {
            // No exception expected does not mean no rows: the ordinary change rows may be there,
            // but none may be marked.
            for (const CompData& row : group.listCompData)
                QVERIFY(!row.bException);
            return;
        }
        // An exception takes the place of the ordinary rows. Only the mode row remains, carrying
        // the reason, even where several values were changed.
        QCOMPARE(group.listCompData.size(), 1);
        const CompData& row = group.listCompData.first();
        QVERIFY(row.bException);
        QCOMPARE(row.iConfigID, 3002);
        QCOMPARE(row.strCompConfigName, LabelTable::name(mode));
        QCOMPARE(row.strExceptionString, exception);
    }

    void aModeInForceWithExceptionValuesBlocksNothing()
    {
        // QBX Advanced in force through a CCD optimizer, with the CPU boost at 0 and the scalar at 1.
        ProcessorRig rig("default.json", 17);
        rig.oc();
        // The value 50 on an optimizer is enough to bring QBX Advanced into force, while boost and
        // scalar keep the combination that validation refuses for a new choice.
        QCOMPARE(rig.sdk.setListValueByID(3020, VoltageSetting { 50, 1, 0 }, WriteTargetImmediate), 0);
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3007);
        rig.oc().handleHardwareViewChanged(2, 1);
        // Discarding copies the state in force to the chosen side, so both sides agree, the
        // refused combination included.
        rig.oc().discardTuning(2);
        CompDataGroup group;
        // With nothing changed the answer is -1 and an empty group. Reporting the exception here
        // would block applying changes that have nothing to do with this mode.
        QCOMPARE(rig.oc().validateTuningChanges(group), -1);
        QVERIFY(group.listCompData.isEmpty());
    }

    // ---- apply

    void qbxPptGoesWhereTheSettingSays_data()
    {
        QTest::addColumn<bool>("writeQbxToBios");
        QTest::addColumn<QStringList>("writes");
        // The chosen 200 W is written as 200000, first to the processor and then to the firmware.
        // The lists are compared in order, so swapping the two writes would fail.
        QTest::newRow("on: processor and firmware")
            << true << QStringList { "cpu0(200000,0)", "bios(200000)" };
        QTest::newRow("off: processor only") << false << QStringList { "cpu0(200000,0)" };
    }
    void qbxPptGoesWhereTheSettingSays()
    {
        QFETCH(bool, writeQbxToBios);
        QFETCH(QStringList, writes);
        ProcessorRig rig;
        rig.settings.writeQbxToBios = writeQbxToBios;
        choose(rig, 3006, { { 3009, 200 } });
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        QCOMPARE(rig.calls("SetPPT"), writes);
        // Rows that were written leave the selection; what remains after an apply is what failed.
        QVERIFY(rig.selection.isEmpty());
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3006);
    }

    void leavingQbxAdvancedPutsItsExtrasBack()
    {
        ProcessorRig rig;
        rig.oc();
        // Raising the CPU boost alone is enough for the refresh to report QBX Advanced.
        rig.sdk.setValueByID(3017, 100, WriteTargetImmediate);
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3007);
        rig.hw.record().clear();
        choose(rig, 3004);
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        // The stock scalar is 1, not 0. It is written even though this test raised only the CPU
        // boost.
        QCOMPARE(rig.calls("SetQBXScalarValue"), QStringList { "cpu0(1,0)" });
        QCOMPARE(rig.calls("SetAutoOverClockingCPU"), QStringList { "cpu0(0,0)" });
        // Already 0: the GPU boost and the optimizers have nothing to put back.
        QVERIFY(rig.calls("SetAutoOverClockingGPU").isEmpty());
        QVERIFY(rig.calls("SetPerCCDFrequencyOptimizer").isEmpty());
        // After the extras the limits of Default follow, so leaving the mode also restores the
        // PPT.
        QCOMPARE(rig.calls("SetPPT"), QStringList { "cpu0(230000,0)" });
        QCOMPARE(rig.ocModel().currentMode(), 3004);
    }

    // A CCD's frequency optimizer in force keeps QBX Advanced in force: leaving it puts that CCD's back on
    // the fly too, and with the firmware following every CCD's in both places.
    void leavingQbxAdvancedPutsItsOptimizersBack_data()
    {
        QTest::addColumn<bool>("writeQbxToBios");
        QTest::addColumn<QStringList>("writes");
        // The first number is the value, now 0 in place of the 50 set below. The other two echo
        // the last members of the VoltageSetting that brought the mode into force, so the write
        // reaches the same optimizer.
        QTest::newRow("firmware not following: the CCD in force")
            << false << QStringList { "cpu0(0,1,1)" };
        QTest::newRow("firmware following: every CCD, both places")
            << true << QStringList { "cpu0(0,0,0)", "bios(0,0,0)", "cpu0(0,0,0)", "bios(0,0,0)" };
    }
    void leavingQbxAdvancedPutsItsOptimizersBack()
    {
        QFETCH(bool, writeQbxToBios);
        QFETCH(QStringList, writes);
        ProcessorRig rig;
        rig.settings.writeQbxToBios = writeQbxToBios;
        rig.oc();
        QCOMPARE(rig.sdk.setListValueByID(3020, VoltageSetting { 50, 1, 1 }, WriteTargetImmediate), 0);
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3007);
        rig.hw.record().clear();
        choose(rig, 3004);
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        QCOMPARE(rig.calls("SetPerCCDFrequencyOptimizer"), writes);
        // The tick reads the processor again. Had the optimizer kept its 50, the mode would come
        // back as QBX Advanced.
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3004);
    }

    void leavingEcoSwitchesThePresetOff()
    {
        ProcessorRig rig;
        rig.oc();
        rig.sdk.setValueByID(3016, 1, WriteTargetImmediate);
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3003);
        rig.hw.record().clear();
        choose(rig, 3004);
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        // Preset 1 was in force, and one write of 0 switches it off; the mode follows without
        // waiting for a tick.
        QCOMPARE(rig.calls("SetEcoMode"), QStringList { "cpu0(0)" });
        QCOMPARE(rig.ocModel().currentMode(), 3004);
    }

    void leavingManualSwitchesItOffAndFreesProchot()
    {
        ProcessorRig rig;
        rig.oc();
        // A manual setting written straight to the processor is what brings Manual into force
        // here; the handler learns of it at the tick.
        rig.sdk.setValueByID(5003, 5000, WriteTargetImmediate);
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3008);
        rig.hw.record().clear();
        // Set after Manual is in force, so the check at the end shows that the apply cleared it
        // and not an earlier refresh.
        rig.settings.prochotButtonDisabled = true;
        choose(rig, 3006, {}, false);
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        QCOMPARE(rig.calls("DisableOverclocking"), QStringList { "cpu0(1)" });
        QVERIFY(!rig.settings.prochotButtonDisabled);
    }

    void defaultWritesTheEffectiveLimits()
    {
        ProcessorRig rig;
        qbxInForce(rig);
        choose(rig, 3004);
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        QCOMPARE(rig.calls("SetPPT"), QStringList { "cpu0(230000,0)" });
        QCOMPARE(rig.calls("SetTDC"), QStringList { "cpu0(160000,0)" });
        QCOMPARE(rig.calls("SetEDC"), QStringList { "cpu0(225000,0)" });
        // This processor has no board limit for the SOC currents, so Default must leave them alone
        // instead of writing a 0.
        QVERIFY(rig.calls("SetTDCSOC").isEmpty());
        QCOMPARE(rig.ocModel().currentMode(), 3004);
    }

    void defaultLimitsReportTheFirstFailedWrite()
    {
        ProcessorRig rig;
        rig.oc();
        // Only the TDC write, between PPT and EDC, is made to fail. EDC must still be written, and
        // the 5 of the failure must not be lost to the success that follows it.
        rig.hw.record().setOperationStatus("SetTDC", 5);
        QCOMPARE(rig.oc().writeDefaultLimits(false), 5);
        QCOMPARE(rig.calls("SetEDC"), QStringList { "cpu0(225000,0)" });
        rig.hw.record().clearFaults();
        QCOMPARE(rig.oc().writeDefaultLimits(true), 0);
    }

    void defaultLimitsAreKnownWithoutTheAdvancedControls()
    {
        // Without the boost-overdrive feature there are no advanced controls, but leaving a mode for Default
        // still writes the board's limits, never an unknown one.
        ProcessorRig rig(profileWith(R"({"processor": {"qbxSupported": false}})"));
        QVERIFY(rig.ocModel().controlsOf(3006).isEmpty());
        // With false the limits go to the processor alone, so the check below expects a single
        // cpu0 entry and none for the firmware.
        QCOMPARE(rig.oc().writeDefaultLimits(false), 0);
        QCOMPARE(rig.calls("SetPPT"), QStringList { "cpu0(230000,0)" });
    }

    void aFailedRowStaysWhenALaterOneSucceeds()
    {
        ProcessorRig rig;
        // Makes three rows: the mode, PPT and TDC (CPU). Only the PPT write is made to fail below.
        choose(rig, 3006, { { 3009, 200 }, { 3012, 150 } });
        rig.hw.record().setOperationStatus("SetPPT", 5);
        // The return code is 0 although one row failed, so a caller has to look at the remaining
        // selection to learn what was not written.
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc())), 0);
        QCOMPARE(rig.selection.size(), 1);
        QCOMPARE(rig.selection.first().listCompData.size(), 1);
        QCOMPARE(rig.selection.first().listCompData.first().iConfigID, 3009);
        QCOMPARE(rig.calls("SetTDCVDD").size(), 1);
    }

    void applyWithoutTheProcessorWritesNothingAndKeepsTheValuesInForce()
    {
        ProcessorRig rig;
        qbxInForceAtTheStart(rig);
        choose(rig, 3004);
        rig.selection = { validated(rig.oc()) };
        // The first flag says whether the processor takes part in the apply, the second whether a
        // restart follows. With the first false, the selected rows must have no effect.
        QCOMPARE(rig.oc().apply(rig.selection, false, false), 0);
        QVERIFY(rig.calls("SetPPT").isEmpty());
        ImportHardwareEntry state;
        QCOMPARE(rig.oc().exportStateRecords(state, false), 0);
        const QList<TuningRecord> records = state.listGroups.first().listRecords;
        // The mode record leads and the values of that mode follow. Both must show QBX at 200 W as
        // in force, not the Default that was chosen but left out.
        QCOMPARE(records.first().iConfigID, 3002);
        QCOMPARE(records.first().value.toInt(), 3006);
        QCOMPARE(records.at(1).iConfigID, 3009);
        QCOMPARE(records.at(1).value.toInt(), 200);
    }

    void aRestartWithoutFirmwareWritesLeavesTheStateFileToIt()
    {
        ProcessorRig rig("default.json", 17);
        choose(rig, 3006, { { 3009, 200 } });
        // The last argument announces a restart. Nothing is written now, yet the rows count as
        // done because the exported state carries them over.
        QCOMPARE(rig.apply(rig.oc(), validated(rig.oc()), true), 0);
        QVERIFY(rig.calls("SetPPT").isEmpty());
        QVERIFY(rig.selection.isEmpty());
        ImportHardwareEntry state;
        rig.oc().exportStateRecords(state, false);
        QCOMPARE(state.listGroups.first().listRecords.first().value.toInt(), 3006);
    }

    // The to-do file of a restart holds what the apply leaves in force: the values its question showed for
    // the mode it took (in the basic view the mode's own), else those in force, never a value the page holds
    // unapplied.
    void theToDoHoldsWhatTheApplyLeavesInForce()
    {
        ProcessorRig rig;
        qbxInForceAtTheStart(rig);
        // Reads the PPT the way a restart would find it, from freshly exported records. The -1 for
        // a missing record cannot be mistaken for a real limit.
        const auto toDoPpt = [&rig] {
            ImportHardwareEntry state;
            rig.oc().exportStateRecords(state, false);
            const TuningRecord* ppt = importedvalues::lastRecord(state.listGroups.first().listRecords, 3009);
            return ppt ? ppt->value.toInt() : -1;
        };
        choose(rig, 3006, { { 3009, 200 } }, false);
        const CompDataGroup basic = validated(rig.oc());
        QCOMPARE(basic.listCompData.size(), 1);
        // The page holds 200, but in the basic view QBX stands for its own limit, so the row and
        // the later state record both say 230.
        QCOMPARE(basic.listCompData.first().valSelected.toUInt(), 230u);
        QCOMPARE(rig.apply(rig.oc(), basic, true), 0);
        QCOMPARE(toDoPpt(), 230);

        // A value typed and left out of the apply stays out of its restart, and the question before it stays
        // confirmed.
        choose(rig, 3006, { { 3009, 180 } });
        rig.selection.clear();
        // An empty selection applies nothing and answers -1. The typed 180 must not slip into the
        // records, which keep the 230 confirmed before.
        QCOMPARE(rig.oc().apply(rig.selection, true, true), -1);
        QCOMPARE(toDoPpt(), 230);
    }

    // In the basic view a mode of limits stands for the most it allows: on a board whose own limits are the
    // platform's, QBX is Default and choosing it changes nothing; Valmor Spec keeps lower limits.
    void theBasicViewsQbxAtTheBoardsLimitsIsDefault()
    {
        ProcessorRig rig("default.json", 18);
        rig.oc();
        choose(rig, 3006, {}, false);
        QVERIFY(validated(rig.oc()).listCompData.isEmpty());
        choose(rig, 3005, {}, false);
        QCOMPARE(validated(rig.oc()).listCompData.first().iConfigID, 3002);
    }

    void enteringEcoWhenThePresetIsAlreadyThereFails()
    {
        ProcessorRig rig;
        rig.oc();
        choose(rig, 3003, {}, false);
        const CompDataGroup group = validated(rig.oc());
        // The preset appears behind the handler's back before the apply.
        rig.sdk.setValueByID(3016, 1, WriteTargetImmediate);
        // Refreshes the SDK's data without a tick of the rig, so the group validated above is out
        // of date when the apply uses it.
        rig.sdk.updateAllCPUData();
        QCOMPARE(rig.apply(rig.oc(), group), -1);
        // The mode row stays in the selection, as any failed row does, so the failure can be
        // shown.
        QCOMPARE(rig.selection.first().listCompData.first().iConfigID, 3002);
    }

    // ---- the firmware setting

    void writeQbxToBiosChangeRewritesTheFirmware_data()
    {
        QTest::addColumn<bool>("newValue");
        QTest::addColumn<QStringList>("ppt");
        // The processor holds 200 W throughout. Switching the setting on copies that to the
        // firmware; switching it off writes the default 230 there. Neither may touch the
        // processor, so no cpu0 entry is expected.
        QTest::newRow("on: the firmware takes the values in force") << true << QStringList { "bios(200000)" };
        QTest::newRow("off: the firmware goes back to the defaults")
            << false << QStringList { "bios(230000)" };
    }
    void writeQbxToBiosChangeRewritesTheFirmware()
    {
        QFETCH(bool, newValue);
        QFETCH(QStringList, ppt);
        ProcessorRig rig;
        qbxInForce(rig);
        // The stored setting must still hold the opposite value, because the handler compares it
        // with its argument and does nothing when they agree.
        rig.settings.writeQbxToBios = !newValue;
        rig.oc().handleWriteQBXToBIOSChanged(newValue);
        QCOMPARE(rig.calls("SetPPT"), ppt);
        QVERIFY(rig.calls("SetPPT").size() == 1);

        // The settings still answer the value in force: nothing to do.
        rig.hw.record().clear();
        rig.settings.writeQbxToBios = newValue;
        rig.oc().handleWriteQBXToBIOSChanged(newValue);
        QVERIFY(rig.calls("SetPPT").isEmpty());
    }

    // ---- stock, discard, reset, persistence

    void stockValuesLeaveQbxAdvancedAndWriteTheDefaultsEverywhere()
    {
        ProcessorRig rig;
        rig.oc();
        // A scalar other than its stock 1 counts as QBX Advanced in force, so the stock values
        // have extras to put back.
        rig.sdk.setValueByID(3019, 4, WriteTargetImmediate);
        rig.tick();
        rig.hw.record().clear();
        CompDataGroup group;
        // Here -1 with an empty group is the good outcome: the defaults were written at once and
        // no row is left to confirm.
        QCOMPARE(rig.oc().readStockValues(2, group), -1);
        QVERIFY(group.listCompData.isEmpty());
        QCOMPARE(rig.calls("SetQBXScalarValue"), (QStringList { "cpu0(1,0)", "bios(1)" }));
        // Two CCDs, each written to the processor and to the firmware: 2 x 2 = 4.
        QCOMPARE(rig.calls("SetPerCCDFrequencyOptimizer").size(), 4);
        QCOMPARE(rig.calls("SetPPT"), (QStringList { "cpu0(230000,0)", "bios(230000)" }));
        QCOMPARE(rig.ocModel().currentMode(), 3004);

        rig.hw.record().setOperationStatus("SetPPT", 5);
        CompDataGroup failed;
        rig.oc().readStockValues(2, failed);
        // When a write fails, the group is no longer empty and a single row reports it.
        QCOMPARE(failed.listCompData.size(), 1);
    }

    void discardAndResetBringTheChoicesBack()
    {
        ProcessorRig rig;
        choose(rig, 3006, { { 3009, 200 } });
        rig.ocModel().setBCorefreqTouched(true);
        // Default is in force, so discarding drops QBX and the 200 W, and the touched flags go
        // with them.
        QCOMPARE(rig.oc().discardTuning(2), 0);
        QCOMPARE(rig.ocModel().getITuningOcModeVal(), 3004);
        QCOMPARE(controlOf(rig.ocModel(), 3006, 3009)->getVarCompTuningVal().toInt(), 230);
        QVERIFY(!rig.ocModel().coreFreqTouched());

        qbxInForce(rig);
        rig.oc().discardTuning(2);
        // The same call now gives a different answer, because QBX at 200 W is in force: discarding
        // goes back to the machine's state, while the reset below goes to stock whatever is in
        // force.
        QCOMPARE(rig.ocModel().getITuningOcModeVal(), 3006);
        QCOMPARE(controlOf(rig.ocModel(), 3006, 3009)->getVarCompTuningVal().toInt(), 200);
        QCOMPARE(rig.oc().resetTuningToStock(2), 0);
        QCOMPARE(rig.ocModel().getITuningOcModeVal(), 3004);
        QCOMPARE(controlOf(rig.ocModel(), 3006, 3009)->getVarCompTuningVal().toInt(), 230);
        // The stock tuning value of the CPU boost is 100, although leaving the mode writes 0 to
        // the processor. The two are different things and must not be merged.
        QCOMPARE(controlOf(rig.ocModel(), 3007, 3017)->getVarCompTuningVal().toInt(), 100);
        QCOMPARE(rig.oc().resetTuningToStock(4), -1);
    }

    void persistenceStateByModeAndSetting_data()
    {
        QTest::addColumn<int>("setup"); // 0 Default, 1 QBX, 2 Eco, 3 Manual
        QTest::addColumn<bool>("writeQbxToBios");
        QTest::addColumn<int>("state");
        // The states run from 0 for Default, through 1 for a mode the firmware does not hold, to 2
        // for one it does.
        QTest::newRow("Default") << 0 << true << 0;
        QTest::newRow("QBX, firmware not following") << 1 << false << 1;
        QTest::newRow("QBX, firmware following") << 1 << true << 2;
        QTest::newRow("Eco Mode, firmware not following") << 2 << false << 1;
        // Manual stays at 1 even with the setting on, since the setting concerns QBX and does not
        // carry Manual into the firmware.
        QTest::newRow("Manual") << 3 << true << 1;
    }
    void persistenceStateByModeAndSetting()
    {
        QFETCH(int, setup);
        QFETCH(bool, writeQbxToBios);
        QFETCH(int, state);
        ProcessorRig rig;
        rig.oc();
        if (setup == 1)
            rig.sdk.setValueByID(3009, 200, WriteTargetImmediate);
        else if (setup == 2)
            rig.sdk.setValueByID(3016, 2, WriteTargetImmediate);
        else if (setup == 3)
            rig.sdk.setValueByID(5003, 5000, WriteTargetImmediate);
        rig.tick();
        rig.settings.writeQbxToBios = writeQbxToBios;
        QCOMPARE(rig.oc().getPersistenceState(2), state);
        // Hardware this handler does not answer for counts as having nothing to persist.
        QCOMPARE(rig.oc().getPersistenceState(4), 0);
    }

    // ---- records

    void profileRecordsRoundTrip()
    {
        ProcessorRig rig;
        choose(rig, 3007, { { 3009, 200 }, { 3017, 50 } });
        ImportHardwareEntry entry;
        QCOMPARE(rig.oc().exportTuningRecords(entry), 0);
        QCOMPARE(entry.iConfigID, 3000);
        const QList<TuningRecord> records = entry.listGroups.first().listRecords;
        QCOMPARE(records.first().iConfigID, 3002);
        // The view travels as the last record. An import needs it because the basic view would
        // ignore the typed values.
        QCOMPARE(records.last().iConfigID, 1010);
        QVERIFY(records.last().bViewState);
        // Both optimizers travel as one list.
        const auto optimizers = std::find_if(
            records.begin(), records.end(), [](const TuningRecord& r) { return r.iConfigID == 3020; });
        QCOMPARE(optimizers->iValueKind, 5);
        QCOMPARE(optimizers->value.toList().size(), 2);

        // Clears the choices first, so the values checked at the end can only have come from the
        // records.
        rig.oc().resetTuningToStock(2);
        QCOMPARE(rig.oc().checkImportRecords(entry), 0);
        QVERIFY(entry.isSupported());
        QCOMPARE(rig.oc().importTuningRecords(entry), 0);
        QCOMPARE(rig.ocModel().getITuningOcModeVal(), 3007);
        QCOMPARE(controlOf(rig.ocModel(), 3007, 3009)->getVarCompTuningVal().toInt(), 200);
        QCOMPARE(controlOf(rig.ocModel(), 3007, 3017)->getVarCompTuningVal().toInt(), 50);
    }

    void importedModeThisProcessorLacksBecomesDefault()
    {
        // This capability word leaves QBX out, so the record for 3006 below names a mode the
        // processor does not offer.
        ProcessorRig rig(profileWith(R"({"processor": {"ocCapability": "0x10"}})"));
        ImportHardwareEntry entry;
        entry.iConfigID = 3000;
        TuningRecordGroup group;
        TuningRecord mode;
        mode.iConfigID = 3002;
        mode.value = 3006;
        group.listRecords = { mode };
        entry.listGroups = { group };
        // The check answers 0 because the entry belongs to this handler. The verdict on a single
        // record is in its bSupported flag.
        QCOMPARE(rig.oc().checkImportRecords(entry), 0);
        QVERIFY(!entry.listGroups.first().listRecords.first().bSupported);
        // Starts from a mode other than Default, so that ending on 3004 proves that the import
        // changed it.
        rig.ocModel().setITuningOcModeVal(3005);
        QCOMPARE(rig.oc().importTuningRecords(entry), 0);
        QCOMPARE(rig.ocModel().getITuningOcModeVal(), 3004);

        ImportHardwareEntry foreign;
        // An entry with another handler's ID is refused as a whole, with -1 from both calls.
        foreign.iConfigID = 5000;
        QCOMPARE(rig.oc().importTuningRecords(foreign), -1);
        QCOMPARE(rig.oc().checkImportRecords(foreign), -1);
    }

    void optimizerListMustFitTheActiveCcds()
    {
        ProcessorRig rig;
        ImportHardwareEntry entry;
        entry.iConfigID = 3000;
        TuningRecordGroup group;
        TuningRecord mode;
        mode.iConfigID = 3002;
        mode.value = 3007;
        TuningRecord optimizers;
        optimizers.iConfigID = 3020;
        // Three values for two active CCDs. Taking the first two could give a CCD a value meant
        // for another, so the whole list is refused.
        optimizers.value = QVariantList { 10, 20, 30 };
        group.listRecords = { mode, optimizers };
        entry.listGroups = { group };
        QCOMPARE(rig.oc().checkImportRecords(entry), 0);
        QVERIFY(!entry.listGroups.first().listRecords.at(1).bSupported);
        rig.oc().handleHardwareViewChanged(2, 1);
        rig.oc().importTuningRecords(entry);
        // The control keeps its 100, which is none of the offered 10, 20 and 30.
        QCOMPARE(controlOf(rig.ocModel(), 3007, 3020)->getVarCompTuningVal().toInt(), 100);
    }

    void stateRecordsWriteAtOnceOnImport()
    {
        ProcessorRig rig;
        qbxInForceAtTheStart(rig);
        ImportHardwareEntry state;
        QCOMPARE(rig.oc().exportStateRecords(state, true), 0);
        // A restart later the limits are back at stock; the state file puts them back at once.
        rig.oc().writeDefaultLimits(false);
        rig.hw.record().clear();
        QCOMPARE(rig.oc().importStateRecords(state), 0);
        QCOMPARE(rig.calls("SetPPT"), QStringList { "cpu0(200000,0)" });
        rig.tick();
        QCOMPARE(rig.ocModel().currentMode(), 3006);

        // With the firmware following and nothing chosen, there is nothing to keep.
        rig.settings.writeQbxToBios = true;
        ImportHardwareEntry none;
        rig.oc().exportStateRecords(none, false);
        // The group is still there with no records in it, so importing it below must succeed and
        // write nothing.
        QVERIFY(none.listGroups.first().listRecords.isEmpty());
        rig.hw.record().clear();
        QCOMPARE(rig.oc().importStateRecords(none), 0);
        QVERIFY(rig.hw.callNames().filter(QStringLiteral("Set")).isEmpty());
    }

    // The import tree says of every record whether it will be written: a value of a control that the
    // profile's mode does not offer has nowhere to go and shows as not importable, with the reason.
    void recordsOfControlsTheModeLacksAreNotImportable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("id");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("note"); // empty: importable
        // The control decides, not the odd value: this processor's QBX has the CPU currents, 3012
        // and up, and not the package's 3010 and 3011.
        QTest::newRow("TDC -5 in QBX")
            << 3006 << 3010 << QVariant(-5) << QStringLiteral("QBX does not offer this control.");
        QTest::newRow("EDC of text in QBX") << 3006 << 3011 << QVariant(QStringLiteral("abc"))
                                            << QStringLiteral("QBX does not offer this control.");
        QTest::newRow("PPT in Default")
            << 3004 << 3009 << QVariant(180) << QStringLiteral("Default does not offer this control.");
        // The -1 is only a marker of this table; the test replaces it with the text "QBX" as the
        // value of the mode record.
        QTest::newRow("a mode of text")
            << -1 << 3009 << QVariant(180)
            << QStringLiteral("The profile's mode is not one this processor offers, so "
                              "nothing takes this value.");
        QTest::newRow("PPT in QBX") << 3006 << 3009 << QVariant(180) << QString();
    }
    void recordsOfControlsTheModeLacksAreNotImportable()
    {
        QFETCH(int, mode);
        QFETCH(int, id);
        QFETCH(QVariant, value);
        QFETCH(QString, note);
        ProcessorRig rig;
        rig.oc().handleHardwareViewChanged(2, 1);
        ImportHardwareEntry entry;
        entry.iConfigID = 3000;
        TuningRecord modeRecord;
        modeRecord.iConfigID = 3002;
        modeRecord.value = mode < 0 ? QVariant(QStringLiteral("QBX")) : QVariant(mode);
        TuningRecord control;
        control.iConfigID = id;
        control.value = value;
        entry.listGroups = { TuningRecordGroup { QString(), 2, { modeRecord, control } } };
        // The check writes its verdicts into the entry it is given. Working on a copy lets the
        // import below start from unmarked records and judge them by itself.
        ImportHardwareEntry checked = entry;
        QCOMPARE(rig.oc().checkImportRecords(checked), 0);
        const TuningRecord& verdict = checked.listGroups.first().listRecords.at(1);
        QCOMPARE(verdict.strImportNote, note);
        QCOMPARE(verdict.bSupported, note.isEmpty());

        // What the apply writes is what the tree promised: the PPT of QBX, nothing of the rest.
        QCOMPARE(rig.oc().importTuningRecords(entry), 0);
        rig.hw.record().clear();
        rig.apply(rig.oc(), validated(rig.oc()));
        // Looks for the one write of 180 W instead of comparing the whole list, so a row fails
        // only if the tree's verdict and the apply disagree about that value.
        QCOMPARE(rig.calls("SetPPT").contains(QStringLiteral("cpu0(180000,0)")), note.isEmpty());
        QVERIFY(rig.calls("SetTDCVDD").filter(QStringLiteral("-")).isEmpty());
    }

    // A state file's mode is restored only where the processor offers it, as an import would take it.
    void stateFileModeNeedsTheModeOnOffer_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("QBX where it is offered")
            << QStringLiteral("{}") << QVariant(3006) << QStringList { "cpu0(200000,0)" };
        QTest::newRow("QBX where it is not") << QStringLiteral(R"({"processor": {"ocCapability": "0x10"}})")
                                             << QVariant(3006) << QStringList();
        QTest::newRow("a mode no processor has") << QStringLiteral("{}") << QVariant(3099) << QStringList();
        QTest::newRow("a mode of text")
            << QStringLiteral("{}") << QVariant(QStringLiteral("QBX")) << QStringList();
    }
    void stateFileModeNeedsTheModeOnOffer()
    {
        QFETCH(QString, patch);
        QFETCH(QVariant, mode);
        QFETCH(QStringList, written);
        ProcessorRig rig(profileWith(patch.toUtf8().constData()));
        rig.oc();
        ImportHardwareEntry state;
        state.iConfigID = 3000;
        TuningRecord modeRecord;
        modeRecord.iConfigID = 3002;
        modeRecord.value = mode;
        TuningRecord ppt;
        ppt.iConfigID = 3009;
        ppt.value = 200;
        state.listGroups = { TuningRecordGroup { QString(), 2, { modeRecord, ppt } } };
        // Remembered so that a refused mode can be shown to leave the user's choice alone, unlike
        // a profile import, which falls back to Default.
        const int before = rig.ocModel().getITuningOcModeVal();
        // A mode that cannot be restored is no error: the import answers 0 in all four rows, and
        // only the recorded writes tell them apart.
        QCOMPARE(rig.oc().importStateRecords(state), 0);
        QCOMPARE(rig.calls("SetPPT"), written);
        if (written.isEmpty()) {
            // Covers every setter and not just the PPT, since a refused mode must not bring in its
            // values by another route.
            QVERIFY(rig.hw.callNames().filter(QStringLiteral("Set")).isEmpty());
            QCOMPARE(rig.ocModel().getITuningOcModeVal(), before);
        }
    }

    // ---- small operations

    void onlyTheFirstTouchOfAControlIsRecorded()
    {
        ProcessorRig rig;
        AdvancedOcModel* ppt = controlOf(rig.ocModel(), 3006, 3009);
        // The handler drops its connection to this control on the first signal, so later touches
        // no longer reach it.
        ppt->handleCompTouched();
        // The first touch took the connection with it.
        QVERIFY(!QObject::disconnect(
            ppt, &AdvancedOcModel::compTouched, &rig.oc(), &OcModelHandler::handleCompTouched));
        // QObject::disconnect returns true only if a connection was there. This shows that
        // controls are connected to begin with and that the touch above removed only its own.
        QVERIFY(QObject::disconnect(controlOf(rig.ocModel(), 3006, 3012), &AdvancedOcModel::compTouched,
            &rig.oc(), &OcModelHandler::handleCompTouched));
    }

    void manualOffAlsoSwitchesOldGraphicsOff_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("writes");
        // The second call, with argument 2, is the one that switches the graphics part off. Type 8
        // needs both calls and type 20 only the first.
        QTest::newRow("type 8") << 8 << QStringList { "cpu0(1)", "cpu0(2)" };
        QTest::newRow("type 20") << 20 << QStringList { "cpu0(1)" };
    }
    void manualOffAlsoSwitchesOldGraphicsOff()
    {
        QFETCH(int, type);
        QFETCH(QStringList, writes);
        ProcessorRig rig("default.json", type);
        // Set beforehand so that the last check sees it cleared: after the return to Default, a
        // new entry into Manual has to suggest the voltage again.
        rig.ocModel().setBVoltageTouched(true);
        rig.ocModel().setSystemManualToDefaultState();
        QCOMPARE(rig.calls("DisableOverclocking"), writes);
        QVERIFY(!rig.ocModel().voltageTouched());
    }

    void systemPageChoicesAreForwarded()
    {
        ProcessorRig rig;
        QSignalSpy tuning(&rig.oc(), &OcModelHandler::notifyTuningOCModeChanged);
        QSignalSpy system(&rig.oc(), &OcModelHandler::notifySystemTuningOCModeSelectedChanged);
        rig.oc().setTuningOcMode(3006);
        QCOMPARE(rig.oc().getTuningOcMode(), 3006);
        QCOMPARE(tuning.count(), 1);
        // The argument is a position in the list of modes, not an ID. Counting from 0, position 5
        // of 3004, 3003, 3005, 3006, 3007, 3008 is 3008, and the signal must carry that ID.
        rig.ocModel().handleSystemTuningOCModeSelectedVal(5);
        QCOMPARE(system.last().at(0).toInt(), 3008);
        QVERIFY(rig.oc().isFeatureSupported());
    }

    void expandedStatesAreKeptInThePreferences()
    {
        ProcessorRig rig;
        // The first argument selects the page and with it the preferences key: 1 is stored under
        // 1001 and 2 under 1002.
        rig.oc().setControlExpandedState(1, 2, false, false);
        rig.oc().setControlExpandedState(2, 2, false, false);
        QCOMPARE(rig.preferences->getValue("1001", "1010").toBool(), false);
        QCOMPARE(rig.preferences->getValue("1002", "1010").toBool(), false);
        // Starts as true, so the false found afterwards must have been filled in by the call.
        bool expanded = true;
        QCOMPARE(rig.oc().getControlExpandedState(1, 2, expanded, false), 0);
        QVERIFY(!expanded);
        QCOMPARE(rig.oc().getControlExpandedState(2, 2, expanded, false), -1);
        rig.oc().resetExpandedStates(2, 2, 2);
        QVERIFY(!rig.ocModel().getBIsOcModeControlProfileExpanded());

        // A new start reads the Dashboard's state back; the Workspace panel starts open.
        rig.ocHandler.reset();
        QVERIFY(!rig.ocModel().getBIsOcModeControlMetricsExpanded());
        QVERIFY(rig.ocModel().getBIsOcModeControlTuningExpanded());
    }
};

// Runs on a QCoreApplication without a display, which suffices because these tests use the handler
// and its models without any QML page.
QTEST_GUILESS_MAIN(OcModeHandlerTest)
#include "test_oc_mode_handler.moc"
