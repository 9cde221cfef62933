// The memory page's records: a setting, a couple switch and a group, as QML and the rules see them.
#include "MemoryTestSupport.h"
#include "SystemUtils.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using tmtest::SignalOrder;

namespace {

using D = MemoryCompDetails;

// Records four signals of one setting under short names, in the order they arrive, so a test can
// compare a whole sequence. The recorder is allocated with new and the caller must own it.
SignalOrder* tuningSignals(MemoryCompDetails* item)
{
    return new SignalOrder(item,
        { { &D::bShowXPRFMemoryComponentModifiedChanged, "modifiedChanged" },
            { &D::notifyXPRFValueModified, "notifyXPRFValueModified" },
            { &D::varTuningValChanged, "varTuningValChanged" },
            { &D::notifyTuningValChanged, "notifyTuningValChanged" } });
}

} // namespace

// Qt Test calls the private slots one by one and feeds a slot from the rows of its _data twin. The
// tests build their own records; what they share is the default locale and the global
// bProcessorFamilyB.
class TestMemoryRecords : public QObject {
    Q_OBJECT

private slots:
    // Number texts such as "1.1013" expect a dot as decimal sign, so the default locale is fixed
    // before the first test runs.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The "stored" value is in place before the profile is applied, and "written" is the edit
    // under test. The "After" columns and the signal list describe the item once that edit is
    // done.
    void tuningValueAgainstALoadedProfile_data()
    {
        QTest::addColumn<bool>("profileSupported");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("tuningSupported");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("written");
        QTest::addColumn<bool>("appliedAfter");
        QTest::addColumn<int>("effectiveAfter");
        QTest::addColumn<bool>("modifiedAfter");
        QTest::addColumn<QStringList>("expected");
        const QStringList two { "varTuningValChanged", "notifyTuningValChanged" };
        // The order matters, since the lists are compared element by element: the modified mark is
        // reported before the value.
        const QStringList detach { "modifiedChanged", "notifyXPRFValueModified", "varTuningValChanged",
            "notifyTuningValChanged" };
        // The profile's value is 3200 in every row.
        QTest::newRow("no profile: a new value")
            << false << false << true << 3000 << 3100 << false << 3100 << false << two;
        QTest::newRow("no profile: the same value")
            << false << false << true << 3000 << 3000 << false << 3000 << false << QStringList();
        // The effective value was 3200. Writing 3100 differs from it, so the profile is no longer
        // applied, 3100 takes effect and the item is marked modified.
        QTest::newRow("following: an edit away detaches")
            << true << true << true << 3000 << 3100 << false << 3100 << true << detach;
        // Without tuning support the profile stays applied: the getter still answers 3200 although
        // 3100 is now stored, and the mark shows the difference.
        QTest::newRow("following a read-only setting: marked, not detached")
            << true << true << false << 3000 << 3100 << true << 3200 << true << detach;
        // The stored value moves from 3000 to 3200, so the value signals fire even though the
        // effective value was 3200 before and after.
        QTest::newRow("following: the profile's value stays applied")
            << true << true << true << 3000 << 3200 << true << 3200 << false << two;
        QTest::newRow("following: nothing changes")
            << true << true << true << 3200 << 3200 << true << 3200 << false << QStringList();
        // Writing the profile's own value, 3200, does not switch the profile on; it is stored as
        // an ordinary edit.
        QTest::newRow("carried but not applied: a plain edit")
            << true << false << true << 3000 << 3200 << false << 3200 << false << two;
    }
    void tuningValueAgainstALoadedProfile()
    {
        QFETCH(bool, profileSupported);
        QFETCH(bool, applied);
        QFETCH(bool, tuningSupported);
        QFETCH(int, stored);
        QFETCH(int, written);
        QFETCH(bool, appliedAfter);
        QFETCH(int, effectiveAfter);
        QFETCH(bool, modifiedAfter);
        QFETCH(QStringList, expected);

        MemoryCompDetails item;
        item.setBTuningSupported(tuningSupported);
        // Stored before the profile is applied below. After that step the same call would count as
        // an edit against the profile and could detach it.
        item.setVarTuningVal(stored);
        item.setBXprfSupported(profileSupported);
        item.setVarXprfProfileVal(3200);
        item.setBXprfValueApplied(applied);
        // Created after the setup, so the list holds just the signals of the edit that follows.
        // Being declared after the item, it is also destroyed before it.
        std::unique_ptr<SignalOrder> order(tuningSignals(&item));

        item.setVarTuningVal(written);
        QCOMPARE(order->take(), expected);
        QCOMPARE(item.getBXprfValueApplied(), appliedAfter);
        // The two getters part ways while a profile is applied: this one gives the value in force,
        // the next one what was last written.
        QCOMPARE(item.getVarTuningVal().toInt(), effectiveAfter);
        QCOMPARE(item.getStoredTuningVal().toInt(), written);
        QCOMPARE(item.getBShowXPRFMemoryComponentModified(), modifiedAfter);
    }

