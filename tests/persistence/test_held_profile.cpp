// What a write keeps of a profile file the page took: the file as it holds it, the page at the read and the
// page now, written out as the sections a profile file gets. Sections are written "5000: 1=10 2=5m | 8000: 3=1"
// (section 5000 with setting 1 at 10 and setting 2 at 5 set by hand; sections of 8000 and above are the
// memory's, the others the processor's).
#include "HeldProfile.h"

#include <QStringList>
#include <QTest>

#include <set>

namespace {

const QString kProcessor = QStringLiteral("CPU - Zyrex 9 Test");
const QString kMemory = QStringLiteral("RAM - 32 GB DDR5");

QList<HandlerConfiguration> sections(const QString& text)
{
    QList<HandlerConfiguration> out;
    for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        HandlerConfiguration section;
        section.iConfigID = words.first().chopped(1).toInt();
        section.setSupported(true);
        TuningRecordGroup group { section.iConfigID >= 8000 ? kMemory : kProcessor, 0, {} };
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QStringList pair = words.at(i).split(QLatin1Char('='));
            TuningRecord record;
            record.iConfigID = pair.at(0).toInt();
            QString value = pair.at(1);
            record.bMarked = value.endsWith(QLatin1Char('m'));
            if (record.bMarked)
                value.chop(1);
            record.value = value.toInt();
            record.iValueKind = 1;
            group.listRecords.append(record);
        }
        section.listGroups.append(group);
        out.append(section);
    }
    return out;
}

QString text(const QList<HandlerConfiguration>& sections)
{
    QStringList parts;
    for (const HandlerConfiguration& section : sections) {
        QStringList words { QString::number(section.iConfigID) + QLatin1Char(':') };
        for (const TuningRecordGroup& group : section.listGroups)
            for (const TuningRecord& record : group.listRecords)
                words << QStringLiteral("%1=%2%3")
                             .arg(record.iConfigID)
                             .arg(record.value.toInt())
                             .arg(record.bMarked ? QStringLiteral("m") : QString());
        parts << words.join(QLatin1Char(' '));
    }
    return parts.join(QStringLiteral(" | "));
}

// The file's records of setting 1, which the page refuses.
std::set<HeldProfile::RecordKey> refusedOne(QList<HandlerConfiguration> file)
{
    for (HandlerConfiguration& section : file)
        for (TuningRecordGroup& group : section.listGroups)
            for (TuningRecord& record : group.listRecords)
                record.bSupported = record.iConfigID != 1;
    return HeldProfile::refusedIn(file);
}

bool ofProcessor(const HandlerConfiguration& section)
{
    return !section.listGroups.isEmpty() && section.listGroups.first().strTitle == kProcessor;
}

} // namespace

class TestHeldProfile : public QObject {
    Q_OBJECT

private slots:
    void aWriteKeepsWhatThePersonDidNotChange_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("atRead");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("written");
        // Setting 1 is refused by the page wherever the file holds it; the others are taken.
        QTest::newRow("a value the page could not take, left as it was, is the file's")
            << "5000: 1=10 2=7" << "5000: 1=9 2=7" << "5000: 1=9 2=7" << "5000: 1=10 2=7";
        QTest::newRow("a value the page took is the page's, brought into its range")
            << "5000: 2=70" << "5000: 2=50" << "5000: 2=50" << "5000: 2=50";
        QTest::newRow("a value the person changed is the page's")
            << "5000: 1=10" << "5000: 1=9" << "5000: 1=8" << "5000: 1=8";
        QTest::newRow("setting a value by hand is a change")
            << "5000: 1=10" << "5000: 1=10" << "5000: 1=10m" << "5000: 1=10m";
        QTest::newRow("a value the page never showed is kept")
            << "5000: 1=10 2=5" << "5000: 1=10" << "5000: 1=10" << "5000: 1=10 2=5";
        QTest::newRow("a value the person's change took off the page goes")
            << "5000: 1=10 2=5" << "5000: 1=10 2=5" << "5000: 1=10" << "5000: 1=10";
        QTest::newRow("a value the person's change brought onto the page is the page's")
            << "5000: 1=10" << "5000: 1=10" << "5000: 1=10 4=4" << "5000: 1=10 4=4";
        QTest::newRow("a section the page never showed is kept whole")
            << "5000: 1=10 | 6000: 3=1" << "5000: 1=10" << "5000: 1=10" << "5000: 1=10 | 6000: 3=1";
        QTest::newRow("a section the person's change took off the page goes")
            << "5000: 1=10 | 6000: 3=1" << "5000: 1=10 | 6000: 3=1" << "5000: 1=10" << "5000: 1=10";
        QTest::newRow("a setting or a section the file gives many times is written once, the first")
            << "5000: 1=10 1=11 2=5 | 5000: 1=12" << "5000: 1=9" << "5000: 1=9" << "5000: 1=10 2=5";
        QTest::newRow("a record of a section the page could not take at all is kept with it")
            << "5000: 1=10 | 6000: 1=3" << "5000: 1=9" << "5000: 1=9" << "5000: 1=10 | 6000: 1=3";
    }
    void aWriteKeepsWhatThePersonDidNotChange()
    {
        QFETCH(QString, file);
        QFETCH(QString, atRead);
        QFETCH(QString, now);
        QFETCH(QString, written);
        HeldProfile held(QStringLiteral("Daily"), sections(file), sections(atRead), refusedOne(sections(file)));
        const QList<HandlerConfiguration> page = sections(now);
        QList<HandlerConfiguration> out = held.merged(page);
        QCOMPARE(text(out), written);
        // Written, and written again with nothing changed: the same.
        held.wrote(out, page, [](const HandlerConfiguration&) { return true; });
        QCOMPARE(text(held.merged(page)), written);
    }

    // A reset of the processor card writes the processor's sections as the page shows them, with what of the
    // file the page never showed, and the memory's as the file holds them: the memory value typed and not
    // saved stays unsaved, and still counts as the person's change at the next Save, while the one the page
    // could not take is still the file's where it is left as it was.
    void aResetOfOneCardWritesThatCardAlone()
    {
        const QList<HandlerConfiguration> file = sections(QStringLiteral("5000: 1=10 2=5 | 8000: 1=1"));
        HeldProfile held(QStringLiteral("Daily"), file, sections(QStringLiteral("5000: 1=9 | 8000: 1=0")),
            refusedOne(file));
        const QList<HandlerConfiguration> reset = sections(QStringLiteral("5000: 1=7 | 8000: 1=2"));
        const QList<HandlerConfiguration> written = held.afterReset(reset, ofProcessor);
        QCOMPARE(text(written), QStringLiteral("5000: 1=7 2=5 | 8000: 1=1"));
        held.wrote(written, reset, ofProcessor);
        QCOMPARE(text(held.merged(reset)), QStringLiteral("5000: 1=7 2=5 | 8000: 1=2"));
        QCOMPARE(text(held.merged(sections(QStringLiteral("5000: 1=7 | 8000: 1=0")))),
            QStringLiteral("5000: 1=7 2=5 | 8000: 1=1"));
        QVERIFY(held.holds(QStringLiteral("DAILY")));
        QVERIFY(!held.holds(QStringLiteral("Other")));
        QVERIFY(!HeldProfile().holds(QString()));
    }
};

QTEST_GUILESS_MAIN(TestHeldProfile)
#include "test_held_profile.moc"
