// The System card's rules: the tuning-mode switch it offers, the mode it derives from the processor's
// operating mode and the memory-profile mode, what a pick drives in those two areas, the dashboard's
// tuning-mode line and the tiles' expanded states. The two areas and the live gauges are stand-ins here;
// test_system_page runs the same rules against the real areas on the simulated PC.
#include "PreferencesIOHandler.h"
#include "SDKAccessor.h"
#include "SimulatedHardware.h"
#include "StateFileContext.h"
#include "SystemKeyValueModel.h"
#include "SystemModel.h"
#include "SystemModelControlComp.h"
#include "SystemModelHandler.h"
#include "SystemTestSupport.h"
#include "SystemTuningSwitch.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using tmtest::customShownIn;
using tmtest::FakeLiveStatus;
using tmtest::FakeMemoryProfiles;
using tmtest::FakeOcModes;
using tmtest::tuningSwitchOf;

namespace {

// Short names for the memory-profile modes and the processor's operating modes, to keep the data
// rows readable.
constexpr int kOff = memid::kXprfModeOff;
constexpr int kPersistent = memid::kXprfModePersistent;
constexpr int kOnTheFly = memid::kXprfModeOnTheFly;
constexpr int kDefaultOc = SystemModelHandler::kOcModeDefault;
constexpr int kAutoOc = SystemModelHandler::kOcModeAutoOverclock;
constexpr int kManualOc = SystemModelHandler::kOcModeManual;
// An operating mode besides the three above. The rows use it to show that a mode which is neither
// Default nor the automatic one leads to Custom.
constexpr int kQbxOc = 3006;

// The handler over stand-in areas on a simulated PC, which answers only the capability questions, with the
// preferences in its installation folder.
class Rig {
public:
    // Prepares the hardware and the preferences but not the handler, so that a test can still set
    // up the fake areas before calling start().
    explicit Rig(const std::string& profile = "default.json")
        : hw(profile)
    {
        // The hardware is initialised before the accessor is built on its SDK and before its
        // installation folder is used for the preferences.
        hw.initialise();
        accessor = std::make_unique<SDKAccessor>(&hw.sdk());
        context = { QString::fromStdString(hw.installation().dir().string()), QStringLiteral("Test"),
            QStringLiteral("1.0") };
        preferences = std::make_unique<PreferencesIOHandler>(context);
    }

    // Builds the handler and registers it, which is when the mode is derived and the page is
    // filled. Values that should count at start, such as oc.tuning or memory.supported, must be
    // set before this call. The accessors below need it too, since they go through the handler.
    SystemModelHandler& start()
    {
        SystemModelHandler::Collaborators c;
        c.accessor = accessor.get();
        c.preferences = preferences.get();
        c.liveStatus = &live;
        c.ocModes = &oc;
        c.memoryProfiles = &memory;
        c.processorName = QStringLiteral("Valmor Kestrel 9 K960 16-Core Processor");
        c.memoryDescription = QStringLiteral("32 GB DDR5");
        handler = std::make_unique<SystemModelHandler>(c);
        // Kept for the tests to check: 0 after a successful start, -1 when an area is missing.
        status = handler->qmlregister(nullptr);
        return *handler;
    }

    SystemModel& model() const { return *handler->model(); }
    int mode() const { return model().getISystemTuningMode(); }
    SystemTuningSwitchList* switchList() const { return tuningSwitchOf(model()); }
    bool customShown() const { return customShownIn(model()); }
    // The line is the content of the System tile on the dashboard. The cast gives null if that
    // tile holds another type of object.
    SystemKeyValueModel* tuningLine() const
    {
        return qobject_cast<SystemKeyValueModel*>(
            model().dashboardTile(SystemModelControlComp::System)->getObjSystemModelControlComp());
    }
    // What a fresh reader of Preferences.json finds.
    QVariant storedPreference(const QString& section, const QString& key) const
    {
        // A new handler is built on the same context, so a value that rig.preferences merely held
        // in memory would not be found.
        return PreferencesIOHandler(context).getValue(section, key);
    }

    // Members are destroyed in reverse order: the handler goes first, then the fake areas, the
    // preferences, the accessor and finally the hardware. Keep the handler below the objects it is
    // given pointers to.
    tmtest::SimulatedHardware hw;
    std::unique_ptr<SDKAccessor> accessor;
    StateFileContext context;
    std::unique_ptr<PreferencesIOHandler> preferences;
    FakeOcModes oc;
    FakeMemoryProfiles memory;
    FakeLiveStatus live;
    std::unique_ptr<SystemModelHandler> handler;
    // Neither 0 nor -1, so a rig that was not started cannot pass for a result of qmlregister.
    int status = -2;
};

// The modes an area was asked for. The mode it ends in is announced as a pick again, which asks once more
// for the mode already chosen; only which modes were asked for matters.
QSet<int> askedModes(const QList<int>& sets)
{
    // Repeats and order are lost on purpose: two requests for kAutoOc become a set with one
    // element.
    return QSet<int>(sets.begin(), sets.end());
}

} // namespace

// The data classes are tested on their own first, then the handler through a Rig. The class has no
// fields and the tests build their own objects, so one test does not depend on what another left
// behind.
class SystemModelTest : public QObject {
    Q_OBJECT

private slots:
    // ---- the data classes

