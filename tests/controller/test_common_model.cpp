// The common model's own rules: card order, states that exclude each other, pages, the action bar, the
// status bar, the profile list and its limit, the loaded profile and its description.

#include "CommonModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Returns a card without a parent. The model takes it over when addHardwareData() accepts it; a
// refused card stays with the test, which has to delete it. The default ID of -1 does not count as
// an identity: a processor and a memory card can both carry it.
HardwareData* card(int type, const QString& name, int hardwareId = -1)
{
    auto* data = new HardwareData;
    data->setIType(type);
    data->setStrName(name);
    data->setIHardwareId(hardwareId);
    return data;
}

// The model only lists profiles; their owner (the tuning controller) deletes them. Here cleanup() deletes
// those a test has not deleted itself.
QList<QPointer<ProfileModel>>& madeProfiles()
{
    // One list shared by all tests of the run. A QPointer turns null when its object is deleted,
    // so a test may delete a profile itself without cleanup() deleting it twice.
    static QList<QPointer<ProfileModel>> made;
    return made;
}

// Registers the profile before handing it out, so it is freed even when a failed check leaves the
// test early.
ProfileModel* profile(const QString& name, bool compatible = true)
{
    auto* entry = new ProfileModel;
    madeProfiles().append(entry);
    entry->setStrProfileName(name);
    entry->setBIsProfileCompatible(compatible);
    return entry;
}

// Pairs each card's own index with its name, as in "1:CPU - X", so one comparison covers both the
// order of the list and the numbers the cards hold.
QStringList cardNames(const CommonModel& model)
{
    QStringList names;
    for (const HardwareData* data : model.getHardwareListModel())
        names << QStringLiteral("%1:%2").arg(data->getIIndex()).arg(data->getStrName());
    return names;
}

// Owner that keeps what the model asks it to store.
class Owner : public CommonModelOwner {
public:
    // One "key=value" entry for each save, in call order; a bool prints as 0 or 1.
    QStringList saved;
    int restarts = 0;
    void saveApplyNTestSelected(const bool& c_bValue) override
    {
        saved << QStringLiteral("ApplyNTest=%1").arg(c_bValue);
    }
    void saveApplyPopupMaximized(const bool& c_bValue) override
    {
        saved << QStringLiteral("Maximized=%1").arg(c_bValue);
    }
    void saveShowInfoProfile(const bool& c_bValue) override
    {
        saved << QStringLiteral("ShowInfo=%1").arg(c_bValue);
    }
    // Counts the request instead of carrying it out, so the test run goes on.
    void restartSystem() override { ++restarts; }
    QString storedProfileDescription(const QString&) const override { return {}; }
};
} // namespace

// Each test function, and each row of a data-driven one, gets a new model from init() and loses it
// in cleanup(). The owner is declared before the model because the model holds its address and has
// to be destroyed first.
class TestCommonModel : public QObject {
    Q_OBJECT

    Owner m_owner;
    std::unique_ptr<CommonModel> m_model;

    // Names of every signal emitted while `work` runs, in order.
    QStringList signalsDuring(const std::function<void()>& work)
    {
        QStringList names;
        const QMetaObject* meta = m_model->metaObject();
        std::vector<QMetaObject::Connection> connections;
        // Starting at methodOffset() leaves out the signals inherited from base classes, such as
        // QObject's destroyed().
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            const QString name = QString::fromLatin1(method.name());
            // All signals go to one slot without parameters, which Qt allows for a signal of any
            // signature. The slot is looked up by its text, so renaming recordSignal() means
            // changing this string as well.
            connections.push_back(QObject::connect(m_model.get(), method, this,
                metaObject()->method(metaObject()->indexOfSlot("recordSignal()"))));
            // The key is the absolute method index, the same number senderSignalIndex() gives
            // inside the slot.
            m_signalNames[i] = name;
        }
        // Drops what an earlier call recorded, so one test can use the helper several times.
        m_seen.clear();
        work();
        // Without this, the next call would connect a second time and record each signal twice.
        for (const auto& connection : connections)
            disconnect(connection);
        return m_seen;
    }
    QMap<int, QString> m_signalNames;
    QStringList m_seen;

