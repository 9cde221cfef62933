#pragma once

#include <QObject>
#include <QString>

// One saved profile as the window lists it: its name, whether it can be loaded and, when not, why.
// A new entry is not compatible until a reader or a setter says so. The property order is the QML
// meta-object order; keep it.
class ProfileModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strProfileName READ getStrProfileName NOTIFY strProfileNameChanged)
    Q_PROPERTY(bool bProfileModified READ getBProfileModified NOTIFY bProfileModifiedChanged)
    Q_PROPERTY(bool bIsProfileCompatible READ getBIsProfileCompatible NOTIFY bIsProfileCompatibleChanged)
    Q_PROPERTY(
        bool bIsProfileProcessorError READ getBIsProfileProcessorError NOTIFY bIsProfileProcessorErrorChanged)
    Q_PROPERTY(bool bIsProfileReadError READ getBIsProfileReadError NOTIFY bIsProfileReadErrorChanged)
    // Its signal carries no "Mode": QML pages bind to that name.
    Q_PROPERTY(
        bool bIsProfileBasicModeError READ getBIsProfileBasicModeError NOTIFY bIsProfileBasicErrorChanged)
    Q_PROPERTY(bool bIsProfileAdvancedModeError READ getBIsProfileAdvancedModeError NOTIFY
            bIsProfileAdvancedModeErrorChanged)
    Q_PROPERTY(bool bIsProfileUpgradeApplicable READ getBIsProfileUpgradeApplicable NOTIFY
            bIsProfileUpgradeApplicableChanged)
    Q_PROPERTY(
        QString strProfileErrorMessage READ getStrProfileErrorMessage NOTIFY strProfileErrorMessageChanged)

public:
    ProfileModel();
    ~ProfileModel() override;

    QString getStrProfileName() const { return m_strProfileName; }
    bool getBProfileModified() const { return m_bProfileModified; }
    bool getBIsProfileCompatible() const { return m_bIsProfileCompatible; }
    bool getBIsProfileProcessorError() const { return m_bIsProfileProcessorError; }
    bool getBIsProfileReadError() const { return m_bIsProfileReadError; }
    bool getBIsProfileBasicModeError() const { return m_bIsProfileBasicModeError; }
    bool getBIsProfileAdvancedModeError() const { return m_bIsProfileAdvancedModeError; }
    bool getBIsProfileUpgradeApplicable() const { return m_bIsProfileUpgradeApplicable; }
    QString getStrProfileErrorMessage() const { return m_strProfileErrorMessage; }

    void setStrProfileName(const QString& value);
    void setBIsProfileCompatible(const bool& value);

    // Each error setter does nothing for an unchanged value. Otherwise it stores the flag, sets the
    // compatibility, the message and the upgrade flag to match, and emits its own signal last. The
    // flags are independent: clearing one makes the entry compatible even while another is set.
    void setBIsProfileProcessorError(const bool& value);
    void setBIsProfileReadError(const bool& value);
    void setBIsProfileBasicModeError(const bool& value);
    void setBIsProfileAdvancedModeError(const bool& value);

signals:
    void strProfileNameChanged();
    void bProfileModifiedChanged();
    void bIsProfileCompatibleChanged();
    void bIsProfileProcessorErrorChanged();
    void bIsProfileReadErrorChanged();
    void bIsProfileBasicErrorChanged();
    void bIsProfileAdvancedModeErrorChanged();
    void bIsProfileUpgradeApplicableChanged();
    void strProfileErrorMessageChanged();

private:
    enum class Upgrade { Keep, Set, Clear };
    // Brings compatibility, message and upgrade flag in line with an error flag that just changed.
    void applyErrorState(bool error, const char* message, Upgrade whenSet, Upgrade whenCleared);
    void setErrorMessage(const QString& text);
    void setUpgradeApplicable(bool value);

    QString m_strProfileName;
    bool m_bProfileModified = false;
    bool m_bIsProfileCompatible = false;
    bool m_bIsProfileProcessorError = false;
    bool m_bIsProfileReadError = false;
    bool m_bIsProfileBasicModeError = false;
    bool m_bIsProfileAdvancedModeError = false;
    bool m_bIsProfileUpgradeApplicable = false;
    QString m_strProfileErrorMessage;
};
