/*
 * Keeps one profile entry's name, compatibility, error flags, message and upgrade flag, and
 * signals each change. The error setters share one path: after storing their own flag they call
 * applyErrorState, which updates the dependent fields through the small setters. Those emit only
 * for a real change, so the dependent signals arrive before the error flag's own signal. The
 * dependent fields are shared by the error flags, so they reflect the error setter that changed
 * last.
 */
#include "ProfileModel.h"

namespace {
// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the plain literal. The context
// has to stay equal to the class name, because tr() in applyErrorState looks the text up under it.
const char* const kProcessorErrorMessage = QT_TRANSLATE_NOOP("ProfileModel",
    "Due to the processor swap, this profile turned incompatible and cannot be loaded.\n"
    "Please take an appropriate action to proceed further.");
const char* const kReadErrorMessage = QT_TRANSLATE_NOOP("ProfileModel",
    "This profile cannot be loaded due to an error while reading\n"
    "Please take an appropriate action to proceed further.");
const char* const kBasicModeErrorMessage = QT_TRANSLATE_NOOP("ProfileModel",
    "This profile cannot be loaded as it is created with Basic App Mode\n"
    "Please take an appropriate action to proceed further.\n\n"
    "Note: Upgrading profile to Advanced Mode will be irreversible process\n"
    "and will no longer valid for Basic App Mode.");
const char* const kAdvancedModeErrorMessage = QT_TRANSLATE_NOOP("ProfileModel",
    "This profile cannot be loaded as it is created with Advanced App Mode\n"
    "Please take an appropriate action to proceed further.");
} // namespace

ProfileModel::ProfileModel() = default;
ProfileModel::~ProfileModel() = default;

void ProfileModel::setStrProfileName(const QString& value)
{
    if (m_strProfileName == value)
        return;
    m_strProfileName = value;
    emit strProfileNameChanged();
}

void ProfileModel::setBIsProfileCompatible(const bool& value)
{
    if (m_bIsProfileCompatible == value)
        return;
    m_bIsProfileCompatible = value;
    emit bIsProfileCompatibleChanged();
}

void ProfileModel::setErrorMessage(const QString& text)
{
    if (m_strProfileErrorMessage == text)
        return;
    m_strProfileErrorMessage = text;
    emit strProfileErrorMessageChanged();
}

void ProfileModel::setUpgradeApplicable(bool value)
{
    if (m_bIsProfileUpgradeApplicable == value)
        return;
    m_bIsProfileUpgradeApplicable = value;
    emit bIsProfileUpgradeApplicableChanged();
}

void ProfileModel::applyErrorState(bool error, const char* message, Upgrade whenSet, Upgrade whenCleared)
{
    // With no error the message becomes empty, so a compatible entry does not keep an old reason.
    setBIsProfileCompatible(!error);
    setErrorMessage(error ? tr(message) : QString());
    // For example, a processor error passes Set and Clear: raising it turns the upgrade flag on,
    // clearing it turns the flag off. Keep skips the setter, so neither value nor signal changes.
    const Upgrade upgrade = error ? whenSet : whenCleared;
    if (upgrade != Upgrade::Keep)
        setUpgradeApplicable(upgrade == Upgrade::Set);
}

void ProfileModel::setBIsProfileProcessorError(const bool& value)
{
    if (m_bIsProfileProcessorError == value)
        return;
    // Stored before the dependent fields change, so a slot run by their signals already reads the
    // new flag.
    m_bIsProfileProcessorError = value;
    applyErrorState(value, kProcessorErrorMessage, Upgrade::Set, Upgrade::Clear);
    emit bIsProfileProcessorErrorChanged();
}

void ProfileModel::setBIsProfileReadError(const bool& value)
{
    if (m_bIsProfileReadError == value)
        return;
    m_bIsProfileReadError = value;
    // Clearing uses Keep so that an upgrade offer made meanwhile survives: read error on gives
    // false, basic mode error on gives true, read error off leaves true.
    applyErrorState(value, kReadErrorMessage, Upgrade::Clear, Upgrade::Keep);
    emit bIsProfileReadErrorChanged();
}

void ProfileModel::setBIsProfileBasicModeError(const bool& value)
{
    if (m_bIsProfileBasicModeError == value)
        return;
    m_bIsProfileBasicModeError = value;
    applyErrorState(value, kBasicModeErrorMessage, Upgrade::Set, Upgrade::Clear);
    emit bIsProfileBasicErrorChanged();
}

void ProfileModel::setBIsProfileAdvancedModeError(const bool& value)
{
    if (m_bIsProfileAdvancedModeError == value)
        return;
    m_bIsProfileAdvancedModeError = value;
    applyErrorState(value, kAdvancedModeErrorMessage, Upgrade::Clear, Upgrade::Keep);
    emit bIsProfileAdvancedModeErrorChanged();
}
