/*
 * Holds what the user interface shows of one hardware card and tells it about later changes. The
 * data falls into two halves: descriptive values, whose plain setters emit nothing, and states,
 * whose setters compare first and then signal. Code that builds a card fills in the descriptive
 * half before QML reads it; after that, only the states are expected to move. The class keeps no
 * link between its fields, so a caller that changes one must also set those that belong with it.
 */
#pragma once

#include <QObject>
#include <QString>

// One selectable hardware card: the whole system (type 1), the processor (2) or the memory (4).
// The property order is the QML meta-object order; keep it.
class HardwareData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int iType READ getIType CONSTANT)
    Q_PROPERTY(int iIndex READ getIIndex CONSTANT)
    Q_PROPERTY(QString strName READ getStrName CONSTANT)
    Q_PROPERTY(QString strShortName READ getStrShortName CONSTANT)
    Q_PROPERTY(QString strImagePath READ getStrImagePath CONSTANT)
    Q_PROPERTY(QString strImagePathSelected READ getStrImagePathSelected CONSTANT)
    Q_PROPERTY(bool bHardwareSelected READ getBHardwareSelected NOTIFY bHardwareSelectedChanged)
    Q_PROPERTY(int iHardwareView READ getIHardwareView WRITE setIHardwareView NOTIFY iHardwareViewChanged)
    Q_PROPERTY(bool bHardwareModified READ getBHardwareModified WRITE setBHardwareModified NOTIFY
            bHardwareModifiedChanged)
    Q_PROPERTY(bool bHardwareOverclockable READ getBHardwareOverclockable CONSTANT)
    Q_PROPERTY(bool bHardwareSwapped READ getBHardwareSwapped WRITE setBHardwareSwapped NOTIFY
            bHardwareSwappedChanged)
    Q_PROPERTY(bool bIsHardwareGradientColor READ getBIsHardwareGradientColor CONSTANT)
    Q_PROPERTY(QString strHardwareHighlightColor READ getStrHardwareHighlightColor CONSTANT)
    Q_PROPERTY(bool bIsHardwareCompatible READ getBIsHardwareCompatible CONSTANT)
    Q_PROPERTY(bool bShowHardwareNotCompatible READ getBShowHardwareNotCompatible WRITE
            setBShowHardwareNotCompatible NOTIFY bShowHardwareNotCompatibleChanged)
    Q_PROPERTY(QString strHardwareNotCompatible READ getStrHardwareNotCompatible NOTIFY
            strHardwareNotCompatibleChanged)

public:
    // Takes no parent, so the creator decides who owns the card, by setParent or by deleting it.
    HardwareData();
    ~HardwareData() override;

    int getIType() const { return m_iType; }
    int getIIndex() const { return m_iIndex; }
    // Identity of the card within its type, kept by profiles; -1 for none.
    int getIHardwareId() const { return m_iHardwareId; }
    QString getStrName() const { return m_strName; }
    QString getStrShortName() const { return m_strShortName; }
    QString getStrImagePath() const { return m_strImagePath; }
    QString getStrImagePathSelected() const { return m_strImagePathSelected; }
    // The property has no WRITE, so QML can watch the selection but only C++ code can change it.
    bool getBHardwareSelected() const { return m_bHardwareSelected; }
    // Starts at 0; the numbering matches iView of a configuration, 0 basic and 1 advanced.
    int getIHardwareView() const { return m_iHardwareView; }
    bool getBHardwareModified() const { return m_bHardwareModified; }
    bool getBHardwareOverclockable() const { return m_bHardwareOverclockable; }
    bool getBHardwareSwapped() const { return m_bHardwareSwapped; }
    bool getBIsHardwareGradientColor() const { return m_bIsHardwareGradientColor; }
    QString getStrHardwareHighlightColor() const { return m_strHardwareHighlightColor; }
    bool getBIsHardwareCompatible() const { return m_bIsHardwareCompatible; }
    bool getBShowHardwareNotCompatible() const { return m_bShowHardwareNotCompatible; }
    // Independent of the show flag: setting the text does not make it visible, and clearing the
    // flag keeps the text.
    QString getStrHardwareNotCompatible() const { return m_strHardwareNotCompatible; }

    // The properties behind these setters are CONSTANT, so a QML binding that has read one is not
    // told of a later call. Set them before the card reaches QML.
    void setIType(int value) { m_iType = value; }
    void setIIndex(int value) { m_iIndex = value; }
    // No property exposes this value, so it may change later without leaving a QML binding out of
    // date.
    void setIHardwareId(int value) { m_iHardwareId = value; }
    void setStrName(const QString& value) { m_strName = value; }
    void setStrShortName(const QString& value) { m_strShortName = value; }
    void setStrImagePath(const QString& value) { m_strImagePath = value; }
    void setStrImagePathSelected(const QString& value) { m_strImagePathSelected = value; }
    void setStrHardwareHighlightColor(const QString& value) { m_strHardwareHighlightColor = value; }
    void setBHardwareOverclockable(const bool& value) { m_bHardwareOverclockable = value; }
    void setBIsHardwareGradientColor(const bool& value) { m_bIsHardwareGradientColor = value; }
    void setBIsHardwareCompatible(const bool& value) { m_bIsHardwareCompatible = value; }

    // These emit their change signal only when the value really changes.
    void setBHardwareSelected(bool value);
    // QML assignments to the writable property arrive here as well, so they signal just as calls
    // from C++ do.
    void setBHardwareModified(bool value);
    void setBHardwareSwapped(bool value);
    void setBShowHardwareNotCompatible(const bool& value);
    // The number is stored without a range check. On a new card, a call with 1 stores it and emits
    // once; a second call with 1 does nothing.
    void setIHardwareView(const int& value);
    void setStrHardwareNotCompatible(const QString& value);

signals:
    // The signals carry no value; a receiver reads it through the getter. Their names are tied to
    // the NOTIFY entries above, so rename both together.
    void bHardwareSelectedChanged();
    void iHardwareViewChanged();
    void bHardwareModifiedChanged();
    void bHardwareSwappedChanged();
    void bShowHardwareNotCompatibleChanged();
    void strHardwareNotCompatibleChanged();

private:
    // 0 is none of the card types 1, 2 and 4, so it marks a card whose type has not been set.
    int m_iType = 0;
    // -1 keeps a card without a position apart from the one at index 0.
    int m_iIndex = -1;
    int m_iHardwareId = -1;
    QString m_strName;
    QString m_strShortName;
    QString m_strImagePath;
    QString m_strImagePathSelected;
    // As the states start out false, setting false on a new card emits nothing; the first true
    // does.
    bool m_bHardwareSelected = false;
    int m_iHardwareView = 0;
    bool m_bHardwareModified = false;
    bool m_bHardwareOverclockable = false;
    bool m_bHardwareSwapped = false;
    bool m_bIsHardwareGradientColor = false;
    QString m_strHardwareHighlightColor;
    // Starts as not compatible, so the code that builds a card has to set true for hardware that
    // is.
    bool m_bIsHardwareCompatible = false;
    bool m_bShowHardwareNotCompatible = false;
    QString m_strHardwareNotCompatible;
};
