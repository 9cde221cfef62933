/*
 * Carries the information drawer's data to QML through two kinds of property. The texts are
 * CONSTANT: plain setters fill them and nothing announces a later change, so the fill has to come
 * before QML first reads them. The drawer's open state and the scalar have NOTIFY signals instead,
 * and their setters emit when the stored value changes. QML can write only the open state; the
 * scalar is read-only there and is updated from C++. User clicks go out through the telemetry
 * handler passed to the constructor.
 */
#pragma once

#include <QObject>
#include <QString>

// A forward declaration is enough because the header only stores a pointer; the source file
// includes the full type for the call.
class CorvidHandler;

// The QML singleton "InfoModel" behind the information drawer: fixed facts about the software, the
// processor, its caches, the firmware, the operating system and the memory, set once by
// InfoModelHandler, and one live value, the boost-overdrive scalar. GUI thread only.
class InfoModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bShowInfoDetails READ getBShowInfoDetails WRITE setBShowInfoDetails NOTIFY
            showInfoDetailsChanged)
    Q_PROPERTY(QString strManufacturerName READ getStrManufacturerName CONSTANT)
    Q_PROPERTY(QString strProcessorName READ getStrProcessorName CONSTANT)
    Q_PROPERTY(QString strPackageType READ getStrPackageType CONSTANT)
    Q_PROPERTY(QString strChipsetInfo READ getStrChipsetInfo CONSTANT)
    Q_PROPERTY(QString strDriverVersion READ getStrDriverVersion CONSTANT)
    Q_PROPERTY(QString strOperatingSystemName READ getStrOperatingSystemName CONSTANT)
    Q_PROPERTY(QString strOperatingSystemVersion READ getStrOperatingSystemVersion CONSTANT)
    Q_PROPERTY(QString strVendorName READ getStrVendorName CONSTANT)
    Q_PROPERTY(QString strVersion READ getStrVersion CONSTANT)
    Q_PROPERTY(QString strBIOSDate READ getStrBIOSDate CONSTANT)
    Q_PROPERTY(QString strCores READ getStrCores CONSTANT)
    Q_PROPERTY(QString strArchitecture READ getStrArchitecture CONSTANT)
    Q_PROPERTY(int iQBXScalar READ getIQBXScalar NOTIFY iQBXScalarChanged)
    Q_PROPERTY(QString strL1DataCache READ getStrL1DataCache CONSTANT)
    Q_PROPERTY(QString strL1InstructionCache READ getStrL1InstructionCache CONSTANT)
    Q_PROPERTY(QString strL2Cache READ getStrL2Cache CONSTANT)
    Q_PROPERTY(QString strL3Cache READ getStrL3Cache CONSTANT)
    Q_PROPERTY(QString strRAMType READ getStrRAMType CONSTANT)
    Q_PROPERTY(QString strPhysicalSize READ getStrPhysicalSize CONSTANT)
    Q_PROPERTY(QString strProductName READ getStrProductName CONSTANT)
    Q_PROPERTY(QString strCopyright READ getStrCopyright CONSTANT)
    Q_PROPERTY(QString strProductVersion READ getStrProductVersion CONSTANT)