    void keyValueLineKeepsItsTooltip()
    {
        SystemKeyValueModel line;
        line.setStrDisplayKeyName(QStringLiteral("Tuning Mode"));
        QSignalSpy value(&line, &SystemKeyValueModel::strDisplayKeyValueChanged);
        QSignalSpy tooltip(&line, &SystemKeyValueModel::strDisplayToolTipChanged);
        // One call updates two properties: the value, and a tooltip composed as key name, colon
        // and value. The key name was set beforehand, which gives "Tuning Mode: Default".
        line.handleUpdateKeyValue(QStringLiteral("Default"));
        QCOMPARE(line.getStrDisplayKeyValue(), QStringLiteral("Default"));
        QCOMPARE(line.getStrDisplayToolTip(), QStringLiteral("Tuning Mode: Default"));
        QCOMPARE(value.count(), 1);
        QCOMPARE(tooltip.count(), 1);
        // An unchanged value sends neither signal again.
        line.handleUpdateKeyValue(QStringLiteral("Default"));
        QCOMPARE(value.count(), 1);
        QCOMPARE(tooltip.count(), 1);

        QSignalSpy icon(&line, &SystemKeyValueModel::strDisplayIconNameChanged);
        line.setStrDisplayIconName(QStringLiteral("qrc:/Img/default-tuning.png"));
        line.setStrDisplayIconName(QStringLiteral("qrc:/Img/default-tuning.png"));
        QCOMPARE(icon.count(), 1);
    }

    void tileOpensAndClosesOnlyWithItsExpander()
    {
        SystemModelControlComp tile;
        tile.setISystemModelControlCompIndex(SystemModelControlComp::Ram);
        QSignalSpy announced(&tile, &SystemModelControlComp::notifyBSystemModelControlCompExpandedChanged);
        // A tile without an expander button ignores the request, so it stays closed and nothing is
        // announced.
        tile.setBIsSystemModelControlCompExpanded(true);
        QVERIFY(!tile.getBIsSystemModelControlCompExpanded());
        QCOMPARE(announced.count(), 0);

        // From here on the tile may change its state; the same call as above now succeeds.
        tile.setBSystemModelControlCompExpanderButtonVisible(true);
        QStringList order;
        connect(&tile, &SystemModelControlComp::bIsSystemModelControlCompExpandedChanged, this,
            [&] { order << QStringLiteral("property"); });
        connect(&tile, &SystemModelControlComp::notifyBSystemModelControlCompExpandedChanged, this,
            [&] { order << QStringLiteral("announce"); });
        tile.setBIsSystemModelControlCompExpanded(true);
        tile.setBIsSystemModelControlCompExpanded(true);
        // Two writes of true give one pair of signals. The property changes first, so whoever
        // receives the announcement finds the tile in its new state.
        QCOMPARE(order, (QStringList { QStringLiteral("property"), QStringLiteral("announce") }));
        QCOMPARE(announced.count(), 1);
        // The announcement names the tile by its index and carries the new state, which lets one
        // receiver serve several tiles.
        QCOMPARE(announced.at(0), (QVariantList { SystemModelControlComp::Ram, true }));

        QObject content;
        tile.setObjSystemModelControlComp(&content);
        // Setting null does not clear the content; the object set before remains.
        tile.setObjSystemModelControlComp(nullptr);
        QCOMPARE(tile.getObjSystemModelControlComp(), &content);
    }

