/*
 * Checks a list of switch entries whose selection can be written either by position or by
 * component ID, with each write bringing the other value along. A log connected to the model's
 * change signals records their names as they are emitted, so the tests compare the order and
 * number of signals as well as the final values. Most cases are table rows: a data method supplies
 * the starting state, one write and the expected outcome, and the method of the same name carries
 * them out. The log has to be created after the setup steps, or their signals would be counted
 * too.
 */
#include "SwitchListModel.h"

#include <QTest>

#include <utility>

namespace {
// Records the model's signals in the order they arrive, which is the order QML bindings see them in.
class SignalLog : public QObject {
public:
    // Connects every signal in the table to the same kind of slot. The log is the context object,
    // so the connections end when it is destroyed, and both live in one thread, so names are added
    // during the emit itself.
    explicit SignalLog(SwitchListModel& model)
    {
        using M = SwitchListModel;
        const std::pair<void (M::*)(), const char*> all[] = {
            { &M::listISwitchCompIndexChanged, "listISwitchCompIndexChanged" },
            { &M::listStrSwitchCompNameChanged, "listStrSwitchCompNameChanged" },
            { &M::listStrSwitchToolTipChanged, "listStrSwitchToolTipChanged" },
            { &M::listBSwitchVisibleChanged, "listBSwitchVisibleChanged" },
            { &M::listBSwitchEnabledChanged, "listBSwitchEnabledChanged" },
            { &M::iSelectedIndexChanged, "iSelectedIndexChanged" },
            { &M::iSelectedCompIndexChanged, "iSelectedCompIndexChanged" },
        };
        // The name is copied into the lambda through an init capture, since C++17 does not let a
        // lambda capture a structured binding directly.
        for (const auto& [signal, name] : all)
            connect(&model, signal, this, [this, n = QString::fromLatin1(name)] { names << n; });
    }
    // Hands over the names so far and leaves the log empty for the next step.
    QStringList take() { return std::exchange(names, {}); }
    QStringList names;
};

// Uses both append overloads on purpose. The second entry is visible but disabled, which gives the
// starting lists { true, true } and { true, false } that the flag tests build on.
void fillGraphicsSwitch(SwitchListModel& model)
{
    model.appendSwitch(SwitchEntry { 6003, "Default", "Default mode", true, true });
    model.appendSwitch(6004, "Manual", "Manual mode", true, false);
}
} // namespace

class TestSwitchListModel : public QObject {
    Q_OBJECT

private slots:
    void startsWithNoSelection()
    {
        SwitchListModel model;
        QCOMPARE(model.iSelectedIndex(), -1);
        QCOMPARE(model.iSelectedCompIndex(), -1);
        QVERIFY(model.listISwitchCompIndex().isEmpty());
        QVERIFY(model.listBSwitchEnabled().isEmpty());
        QVERIFY(model.parent() == nullptr);
    }

    // Appending neither selects an entry nor notifies anyone, so bindings made before the model is
    // filled are not refreshed by it.
    void bothAppendFormsFillTheFiveListsWithoutSignals()
    {
        SwitchListModel model;
        SignalLog log(model);
        fillGraphicsSwitch(model);
        QCOMPARE(model.listISwitchCompIndex(), QList<int>({ 6003, 6004 }));
        QCOMPARE(model.listStrSwitchCompName(), QStringList({ "Default", "Manual" }));
        QCOMPARE(model.listStrSwitchToolTip(), QStringList({ "Default mode", "Manual mode" }));
        QCOMPARE(model.listBSwitchVisible(), QList<bool>({ true, true }));
        QCOMPARE(model.listBSwitchEnabled(), QList<bool>({ true, false }));
        QCOMPARE(model.iSelectedIndex(), -1);
        QVERIFY(log.names.isEmpty());
        // Readers index the names freely; past the end is an empty name.
        QCOMPARE(model.listStrSwitchCompName().value(7), QString());
    }

    // The expected orders are those of setters that store their value, write the other one, and
    // then emit their own signal, so the inner signal comes first. A setter given the value it
    // already holds does nothing, which ends the exchange.
    void selectionRules_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("preselectIndex"); // -2: leave the new list as it is
        QTest::addColumn<QString>("write"); // "index" or "comp"
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("comp");
        QTest::addColumn<QStringList>("emitted");

