// Unit conversions, status rules and the option-label tables of the hardware wrapper: no library needed.
#include "HardwareConversions.h"
#include "OptionLabelTable.h"

#include <QLocale>
#include <QTest>

#include <limits>
#include <optional>

class HardwareConversionsTest : public QObject {
    Q_OBJECT

private slots:
    // Numbers formatted through the default locale get a decimal point, as the expected labels
    // such as "34.3" have, whatever the locale of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void voltsToMillivolts_data()
    {
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("millivolts");
        QTest::newRow("1.1 V") << 1.1 << 1100;
        QTest::newRow("1.35 V") << 1.35 << 1350;
        // 1.005 is stored as 1.00499999...; plain truncation of v*1000 gives 1004.
        QTest::newRow("1.005 V keeps its third decimal") << 1.005 << 1005;
        // 1.0049 V is 1004.9 mV; rounding to the nearest would give 1005, so the gain that saves
        // 1.005 must stay far smaller than half a millivolt.
        QTest::newRow("1.0049 V truncates") << 1.0049 << 1004;
        QTest::newRow("0.9999 V truncates") << 0.9999 << 999;
        QTest::newRow("0.585 V") << 0.585 << 585;
        QTest::newRow("0 V") << 0.0 << 0;
        // -4.9 mV becomes -4; rounding down would give -5.
        QTest::newRow("negative truncates toward zero") << -0.0049 << -4;
    }
    void voltsToMillivolts()
    {
        QFETCH(double, volts);
        QFETCH(int, millivolts);
        QCOMPARE(hwconv::voltsToMillivolts(volts), millivolts);
    }

