/*
 * Checks the contract of the card and profile-entry objects that QML binds to: property names and
 * their order, writable properties, defaults, and which setters emit which signals. The
 * meta-object tests read names through two small helpers, so a renamed, reordered or added member
 * shows up as a list mismatch. The entry tests record emissions in a log attached to a
 * ProfileModel and compare the whole sequence, because an error setter also moves the compatible
 * flag, the message and, in some cases, the upgrade flag. The log has to be attached after the
 * starting state is prepared, or the preparation's own signals would be recorded too.
 */
#include "HardwareData.h"
#include "ProfileModel.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {
// The four messages are compared in full, line breaks included, so a change of wording in the
// entry must be repeated here.
const QString kProcessorMessage
    = QStringLiteral("Due to the processor swap, this profile turned incompatible and "
                     "cannot be loaded.\nPlease take an appropriate action to proceed further.");
const QString kReadMessage = QStringLiteral("This profile cannot be loaded due to an error while "
                                            "reading\nPlease take an appropriate action to proceed further.");
const QString kBasicMessage = QStringLiteral("This profile cannot be loaded as it is created with Basic App "
                                             "Mode\nPlease take an appropriate action to proceed "
                                             "further.\n\nNote: Upgrading profile to Advanced Mode will be "
                                             "irreversible process\nand will no longer valid for "
                                             "Basic App Mode.");
const QString kAdvancedMessage
    = QStringLiteral("This profile cannot be loaded as it is created with Advanced App "
                     "Mode\nPlease take an appropriate action to proceed further.");

// Names of the entry's change signals in the order they were emitted.
class EntrySignals {
public:
    // Connects to eight of the entry's nine change signals; bProfileModifiedChanged is not
    // tracked, so its emission would not appear in the log. The lambdas keep a pointer to this
    // object, so it must stay at the same address and outlive the last signal the model emits.
    explicit EntrySignals(ProfileModel& model)
    {
        track(model, &ProfileModel::strProfileNameChanged, "name");
        track(model, &ProfileModel::bIsProfileCompatibleChanged, "compatible");
        track(model, &ProfileModel::bIsProfileProcessorErrorChanged, "processor");
        track(model, &ProfileModel::bIsProfileReadErrorChanged, "read");
        track(model, &ProfileModel::bIsProfileBasicErrorChanged, "basic");
        track(model, &ProfileModel::bIsProfileAdvancedModeErrorChanged, "advanced");
        track(model, &ProfileModel::bIsProfileUpgradeApplicableChanged, "upgrade");
        track(model, &ProfileModel::strProfileErrorMessageChanged, "message");
    }
    // Hands over the names gathered so far and leaves the log empty, so that each check sees only
    // what was emitted since the previous one.
    QStringList take() { return std::exchange(m_order, {}); }

private:
    // Being a template lets one method accept signals with different argument lists; the lambda
    // takes no arguments, and Qt drops those the signal carries. The name is kept as a bare
    // pointer, which is fine for the string literals passed by the constructor.
    template <typename Signal> void track(ProfileModel& model, Signal signal, const char* name)
    {
        // The model is the context object, so the connection ends with the model and not with the
        // log. Both live in one thread, so the lambda runs inside the emit, and the order of the
        // list is the order of emission.
        QObject::connect(&model, signal, &model, [this, name] { m_order.append(QString::fromLatin1(name)); });
    }
    // Names not yet taken, oldest first; a signal emitted twice appears twice.
    QStringList m_order;
};