public:
    // The telemetry handler may be null, in which case clicks are simply not logged. No QObject
    // parent is passed on, so the creator decides how long the model lives.
    explicit InfoModel(CorvidHandler* telemetry);

    bool getBShowInfoDetails() const { return m_bShowInfoDetails; }
    // From here on, apart from the scalar, the getters back CONSTANT properties. QML may read such
    // a property once and keep the result, so each has to return the same text for as long as QML
    // uses the model.
    QString getStrManufacturerName() const { return m_strManufacturerName; }
    QString getStrProcessorName() const { return m_strProcessorName; }
    QString getStrPackageType() const { return m_strPackageType; }
    QString getStrChipsetInfo() const { return m_strChipsetInfo; }
    QString getStrDriverVersion() const { return m_strDriverVersion; }
    QString getStrOperatingSystemName() const { return m_strOperatingSystemName; }
    QString getStrOperatingSystemVersion() const { return m_strOperatingSystemVersion; }
    QString getStrVendorName() const { return m_strVendorName; }
    QString getStrVersion() const { return m_strVersion; }
    QString getStrBIOSDate() const { return m_strBIOSDate; }
    QString getStrCores() const { return m_strCores; }
    QString getStrArchitecture() const { return m_strArchitecture; }
    // The one getter in this run whose property has a NOTIFY signal, so bindings on it are
    // evaluated again after a change.
    int getIQBXScalar() const { return m_iQBXScalar; }
    QString getStrL1DataCache() const { return m_strL1DataCache; }
    QString getStrL1InstructionCache() const { return m_strL1InstructionCache; }
    QString getStrL2Cache() const { return m_strL2Cache; }
    QString getStrL3Cache() const { return m_strL3Cache; }
    QString getStrRAMType() const { return m_strRAMType; }
    QString getStrPhysicalSize() const { return m_strPhysicalSize; }
    QString getStrProductName() const { return m_strProductName; }
    QString getStrCopyright() const { return m_strCopyright; }
    QString getStrProductVersion() const { return m_strProductVersion; }

    // Called by QML as the property's WRITE and open to C++ as well. Writing the state it already
    // has emits nothing, which keeps a two-way binding from looping.
    void setBShowInfoDetails(const bool& c_bValue);
    // Signals only a real change: the refresh tick writes it every second.
    void setIQBXScalar(const int& c_iValue);

    // ---- set once by the handler's fill
    void setStrManufacturerName(const QString& c_str) { m_strManufacturerName = c_str; }
    // Like its neighbours, it stores without a signal. A call made after QML has read the property
    // changes the member but not what the drawer shows. A text that has to change at run time
    // needs a NOTIFY signal in place of CONSTANT, and a setter that emits it.
    void setStrProcessorName(const QString& c_str) { m_strProcessorName = c_str; }
    void setStrPackageType(const QString& c_str) { m_strPackageType = c_str; }
    void setStrChipsetInfo(const QString& c_str) { m_strChipsetInfo = c_str; }
    void setStrDriverVersion(const QString& c_str) { m_strDriverVersion = c_str; }
    void setStrOperatingSystemName(const QString& c_str) { m_strOperatingSystemName = c_str; }
    void setStrOperatingSystemVersion(const QString& c_str) { m_strOperatingSystemVersion = c_str; }
    void setStrVendorName(const QString& c_str) { m_strVendorName = c_str; }
    void setStrVersion(const QString& c_str) { m_strVersion = c_str; }
    void setStrBIOSDate(const QString& c_str) { m_strBIOSDate = c_str; }
    void setStrCores(const QString& c_str) { m_strCores = c_str; }
    void setStrArchitecture(const QString& c_str) { m_strArchitecture = c_str; }
    void setStrL1DataCache(const QString& c_str) { m_strL1DataCache = c_str; }
    void setStrL1InstructionCache(const QString& c_str) { m_strL1InstructionCache = c_str; }
    void setStrL2Cache(const QString& c_str) { m_strL2Cache = c_str; }
    void setStrL3Cache(const QString& c_str) { m_strL3Cache = c_str; }
    void setStrRAMType(const QString& c_str) { m_strRAMType = c_str; }
    void setStrPhysicalSize(const QString& c_str) { m_strPhysicalSize = c_str; }
    void setStrProductName(const QString& c_str) { m_strProductName = c_str; }
    void setStrCopyright(const QString& c_str) { m_strCopyright = c_str; }
    void setStrProductVersion(const QString& c_str) { m_strProductVersion = c_str; }

    // The drawer was opened or closed.
    Q_INVOKABLE void updateCorvidClick();

signals:
    // Named without the property's leading "b", so the NOTIFY entry and C++ connections must use
    // this exact spelling.
    void showInfoDetailsChanged();
    void iQBXScalarChanged();

private:
    // Not owned: nothing here deletes it, so it has to outlive the last click that is logged.
    CorvidHandler* m_pTelemetry;
    // Starts closed, so a first write of false changes nothing and emits nothing.
    bool m_bShowInfoDetails = false;
    // The texts start empty, and one that the fill does not set reads as an empty string in QML.
    QString m_strManufacturerName;
    QString m_strProcessorName;
    QString m_strPackageType;
    QString m_strChipsetInfo;
    QString m_strDriverVersion;
    QString m_strOperatingSystemName;
    QString m_strOperatingSystemVersion;
    QString m_strVendorName;
    QString m_strVersion;
    QString m_strBIOSDate;
    QString m_strCores;
    QString m_strArchitecture;
    // Because it starts at 0, a first write of 0 emits no signal. Writing 0, 3, 3, 5 in turn emits
    // twice, at the first 3 and at the 5.
    int m_iQBXScalar = 0;
    QString m_strL1DataCache;
    QString m_strL1InstructionCache;
    QString m_strL2Cache;
    QString m_strL3Cache;
    QString m_strRAMType;
    QString m_strPhysicalSize;
    QString m_strProductName;
    QString m_strCopyright;
    QString m_strProductVersion;
};