    void settersThatAFlagGuards()
    {
        MemoryCompDetails item;
        QSignalSpy visible(&item, &D::bTuningVisibleChanged);
        // Nothing has been enabled on this fresh item, so the request is dropped without a signal.
        item.setBTuningVisible(true);
        QVERIFY(!item.getBTuningVisible());
        QCOMPARE(visible.count(), 0);

        SignalOrder manual(&item,
            { { &D::bIsCompInManual, "bIsCompInManual" },
                { &D::notifyManualStateChanged, "notifyManualStateChanged" } });
        // Manual state is refused in the same way until the manual control has been made visible,
        // which happens further down.
        item.setBIsCompInManual(true);
        QVERIFY(!item.getBIsCompInManual());
        QVERIFY(manual.take().isEmpty());

        item.setBIsCompManualVisible(true);
        item.setBIsCompInManual(true);
        QVERIFY(item.getBIsCompInManual());
        QCOMPARE(manual.take(), QStringList({ "bIsCompInManual", "notifyManualStateChanged" }));
        // Taking the list also empties it, so an empty result here means that the repeated write
        // was silent.
        item.setBIsCompInManual(true);
        QVERIFY(manual.take().isEmpty());

        // The CCD index always notifies: the page re-reads the per-CCD state with it.
        QSignalSpy ccd(&item, &D::iCCDIndexChanged);
        item.setICCDIndex(0);
        item.setICCDIndex(0);
        QCOMPARE(ccd.count(), 2);
    }

