/*
 * Pins down the JSON form of a handler configuration by converting it with HandlerConfigJson and
 * back. The outer key is the configuration ID, each inner key a group title, and each group an
 * array: the group number, then one array per record, then an object listing marked record IDs
 * under "1024". The tests cover one exact rendering, records of wrong length or type, how the
 * marked list grows from group to group, list and text values, and empty input.
 */
#include "FakeHandler.h"
#include "HandlerConfigJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using tmtest::makeRecord;

namespace {
// Text that is not valid JSON, or whose root is not an object, yields an empty object instead of a
// failure, so a typo in a test's literal shows up only in the checks after it.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// QJsonObject keeps its keys sorted and the compact form has no whitespace, so equal objects give
// equal bytes.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

// The configurations are built in memory and no state file is touched; these tests are about the
// shape of the data alone.
class TestHandlerConfigJson : public QObject {
    Q_OBJECT

private slots:
    void convertsTheCoreExample()
    {
        HandlerConfiguration configuration;
        configuration.iConfigID = 5000;
        // A record's arguments are its ID, value kind, value, group configuration ID and marked
        // flag, the last two optional. The first four become the record's JSON array in that
        // order.
        configuration.listGroups.append(
            { "CPU - X", 2, { makeRecord(5003, 1, 4500, 0, true), makeRecord(5002, 3, true, 5001) } });
        // Texts and the other flags are not part of the file.
        configuration.listGroups[0].listRecords[0].strName = "Target Frequency";
        // Set here so that the check for false after reading shows the flag was left out, not
        // merely false all along.
        configuration.listGroups[0].listRecords[1].bSupported = true;

        const QJsonObject json = HandlerConfigJson::toJson(configuration);
        // Record 5003 becomes [5003,1,4500,0]; its mark is not in that array but in the closing
        // {"1024":[5003]}. The leading 2 is the group number.
        QCOMPARE(compact(json),
            QByteArray(R"({"5000":{"CPU - X":[2,[5003,1,4500,0],[5002,3,true,5001],{"1024":[5003]}]}})"));

        const HandlerConfiguration back = HandlerConfigJson::fromJson(json);
        QCOMPARE(back.iConfigID, 5000);
        QCOMPARE(back.listGroups.size(), 1);
        const TuningRecordGroup& group = back.listGroups.at(0);
        QCOMPARE(group.strTitle, QStringLiteral("CPU - X"));
        QCOMPARE(group.iGroupNumber, 2);
        QCOMPARE(group.listRecords.size(), 2);
        QCOMPARE(group.listRecords[0].iConfigID, 5003);
        QCOMPARE(group.listRecords[0].value.toInt(), 4500);
        // The mark is rebuilt by finding 5003 in the closing object; 5002 is missing there and
        // comes back unmarked.
        QVERIFY(group.listRecords[0].bMarked);
        QVERIFY(group.listRecords[0].strName.isEmpty());
        QCOMPARE(group.listRecords[1].iValueKind, 3);
        QCOMPARE(group.listRecords[1].value.toBool(), true);
        QCOMPARE(group.listRecords[1].iGroupConfigID, 5001);
        QVERIFY(!group.listRecords[1].bMarked);
        QVERIFY(!group.listRecords[1].bSupported);
    }

