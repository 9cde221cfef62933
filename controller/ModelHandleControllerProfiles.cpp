// The profile operations of the tuning controller.

#include "ModelHandleController.h"

#include "CorvidHandler.h"
#include "HardwareData.h"
#include "PreferencesIOHandler.h"
#include "ProfileIOHandler.h"
#include "ProfileModel.h"

namespace {
const QString kProfilesInfo = QStringLiteral("ProfilesInfo");
} // namespace

int ModelHandleController::handleProfileReadReq(const QString& c_strProfileName)
{
    if (!m_pCommonModel)
        return -1;
    CommonModel* model = m_pCommonModel;
    // A profile made for other hardware is shown by name but never loaded into the handlers.
    if (!model->isProfileCompatibleByName(c_strProfileName)) {
        model->setStrProfileLoaded(c_strProfileName);
        return -1;
    }
    if (!m_c.profiles)
        return -1;

    QList<HardwareData*> entries;
    QString description;
    int result = m_c.profiles->readProfileHardwareData(c_strProfileName, entries, description);
    if (result == 0) {
        if (model->getISelectedPage() == CommonModel::kTuningPage && m_c.telemetry)
            m_c.telemetry->profileNavigationDuration(c_strProfileName);
        model->resetAllHardwareModified();
        applyProfileHardwareData(entries);
        if (settings()->getUserMode() == 2)
            handleAppViewChanged(model->getISelectedHardware());
        model->setStrProfileDescription(description);
        model->setBProfileDescriptionVisible(
            preference(kProfilesInfo, QStringLiteral("ShowInfoProfile")).toBool());
        setPreference(kProfilesInfo, QStringLiteral("LastProfileNavigated"), c_strProfileName);
        result = m_c.profiles->readProfileData(c_strProfileName, handlers());
    }
    qDeleteAll(entries);
    if (result == 0) {
        model->setStrProfileLoaded(c_strProfileName);
        showStatusMessage(StatusSuccess, c_strProfileName + tr(" was successfully read."));
    } else {
        model->setStrStatusBarIcon(QStringLiteral("qrc:/Img/error-status-icon.png"));
        model->setBStatusPersistent(false);
        model->setBShowMoreDetails(false);
        model->setStrStatusBarMessage(tr("Error while reading ") + c_strProfileName + QStringLiteral("."));
    }
    return result;
}

int ModelHandleController::handleProfileSaveReq()
{
    logUserAction(QStringLiteral("Save"));
    if (!m_pCommonModel || !m_pCommonModel->getBIsProfilePageSelected() || !m_c.profiles)
        return -1;
    CommonModel* model = m_pCommonModel;
    const QString name = model->getStrProfileLoaded();
    const int result = m_c.profiles->saveProfile(
        name, handlers(), hardwareList(), model->getStrProfileDescriptionAsStored());
    if (result != 0) {
        showStatusMessage(StatusError, tr("Error while saving ") + name + QStringLiteral("."));
    } else {
        model->resetAllHardwareModified();
        showStatusMessage(StatusSuccess, name + tr(" saved successfully."));
    }
    return result;
}

void ModelHandleController::handleProfileIndexChanged()
{
    if (!m_pCommonModel)
        return;
    const QString name = m_pCommonModel->profileNameAt(m_pCommonModel->getIIndexProfileLoaded());
    if (!name.isEmpty())
        handleProfileReadReq(name);
}

void ModelHandleController::applyProfileHardwareData(const QList<HardwareData*>& c_entries)
{
    const QList<HardwareData*> cards = hardwareList();
    if (cards.isEmpty())
        return;
    if (c_entries.isEmpty()) {
        cards.first()->setBHardwareSwapped(true);
        return;
    }
    const bool userMode2 = settings()->getUserMode() == 2;
    QList<HardwareData*> matched;
    bool processorMatched = false;
    for (const HardwareData* entry : c_entries) {
        for (HardwareData* card : cards) {
            if (matched.contains(card) || card->getIType() != entry->getIType()
                || card->getIHardwareId() != entry->getIHardwareId())
                continue;
            if (card->getStrName() != entry->getStrName()) {
                card->setBHardwareSwapped(true);
            } else {
                matched.append(card);
                card->setBHardwareSwapped(false);
                if (userMode2)
                    card->setIHardwareView(entry->getIHardwareView());
                if (entry->getIType() == 2 || entry->getIType() == 3)
                    processorMatched = true;
            }
            break;
        }
    }
    if (!processorMatched)
        cards.first()->setBHardwareSwapped(true);
}

void ModelHandleController::updateProfilesForAppMode(const int& c_iUserMode)
{
    if (!m_pCommonModel)
        return;
    for (ProfileModel* profile : m_pCommonModel->getListProfileModel()) {
        if (c_iUserMode == 2) {
            profile->setBIsProfileBasicModeError(false);
            profile->setBIsProfileAdvancedModeError(false);
            continue;
        }
        if (!m_c.profiles)
            continue;
        QList<HardwareData*> entries;
        QString description;
        if (m_c.profiles->readProfileHardwareData(profile->getStrProfileName(), entries, description) == 0)
            checkProfileModeCompatibility(profile, entries, c_iUserMode);
        qDeleteAll(entries);
    }
}

void ModelHandleController::checkProfileModeCompatibility(
    ProfileModel* profile, const QList<HardwareData*>& c_entries, const int& c_iUserMode)
{
    if (!profile)
        return;
    for (const HardwareData* entry : c_entries) {
        if (profile->getBIsProfileProcessorError() || profile->getBIsProfileReadError())
            return;
        const int view = entry->getIHardwareView();
        if (view == 1 && c_iUserMode == 0) {
            profile->setBIsProfileAdvancedModeError(true);
            return;
        }
        if (view == 0 && c_iUserMode == 1) {
            profile->setBIsProfileBasicModeError(true);
            continue;
        }
        profile->setBIsProfileBasicModeError(false);
        profile->setBIsProfileAdvancedModeError(false);
        profile->setBIsProfileCompatible(true);
    }
}

// The remaining profile operations (create, overwrite, save as, duplicate, rename, delete, reset, re-enable,
// incompatible profiles, import and export) come with the profile management pages; until then the
// requests are accepted and do nothing.
void ModelHandleController::handleCreateProfileReq(const QString&, const QString&, const int&) { }
void ModelHandleController::handleOverwriteProfile(const int&, const QString&) { }
void ModelHandleController::handleSaveAsANewProfileFromWorkspace(const QString&, const QString&) { }
void ModelHandleController::handleDuplicateProfileReq(const QString&, const QString&, const QString&) { }
void ModelHandleController::handleRenameProfileReq(const QString&, const QString&, const QString&) { }
void ModelHandleController::handleProfileDeleteReq(const QString&) { }
void ModelHandleController::handleResetProfileToCurrent(const QString&, const QString&) { }
void ModelHandleController::handleResetProfileToStock(const QString&, const QString&) { }
void ModelHandleController::handleEnableDisabledProfileReq(const int&) { }
void ModelHandleController::handleDeleteAllIncompatibleProfiles() { }
void ModelHandleController::handleDiscardUnsupportedValues() { }
void ModelHandleController::handleProfileExportClicked() { }
void ModelHandleController::handleExportButtonClicked(const QString&, const QString&) { }
void ModelHandleController::handleProfileImportFileSelected(const QString&) { }
void ModelHandleController::handleImportButtonClicked(const QString&, const QString&) { }