    void switchEntryAnnouncesItsSelection()
    {
        SystemTuningSwitchComp entry;
        entry.setISwitchCompIndex(2);
        QSignalSpy selected(&entry, &SystemTuningSwitchComp::notifySwitchCompSelected);
        entry.setBSwitchCompSelected(true);
        entry.setBSwitchCompSelected(true);
        // Deselecting is silent. Of the three writes the first alone is announced, with the index
        // of the entry as argument.
        entry.setBSwitchCompSelected(false);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.at(0).at(0).toInt(), 2);
    }

    void modeInForceIsAlsoThePick()
    {
        SystemModel model(nullptr);
        QStringList order;
        connect(&model, &SystemModel::iSystemTuningModeSelectedChanged, this,
            [&](int mode) { order << QStringLiteral("selected %1").arg(mode); });
        connect(&model, &SystemModel::iSystemTuningModeChanged, this,
            [&] { order << QStringLiteral("mode %1").arg(model.getISystemTuningMode()); });
        // Setting the mode in force moves the pick along with it: the pick is reported first, then
        // the mode. The second, equal call reports nothing.
        model.setSystemTuningMode(SystemModel::Custom);
        model.setSystemTuningMode(SystemModel::Custom);
        QCOMPARE(order, (QStringList { QStringLiteral("selected 2"), QStringLiteral("mode 2") }));

        // A pick the user takes back returns to the mode in force; with nothing picked, nothing moves.
        order.clear();
        // The pick goes to 1 while the mode in force stays 2. The first revert brings the pick
        // back to 2, and the second finds both equal and does nothing.
        model.setISystemTuningModeSelected(SystemModel::AutoOverclock);
        model.reverSystemTuningModeSelected();
        model.reverSystemTuningModeSelected();
        QCOMPARE(order, (QStringList { QStringLiteral("selected 1"), QStringLiteral("selected 2") }));
        QCOMPARE(model.getISystemTuningModeSelected(), int(SystemModel::Custom));

        // No tuning control yet: showing a choice has nothing to act on.
        model.setSwitchEntryVisible(SystemModel::Custom, true);
        QVERIFY(model.getListSystemControlCompTuning().isEmpty());

        // These index questions follow the order of the dashboard tiles: 0 gauges, 1 system, 2
        // CPU, 3 RAM.
        QVERIFY(model.bIsSystemControlCompIndexLiveStatus(0));
        QVERIFY(model.bIsSystemControlCompIndexSystem(1));
        QVERIFY(model.bIsSystemControlCompIndexCPU(2));
        QVERIFY(model.bIsSystemControlCompIndexRAM(3));
        QVERIFY(!model.bIsSystemControlCompIndexRAM(2));
    }

    // ---- whether the System card offers tuning at all

    void systemTuningSupport_data()
    {
        QTest::addColumn<QString>("capabilities");
        QTest::addColumn<bool>("profileModeTunable");
        QTest::addColumn<bool>("supported");
        // The capabilities are a bit field in hexadecimal text: 0x17 is 16 + 4 + 2 + 1, 0x05 is 4
        // + 1 and 0x11 is 16 + 1. In these rows the bit of value 4 is enough by itself, while the
        // bit of value 16 counts only together with a tunable profile mode.
        QTest::newRow("operating modes and memory") << "0x17" << true << true;
        QTest::newRow("operating modes alone") << "0x05" << false << true;
        QTest::newRow("memory profiles alone") << "0x11" << true << true;
        // The memory bit without a tunable profile mode offers nothing; the next row has the
        // reverse case, with the same result.
        QTest::newRow("memory bit, profile mode not tunable") << "0x11" << false << false;
        QTest::newRow("profile mode tunable, no memory bit") << "0x01" << true << false;
        QTest::newRow("neither") << "0x01" << false << false;
    }
    void systemTuningSupport()
    {
        QFETCH(QString, capabilities);
        QFETCH(bool, profileModeTunable);
        QFETCH(bool, supported);
        // Component index 88 is the memory-profile mode (8005).
        tmtest::SimulatedHardware hw(tmtest::SimulatedHardware::profileWith("default.json",
            { { "processor",
                { { "ocCapability", capabilities.toStdString() },
                    { "componentDetails", { { "88", { { "isTunable", profileModeTunable } } } } } } } }));
        hw.initialise();
        SDKAccessor accessor(&hw.sdk());
        SystemModelHandler::Collaborators c;
        // The question is answered from the accessor alone, so the areas are left out and the
        // handler is not registered.
        c.accessor = &accessor;
        SystemModelHandler handler(c);
        QCOMPARE(handler.isSystemTuningSupported(), supported);
    }

    void noAccessorMeansNoSystemTuning()
    {
        // With no accessor to ask, the answer is false.
        SystemModelHandler handler(SystemModelHandler::Collaborators {});
        QVERIFY(!handler.isSystemTuningSupported());
    }

    // ---- the switch on offer

    void tuningSwitch_data()
    {
        QTest::addColumn<bool>("ocModes");
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("tooltips");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QList<bool>>("visible");
        // The component indexes of the tuning controls in their order on the page: 1 is the system
        // control with the switch, 2 the CPU and 3 the RAM.
        QTest::addColumn<QList<int>>("controls");
        const QString defaultTip = QStringLiteral("Default system settings");
        const QString defaultIcon = QStringLiteral("qrc:/Img/default-tuning64.png");
        const QString autoIcon = QStringLiteral("qrc:/Img/overclock-icon.png");
        // Custom is part of the switch but hidden, because the rig starts in Default. It is shown
        // once the two areas no longer match one of the other modes.
        QTest::newRow("operating modes and memory profiles")
            << true << true
            << QStringList { QStringLiteral("Default"), QStringLiteral("Auto Overclock"),
                   QStringLiteral("Custom") }
            << QStringList { defaultTip,
                   QStringLiteral("Automatically adjust CPU and RAM to predefined overclocked settings"),
                   QStringLiteral(
                       "Customize overclocking parameters within allowed limits for personalized tuning") }
            << QStringList { defaultIcon, autoIcon, QStringLiteral("qrc:/Img/custom-tuning64.png") }
            << QList<bool> { true, true, false } << QList<int> { 1, 2, 3 };
        // Without memory profiles the RAM control, index 3, is absent; the switch itself has the
        // same entries and texts as above.
        QTest::newRow("operating modes alone")
            << true << false
            << QStringList { QStringLiteral("Default"), QStringLiteral("Auto Overclock"),
                   QStringLiteral("Custom") }
            << QStringList { defaultTip,
                   QStringLiteral("Automatically adjust CPU and RAM to predefined overclocked settings"),
                   QStringLiteral(
                       "Customize overclocking parameters within allowed limits for personalized tuning") }
            << QStringList { defaultIcon, autoIcon, QStringLiteral("qrc:/Img/custom-tuning64.png") }
            << QList<bool> { true, true, false } << QList<int> { 1, 2 };
        // With memory profiles alone the switch has two entries and no Custom: profiles are either
        // off or on, which Default and Auto Overclock already cover. The automatic tooltip then
        // speaks of the RAM alone.
        QTest::newRow("memory profiles alone")
            << false << true << QStringList { QStringLiteral("Default"), QStringLiteral("Auto Overclock") }
            << QStringList { defaultTip,
                   QStringLiteral("Automatically adjust RAM to predefined overclocked settings") }
            << QStringList { defaultIcon, autoIcon } << QList<bool> { true, true } << QList<int> { 1, 3 };
    }
    void tuningSwitch()
    {
        QFETCH(bool, ocModes);
        QFETCH(bool, profiles);
        QFETCH(QStringList, names);
        QFETCH(QStringList, tooltips);
        QFETCH(QStringList, icons);
        QFETCH(QList<bool>, visible);
        QFETCH(QList<int>, controls);
        Rig rig;
        rig.oc.supported = ocModes;
        rig.memory.supported = profiles;
        rig.start();
        QCOMPARE(rig.status, 0);
        QVERIFY(rig.model().getBSystemTuningSupported());

        QList<int> indexes;
        for (QObject* object : rig.model().getListSystemControlCompTuning()) {
            auto* control = qobject_cast<SystemModelControlComp*>(object);
            // Tuning controls have no expander button, unlike the dashboard tiles.
            QVERIFY(!control->getBSystemModelControlCompExpanderButtonVisible());
            indexes << control->getISystemModelControlCompIndex();
        }
        QCOMPARE(indexes, controls);
        // The first tuning control is the system control; it carries the hint above the switch.
        QCOMPARE(rig.model().tuningControl(0)->getStrSystemModelControlCompAdditionalText(),
            QStringLiteral("Use the following control to tune all your hardware at once."));

        SystemTuningSwitchList* list = rig.switchList();
        QVERIFY(list);
        QCOMPARE(list->getStrSystemTuningSwitchTitle(), QStringLiteral("Tuning Mode"));
        QCOMPARE(list->getListTuningSwitchModel().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            SystemTuningSwitchComp* entry = list->entry(i);
            // The index of an entry equals its position, and it is also the number of the mode it
            // stands for: 0 Default, 1 Auto Overclock, 2 Custom.
            QCOMPARE(entry->getISwitchCompIndex(), i);
            QCOMPARE(entry->getStrSwitchCompName(), names.at(i));
            QCOMPARE(entry->getStrSwitchCompToolTip(), tooltips.at(i));
            QCOMPARE(entry->getStrSystemTuningModeIcon(), icons.at(i));
            QCOMPARE(entry->getBSwitchCompVisible(), visible.at(i));
            QVERIFY(entry->getBSwitchCompEnabled());
            // The rig starts in Default, so the first entry is the selected one.
            QCOMPARE(entry->getBSwitchCompSelected(), i == 0);
        }
    }

    void profilesWithoutMemoryTuningAreNotOffered()
    {
        // The memory page lists profiles, yet the hardware allows operating modes only (bit value 16 clear).
        Rig rig(tmtest::SimulatedHardware::profileWith(
            "default.json", { { "processor", { { "ocCapability", "0x05" } } } }));
        rig.start();
        QVERIFY(!rig.handler->isXPRFSupported());
        // What remains is the system control and the CPU control.
        QCOMPARE(rig.model().getListSystemControlCompTuning().size(), 2);
        QCOMPARE(rig.model().tuningControl(1)->getISystemModelControlCompIndex(),
            int(SystemModelControlComp::Cpu));
        // With memory left out there is no profile to wait for: the operating mode is set directly
        // and is enough for Auto Overclock.
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        QVERIFY(rig.memory.sets.isEmpty());
        QCOMPARE(rig.oc.tuning, kAutoOc);
        QCOMPARE(rig.mode(), 1);
    }

    void neitherAreaTunableBuildsNoSwitch()
    {
        Rig rig;
        rig.oc.supported = false;
        rig.memory.supported = false;
        rig.start();
        QCOMPARE(rig.status, 0);
        QVERIFY(!rig.model().getBSystemTuningSupported());
        QVERIFY(rig.model().getListSystemControlCompTuning().isEmpty());
        // The dashboard does not depend on tuning support; its four tiles are built regardless.
        QCOMPARE(rig.model().getListSystemControlCompDashboard().size(), 4);
        // Nothing to pick, so a pick drives nothing.
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        QVERIFY(rig.oc.sets.isEmpty());
        QVERIFY(rig.memory.sets.isEmpty());
    }

    void missingAreaBuildsNoPage()
    {
        Rig rig;
        // The memory area is left out of the collaborators, so registration must stop with -1.
        SystemModelHandler::Collaborators c;
        c.liveStatus = &rig.live;
        c.ocModes = &rig.oc;
        SystemModelHandler handler(c);
        QCOMPARE(handler.qmlregister(nullptr), -1);
        // The model object exists even after a failed registration, but it has no tiles and
        // reports no tuning support.
        QVERIFY(handler.model());
        QVERIFY(handler.model()->getListSystemControlCompDashboard().isEmpty());
        QVERIFY(!handler.model()->getBSystemTuningSupported());
    }

    // ---- the mode at start: derived from the two areas' tuning choices, never stored

    void modeAtStart_data()
    {
        QTest::addColumn<bool>("ocModes");
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<int>("ocTuning");
        QTest::addColumn<int>("xprfTuning");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("customShown");
        QTest::newRow("Default, profiles off") << true << true << kDefaultOc << kOff << 0 << false;
        QTest::newRow("QBX Advanced, on the fly") << true << true << kAutoOc << kOnTheFly << 1 << false;
        // Either profile mode counts as switched on here. The dashboard line is stricter about
        // this.
        QTest::newRow("QBX Advanced, persistent") << true << true << kAutoOc << kPersistent << 1 << false;
        QTest::newRow("Default with a profile") << true << true << kDefaultOc << kPersistent << 2 << true;
        QTest::newRow("QBX Advanced, profiles off") << true << true << kAutoOc << kOff << 2 << true;
        // Manual is Custom even with the profiles off.
        QTest::newRow("Manual, profiles off") << true << true << kManualOc << kOff << 2 << true;
        QTest::newRow("no profiles: Default") << true << false << kDefaultOc << kOff << 0 << false;
        QTest::newRow("no profiles: QBX Advanced") << true << false << kAutoOc << kOff << 1 << false;
        QTest::newRow("no profiles: QBX") << true << false << kQbxOc << kOff << 2 << true;
        // The processor area is not offered, so its Manual setting is ignored and the memory alone
        // gives Default.
        QTest::newRow("no modes: profiles off") << false << true << kManualOc << kOff << 0 << false;
        QTest::newRow("no modes: a profile") << false << true << kManualOc << kPersistent << 1 << false;
    }
    void modeAtStart()
    {
        QFETCH(bool, ocModes);
        QFETCH(bool, profiles);
        QFETCH(int, ocTuning);
        QFETCH(int, xprfTuning);
        QFETCH(int, mode);
        QFETCH(bool, customShown);
        Rig rig;
        rig.oc.supported = ocModes;
        rig.oc.tuning = ocTuning;
        rig.memory.supported = profiles;
        rig.memory.tuning = xprfTuning;
        rig.start();
        QCOMPARE(rig.mode(), mode);
        // The pick starts out equal to the derived mode, so the switch shows what is in force.
        QCOMPARE(rig.model().getISystemTuningModeSelected(), mode);
        QCOMPARE(rig.customShown(), customShown);
        // Deriving the mode drives neither area.
        QVERIFY(rig.oc.sets.isEmpty());
        QVERIFY(rig.memory.sets.isEmpty());
    }

    // ---- a pick on the switch

    void autoOverclockLoadsAProfileThenTheMode_data()
    {
        QTest::addColumn<bool>("onTheFly");
        QTest::addColumn<int>("profileMode");
        // On the fly is preferred where it is offered; otherwise the pick falls back to the
        // persistent mode.
        QTest::newRow("on the fly offered") << true << kOnTheFly;
        QTest::newRow("persistent only") << false << kPersistent;
    }
    void autoOverclockLoadsAProfileThenTheMode()
    {
        QFETCH(bool, onTheFly);
        QFETCH(int, profileMode);
        Rig rig;
        // Must be set before start() and the pick, as it decides which profile mode will be
        // requested.
        rig.memory.onTheFly = onTheFly;
        rig.start();
        QList<int> modes;
        QList<bool> customShown;
        // Connected after the start, so the derivation at start is not recorded. The visibility of
        // Custom is noted at the moment of the change, since it has changed again by the time the
        // pick returns.
        connect(&rig.model(), &SystemModel::iSystemTuningModeChanged, this, [&] {
            modes << rig.mode();
            customShown << rig.customShown();
        });
        // The pick asks the memory first and keeps the operating mode waiting. Once the profile
        // mode has changed, the waiting mode is sent to the processor, all within this call.
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        QCOMPARE(rig.memory.sets, QList<int> { profileMode });
        // Compared as a set, because the processor may be asked for the same mode more than once.
        QCOMPARE(askedModes(rig.oc.sets), QSet<int> { kAutoOc });
        QCOMPARE(rig.oc.tuning, kAutoOc);
        // Custom while the memory has followed and the processor not yet, then Auto Overclock.
        QCOMPARE(modes, (QList<int> { 2, 1 }));
        // During the first change the memory has a profile while the processor is still in
        // Default. That pair is Custom, so its entry has to be visible for that moment.
        QCOMPARE(customShown.first(), true);
        QVERIFY(!rig.customShown());
        QCOMPARE(rig.mode(), 1);
        QCOMPARE(rig.model().getISystemTuningModeSelected(), 1);
    }

    void autoOverclockWithAProfileLoadedSetsTheModeAtOnce()
    {
        Rig rig;
        // A profile together with the default operating mode is Custom, hence mode 2 after the
        // start.
        rig.memory.tuning = kPersistent;
        rig.start();
        QCOMPARE(rig.mode(), 2);
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        // The loaded profile is accepted as it is. The memory is not asked to move from persistent
        // to on the fly, and the processor can follow without waiting.
        QVERIFY(rig.memory.sets.isEmpty());
        QCOMPARE(rig.oc.tuning, kAutoOc);
        QCOMPARE(rig.mode(), 1);
        QVERIFY(!rig.customShown());
    }

    void autoOverclockWithoutProfilesSetsTheModeAlone()
    {
        Rig rig;
        rig.memory.supported = false;
        rig.start();
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        // No memory request is made and nothing has to be waited for.
        QVERIFY(rig.memory.sets.isEmpty());
        QCOMPARE(rig.oc.sets, QList<int> { kAutoOc });
        QCOMPARE(rig.mode(), 1);
    }

    void profilesAloneDriveOnlyTheMemory()
    {
        Rig rig;
        rig.oc.supported = false;
        rig.start();
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        // The memory is asked once, and its answer alone makes the mode Auto Overclock.
        QCOMPARE(rig.memory.sets, QList<int> { kOnTheFly });
        QCOMPARE(rig.mode(), 1);
        rig.model().setISystemTuningModeSelected(SystemModel::Default);
        // Going back to Default adds one request, to switch the profiles off.
        QCOMPARE(rig.memory.sets, (QList<int> { kOnTheFly, kOff }));
        QCOMPARE(rig.mode(), 0);
        QVERIFY(rig.oc.sets.isEmpty());
    }

    void defaultSetsBothAreasBack()
    {
        Rig rig;
        rig.oc.tuning = kAutoOc;
        rig.memory.tuning = kOnTheFly;
        rig.start();
        QCOMPARE(rig.mode(), 1);
        rig.model().setISystemTuningModeSelected(SystemModel::Default);
        // The end state of both areas is checked rather than the requests, so the order in which
        // they are set back is left open.
        QCOMPARE(rig.oc.tuning, kDefaultOc);
        QCOMPARE(rig.memory.tuning, kOff);
        QCOMPARE(rig.mode(), 0);
        QVERIFY(!rig.customShown());
    }

    void customPickDrivesNothing()
    {
        Rig rig;
        rig.start();
        // Custom describes a combination of the two areas and has no settings of its own, so
        // picking it sends no request and leaves the mode in force at 0.
        rig.model().setISystemTuningModeSelected(SystemModel::Custom);
        QVERIFY(rig.oc.sets.isEmpty());
        QVERIFY(rig.memory.sets.isEmpty());
        QCOMPARE(rig.mode(), 0);
    }

    // A cancelled "Auto Overclock" leaves nothing waiting: a profile mode chosen later on the memory page
    // never drags the processor into QBX Advanced.
    void cancelledAutoOverclockLeavesTheProcessorAlone_data()
    {
        QTest::addColumn<int>("ocTuning");
        QTest::addColumn<int>("mode");
        QTest::newRow("from Default") << kDefaultOc << 0;
        // Here the starting mode is already Custom, so reverting the pick must lead back to 2 and
        // not to Default.
        QTest::newRow("from Manual (Custom)") << kManualOc << 2;
    }
    void cancelledAutoOverclockLeavesTheProcessorAlone()
    {
        QFETCH(int, ocTuning);
        QFETCH(int, mode);
        Rig rig;
        rig.oc.tuning = ocTuning;
        // Makes the fake memory area hold a request until accept() or cancel() is called, as with
        // a question to the user.
        rig.memory.ask = true;
        rig.start();
        QCOMPARE(rig.mode(), mode);
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        QCOMPARE(rig.memory.waiting, kOnTheFly);
        // While the question is open, the handler remembers the operating mode it will send once
        // the profile mode has changed.
        QCOMPARE(rig.handler->pendingOcMode(), kAutoOc);

        rig.memory.cancel();
        // Cancelling and taking back the pick belong together here: after both, the switch shows
        // the old mode again and no operating mode is pending.
        rig.model().reverSystemTuningModeSelected();
        QCOMPARE(rig.model().getISystemTuningModeSelected(), mode);
        QCOMPARE(rig.mode(), mode);
        QCOMPARE(rig.handler->pendingOcMode(), 0);

        // A profile mode chosen directly. If the earlier pick were still pending, this change
        // would release it and the processor would be switched.
        rig.memory.choose(kPersistent);
        QCOMPARE(rig.oc.tuning, ocTuning);
        QVERIFY(!rig.oc.sets.contains(kAutoOc));
        // Custom in both rows: a profile fits neither the default operating mode nor Manual.
        QCOMPARE(rig.mode(), 2);
        QVERIFY(rig.customShown());
    }

    void acceptedAutoOverclockSetsTheModeOnce()
    {
        Rig rig;
        rig.memory.ask = true;
        rig.start();
        rig.model().setISystemTuningModeSelected(SystemModel::AutoOverclock);
        // Until the question is accepted, the processor has received no request.
        QVERIFY(rig.oc.sets.isEmpty());
        // Accepting changes the profile mode, and that change releases the waiting operating mode.
        rig.memory.accept();
        QCOMPARE(askedModes(rig.oc.sets), QSet<int> { kAutoOc });
        QCOMPARE(rig.mode(), 1);

        // Back to Default on the processor page, then another profile mode on the memory page: the earlier
        // pick is used up and does not return.
        rig.oc.setTuningOcMode(kDefaultOc);
        rig.memory.choose(kPersistent);
        QCOMPARE(rig.oc.tuning, kDefaultOc);
        // Default with a profile is Custom. A mode of 1 would mean that the old pick had been
        // applied a second time.
        QCOMPARE(rig.mode(), 2);
    }

    // ---- choices made on the processor page

    void operatingModePicked_data()
    {
        QTest::addColumn<int>("xprfTuning");
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("customShown");
        QTest::addColumn<int>("ocTuning");
        QTest::newRow("Default, profiles off") << kOff << kDefaultOc << 0 << false << kDefaultOc;
        QTest::newRow("QBX Advanced with a profile") << kOnTheFly << kAutoOc << 1 << false << kAutoOc;
        // The mode is Custom because a pick on the processor page does not switch on a profile to
        // complete Auto Overclock.
        QTest::newRow("QBX Advanced, profiles off") << kOff << kAutoOc << 2 << true << kAutoOc;
        QTest::newRow("QBX") << kOff << kQbxOc << 2 << true << kQbxOc;
        QTest::newRow("Default with a profile") << kPersistent << kDefaultOc << 2 << true << kDefaultOc;
    }
    void operatingModePicked()
    {
        QFETCH(int, xprfTuning);
        QFETCH(int, picked);
        QFETCH(int, mode);
        QFETCH(bool, customShown);
        QFETCH(int, ocTuning);
        Rig rig;
        rig.oc.tuning = kManualOc;
        rig.memory.tuning = xprfTuning;
        rig.start();
        QCOMPARE(rig.mode(), 2);
        // Acts as a choice on the processor page, not on the System card's switch.
        rig.oc.pick(picked);
        QCOMPARE(rig.mode(), mode);
        QCOMPARE(rig.customShown(), customShown);
        QCOMPARE(rig.oc.tuning, ocTuning);
        // Whatever was picked for the processor, the memory's choice is as it was.
        QCOMPARE(rig.memory.tuning, xprfTuning);
    }

    void manualNeedsAConfirmation()
    {
        Rig rig;
        rig.start();
        QSignalSpy popUp(&rig.model(), &SystemModel::showManualModeConfirmationPopUp);
        // Manual is held back: the model asks for a confirmation, and until it comes the operating
        // mode, the system mode and the switch stay as they were.
        rig.oc.pick(kManualOc);
        QCOMPARE(popUp.count(), 1);
        QVERIFY(rig.oc.sets.isEmpty());
        QCOMPARE(rig.oc.tuning, kDefaultOc);
        QCOMPARE(rig.mode(), 0);
        QVERIFY(!rig.customShown());

        // Sent by the test in place of the page's confirmation. The handler listens for this
        // signal and sets Manual then.
        emit rig.model().confirmSystemTuningOCModeManual();
        QCOMPARE(rig.oc.tuning, kManualOc);
        QCOMPARE(rig.mode(), 2);
        QVERIFY(rig.customShown());
        QVERIFY(rig.memory.sets.isEmpty());
    }

    // ---- the dashboard's tuning-mode line: what is in force, not what is chosen

    void dashboardTuningLine_data()
    {
        QTest::addColumn<bool>("profiles");
        QTest::addColumn<bool>("onTheFly");
        QTest::addColumn<int>("ocMode");
        QTest::addColumn<int>("xprfMode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        const QString defaultIcon = QStringLiteral("qrc:/Img/default-tuning.png");
        const QString autoIcon = QStringLiteral("qrc:/Img/auto-mode-small.png");
        const QString customIcon = QStringLiteral("qrc:/Img/custom-tuning-small.png");
        QTest::newRow("Default") << true << true << kDefaultOc << kOff << "Default" << defaultIcon;
        QTest::newRow("Default with a profile")
            << true << true << kDefaultOc << kOnTheFly << "Custom" << customIcon;
        QTest::newRow("QBX Advanced on the fly")
            << true << true << kAutoOc << kOnTheFly << "Auto Overclock" << autoIcon;
        // The same pair counts as Auto Overclock when the mode on the switch is derived. The line
        // calls it Custom, since on the fly is offered but is not the mode in force.
        QTest::newRow("QBX Advanced, persistent where on the fly is offered")
            << true << true << kAutoOc << kPersistent << "Custom" << customIcon;
        QTest::newRow("QBX Advanced, persistent only")
            << true << false << kAutoOc << kPersistent << "Auto Overclock" << autoIcon;
        QTest::newRow("QBX Advanced, profiles off")
            << true << true << kAutoOc << kOff << "Custom" << customIcon;
        QTest::newRow("no profiles: QBX Advanced")
            << false << false << kAutoOc << kOff << "Auto Overclock" << autoIcon;
        // The persistent profile mode has no effect on the text when the memory area is not
        // offered.
        QTest::newRow("no profiles: Default")
            << false << false << kDefaultOc << kPersistent << "Default" << defaultIcon;
        QTest::newRow("Manual") << true << true << kManualOc << kOff << "Custom" << customIcon;
    }
    void dashboardTuningLine()
    {
        QFETCH(bool, profiles);
        QFETCH(bool, onTheFly);
        QFETCH(int, ocMode);
        QFETCH(int, xprfMode);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        Rig rig;
        rig.memory.supported = profiles;
        rig.memory.onTheFly = onTheFly;
        rig.memory.current = xprfMode;
        // The tuning choice differs from what is in force: the line must not read it.
        rig.memory.tuning = xprfMode == kOff ? kPersistent : kOff;
        rig.oc.current = ocMode;
        rig.start();
        SystemKeyValueModel* line = rig.tuningLine();
        QCOMPARE(line->getStrDisplayKeyName(), QStringLiteral("Tuning Mode"));
        QCOMPARE(line->getStrDisplayKeyValue(), text);
        QCOMPARE(line->getStrDisplayIconName(), icon);
        QCOMPARE(line->getStrDisplayToolTip(), QStringLiteral("Tuning Mode: ") + text);
    }

    void dashboardLineFollowsTheModeInForce()
    {
        Rig rig;
        rig.start();
        QCOMPARE(rig.tuningLine()->getStrDisplayKeyValue(), QStringLiteral("Default"));
        // Assigning these two fields sends no signal, so the line still shows the old text until
        // the next call.
        rig.memory.current = kOnTheFly;
        rig.oc.current = kAutoOc;
        // The processor's announcement makes the handler read both areas again. Had it taken over
        // the operating mode alone, the old profile mode would have made the text "Custom".
        rig.oc.emitCurrentOCMode();
        QCOMPARE(rig.tuningLine()->getStrDisplayKeyValue(), QStringLiteral("Auto Overclock"));
        QCOMPARE(rig.tuningLine()->getStrDisplayIconName(), QStringLiteral("qrc:/Img/auto-mode-small.png"));
    }

    // ---- the dashboard tiles

    void dashboardTiles()
    {
        Rig rig;
        // Both areas are closed to tuning, which must not cost the dashboard a tile or its
        // content.
        rig.memory.supported = false;
        rig.oc.supported = false;
        rig.start();
        const QList<QObject*> tiles = rig.model().getListSystemControlCompDashboard();
        QCOMPARE(tiles.size(), 4);
        const QStringList names { QStringLiteral("Gauges"), QStringLiteral("Tuning"), QStringLiteral("CPU"),
            QStringLiteral("RAM") };
        // The second line of text is empty for the first two tiles; the others show the processor
        // name and memory description given to the handler.
        const QStringList second { QString(), QString(),
            QStringLiteral("Valmor Kestrel 9 K960 16-Core Processor"), QStringLiteral("32 GB DDR5") };
        // The tiles point at the areas' own model objects, not at copies, so the comparison is by
        // address.
        const QList<QObject*> contents { &rig.live.modelObject, rig.tuningLine(), &rig.oc.modelObject,
            &rig.memory.modelObject };
        for (int i = 0; i < tiles.size(); ++i) {
            auto* tile = qobject_cast<SystemModelControlComp*>(tiles.at(i));
            QCOMPARE(tile->getISystemModelControlCompIndex(), i);
            QCOMPARE(tile->getStrSystemModelControlCompName(), names.at(i));
            QCOMPARE(tile->getStrSystemModelControlCompAdditionalText(), second.at(i));
            QCOMPARE(tile->getObjSystemModelControlComp(), contents.at(i));
            QVERIFY(tile->getBSystemModelControlCompExpanderButtonVisible());
            // No state has been stored in this rig, and a tile without a stored state starts open.
            QVERIFY(tile->getBIsSystemModelControlCompExpanded());
        }
        QVERIFY(rig.model().getBSystemTuningModeMetricsVisible());
        QVERIFY(rig.model().getListSystemTuningModeComp().isEmpty());
    }

    void gaugesVisibilityFollowsTheLiveStatus()
    {
        Rig rig;
        // No gauge is shown at the start, so the whole gauges tile is hidden.
        rig.live.anyShown = false;
        rig.start();
        QVERIFY(!rig.model().getBIsLiveStatusSystemDashboardCompVisible());
        // Switching the gauges on goes through the model's signal: the handler passes it on to the
        // live status and then updates the visibility of the tile.
        emit rig.model().toggleAllLiveStatusSystemComponentVisiblity(true);
        QCOMPARE(rig.live.toggles, QList<bool> { true });
        QVERIFY(rig.model().getBIsLiveStatusSystemDashboardCompVisible());
    }

    void tilesKeepTheirExpandedStates()
    {
        Rig rig;
        // Stores a closed state for the CPU tile, number 2, before the handler starts and reads
        // it. The other tiles have no entry and open by default.
        rig.preferences->setValue(QStringLiteral("1001"), QStringLiteral("1008"), false);
        rig.start();
        auto tile = [&](int i) { return rig.model().dashboardTile(i); };
        QVERIFY(tile(0)->getBIsSystemModelControlCompExpanded());
        QVERIFY(!tile(2)->getBIsSystemModelControlCompExpanded());
        // Reading the states wrote nothing back.
        QVERIFY(rig.storedPreference(QStringLiteral("1001"), QStringLiteral("1009")).isNull());

        bool expanded = true;
        // The result is 12 when the tiles of the card disagree, as here with one of four closed,
        // and 13 when they agree. With 13, the common state is returned through the third
        // argument.
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 12);
        rig.handler->setControlExpandedState(1, 1, true, false);
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 13);
        QVERIFY(expanded);

        // Closing one tile saves its state straight away, and the card is mixed again.
        tile(3)->setBIsSystemModelControlCompExpanded(false);
        QCOMPARE(rig.storedPreference(QStringLiteral("1001"), QStringLiteral("1009")), QVariant(false));
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 12);

        rig.handler->setControlExpandedState(1, 1, false, false);
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 13);
        QVERIFY(!expanded);
        // The four keys belong to the four dashboard tiles; 1008 is the CPU and 1009 the RAM.
        // Setting the state of the card has written an entry for each of them.
        for (const char* key : { "1003", "1007", "1008", "1009" })
            QCOMPARE(rig.storedPreference(QStringLiteral("1001"), QString::fromLatin1(key)), QVariant(false));

        // With 1 as first argument the closed tiles are left alone; with 0, further down, they
        // open again.
        rig.handler->resetExpandedStates(1, 0, 0);
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 13);
        QVERIFY(!expanded);
        rig.handler->resetExpandedStates(0, 0, 0);
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 13);
        QVERIFY(expanded);
        // The reset is saved as well: the entry for the RAM tile is now true, so a later start
        // would find it open.
        QCOMPARE(rig.storedPreference(QStringLiteral("1001"), QStringLiteral("1009")), QVariant(true));
    }

    void expandedStatesOfOtherPagesAndCards()
    {
        Rig rig;
        rig.start();
        bool expanded = false;
        // The tuning controls cannot be collapsed, so they never agree on a state.
        QCOMPARE(rig.handler->getControlExpandedState(2, 1, expanded, false), 12);
        QCOMPARE(rig.handler->getControlExpandedState(3, 1, expanded, false), 12);
        // Card 2 is not known on this page, which gives -1 instead of a state.
        QCOMPARE(rig.handler->getControlExpandedState(1, 2, expanded, false), -1);
        // Neither this request for another card nor the next one for another page may reach the
        // dashboard tiles, which are still open below.
        rig.handler->setControlExpandedState(1, 2, false, false);
        rig.handler->setControlExpandedState(2, 1, false, false);
        QCOMPARE(rig.handler->getControlExpandedState(1, 1, expanded, false), 13);
        QVERIFY(expanded);
    }
};

// These tests need no window system either; the moc output below completes the class declared
// above.
QTEST_GUILESS_MAIN(SystemModelTest)
#include "test_system_model.moc"
