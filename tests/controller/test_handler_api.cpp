/*
 * Pins down what handlers and their callers rely on: the vtable order of ModelBaseHandler, the
 * defaults of the shared records, how applyTuning shrinks a selection, and the text of a duration.
 * slotOf reads slot numbers out of member pointers, and change builds the entries for the apply
 * tests. Those tests pass a selection by reference from handler to handler, so what remains at the
 * end is what none of them wrote. FakeHandler stands in for real handlers and logs calls and
 * writes. Each test builds its own objects, so tests share no state.
 */
#include "FakeHandler.h"
#include "TimeText.h"

#include <QTest>

#include <cstring>
#include <type_traits>

using tmtest::FakeHandler;

namespace {
// Slot index of a virtual member function. Under the Itanium C++ ABI (GCC, Clang) a pointer to a
// virtual member holds 1 + the slot's byte offset in the vtable.
template <typename F> long slotOf(F function)
{
    // Such a pointer is two words: the function part and an adjustment of this. The assertion
    // stops the build where the layout differs, as the copy below would then read the wrong bytes.
    // With 8-byte pointers, slot 9 lies at byte 72 and is stored as 73, and (73 - 1) / 8 gives 9.
    static_assert(sizeof(F) == 2 * sizeof(void*));
    long raw[2];
    std::memcpy(raw, &function, sizeof raw);
    return (raw[0] - 1) / static_cast<long>(sizeof(void*));
}

CompData change(qint32 id)
{
    CompData data;
    data.iConfigID = id;
    data.bApplyReq = true;
    return data;
}
} // namespace

class TestHandlerApi : public QObject {
    Q_OBJECT

private slots:
    void slotsKeepTheirOrder()
    {
        // Handlers built separately rely on this order; a reordering must fail here.
        using H = ModelBaseHandler;
        // The named functions fill slots 0 to 23 without a gap, so the virtual destructor must lie
        // behind them. Declared first, it would take two slots and move qmlregister to 2.
        QCOMPARE(slotOf(&H::qmlregister), 0);
        QCOMPARE(slotOf(&H::getHandlerStatus), 1);
        QCOMPARE(slotOf(&H::disconnectSignals), 2);
        QCOMPARE(slotOf(&H::isHardwareSupported), 3);
        QCOMPARE(slotOf(&H::exportTuningRecords), 4);
        QCOMPARE(slotOf(&H::importTuningRecords), 5);
        QCOMPARE(slotOf(&H::exportStateRecords), 6);
        QCOMPARE(slotOf(&H::importStateRecords), 7);
        QCOMPARE(slotOf(&H::checkImportRecords), 8);
        QCOMPARE(slotOf(&H::getHandlerName), 9);
        QCOMPARE(slotOf(&H::applyTuning), 10);
        QCOMPARE(slotOf(&H::discardTuning), 11);
        QCOMPARE(slotOf(&H::recordTelemetrySnapshot), 12);
        QCOMPARE(slotOf(&H::resetTuningToStock), 13);
        QCOMPARE(slotOf(&H::refreshValues), 14);
        QCOMPARE(slotOf(&H::handleHardwareViewChanged), 15);
        QCOMPARE(slotOf(&H::getPersistenceState), 16);
        QCOMPARE(slotOf(&H::readStockValues), 17);
        QCOMPARE(slotOf(&H::validateTuningChanges), 18);
        QCOMPARE(slotOf(&H::setControlExpandedState), 19);
        QCOMPARE(slotOf(&H::getControlExpandedState), 20);
        QCOMPARE(slotOf(&H::saveAppliedState), 21);
        QCOMPARE(slotOf(&H::restoreSavedState), 22);
        QCOMPARE(slotOf(&H::resetExpandedStates), 23);
        QVERIFY(std::has_virtual_destructor_v<H>);
        QVERIFY(std::is_abstract_v<H>);
    }

    void recordsStartEmpty()
    {
        // A const object without an initializer compiles only if the type initialises its own
        // fields, so a new field without a default breaks the build here.
        const CompData data;
        QCOMPARE(data.iConfigID, 0);
        QVERIFY(!data.bException && !data.bApplyReq && !data.bRestartReq);
        QVERIFY(!data.valCurrent.isValid() && !data.valSelected.isValid() && !data.varValues.isValid());
        QVERIFY(data.strCompCurrentUnit.isEmpty() && data.strCompSelectedUnit.isEmpty());
        QCOMPARE(data.iGroupConfigID, 0);

        const CompDataGroup group;
        QCOMPARE(group.iHandlerConfigID, -1);
        QVERIFY(group.strHardwareName.isEmpty() && group.listCompData.isEmpty());

        HandlerConfiguration configuration;
        QVERIFY(!configuration.isSupported());
        configuration.setSupported(true);
        QVERIFY(configuration.flags[HandlerConfiguration::kSupportedFlag]);
    }