private slots:
    // Finds out by index which signal called it. That works while the connection is direct, which
    // it is here with both objects in one thread, and it puts the names in the order of emission.
    void recordSignal() { m_seen << m_signalNames.value(senderSignalIndex()); }

    void init()
    {
        // Assigning in place empties the log and the restart count while the address handed to the
        // model stays the same.
        m_owner = Owner();
        m_model = std::make_unique<CommonModel>(&m_owner, nullptr, QStringLiteral("Simulated 16-Core"));
    }
    void cleanup()
    {
        // The model goes first, since its list still points to the profiles deleted below.
        m_model.reset();
        for (const QPointer<ProfileModel>& made : madeProfiles())
            delete made.data();
        // The list is static and would otherwise carry null entries into the following tests.
        madeProfiles().clear();
    }

    // Adds nothing beforehand, so it pins down what the constructor alone sets up.
    void startsWithTheSystemCardAndTwoTabs()
    {
        QCOMPARE(cardNames(*m_model), QStringList({ QStringLiteral("0:System") }));
        const HardwareData* system = m_model->getHardwareListModel().at(0);
        QCOMPARE(system->getIType(), 1);
        QVERIFY(system->getBHardwareSelected());
        QCOMPARE(system->getStrHardwareHighlightColor(), QStringLiteral("#dd0031"));
        QCOMPARE(system->getStrImagePath(), QStringLiteral("qrc:/Img/system-icon.png"));

        const QList<TuningDataModel*> tabs = m_model->getTuningDataModelList();
        QCOMPARE(tabs.size(), 2);
        QCOMPARE(tabs.at(0)->getStrName(), QStringLiteral("Workspace"));
        QCOMPARE(tabs.at(0)->getStrTooltip(),
            QStringLiteral("View and modify current system values for immediate tuning adjustments"));
        QVERIFY(tabs.at(0)->getBTuningDataModelSelected());
        QCOMPARE(tabs.at(1)->getIIndex(), 1);
        QCOMPARE(tabs.at(1)->getStrName(), QStringLiteral("Profile"));
        QCOMPARE(tabs.at(1)->getStrTooltip(),
            QStringLiteral("Save and load customized settings optimized for specific workloads"));
        QVERIFY(!tabs.at(1)->getBTuningDataModelSelected());

        // Page 1 belongs to the metrics state checked on the next line; tuning is page 2 and
        // settings page 3.
        QCOMPARE(m_model->getISelectedPage(), 1);
        QVERIFY(m_model->getBAppStateMetrics());
        QVERIFY(m_model->getBIsOcFusingCompleted());
        QVERIFY(m_model->getBNewProfileBtnEnabled());
        QCOMPARE(m_model->getStrTuningViews(),
            QStringList({ QStringLiteral("Basic Mode"), QStringLiteral("Advanced Mode") }));
    }

    // Type 2 is a processor and type 4 a memory card; the System card, type 1, is there from the
    // start and keeps index 0.
    void cardsTakeTheirPlaceByType_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("processor then memory")
            << QList<int> { 2, 4 } << QStringList { "0:System", "1:CPU - X", "2:RAM - Y" };
        // Memory is first placed at index 1 and has to move to 2, with its own index updated, when
        // the processor arrives.
        QTest::newRow("memory then processor")
            << QList<int> { 4, 2 } << QStringList { "0:System", "1:CPU - X", "2:RAM - Y" };
        QTest::newRow("memory alone") << QList<int> { 4 } << QStringList { "0:System", "1:RAM - Y" };
        QTest::newRow("second processor refused")
            << QList<int> { 2, 2, 4 } << QStringList { "0:System", "1:CPU - X", "2:RAM - Y" };
    }
    void cardsTakeTheirPlaceByType()
    {
        QFETCH(QList<int>, types);
        QFETCH(QStringList, expected);
        int processors = 0;
        for (int type : types) {
            const QString name = type == 2 ? QStringLiteral("CPU - X") : QStringLiteral("RAM - Y");
            // The counter is raised after it is read, so the first processor sees 0 and becomes
            // "CPU - X", while a second one sees 1 and becomes "CPU - Z". With types 2, 2, 4 the
            // second processor is therefore refused for its type and not for a repeated name.
            // Memory cards don't touch the counter.
            HardwareData* data = card(type, type == 2 && processors++ ? QStringLiteral("CPU - Z") : name);
            const int index = m_model->addHardwareData(data);
            // A negative index means the model did not take the card, so it is still ours to
            // delete.
            if (index < 0)
                delete data;
        }
        QCOMPARE(cardNames(*m_model), expected);
        // Adding cards must not move the selection away from the System card.
        for (const HardwareData* data : m_model->getHardwareListModel())
            QCOMPARE(data->getBHardwareSelected(), data->getIIndex() == 0);
    }

    // Each refused card clashes with the list in one respect: the name, the hardware ID, or a
    // second card of the System type. A null card is turned down with the same -1.
    void duplicateCardsAreRefused()
    {
        QCOMPARE(m_model->addHardwareData(nullptr), -1);
        QCOMPARE(m_model->addHardwareData(card(2, QStringLiteral("CPU - X"), 3)), 1);
        // Smart pointers hold these three because a refused card stays with the caller. The
        // accepted one above is passed raw.
        std::unique_ptr<HardwareData> sameName(card(4, QStringLiteral("CPU - X")));
        std::unique_ptr<HardwareData> sameIdentity(card(4, QStringLiteral("RAM - Y"), 3));
        std::unique_ptr<HardwareData> secondSystem(card(1, QStringLiteral("Other system")));
        QCOMPARE(m_model->addHardwareData(sameName.get()), -1);
        QCOMPARE(m_model->addHardwareData(sameIdentity.get()), -1);
        QCOMPARE(m_model->addHardwareData(secondSystem.get()), -1);
        // The System card and the one accepted processor.
        QCOMPARE(m_model->getHardwareListModel().size(), 2);
    }

    // Works on three cards with indexes 0 to 2: System, processor, memory.
    void hardwareSelectionMarksOneCardOrNone()
    {
        m_model->addHardwareData(card(2, QStringLiteral("CPU - X")));
        m_model->addHardwareData(card(4, QStringLiteral("RAM - Y")));
        QSignalSpy relayout(m_model.get(), &CommonModel::handlePageIndexChange);
        m_model->setISelectedHardware(2);
        QCOMPARE(relayout.count(), 1);
        QVERIFY(m_model->hardwareAt(2)->getBHardwareSelected());
        QVERIFY(!m_model->hardwareAt(0)->getBHardwareSelected());
        // A stored index from another machine selects nothing rather than a wrong card.
        m_model->setISelectedHardware(5);
        QVERIFY(m_model->selectedHardware() == nullptr);
        for (const HardwareData* data : m_model->getHardwareListModel())
            QVERIFY(!data->getBHardwareSelected());
        // Looks the processor card up itself, so it also recovers from the index 5 that matched no
        // card.
        m_model->changeHardwareSelectionToCPU();
        QCOMPARE(m_model->getISelectedHardware(), 1);
    }

    // The states are given by property name so that one test body can set any of them. The
    // optimizers and the stress test share page 1 with the metrics.
    void applicationStatesExcludeEachOther_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<int>("page");
        QTest::newRow("tuning") << QByteArray("bAppStateTuning") << 2;
        QTest::newRow("settings") << QByteArray("bAppStateSettings") << 3;
        QTest::newRow("automatic optimizer") << QByteArray("bAppStateAutomaticCpuCurveOptimizer") << 1;
        QTest::newRow("manual optimizer") << QByteArray("bAppStateManualCpuCurveOptimizer") << 1;
        QTest::newRow("stress test") << QByteArray("bAppStateStressTest") << 1;
        QTest::newRow("metrics") << QByteArray("bAppStateMetrics") << 1;
    }
    void applicationStatesExcludeEachOther()
    {
        QFETCH(QByteArray, state);
        QFETCH(int, page);
        const QList<QByteArray> states = { "bAppStateMetrics", "bAppStateTuning", "bAppStateSettings",
            "bAppStateAutomaticCpuCurveOptimizer", "bAppStateManualCpuCurveOptimizer",
            "bAppStateStressTest" };
        // Start from another state, so every row moves.
        m_model->setBAppStateTuning(true);
        // Gives the status bar a text first; otherwise the check that Settings blanks it would
        // prove nothing.
        m_model->setStrStatusBarMessage(QStringLiteral("Last applied Tuning: Workspace"));
        // The name must match a declared property exactly. For an unknown name setProperty() would
        // just add a dynamic property and leave the model's state alone.
        m_model->setProperty(state.constData(), true);
        // Covers both directions in one loop: the chosen state is on and the other five are off.
        for (const QByteArray& other : states)
            QCOMPARE(m_model->property(other.constData()).toBool(), other == state);
        QCOMPARE(m_model->getISelectedPage(), page);
        // The previous page has already caught up with the new one, which is why reverting right
        // after a state change stays on the same page.
        QCOMPARE(m_model->getIPreviousSelectedPage(), page);
        // Settings blanks the status bar.
        QCOMPARE(m_model->getStrStatusBarMessage().isEmpty(), state == "bAppStateSettings");
    }

    // Compares whole lists, so a missing, additional or reordered signal fails the test. Bindings
    // run as the signals arrive and can read the model between two of them.
    void signalOrderOfAStateChange()
    {
        const QStringList emitted = signalsDuring([&] { m_model->setBAppStateTuning(true); });
        QCOMPARE(emitted,
            QStringList(
                { "bAppStateTuningChanged", "bAppStateMetricsChanged", "bTuningDiscardButtonVisibleChanged",
                    "bWorkspaceSaveAsButtonVisibleChanged", "bTuningApplyButtonVisibleChanged",
                    "bStatusAndActionBarVisibleChanged", "iSelectedPageChanged", "handlePageIndexChange" }));
        // The same page again only asks for a new layout.
        QCOMPARE(signalsDuring([&] { m_model->setBAppStateTuning(true); }), QStringList());
        // Turning the state off leaves the page at 2. Turning it on again therefore reports the
        // state and asks for a layout, but emits no page or button signals.
        m_model->setBAppStateTuning(false);
        QCOMPARE(signalsDuring([&] { m_model->setBAppStateTuning(true); }),
            QStringList({ "bAppStateTuningChanged", "handlePageIndexChange" }));
    }

    void signalOrderOfTheLoadedProfile()
    {
        m_model->addProfileModel(profile(QStringLiteral("Gaming")));
        m_model->addProfileModel(profile(QStringLiteral("Quiet")));
        // The loaded index counts from 1, so 1 means the first profile, "Gaming". The name and the
        // flag are announced before the index.
        const QStringList emitted = signalsDuring([&] { m_model->setIIndexProfileLoaded(1); });
        QCOMPARE(emitted,
            QStringList(
                { "strProfileLoadedChanged", "bProfileLoadedChanged", "iIndexProfileLoadedChanged" }));
        QCOMPARE(m_model->getStrProfileLoaded(), QStringLiteral("Gaming"));
        // Past the end of the list no profile is loaded by name.
        m_model->setIIndexProfileLoaded(7);
        QVERIFY(m_model->getStrProfileLoaded().isEmpty());
        // The flag is set although the name is empty, so one can't be used in place of the other.
        QVERIFY(m_model->getBProfileLoaded());
    }

    // Each row gives the inputs and then the five flags in the order named below.
    void actionBarFollowsStateAndView_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("tuningPage");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("status");
        // status bar, discard, save as, profile save, apply
        QTest::addColumn<QList<bool>>("flags");
        QTest::newRow("dashboard, last applied")
            << "bAppStateMetrics" << 0 << false << "Last applied Tuning: Workspace"
            << QList<bool> { true, false, false, false, false };
        // Same state as the row above with a different text: on the dashboard the bar shows for a
        // "Last applied Tuning" message and hides for this one.
        QTest::newRow("dashboard, other text") << "bAppStateMetrics" << 0 << false << "Reset Successful."
                                               << QList<bool> { false, false, false, false, false };
        // The discard flag is on while the bar itself is hidden; the flags are separate answers.
        QTest::newRow("settings") << "bAppStateSettings" << 0 << false << ""
                                  << QList<bool> { false, true, false, false, false };
        QTest::newRow("workspace") << "bAppStateTuning" << 0 << false << ""
                                   << QList<bool> { true, true, true, false, true };
        QTest::newRow("profile, unchanged, compatible")
            << "bAppStateTuning" << 1 << false << "" << QList<bool> { true, false, false, false, true };
        // A change in the profile view brings discard and save. Save As belongs to the workspace
        // view and stays off.
        QTest::newRow("profile, modified")
            << "bAppStateTuning" << 1 << true << "" << QList<bool> { true, true, false, true, true };
        // Uses the text that shows the bar on the dashboard, and a modified component, to prove
        // that this state hides everything regardless.
        QTest::newRow("stress test") << "bAppStateStressTest" << 0 << true << "Last applied Tuning: Workspace"
                                     << QList<bool> { false, false, false, false, false };
        QTest::newRow("automatic optimizer") << "bAppStateAutomaticCpuCurveOptimizer" << 0 << false << ""
                                             << QList<bool> { false, false, false, false, false };
    }
    void actionBarFollowsStateAndView()
    {
        QFETCH(QString, state);
        QFETCH(int, tuningPage);
        QFETCH(bool, modified);
        QFETCH(QString, status);
        QFETCH(QList<bool>, flags);
        m_model->addProfileModel(profile(QStringLiteral("Gaming")));
        // Lower case on purpose: the loaded name has to find "Gaming" regardless of case for its
        // compatibility to count.
        m_model->setStrProfileLoaded(QStringLiteral("gaming"));
        m_model->setISelectedTuningPage(tuningPage);
        m_model->setBComponentModified(modified);
        m_model->setProperty(state.toLatin1().constData(), true);
        // The text comes last, so the bar has to react to a message that arrives after the state
        // was set.
        m_model->setStrStatusBarMessage(status);
        // Same order as the flags column, since the lists are compared position by position.
        const QList<bool> actual = { m_model->getBStatusAndActionBarVisible(),
            m_model->getBTuningDiscardButtonVisible(), m_model->getBWorkspaceSaveAsButtonVisible(),
            m_model->getBProfileSaveButtonVisible(), m_model->getBTuningApplyButtonVisible() };
        QCOMPARE(actual, flags);
    }

    // The profile is loaded after the state and the view are set, so loading it has to update the
    // bar by itself. The Profile tab remains selected even though the bar is hidden.
    void profileViewHidesTheBarForAnIncompatibleProfile()
    {
        m_model->addProfileModel(profile(QStringLiteral("Old"), false));
        m_model->setBAppStateTuning(true);
        m_model->setISelectedTuningPage(1);
        m_model->setStrProfileLoaded(QStringLiteral("Old"));
        QVERIFY(!m_model->getBStatusAndActionBarVisible());
        QVERIFY(m_model->getBIsProfilePageSelected());
        QVERIFY(m_model->getTuningDataModelList().at(1)->getBTuningDataModelSelected());
    }

    // A repeated text is no property change, so showStatusBarMessage is what makes the bar appear
    // again. Either count would be 2 if its signal went out on both calls.
    void sameStatusTextShowsTheBarAgain()
    {
        QSignalSpy changed(m_model.get(), &CommonModel::strStatusBarMessageChanged);
        QSignalSpy shown(m_model.get(), &CommonModel::showStatusBarMessage);
        m_model->setStrStatusBarMessage(QStringLiteral("Reset Successful."));
        m_model->setStrStatusBarMessage(QStringLiteral("Reset Successful."));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shown.count(), 1);
    }

    void twentiethProfileDisablesNewProfiles()
    {
        QSignalSpy names(m_model.get(), &CommonModel::strlProfileNamesChanged);
        // Stops one short of the limit: with a limit of 20 it adds P1 to P19, and the button is
        // still enabled. The next profile reaches the limit.
        for (int i = 1; i < CommonModel::kMaxProfiles; ++i)
            m_model->addProfileModel(profile(QStringLiteral("P%1").arg(i)));
        QVERIFY(m_model->getBNewProfileBtnEnabled());
        QVERIFY(!m_model->getBMaxProfileLimitReached());
        m_model->addProfileModel(profile(QStringLiteral("P20")));
        QVERIFY(m_model->getBMaxProfileLimitReached());
        QVERIFY(!m_model->getBNewProfileBtnEnabled());
        // One signal for each profile added, the last one included.
        QCOMPARE(names.count(), CommonModel::kMaxProfiles);

        // Fetched before the removal, because afterwards the model can't find it any more. The
        // model only unlists the profile; this pointer deletes it when the test ends.
        std::unique_ptr<ProfileModel> removed(m_model->findProfile(QStringLiteral("p7")));
        m_model->removeProfileModel(QStringLiteral("p7"));
        QVERIFY(!m_model->getBMaxProfileLimitReached());
        QVERIFY(m_model->getBNewProfileBtnEnabled());
        // Has to stay the last step: the model's list still holds these pointers after the objects
        // are gone.
        qDeleteAll(m_model->getListProfileModel());
    }

    void listedProfilesAreFoundIgnoringCase()
    {
        QList<ProfileModel*> list
            = { profile(QStringLiteral("Gaming")), profile(QStringLiteral("Quiet"), false) };
        QSignalSpy listChanged(m_model.get(), &CommonModel::listProfileModelChanged);
        // Replacing an empty list with an empty list is no change and stays silent.
        m_model->setListProfileModel({});
        QCOMPARE(listChanged.count(), 0);
        m_model->setListProfileModel(list);
        QCOMPARE(listChanged.count(), 1);
        QVERIFY(m_model->getBIsProfileModelNotEmpty());
        QCOMPARE(m_model->indexOfProfile(QStringLiteral("QUIET")), 1);
        // Positions count from 0 here, and an unknown name also gives 0, the same answer as for
        // the first profile. A caller that must tell them apart has to check the name separately.
        QCOMPARE(m_model->indexOfProfile(QStringLiteral("none")), 0);
        // With two profiles, 2 is the first position past the end.
        QCOMPARE(m_model->profileNameAt(2), QString());
        QVERIFY(m_model->isProfileNameRepeated(QStringLiteral("gaming")));
        QVERIFY(!m_model->isProfileCompatibleByName(QStringLiteral("quiet")));
        // An unknown name counts as not compatible.
        QVERIFY(!m_model->isProfileCompatibleByName(QStringLiteral("none")));

        list.at(1)->setBIsProfileAdvancedModeError(true);
        list.at(1)->setBIsProfileProcessorError(true);
        // Marking a profile compatible also clears the error flags set just above, so the two
        // can't contradict each other.
        m_model->setProfileCompatibility(QStringLiteral("QUIET"), true);
        QVERIFY(m_model->isProfileCompatibleByName(QStringLiteral("Quiet")));
        QVERIFY(!list.at(1)->getBIsProfileAdvancedModeError());
        // No error is left to show, nor its way out.
        QVERIFY(!list.at(1)->getBIsProfileProcessorError());
        QCOMPARE(list.at(1)->getStrProfileErrorMessage(), QString());
        QVERIFY(!list.at(1)->getBIsProfileUpgradeApplicable());

        QSignalSpy names(m_model.get(), &CommonModel::strlProfileNamesChanged);
        // The old name is matched regardless of case, and the renamed profile keeps its place at
        // 0.
        m_model->renameProfileModel(QStringLiteral("gaming"), QStringLiteral("Racing"));
        QCOMPARE(names.count(), 1);
        QCOMPARE(m_model->profileNameAt(0), QStringLiteral("Racing"));
        qDeleteAll(list);
    }

    // The lowest free number wins, not the count plus one: with 1 and 3 taken the suggestion is
    // "Profile 2", where counting would give the taken 3. "PROFILE 1" blocks number 1 despite its
    // capitals.
    void newProfileNameSkipsTakenNames()
    {
        QCOMPARE(m_model->getStrNewProfileName(), QStringLiteral("Profile 1"));
        m_model->addProfileModel(profile(QStringLiteral("PROFILE 1")));
        m_model->addProfileModel(profile(QStringLiteral("Profile 3")));
        QCOMPARE(m_model->getStrNewProfileName(), QStringLiteral("Profile 2"));
        qDeleteAll(m_model->getListProfileModel());
    }

    void descriptionRules()
    {
        QSignalSpy visible(m_model.get(), &CommonModel::bProfileDescriptionVisibleChanged);
        // The wish to show the description is remembered and saved even without a text. That is
        // why the description appears below as soon as a text is set, without a second call.
        m_model->setBProfileDescriptionVisible(true);
        // Nothing to show yet.
        QVERIFY(!m_model->getBProfileDescriptionVisible());
        m_model->setStrProfileDescription(QStringLiteral("For games\nand benchmarks"));
        // The display form turns the line break into a space; the stored form keeps it.
        QCOMPARE(m_model->getStrProfileDescription(), QStringLiteral("For games and benchmarks"));
        QCOMPARE(m_model->getStrProfileDescriptionAsStored(), QStringLiteral("For games\nand benchmarks"));
        QVERIFY(m_model->getBProfileDescriptionEnabled());
        QVERIFY(m_model->getBProfileDescriptionVisible());
        // A text of nothing but white space counts as no description.
        m_model->setStrProfileDescription(QStringLiteral("  \n "));
        QVERIFY(!m_model->getBProfileDescriptionEnabled());
        QVERIFY(!m_model->getBProfileDescriptionVisible());
        QCOMPARE(visible.count(), 3);
        // Hiding because the text went blank is not saved, so the user's choice remains on.
        QCOMPARE(m_owner.saved, QStringList({ QStringLiteral("ShowInfo=1") }));
    }

    // The model stores and restarts nothing itself; the log and the counter show that each call
    // reached the owner exactly once.
    void preferencesAndRestartGoThroughTheOwner()
    {
        m_model->setBApplyNTestButtonSelected(true);
        m_model->setBApplyPopupMaximized(false);
        m_model->proceedToWarmReset();
        QCOMPARE(
            m_owner.saved, QStringList({ QStringLiteral("ApplyNTest=1"), QStringLiteral("Maximized=0") }));
        QCOMPARE(m_owner.restarts, 1);
    }

    // The mode screen needs two conditions: the warning is accepted and no mode is set yet. Once a
    // mode is set, withdrawing and repeating the acceptance does not bring the screen back.
    void warningAcceptanceAndUserMode()
    {
        m_model->setBTuningEULAAccepted(true);
        QVERIFY(m_model->getBShowAppModeScreen());
        m_model->setBIsAppModeSet(true);
        QVERIFY(!m_model->getBShowAppModeScreen());
        m_model->setBTuningEULAAccepted(false);
        m_model->setBTuningEULAAccepted(true);
        QVERIFY(!m_model->getBShowAppModeScreen());
    }

    void modifiedCardsAndViewsReset()
    {
        m_model->addHardwareData(card(2, QStringLiteral("CPU - X")));
        // Includes the System card, so both cards start out modified and with view 1.
        for (HardwareData* data : m_model->getHardwareListModel()) {
            data->setBHardwareModified(true);
            data->setIHardwareView(1);
        }
        m_model->setBComponentModified(true);
        // Clears the flag of each card as well as the model's own component flag.
        m_model->resetAllHardwareModified();
        QVERIFY(!m_model->getBComponentModified());
        for (const HardwareData* data : m_model->getHardwareListModel())
            QVERIFY(!data->getBHardwareModified());

        // The System card keeps its view when it is the selected one.
        m_model->resetSelectedHardwareView();
        QCOMPARE(m_model->hardwareAt(0)->getIHardwareView(), 1);
        m_model->setISelectedHardware(1);
        m_model->resetSelectedHardwareView();
        QCOMPARE(m_model->hardwareAt(1)->getIHardwareView(), 0);
        // Unlike the reset of the selected card, this one includes the System card.
        m_model->resetAllHardwareViews();
        QCOMPARE(m_model->hardwareAt(0)->getIHardwareView(), 0);
    }

    // The title bar's Tuning entry follows every card's changed flag, a card added already changed included,
    // and hears only the changes of the whole.
    void anyModifiedCardFollowsEveryCard()
    {
        QSignalSpy changed(m_model.get(), &CommonModel::bAnyHardwareModifiedChanged);
        HardwareData* processor = card(2, QStringLiteral("CPU - X"));
        // Set before the card is added, so the model has to read the flag on adding; listening for
        // later changes would miss it.
        processor->setBHardwareModified(true);
        m_model->addHardwareData(processor);
        QVERIFY(m_model->getBAnyHardwareModified());
        HardwareData* memory = card(4, QStringLiteral("RAM - Y"));
        m_model->addHardwareData(memory);
        // Memory is marked before the processor is cleared, so at least one card is modified
        // throughout and the overall answer never drops. In the opposite order it would go off and
        // on again, with two more signals.
        memory->setBHardwareModified(true);
        processor->setBHardwareModified(false);
        QVERIFY(m_model->getBAnyHardwareModified());
        QCOMPARE(changed.count(), 1);
        m_model->resetAllHardwareModified();
        QVERIFY(!m_model->getBAnyHardwareModified());
        m_model->hardwareAt(0)->setBHardwareModified(true);
        QVERIFY(m_model->getBAnyHardwareModified());
        // The overall answer changed three times: on with the processor card, off with the reset,
        // on with the System card.
        QCOMPARE(changed.count(), 3);
    }

    // Entering Settings has already stored page 3 as the previous page, so reverting stays there
    // and keeps the state.
    void revertGoesBackToTheStoredPage()
    {
        m_model->setBAppStateSettings(true);
        m_model->revertPreviousSelectedPage();
        QCOMPARE(m_model->getISelectedPage(), 3);
        QVERIFY(m_model->getBAppStateSettings());
        // Changes the view inside the tuning page, and does so even while Settings is the active
        // state.
        m_model->switchTuningPageToProfile();
        QCOMPARE(m_model->getISelectedTuningPage(), 1);
        QVERIFY(m_model->getBIsProfilePageSelected());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCommonModel)
#include "test_common_model.moc"