// The class's own properties in declaration order. Starting at propertyOffset() leaves out the
// inherited ones, such as QObject's objectName.
QStringList propertyNames(const QObject& object)
{
    QStringList names;
    const QMetaObject* meta = object.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        names.append(QString::fromLatin1(meta->property(i).name()));
    return names;
}
// The class's own signals in declaration order, which is their meta-object order.
QStringList signalNames(const QObject& object)
{
    QStringList names;
    const QMetaObject* meta = object.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        // Slots and invokable methods share this index range with the signals, so the kind has to
        // be checked.
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            names.append(QString::fromLatin1(meta->method(i).name()));
    }
    return names;
}
} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for the one with the same name before the suffix.
class TestCardsAndEntries : public QObject {
    Q_OBJECT

private slots:
    void cardPropertiesInOrder()
    {
        HardwareData card;
        // The comparison covers order as well as names, and the index-based lookup further down
        // relies on that order.
        QCOMPARE(propertyNames(card),
            QStringList(
                { "iType", "iIndex", "strName", "strShortName", "strImagePath", "strImagePathSelected",
                    "bHardwareSelected", "iHardwareView", "bHardwareModified", "bHardwareOverclockable",
                    "bHardwareSwapped", "bIsHardwareGradientColor", "strHardwareHighlightColor",
                    "bIsHardwareCompatible", "bShowHardwareNotCompatible", "strHardwareNotCompatible" }));
        const QMetaObject* meta = card.metaObject();
        const int offset = meta->propertyOffset();
        // Writable from QML: exactly these four.
        QStringList writable;
        for (int i = offset; i < meta->propertyCount(); ++i) {
            if (meta->property(i).isWritable())
                writable.append(QString::fromLatin1(meta->property(i).name()));
        }
        QCOMPARE(writable,
            QStringList(
                { "iHardwareView", "bHardwareModified", "bHardwareSwapped", "bShowHardwareNotCompatible" }));
        // The first property, iType, is declared constant, so QML bindings to it expect no change
        // signal.
        QVERIFY(meta->property(offset).isConstant());
        QCOMPARE(signalNames(card),
            QStringList({ "bHardwareSelectedChanged", "iHardwareViewChanged", "bHardwareModifiedChanged",
                "bHardwareSwappedChanged", "bShowHardwareNotCompatibleChanged",
                "strHardwareNotCompatibleChanged" }));
        // Index 15 is the sixteenth and last name in the list above, strHardwareNotCompatible. It
        // is not writable from QML but still has to announce changes made from C++.
        QCOMPARE(QString::fromLatin1(meta->property(offset + 15).notifySignal().name()),
            QStringLiteral("strHardwareNotCompatibleChanged"));
    }

    void newCardDefaults()
    {
        // A card nobody has filled in: the index and hardware ID are -1 while the type is 0, so an
        // unset ID can be told from ID 0.
        HardwareData card;
        QCOMPARE(card.getIType(), 0);
        QCOMPARE(card.getIIndex(), -1);
        QCOMPARE(card.getIHardwareId(), -1);
        QCOMPARE(card.getIHardwareView(), 0);
        QVERIFY(!card.getBHardwareSelected() && !card.getBHardwareModified() && !card.getBHardwareSwapped());
        QVERIFY(!card.getBHardwareOverclockable() && !card.getBIsHardwareGradientColor());
        QVERIFY(!card.getBIsHardwareCompatible() && !card.getBShowHardwareNotCompatible());
        QVERIFY(card.getStrName().isEmpty() && card.getStrHardwareNotCompatible().isEmpty());
        // Without a parent the card belongs to whoever created it; here the stack frees it.
        QVERIFY(card.parent() == nullptr);
    }

    void cardSignalsOnlyOnChange()
    {
        HardwareData card;
        QSignalSpy view(&card, &HardwareData::iHardwareViewChanged);
        QSignalSpy text(&card, &HardwareData::strHardwareNotCompatibleChanged);
        QSignalSpy selected(&card, &HardwareData::bHardwareSelectedChanged);
        // 0 is already the default view, so even the first call on a new card must stay silent.
        card.setIHardwareView(0);
        QCOMPARE(view.count(), 0);
        card.setIHardwareView(1);
        card.setIHardwareView(1);
        QCOMPARE(view.count(), 1);
        // A null QString equals the empty default, so this is no change either.
        card.setStrHardwareNotCompatible(QString());
        QCOMPARE(text.count(), 0);
        card.setStrHardwareNotCompatible("not compatible");
        card.setStrHardwareNotCompatible("not compatible");
        QCOMPARE(text.count(), 1);
        // The selected flag has a setter for C++ although the property is read-only for QML; the
        // setter signals on change like the others.
        card.setBHardwareSelected(true);
        card.setBHardwareSelected(true);
        QCOMPARE(selected.count(), 1);
        // QML writes through the same setters.
        QVERIFY(card.setProperty("iHardwareView", 0));
        // The view went from 1 back to 0, a real change: the second signal after the one for 0 to
        // 1.
        QCOMPARE(view.count(), 2);

        // The plain setters change values without any signal.
        const int before = view.count() + text.count() + selected.count();
        // The sum before these calls is 2 + 1 + 1 = 4 and must still be 4 afterwards. A binding to
        // either property is therefore not told when these setters change the value.
        card.setBIsHardwareCompatible(true);
        card.setStrName("CPU - X");
        QVERIFY(card.getBIsHardwareCompatible());
        QCOMPARE(view.count() + text.count() + selected.count(), before);
    }