    void applyLeavesExactlyTheFailedChanges()
    {
        FakeHandler cores(QStringLiteral("Cores"), 5000);
        FakeHandler extras(QStringLiteral("AdditionalModel"), 7000);
        extras.failingIds = { 7003 };
        QList<ModelBaseHandler*> handlers { &cores, &extras };

        QList<CompDataGroup> selection {
            { QStringLiteral("CPU - X"), 5000, { change(5002), change(5003) } },
            { QStringLiteral("CPU - X"), 7000, { change(7002), change(7003) } },
            // No handler owns 9999: it must come back as failed.
            { QStringLiteral("CPU - X"), 9999, { change(1) } },
        };
        for (ModelBaseHandler* handler : handlers)
            handler->applyTuning(selection, false, true, false);

        // The first handler removes group 5000 whole. The second removes 7002 and leaves 7003, the
        // id set to fail, so its group stays with one entry. Group 9999 is untouched, which makes
        // two groups, still in their original order.
        QCOMPARE(selection.size(), 2);
        QCOMPARE(selection.at(0).iHandlerConfigID, 7000);
        QCOMPARE(selection.at(0).listCompData.size(), 1);
        QCOMPARE(selection.at(0).listCompData.at(0).iConfigID, 7003);
        QCOMPARE(selection.at(1).iHandlerConfigID, 9999);
        QCOMPARE(cores.written.size(), 2);
    }

    void applyWithEveryWriteSucceedingEmptiesTheSelection()
    {
        FakeHandler cores(QStringLiteral("Cores"), 5000);
        QList<CompDataGroup> selection { { QStringLiteral("CPU - X"), 5000, { change(5002) } } };
        // Called through the base class, as the handlers in the test above are.
        static_cast<ModelBaseHandler&>(cores).applyTuning(selection, false, true, false);
        QVERIFY(selection.isEmpty());
    }

    void fakeAnswersOnlyForItsOwnConfiguration()
    {
        FakeHandler memory(QStringLiteral("MemoryModel"), 8000);
        memory.unsupportedIds = { 8014 };
        // Built by a handler with id 5000, so memory, with id 8000, must answer -1 and store
        // nothing.
        ImportHardwareEntry foreign = FakeHandler(QStringLiteral("X"), 5000).makeConfiguration("CPU", 2, {});
        QCOMPARE(memory.importTuningRecords(foreign), -1);
        QVERIFY(memory.importedTuning.isEmpty());

        ImportHardwareEntry own = memory.makeConfiguration(
            "RAM - 32 GB", 4, { tmtest::makeRecord(8014, 1, 3000), tmtest::makeRecord(8015, 1, 2000) });
        // One unsupported record does not fail the section: the check returns 0, marks the section
        // supported and flags the records one by one.
        QCOMPARE(memory.checkImportRecords(own), 0);
        QVERIFY(own.isSupported());
        QVERIFY(!own.listGroups[0].listRecords[0].bSupported);
        QVERIFY(own.listGroups[0].listRecords[1].bSupported);
        // The refused import is logged too, so calls shows what was asked, not what succeeded.
        QCOMPARE(memory.calls, QStringList({ "importTuningRecords", "checkImportRecords" }));
    }

    void timeTextIsHoursMinutesSeconds_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("under a minute") << 59 << "00:00:59";
        QTest::newRow("minutes") << 307 << "00:05:07";
        QTest::newRow("an hour") << 3600 << "01:00:00";
        QTest::newRow("ten hours") << 36000 << "10:00:00";
        // Hours grow past two digits instead of wrapping: 360000 / 3600 is 100. Negative input, as
        // in the next row, is shown as zero.
        QTest::newRow("three-digit hours") << 360000 << "100:00:00";
        QTest::newRow("overshot estimate") << -5 << "00:00:00";
    }
    void timeTextIsHoursMinutesSeconds()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatHhMmSs(seconds), text);
    }
};

QTEST_GUILESS_MAIN(TestHandlerApi)
#include "test_handler_api.moc"
