/*
 * Carries one changed control from the code that builds a pop-up tree to the QML that draws it.
 * The producer calls the setters, each of which goes through one private template that compares
 * and stores; QML then reads the getters through the properties. No field depends on another here:
 * a flag and the text beside it are set separately, and keeping them in step is the producer's
 * part.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// One row of the apply, failure, import/export and memory-profile pop-up trees: one changed control.
// Every property is constant to QML; the producer fills the row before it publishes the tree, so the
// setters assign only on a difference and emit nothing. Made with new and no parent; its group owns it.
// The property order is the QML meta-object order; keep it.
class QmlCompData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strQmlCompName READ getStrQmlCompName CONSTANT)
    Q_PROPERTY(QString strQmlCompUnit READ getStrQmlCompUnit CONSTANT)
    Q_PROPERTY(QString strQmlCompSelectedUnit READ getStrQmlCompSelectedUnit CONSTANT)
    Q_PROPERTY(bool bQmlCompDataException READ getBQmlCompDataException CONSTANT)
    Q_PROPERTY(QString strQmlCompDataException READ getStrQmlCompDataException CONSTANT)
    Q_PROPERTY(bool bQmlCompDataApplyReq READ getBQmlCompDataApplyReq CONSTANT)
    Q_PROPERTY(bool bQmlCompDataRestartReq READ getBQmlCompDataRestartReq CONSTANT)
    Q_PROPERTY(QVariant valQmlCompDataCurrent READ getValQmlCompDataCurrent CONSTANT)
    Q_PROPERTY(QVariant valQmlCompDataSelected READ getValQmlCompDataSelected CONSTANT)
    Q_PROPERTY(bool bQmlCompDataShowWarningSymbol READ getBQmlCompDataShowWarningSymbol CONSTANT)
    Q_PROPERTY(QString strQmlCompWarningMessage READ getStrQmlCompWarningMessage CONSTANT)
    Q_PROPERTY(bool bQmlCompDataShowAlertSymbol READ getBQmlCompDataShowAlertSymbol CONSTANT)
    Q_PROPERTY(QString strQmlCompAlert READ getStrQmlCompAlert CONSTANT)
    Q_PROPERTY(bool bIsQmlCompSupported READ getBIsQmlCompSupported CONSTANT)

public:
    // The row starts with empty texts, invalid values and every flag false, so the producer needs
    // to set only what differs from that.
    QmlCompData() = default;
    ~QmlCompData() override = default;

    QString getStrQmlCompName() const { return m_strQmlCompName; }
    QString getStrQmlCompUnit() const { return m_strQmlCompUnit; }
    QString getStrQmlCompSelectedUnit() const { return m_strQmlCompSelectedUnit; }
    bool getBQmlCompDataException() const { return m_bQmlCompDataException; }
    QString getStrQmlCompDataException() const { return m_strQmlCompDataException; }
    bool getBQmlCompDataApplyReq() const { return m_bQmlCompDataApplyReq; }
    bool getBQmlCompDataRestartReq() const { return m_bQmlCompDataRestartReq; }
    // A QVariant lets the same row type carry a number, a bool or a text; QML sees a plain value
    // of the held type, and undefined while nothing has been stored.
    QVariant getValQmlCompDataCurrent() const { return m_valQmlCompDataCurrent; }
    QVariant getValQmlCompDataSelected() const { return m_valQmlCompDataSelected; }
    bool getBQmlCompDataShowWarningSymbol() const { return m_bQmlCompDataShowWarningSymbol; }
    QString getStrQmlCompWarningMessage() const { return m_strQmlCompWarningMessage; }
    bool getBQmlCompDataShowAlertSymbol() const { return m_bQmlCompDataShowAlertSymbol; }
    QString getStrQmlCompAlert() const { return m_strQmlCompAlert; }
    bool getBIsQmlCompSupported() const { return m_bIsQmlCompSupported; }

    void setStrQmlCompName(const QString& c_strValue) { assign(m_strQmlCompName, c_strValue); }
    void setStrQmlCompUnit(const QString& c_strValue) { assign(m_strQmlCompUnit, c_strValue); }
    // Stored apart from strQmlCompUnit: setting one leaves the other as it was, so a row that
    // shows both needs both calls.
    void setStrQmlCompSelectedUnit(const QString& c_strValue)
    {
        assign(m_strQmlCompSelectedUnit, c_strValue);
    }
    void setBQmlCompDataException(const bool& c_bValue) { assign(m_bQmlCompDataException, c_bValue); }
    // Writing the text does not raise bQmlCompDataException; the flag has its own setter.
    void setStrQmlCompDataException(const QString& c_strValue)
    {
        assign(m_strQmlCompDataException, c_strValue);
    }
    void setBQmlCompDataApplyReq(const bool& c_bValue) { assign(m_bQmlCompDataApplyReq, c_bValue); }
    void setBQmlCompDataRestartReq(const bool& c_bValue) { assign(m_bQmlCompDataRestartReq, c_bValue); }
    void setValQmlCompDataCurrent(const QVariant& c_valValue) { assign(m_valQmlCompDataCurrent, c_valValue); }
    void setValQmlCompDataSelected(const QVariant& c_valValue)
    {
        assign(m_valQmlCompDataSelected, c_valValue);
    }
    void setBQmlCompDataShowWarningSymbol(const bool& c_bValue)
    {
        assign(m_bQmlCompDataShowWarningSymbol, c_bValue);
    }
    void setStrQmlCompWarningMessage(const QString& c_strValue)
    {
        assign(m_strQmlCompWarningMessage, c_strValue);
    }
    void setBQmlCompDataShowAlertSymbol(const bool& c_bValue)
    {
        assign(m_bQmlCompDataShowAlertSymbol, c_bValue);
    }
    void setStrQmlCompAlert(const QString& c_strValue) { assign(m_strQmlCompAlert, c_strValue); }
    void setBIsQmlCompSupported(const bool& c_bValue) { assign(m_bIsQmlCompSupported, c_bValue); }

private:
    // T is deduced from both arguments and must come out the same, so a call that mixes a QString
    // field with a string literal does not compile instead of converting.
    template <typename T> static void assign(T& field, const T& value)
    {
        // Needs only operator== of T. Two QVariants holding numbers compare by value: with an int
        // 5 stored and a double 5.0 written they count as equal, and the field keeps its int.
        if (!(field == value))
            field = value;
    }

    QString m_strQmlCompName;
    QString m_strQmlCompUnit;
    QString m_strQmlCompSelectedUnit;
    bool m_bQmlCompDataException = false;
    QString m_strQmlCompDataException;
    bool m_bQmlCompDataApplyReq = false;
    bool m_bQmlCompDataRestartReq = false;
    QVariant m_valQmlCompDataCurrent;
    QVariant m_valQmlCompDataSelected;
    bool m_bQmlCompDataShowWarningSymbol = false;
    QString m_strQmlCompWarningMessage;
    bool m_bQmlCompDataShowAlertSymbol = false;
    QString m_strQmlCompAlert;
    // False until the producer says otherwise: a row left at its defaults reads as unsupported.
    bool m_bIsQmlCompSupported = false;
};