        const QList<int> gfx { 6003, 6004 };
        // The ID is stored, the index is set to 1 and announced, and then the ID is announced.
        // Writing by index, two rows below, gives the reverse order.
        QTest::newRow("by ID") << gfx << -2 << "comp" << 6004 << 1 << 6004
                               << QStringList { "iSelectedIndexChanged", "iSelectedCompIndexChanged" };
        QTest::newRow("same ID again") << gfx << 1 << "comp" << 6004 << 1 << 6004 << QStringList {};
        QTest::newRow("by index") << gfx << -2 << "index" << 0 << 0 << 6003
                                  << QStringList { "iSelectedCompIndexChanged", "iSelectedIndexChanged" };
        QTest::newRow("same index again") << gfx << 0 << "index" << 0 << 0 << 6003 << QStringList {};
        // Index 5 has no entry, so the ID becomes 0; 0 is not in the list either, which takes the
        // index to -1. The index changes twice, 5 and then -1, hence its two signals around that
        // of the ID.
        QTest::newRow("index past the end")
            << gfx << -2 << "index" << 5 << -1 << 0
            << QStringList { "iSelectedIndexChanged", "iSelectedCompIndexChanged", "iSelectedIndexChanged" };
        // The lookup for 7000 gives index -1, and losing the selection resets the ID to 0, so 7000
        // does not survive.
        QTest::newRow("unknown ID while selected")
            << gfx << 1 << "comp" << 7000 << -1 << 0
            << QStringList { "iSelectedCompIndexChanged", "iSelectedIndexChanged",
                   "iSelectedCompIndexChanged" };
        // The index is already -1, so nothing resets the ID and 7000 stays. This is the one
        // difference from the row above.
        QTest::newRow("unknown ID with nothing selected")
            << gfx << -2 << "comp" << 7000 << -1 << 7000 << QStringList { "iSelectedCompIndexChanged" };
        QTest::newRow("repeated ID selects the first")
            << QList<int> { 5, 2, 5 } << -2 << "comp" << 5 << 0 << 5
            << QStringList { "iSelectedIndexChanged", "iSelectedCompIndexChanged" };
        QTest::newRow("index on an empty list")
            << QList<int> {} << -2 << "index" << 0 << -1 << 0
            << QStringList { "iSelectedIndexChanged", "iSelectedCompIndexChanged", "iSelectedIndexChanged" };
        // The ID 0 used for a missing position is looked up like any other. Here it is a real
        // entry at position 1, so index 7 ends up selecting it.
        QTest::newRow("ID 0 that is in the list")
            << QList<int> { 3, 0 } << -2 << "index" << 7 << 1 << 0
            << QStringList { "iSelectedIndexChanged", "iSelectedCompIndexChanged", "iSelectedIndexChanged" };
    }
    void selectionRules()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, preselectIndex);
        QFETCH(QString, write);
        QFETCH(int, value);
        QFETCH(int, index);
        QFETCH(int, comp);
        QFETCH(QStringList, emitted);

        SwitchListModel model;
        for (int id : ids)
            model.appendSwitch(id, QString::number(id), QString(), true, true);
        // Done before the log is created, so the signals of the preselection stay out of the
        // comparison.
        if (preselectIndex != -2)
            model.setISelectedIndex(preselectIndex);
        SignalLog log(model);
        if (write == "index")
            model.setISelectedIndex(value);
        else
            model.setISelectedCompIndex(value);
        QCOMPARE(model.iSelectedIndex(), index);
        QCOMPARE(model.iSelectedCompIndex(), comp);
        QCOMPARE(log.take(), emitted);
    }

    void propertyWritesFromQmlFollowTheSameRules()
    {
        SwitchListModel model;
        fillGraphicsSwitch(model);
        // setProperty returns true only for a declared, writable property; a misspelt name would
        // create a dynamic property and return false, so the result is checked as well.
        QVERIFY(model.setProperty("iSelectedIndex", 1));
        QCOMPARE(model.property("iSelectedCompIndex").toInt(), 6004);
        QVERIFY(model.setProperty("iSelectedCompIndex", 6003));
        QCOMPARE(model.property("iSelectedIndex").toInt(), 0);
    }

    // Unlike the selection setters, a flag write within range signals even when the value stays
    // the same. Positions -1 and 2, just outside the two entries, change nothing and stay silent.
    void positionFlags_data()
    {
        QTest::addColumn<bool>("visibleFlag"); // which setter: true setSwitchVisible, false setSwitchEnabled
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QList<bool>>("expected");
        QTest::addColumn<QStringList>("emitted");

        const QStringList vis { "listBSwitchVisibleChanged" };
        const QStringList en { "listBSwitchEnabledChanged" };
        QTest::newRow("hide second") << true << 1 << false << QList<bool> { true, false } << vis;
        QTest::newRow("show shown emits too") << true << 0 << true << QList<bool> { true, true } << vis;
        QTest::newRow("visible at -1") << true << -1 << false << QList<bool> { true, true } << QStringList {};
        QTest::newRow("visible at length")
            << true << 2 << false << QList<bool> { true, true } << QStringList {};
        QTest::newRow("enable second") << false << 1 << true << QList<bool> { true, true } << en;
        // The second entry starts out disabled, so disabling the first leaves both off.
        QTest::newRow("disable first") << false << 0 << false << QList<bool> { false, false } << en;
        QTest::newRow("disable disabled emits too")
            << false << 1 << false << QList<bool> { true, false } << en;
        QTest::newRow("enabled at -1")
            << false << -1 << true << QList<bool> { true, false } << QStringList {};
        QTest::newRow("enabled at length")
            << false << 2 << true << QList<bool> { true, false } << QStringList {};
    }
    void positionFlags()
    {
        QFETCH(bool, visibleFlag);
        QFETCH(int, index);
        QFETCH(bool, value);
        QFETCH(QList<bool>, expected);
        QFETCH(QStringList, emitted);

        SwitchListModel model;
        fillGraphicsSwitch(model);
        SignalLog log(model);
        if (visibleFlag) {
            model.setSwitchVisible(index, value);
            QCOMPARE(model.listBSwitchVisible(), expected);
        } else {
            model.setSwitchEnabled(index, value);
            QCOMPARE(model.listBSwitchEnabled(), expected);
        }
        QCOMPARE(log.take(), emitted);
        // Changing a flag must not select anything.
        QCOMPARE(model.iSelectedIndex(), -1);
    }
};

// A core application is enough, as the model is driven without any QML engine or window.
QTEST_GUILESS_MAIN(TestSwitchListModel)
#include "test_switch_list_model.moc"