    void recordLengths_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The IDs tell which records survived, and aux is the fourth element, read into
        // iGroupConfigID.
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<int>>("aux");
        // [11,1,5] has no fourth element and gets 0, while [12,1,6,7] keeps its 7. This group also
        // has no closing object, which must not cost it any records.
        QTest::newRow("3 elements read with aux 0") << QByteArray(R"({"1":{"T":[0,[11,1,5],[12,1,6,7]]}})")
                                                    << QList<int> { 11, 12 } << QList<int> { 0, 7 };
        // A record of the wrong length is dropped alone; [13,1,6,9] after it is still read.
        QTest::newRow("2 and 5 elements dropped")
            << QByteArray(R"({"1":{"T":[0,[11,1],[12,1,6,7,8],[13,1,6,9]]}})") << QList<int> { 13 }
            << QList<int> { 9 };
        QTest::newRow("non-array elements dropped")
            << QByteArray(R"({"1":{"T":[0,"x",5,[13,1,6,9],{"1024":[]}]}})") << QList<int> { 13 }
            << QList<int> { 9 };
    }
    void recordLengths()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, ids);
        QFETCH(QList<int>, aux);
        const HandlerConfiguration configuration
            = HandlerConfigJson::fromJson(QJsonDocument::fromJson(json).object());
        // Dropping records must not drop the group, and the leading 0 is taken as its number, not
        // as a record.
        QCOMPARE(configuration.listGroups.size(), 1);
        QList<int> readIds;
        QList<int> readAux;
        for (const TuningRecord& record : configuration.listGroups[0].listRecords) {
            readIds.append(record.iConfigID);
            readAux.append(record.iGroupConfigID);
        }
        QCOMPARE(readIds, ids);
        QCOMPARE(readAux, aux);
    }

    void markedListsAccumulateOverGroups()
    {
        HandlerConfiguration configuration;
        configuration.iConfigID = 8000;
        configuration.listGroups.append({ "A", 1, { makeRecord(1, 1, 1, 0, true), makeRecord(2, 1, 2) } });
        // ID 2 occurs in both groups and is marked in neither, so it must stay out of both lists.
        configuration.listGroups.append({ "B", 4, { makeRecord(2, 1, 3), makeRecord(3, 1, 4, 0, true) } });
        const QJsonObject json = HandlerConfigJson::toJson(configuration);
        const QJsonObject groups = json.value("8000").toObject();
        QCOMPARE(groups.value("A").toArray().last().toObject().value("1024").toArray(), (QJsonArray { 1 }));
        // The second group's list holds 1 from group A as well as its own 3, since the writer
        // carries the marked IDs on from group to group.
        QCOMPARE(
            groups.value("B").toArray().last().toObject().value("1024").toArray(), (QJsonArray { 1, 3 }));

        const HandlerConfiguration back = HandlerConfigJson::fromJson(json);
        QVERIFY(back.listGroups[0].listRecords[0].bMarked);
        QVERIFY(!back.listGroups[0].listRecords[1].bMarked);
        // Group B's list is [1,3] and this record is 2, so the carried-over 1 does no harm here;
        // it matters only when two groups share an ID.
        QVERIFY(!back.listGroups[1].listRecords[0].bMarked);
        QVERIFY(back.listGroups[1].listRecords[1].bMarked);

        // Each group reads its own last element, which also holds the IDs marked in earlier groups:
        // a record of the second group comes back marked when its ID was marked in the first.
        HandlerConfiguration shared;
        shared.iConfigID = 1;
        shared.listGroups.append({ "A", 0, { makeRecord(7, 1, 1, 0, true) } });
        shared.listGroups.append({ "B", 0, { makeRecord(7, 1, 1, 0, false) } });
        const HandlerConfiguration crossed = HandlerConfigJson::fromJson(HandlerConfigJson::toJson(shared));
        QVERIFY(crossed.listGroups[1].listRecords[0].bMarked);
    }

    void keepsListAndTextValues()
    {
        HandlerConfiguration configuration;
        configuration.iConfigID = 4000;
        // The values cover a list of integers with negatives, a list of booleans, a text with a
        // quote character and a list of fractions, each of which must keep its element type and
        // order.
        configuration.listGroups.append({ "CPU - X", 4000,
            { makeRecord(4009, 5, QVariantList { -10, -15, 0 }, 4001),
                makeRecord(8099, 7, QVariantList { true, false }, 8012),
                makeRecord(9001, 4, QStringLiteral("ab\"c"), 0),
                makeRecord(8030, 6, QVariantList { 1.05, 0.9 }, 8012) } });
        const HandlerConfiguration back
            = HandlerConfigJson::fromJson(HandlerConfigJson::toJson(configuration));
        const QList<TuningRecord>& records = back.listGroups[0].listRecords;
        QCOMPARE(records.size(), 4);
        const QVariantList offsets = records[0].value.toList();
        QCOMPARE(offsets.size(), 3);
        // The middle element is checked because it shows both that the order held and that the
        // sign survived.
        QCOMPARE(offsets[1].toInt(), -15);
        QCOMPARE(records[1].value.toList().at(0).toBool(), true);
        QCOMPARE(records[2].value.toString(), QStringLiteral("ab\"c"));
        QCOMPARE(records[3].value.toList().at(0).toDouble(), 1.05);
    }

    void emptyShapes()
    {
        HandlerConfiguration empty;
        empty.iConfigID = 5000;
        // The ID is stored only as the key around the groups, so a configuration without groups
        // becomes {} and its 5000 is lost.
        QVERIFY(HandlerConfigJson::toJson(empty).isEmpty());

        const HandlerConfiguration none = HandlerConfigJson::fromJson(QJsonObject());
        // Reading {} gives ID 0 and no groups, which is what the empty configuration above would
        // come back as.
        QCOMPARE(none.iConfigID, 0);
        QVERIFY(none.listGroups.isEmpty());

        // Empty or non-array groups are skipped; the ID still comes from the first key.
        const HandlerConfiguration skipped
            = HandlerConfigJson::fromJson(parse(R"({"7000":{"A":[],"B":5,"C":[3]}})"));
        QCOMPARE(skipped.iConfigID, 7000);
        // "A" is an empty array and "B" a number, so only "C" remains; its [3] is a group number
        // without records, and that is enough to make a group.
        QCOMPARE(skipped.listGroups.size(), 1);
        QCOMPARE(skipped.listGroups[0].strTitle, QStringLiteral("C"));
        QCOMPARE(skipped.listGroups[0].iGroupNumber, 3);
    }
};

// The converter needs no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestHandlerConfigJson)
#include "test_handler_config_json.moc"
