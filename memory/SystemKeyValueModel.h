#pragma once

#include <QObject>
#include <QString>

// A read-out line with an icon ("Tuning Mode" and the mode in force on the System dashboard). Its tooltip
// repeats the line as "name: value".
class SystemKeyValueModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strDisplayKeyName READ getStrDisplayKeyName CONSTANT)
    Q_PROPERTY(QString strDisplayToolTip READ getStrDisplayToolTip NOTIFY strDisplayToolTipChanged)
    Q_PROPERTY(QString strDisplayKeyValue READ getStrDisplayKeyValue NOTIFY strDisplayKeyValueChanged)
    Q_PROPERTY(QString strDisplayIconName READ getStrDisplayIconName NOTIFY strDisplayIconNameChanged)

public:
    explicit SystemKeyValueModel(QObject* parent = nullptr);
    ~SystemKeyValueModel() override;

    QString getStrDisplayKeyName() const { return m_strKeyName; }
    QString getStrDisplayToolTip() const { return m_strToolTip; }
    QString getStrDisplayKeyValue() const { return m_strValue; }
    QString getStrDisplayIconName() const { return m_strIconName; }

    // Set while the handler builds the line, before QML reads it.
    void setStrDisplayKeyName(const QString& c_strValue) { m_strKeyName = c_strValue; }
    void setStrDisplayIconName(const QString& c_strValue);

public slots:
    // A new value also renews the tooltip; the same value again changes nothing.
    void handleUpdateKeyValue(QString c_strValue);

signals:
    void strDisplayToolTipChanged();
    void strDisplayKeyValueChanged();
    void strDisplayIconNameChanged();

private:
    QString m_strKeyName;
    QString m_strToolTip;
    QString m_strValue;
    QString m_strIconName;
};