    // The fields the library takes: limits in unsigned 32-bit mW or mA, voltages in 16-bit mV.
    void limitsAndVoltagesThatFitTheirFields_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("voltage");
        QTest::addColumn<qint64>("field"); // -1: refused
        QTest::newRow("88 W") << 88.0 << false << qint64(88000);
        QTest::newRow("0 W") << 0.0 << false << qint64(0);
        // 4294967 W is 4294967000 mW, just under the unsigned 32-bit limit of 4294967295; the next
        // watt gives 4294968000 and is refused.
        QTest::newRow("the most watts") << 4294967.0 << false << qint64(4294967000);
        QTest::newRow("one watt more") << 4294968.0 << false << qint64(-1);
        // The value still fits an int, but its thousandfold does not fit 32 bits, so the range
        // must be checked without 32-bit overflow.
        QTest::newRow("the most int") << 2147483647.0 << false << qint64(-1);
        QTest::newRow("negative watts") << -1.0 << false << qint64(-1);
        QTest::newRow("1.35 V") << 1.35 << true << qint64(1350);
        QTest::newRow("0 V") << 0.0 << true << qint64(0);
        QTest::newRow("65.535 V") << 65.535 << true << qint64(65535);
        QTest::newRow("65.536 V") << 65.536 << true << qint64(-1);
        // One millivolt below zero: an unsigned field cannot hold it, and a wrap would turn it
        // into 65535 mV.
        QTest::newRow("negative volts") << -0.001 << true << qint64(-1);
        QTest::newRow("NaN volts") << std::numeric_limits<double>::quiet_NaN() << true << qint64(-1);
        QTest::newRow("infinite volts") << std::numeric_limits<double>::infinity() << true << qint64(-1);
    }
    void limitsAndVoltagesThatFitTheirFields()
    {
        QFETCH(double, value);
        QFETCH(bool, voltage);
        QFETCH(qint64, field);
        std::optional<qint64> converted;
        // Limits are whole watts or amperes and are cast to int, so a NaN or infinite row belongs
        // to the voltage branch; casting one to int would be undefined.
        if (voltage) {
            if (const auto mv = hwconv::voltsToMillivolts16(value))
                converted = *mv;
        } else if (const auto milli = hwconv::toMilli(static_cast<int>(value))) {
            converted = *milli;
        }
        // Both fields are unsigned, so -1 cannot be confused with a converted value.
        QCOMPARE(converted.value_or(-1), field);
    }

    // Status 4 gives way when the other side reports 0. Otherwise a nonzero immediate status wins
    // over the firmware's, as (4,3) gives 4 and (5,3) gives 5, and the firmware's counts when the
    // immediate one is 0.
    void combineStatus_data()
    {
        QTest::addColumn<int>("immediate");
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("result");
        QTest::newRow("(4,0)") << 4 << 0 << 0;
        QTest::newRow("(0,4)") << 0 << 4 << 0;
        QTest::newRow("(4,4)") << 4 << 4 << 4;
        QTest::newRow("(4,3)") << 4 << 3 << 4;
        QTest::newRow("(0,3)") << 0 << 3 << 3;
        QTest::newRow("(5,3)") << 5 << 3 << 5;
        QTest::newRow("(0,0)") << 0 << 0 << 0;
    }
    void combineStatus()
    {
        QFETCH(int, immediate);
        QFETCH(int, firmware);
        QFETCH(int, result);
        QCOMPARE(hwconv::combineStatus(immediate, firmware), result);
    }

    // The high byte is 0x80 plus the CCD and the low byte comes from the core value. With nothing
    // switched off the low byte depends on the processor type: 0xFF for type 13, 0x00 for type 14.
    void downCoreWord_data()
    {
        QTest::addColumn<int>("coreValue");
        QTest::addColumn<int>("ccd");
        QTest::addColumn<int>("processorType");
        QTest::addColumn<int>("word");
        QTest::newRow("older part, none off") << 0 << 1 << 13 << 0x81FF;
        QTest::newRow("type 14, none off") << 0 << 1 << 14 << 0x8100;
        QTest::newRow("type 20, value 6") << 6 << 0 << 20 << 0x8006;
        QTest::newRow("only the low byte of the value") << 0x1234 << 2 << 20 << 0x8234;
    }
    void downCoreWord()
    {
        QFETCH(int, coreValue);
        QFETCH(int, ccd);
        QFETCH(int, processorType);
        QFETCH(int, word);
        QCOMPARE(int(hwconv::downCoreWord(coreValue, uint16_t(ccd), processorType)), word);
    }

    // The scale is the power of ten that makes the minimum whole and keeps the step from rounding
    // to 0. For 1.25 with a step of 0.25 it is 100, which gives 125 and 25.
    void decimalScale_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("scale");
        QTest::newRow("0.5") << 0.5 << 1.5 << 0.5 << 10;
        QTest::newRow("1.25") << 1.25 << 2.0 << 0.25 << 100;
        QTest::newRow("0") << 0.0 << 1.0 << 0.0 << 1;
        QTest::newRow("whole numbers") << 1.0 << 2.0 << 1.0 << 1;
        // A whole minimum alone would give scale 1 and a step of round(0.004) = 0.
        QTest::newRow("fine step raises the scale") << 1.0 << 2.0 << 0.004 << 1000;
        // At scale 1 the step 0.4 would round to 0; at 10 it is 4.
        QTest::newRow("step below half a unit") << 2.0 << 3.0 << 0.4 << 10;
        QTest::newRow("zero step keeps the scale") << 1.0 << 2.0 << 0.0 << 1;
        // One third never becomes whole, so the search needs an end; 10^10 would no longer fit an
        // int.
        QTest::newRow("endless fraction stops at 10^9") << 1.0 / 3.0 << 1.0 << 0.1 << 1000000000;
    }
    void decimalScale()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, step);
        QFETCH(int, scale);
        QCOMPARE(hwconv::decimalScaleFor(minimum, maximum, step), scale);
    }

    void roundToDecimals()
    {
        QCOMPARE(hwconv::roundToDecimals(1.23456, 3), 1.235);
        QCOMPARE(hwconv::roundToDecimals(0.98765, 4), 0.9877);
        // Halves go away from zero on both sides; rounding half to even would give 2 and -2.
        QCOMPARE(hwconv::roundHalfAway(2.5), 3);
        QCOMPARE(hwconv::roundHalfAway(-2.5), -3);
    }

    void firmwareDate_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight digits") << "20240315"
                                      << "2024/03/15";
        QTest::newRow("empty") << ""
                               << "";
        // The slash after the year is added even when nothing follows it, but the second slash is
        // not.
        QTest::newRow("short text is not padded") << "2024"
                                                  << "2024/";
    }
    void firmwareDate()
    {
        QFETCH(QString, raw);
        QFETCH(QString, shown);
        QCOMPARE(hwconv::firmwareDateText(raw), shown);
    }

    // Numeric labels are looked up by their shortest text, so 48.0 is "48" and 34.3 stays "34.3".
    // A hit sets the status to 0; a miss returns "Invalid Index" or -1 and does not touch the
    // status, which is why it is preset to a nonzero value before the lookups.
    void labelTableLookups()
    {
        const OptionLabelTable ohm3 { { 0, 34.0 }, { 1, 40.0 }, { 2, 48.0 } };
        int status = 77;
        QCOMPARE(ohm3.label(5, status), QStringLiteral("Invalid Index"));
        QCOMPARE(status, 77); // a miss leaves the caller's status alone
        QCOMPARE(ohm3.label(2, status), QStringLiteral("48"));
        QCOMPARE(status, 0);

        const OptionLabelTable ohm8 { { 0, "Hi Impedance" }, { 30, 34.3 }, { 28, 40.0 } };
        status = 23;
        QCOMPARE(ohm8.label(30, status), QStringLiteral("34.3"));
        status = 23;
        QCOMPARE(ohm8.key(QStringLiteral("40"), status), 28);
        QCOMPARE(status, 0);
        status = 23;
        QCOMPARE(ohm8.key(QStringLiteral("hi impedance"), status), -1); // exact comparison
        QCOMPARE(status, 23);
    }

    // Key 3 is listed first on purpose, so a search in listing order would return 3.
    void keyLookupTakesTheLowestKey()
    {
        const OptionLabelTable rzqb { { 3, "RZQ/2" }, { 1, "RZQ/2" } };
        int status = 23;
        QCOMPARE(rzqb.key(QStringLiteral("RZQ/2"), status), 1);
    }

    // Pins the size and some positions of the map, so an ID inserted or removed ahead of them
    // shows up here; an ID without an entry gives -1.
    void componentIndexMap()
    {
        const ComponentIndexMap map;
        QCOMPARE(int(map.size()), 111);
        QCOMPARE(map.indexOf(3009), 53);
        QCOMPARE(map.indexOf(8029), 59);
        QCOMPARE(map.indexOf(8106), 104);
        QCOMPARE(map.indexOf(2002), -1);
    }
};

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(HardwareConversionsTest)
#include "test_hardware_conversions.moc"