    void entryPropertiesAndDefaults()
    {
        ProfileModel entry;
        QCOMPARE(propertyNames(entry),
            QStringList({ "strProfileName", "bProfileModified", "bIsProfileCompatible",
                "bIsProfileProcessorError", "bIsProfileReadError", "bIsProfileBasicModeError",
                "bIsProfileAdvancedModeError", "bIsProfileUpgradeApplicable", "strProfileErrorMessage" }));
        const QMetaObject* meta = entry.metaObject();
        // Index 5 is bIsProfileBasicModeError, whose signal is named without "Mode". The two names
        // do not match, so the pairing is checked explicitly.
        QCOMPARE(QString::fromLatin1(meta->property(meta->propertyOffset() + 5).notifySignal().name()),
            QStringLiteral("bIsProfileBasicErrorChanged"));
        QCOMPARE(signalNames(entry),
            QStringList({ "strProfileNameChanged", "bProfileModifiedChanged", "bIsProfileCompatibleChanged",
                "bIsProfileProcessorErrorChanged", "bIsProfileReadErrorChanged",
                "bIsProfileBasicErrorChanged", "bIsProfileAdvancedModeErrorChanged",
                "bIsProfileUpgradeApplicableChanged", "strProfileErrorMessageChanged" }));
        // A new entry is incompatible without having any error or message; it must be marked
        // compatible before it can count as loadable.
        QVERIFY(!entry.getBIsProfileCompatible());
        QVERIFY(!entry.getBProfileModified() && !entry.getBIsProfileUpgradeApplicable());
        QVERIFY(entry.getStrProfileErrorMessage().isEmpty() && entry.getStrProfileName().isEmpty());
    }

    void errorSetters_data()
    {
        // Columns one to four describe the starting state and the call; the rest are what must
        // follow: the exact signal sequence, then the compatible flag, the message and the upgrade
        // flag.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<bool>("startCompatible");
        QTest::addColumn<bool>("startUpgrade");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<bool>("compatible");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("upgrade");

        // The setter's own signal comes last in every row, so a listener reacting to it finds the
        // other values already updated. No upgrade signal is expected here because that flag was
        // already down.
        QTest::newRow("read on") << "read" << true << false << true
                                 << QStringList { "compatible", "message", "read" } << false << kReadMessage
                                 << false;
        QTest::newRow("read on clears upgrade")
            << "read" << true << true << true << QStringList { "compatible", "message", "upgrade", "read" }
            << false << kReadMessage << false;
        // The processor and basic-mode errors raise the upgrade flag, while the read and
        // advanced-mode errors lower it.
        QTest::newRow("processor on") << "processor" << true << false << true
                                      << QStringList { "compatible", "message", "upgrade", "processor" }
                                      << false << kProcessorMessage << true;
        // The entry starts incompatible, so that flag does not change and its signal is missing
        // from the sequence.
        QTest::newRow("basic on") << "basic" << false << false << true
                                  << QStringList { "message", "upgrade", "basic" } << false << kBasicMessage
                                  << true;
        // The upgrade flag starts raised and ends lowered, hence one upgrade signal; had it
        // started lowered there would be none, as in the plain "read on" row.
        QTest::newRow("advanced on") << "advanced" << true << true << true
                                     << QStringList { "compatible", "message", "upgrade", "advanced" }
                                     << false << kAdvancedMessage << false;
        // Clearing an error that is set: the entry turns compatible and the message goes; only the
        // processor and basic-mode errors also take the upgrade flag back.
        QTest::newRow("processor off")
            << "processor" << false << false << false
            << QStringList { "compatible", "message", "upgrade", "processor" } << true << QString() << false;
        // The upgrade flag is raised by a processor error that stays set. Clearing the read error
        // still turns the entry compatible and empties the message, but leaves that flag up.
        QTest::newRow("read off keeps upgrade")
            << "read" << false << true << false << QStringList { "compatible", "message", "read" } << true
            << QString() << true;
        // startUpgrade is false, yet the flag is up when the setter runs: raising the basic-mode
        // error during preparation sets it, so clearing the error has something to lower.
        QTest::newRow("basic off") << "basic" << false << false << false
                                   << QStringList { "compatible", "message", "upgrade", "basic" } << true
                                   << QString() << false;
        QTest::newRow("advanced off keeps upgrade")
            << "advanced" << false << true << false << QStringList { "compatible", "message", "advanced" }
            << true << QString() << true;
    }
    void errorSetters()
    {
        QFETCH(QString, setter);
        QFETCH(bool, startCompatible);
        QFETCH(bool, startUpgrade);
        QFETCH(bool, value);
        QFETCH(QStringList, emitted);
        QFETCH(bool, compatible);
        QFETCH(QString, message);
        QFETCH(bool, upgrade);

        ProfileModel entry;
        // Picks the setter by the row's name; anything other than the first three names falls
        // through to the advanced-mode setter, so a misspelt row would silently test that one.
        const auto call = [&](bool v) {
            if (setter == "read")
                entry.setBIsProfileReadError(v);
            else if (setter == "processor")
                entry.setBIsProfileProcessorError(v);
            else if (setter == "basic")
                entry.setBIsProfileBasicModeError(v);
            else
                entry.setBIsProfileAdvancedModeError(v);
        };
        // A row that clears a flag starts with that flag raised.
        if (!value)
            call(true);
        // A raised processor error is what sets the upgrade flag; the flags are independent, so it
        // does not disturb the setter under test.
        if (startUpgrade)
            entry.setBIsProfileProcessorError(true);
        // Must come after the preparation, since raising an error makes the entry incompatible and
        // would overwrite the row's starting value. It must also precede the log, which would
        // otherwise record its signal.
        entry.setBIsProfileCompatible(startCompatible);
        EntrySignals log(entry);
        QSignalSpy compatibleSpy(&entry, &ProfileModel::bIsProfileCompatibleChanged);
        QSignalSpy messageSpy(&entry, &ProfileModel::strProfileErrorMessageChanged);
        call(value);
        QCOMPARE(log.take(), emitted);
        // For "basic on" this expects 0, for the other rows 1: the flag is signalled once per call
        // at most.
        QCOMPARE(compatibleSpy.count(), int(emitted.count("compatible")));
        // Each row ends with a message different from the one it started with, so exactly one
        // signal is due.
        QCOMPARE(messageSpy.count(), 1);
        QCOMPARE(entry.getBIsProfileCompatible(), compatible);
        QCOMPARE(entry.getStrProfileErrorMessage(), message);
        QCOMPARE(entry.getBIsProfileUpgradeApplicable(), upgrade);
        // The same value again changes nothing.
        call(value);
        // take() emptied the log above, so any name here would come from the repeated call alone.
        QCOMPARE(log.take(), QStringList());
        QCOMPARE(messageSpy.count(), 1);
    }