    void valuesInForceAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("voltage") << QVariant(1.1013) << "1.1013";
        // The seventh significant digit is 7, so 1.23456 rounds up to 1.23457.
        QTest::newRow("six significant digits") << QVariant(1.23456789) << "1.23457";
        QTest::newRow("a whole decimal") << QVariant(1.1) << "1.1";
        QTest::newRow("clock") << QVariant(6000) << "6000";
        // A plain setting writes a boolean as "true"; the couple switch has its own ON and OFF
        // texts.
        QTest::newRow("on/off") << QVariant(true) << "true";
    }
    void valuesInForceAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        MemoryCompDetails item;
        QSignalSpy changed(&item, &D::strMetricsValChanged);
        item.setMetricsValue(value);
        item.setMetricsValue(value);
        QCOMPARE(item.getStrMetricsVal(), text);
        QCOMPARE(changed.count(), 1);
        // The raw value keeps its type and full precision: 1.23456789 comes back unrounded
        // although the text is shortened.
        QCOMPARE(item.getVarMetricsRaw(), value);
    }

    void namesAndUnitsFromTheLabelTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("familyB");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("memory clock") << 8014 << false << "Memory Clock"
                                      << "Memory Clock";
        QTest::newRow("SOC rail") << 8026 << false << "VDDCR SOC"
                                  << "VDDCR SOC";
        QTest::newRow("SOC rail on the two families") << 8026 << true << "SOC Voltage"
                                                      << "SOC Voltage";
        QTest::newRow("another rail on them") << 8027 << true << "CLDO VDDP"
                                              << "CLDO VDDP";
    }
    void namesAndUnitsFromTheLabelTable()
    {
        QFETCH(int, id);
        QFETCH(bool, familyB);
        QFETCH(QString, name);
        QFETCH(QString, tooltip);
        // The family flag is a global that must be set before setConfigID, which picks the label
        // from it.
        bProcessorFamilyB = familyB;
        MemoryCompDetails item;
        QSignalSpy units(&item, &D::strUnitsTuningChanged);
        item.setConfigID(id);
        // Reset before the first check, because a failing QCOMPARE returns from the function at
        // once and would leave the flag set for later tests. The names checked below must
        // therefore have been fixed inside setConfigID.
        bProcessorFamilyB = false;
        QCOMPARE(item.getIConfigID(), id);
        QCOMPARE(item.getStrDisplayName(), name);
        QCOMPARE(item.getStrTooltip(), tooltip);
        QVERIFY(!item.getStrUnitsTuning().isEmpty());
        QCOMPARE(units.count(), 1);
    }

    void coupleSwitchReadsItsStateAndReportsTuningChanges()
    {
        MemoryCompCoupleMode couple;
        couple.setConfigID(8019);
        QCOMPARE(couple.getStrCoupleModeDisplayName(), QStringLiteral("Coupled Mode"));
        QVERIFY(!couple.getStrTooltip().isEmpty());
        // The text reads OFF before a state has been written, so the first write of true is a real
        // change.
        QCOMPARE(couple.getStrCoupleModeMetricsValue(), QStringLiteral("OFF"));
        QSignalSpy text(&couple, &MemoryCompCoupleMode::strCoupleModeMetricsValueChanged);
        couple.setBCoupleModeMetricsValue(true);
        couple.setBCoupleModeMetricsValue(true);
        QCOMPARE(couple.getStrCoupleModeMetricsValue(), QStringLiteral("ON"));
        QCOMPARE(text.count(), 1);

        QSignalSpy coupled(&couple, &MemoryCompCoupleMode::notifyCoupleModeValueChanged);
        couple.setBCoupleModeTuningValue(true);
        couple.setBCoupleModeTuningValue(true);
        QCOMPARE(coupled.count(), 1);
        // The signal carries the new state as its first argument.
        QCOMPARE(coupled.first().first().toBool(), true);
        QVERIFY(couple.isCoupleModeControl());
        QVERIFY(!MemoryCompDetails().isCoupleModeControl());
    }

    void groupVisibilityCountsSettingsNotCoupleSwitches()
    {
        auto* couple = tmtest::makeCouple(8013);
        couple->setBTuningVisible(true);
        couple->setBMetricsVisible(true);
        std::unique_ptr<MemoryControl> group(tmtest::makeGroup(1, { couple }));
        // Both flags are recomputed by these calls. The couple switch is visible in both respects,
        // yet a group holding nothing else stays hidden.
        group->updateMetricsVisible();
        group->updateTuningVisible();
        QVERIFY(!group->getBMemoryControlMetricsVisible());
        QVERIFY(!group->getBMemoryControlTuningVisible());

        MemoryCompDetails* clock = tmtest::makeItem(8014);
        // The clock is made after the group, so it is parented by hand; the group then deletes it.
        clock->setParent(group.get());
        QSignalSpy listChanged(group.get(), &MemoryControl::listMemoryControlChanged);
        group->setListMemoryControl({ couple, clock });
        // An equal list is no change and sends no second signal.
        group->setListMemoryControl({ couple, clock });
        QCOMPARE(listChanged.count(), 1);
        group->updateMetricsVisible();
        group->updateTuningVisible();
        QVERIFY(group->getBMemoryControlMetricsVisible());
        QVERIFY(group->getBMemoryControlTuningVisible());
        QCOMPARE(group->findSetting(8014), clock);
        // The id 8013 is in the list, but it belongs to the couple switch, so the search for a
        // setting returns null.
        QCOMPARE(group->findSetting(8013), nullptr);
    }

    void dashboardExpansionIsReportedForSaving()
    {
        MemoryControl group;
        group.setConfigID(8018);
        // This id comes back as the first argument of the signal, which tells the receiver whose
        // state to save.
        group.setControlPreferenceID(1026);
        QCOMPARE(group.getStrMemoryControlGroupName(), QStringLiteral("Voltage"));
        QVERIFY(group.getBIsMemoryControlProfileExpanded());
        QSignalSpy saved(&group, &MemoryControl::notifyMemoryControlExpandedChangedDashboard);
        group.setBIsMemoryControlMetricsExpanded(true);
        group.setBIsMemoryControlMetricsExpanded(true);
        // Writing the tuning state adds no dashboard report, so the count below stays at one.
        group.setBIsMemoryControlTuningExpanded(false);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.first().at(0).toInt(), 1026);
        QCOMPARE(saved.first().at(1).toBool(), true);
    }
};

// Runs on a QCoreApplication, without a window system. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestMemoryRecords)
#include "test_memory_records.moc"