    void clearingErrors()
    {
        ProfileModel entry;
        entry.setBIsProfileProcessorError(true);
        // The only error is gone, so all three dependent values return: compatible, no message, no
        // upgrade offered.
        entry.setBIsProfileProcessorError(false);
        QVERIFY(entry.getBIsProfileCompatible());
        QVERIFY(entry.getStrProfileErrorMessage().isEmpty());
        QVERIFY(!entry.getBIsProfileUpgradeApplicable());

        // Clearing the read error leaves a raised upgrade flag alone.
        entry.setBIsProfileProcessorError(true);
        entry.setBIsProfileReadError(true);
        // The read error just before lowered the upgrade flag; the basic-mode error raises it
        // again, and that is the state the next steps start from.
        entry.setBIsProfileBasicModeError(true);
        QVERIFY(entry.getBIsProfileUpgradeApplicable());
        entry.setBIsProfileReadError(false);
        QVERIFY(entry.getBIsProfileUpgradeApplicable());
        // The flags are independent: another error still set does not keep the entry incompatible.
        QVERIFY(entry.getBIsProfileCompatible());
        // The processor and basic-mode errors are still set, but the message is not restored from
        // them.
        QVERIFY(entry.getStrProfileErrorMessage().isEmpty());
    }

    void basicReplacesAdvanced()
    {
        ProfileModel entry;
        entry.setBIsProfileAdvancedModeError(true);
        QVERIFY(!entry.getBIsProfileUpgradeApplicable());
        entry.setBIsProfileBasicModeError(true);
        // The last error raised decides the message and the upgrade flag; the advanced-mode flag
        // itself is not touched here.
        QCOMPARE(entry.getStrProfileErrorMessage(), kBasicMessage);
        QVERIFY(entry.getBIsProfileUpgradeApplicable());
    }

    void nameSignalsOnChange()
    {
        ProfileModel entry;
        EntrySignals log(entry);
        entry.setStrProfileName("Gaming");
        entry.setStrProfileName("Gaming");
        // The entry is already incompatible by default, so this adds nothing and the log holds one
        // name for the three calls.
        entry.setBIsProfileCompatible(false);
        QCOMPARE(log.take(), QStringList { "name" });
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCardsAndEntries)
#include "test_cards_and_entries.moc"
