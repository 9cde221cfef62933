// The profile operations of the tuning controller.

#include "ModelHandleController.h"

#include "CorvidHandler.h"
#include "HardwareData.h"
#include "ImportedValues.h"
#include "PreferencesIOHandler.h"
#include "ProfileIOHandler.h"
#include "ProfileModel.h"
#include "ProfilePaths.h"

namespace {
const QString kProfilesInfo = QStringLiteral("ProfilesInfo");
const QString kShowInfoProfile = QStringLiteral("ShowInfoProfile");
const QString kLastProfileNavigated = QStringLiteral("LastProfileNavigated");
// The refused values a status names with their reasons; the rest are counted.
constexpr qsizetype kMostReasonsShown = 3;
} // namespace

QString ModelHandleController::partialReadText(const QString& c_strName, const QList<TuningRecord>& c_refused)
{
    const qsizetype count = c_refused.size();
    QString text = c_strName
        + (count == 1 ? tr(" was read; 1 of its values was not loaded. ")
                      : tr(" was read; %1 of its values were not loaded. ").arg(count));
    QStringList reasons;
    for (qsizetype i = 0; i < std::min(count, kMostReasonsShown); ++i)
        reasons << ImportExportHandler::refusalText(c_refused.at(i));
    text += reasons.join(QLatin1Char(' '));
    if (count > kMostReasonsShown)
        text += tr(" And %1 more.").arg(count - kMostReasonsShown);
    return text;
}

int ModelHandleController::handleProfileReadReq(const QString& c_strProfileName)
{
    return readProfileToPage(c_strProfileName, QString());
}

int ModelHandleController::readProfileToPage(const QString& c_strProfileName, const QString& c_strDone)
{
    if (!m_pCommonModel)
        return -1;
    CommonModel* model = m_pCommonModel;
    // Until the read below succeeds the page holds no profile: nothing it shows is any file's.
    m_heldProfile.clear();
    // A profile that cannot be loaded (made for other hardware or in another user mode, or unreadable) is
    // shown by name, with its own description where its file still tells it, but never loaded into the
    // handlers.
    if (!model->isProfileCompatibleByName(c_strProfileName)) {
        model->setStrProfileLoaded(c_strProfileName);
        QString description;
        if (m_c.profiles) {
            QList<HardwareData*> entries;
            if (m_c.profiles->readProfileHardwareData(c_strProfileName, entries, description) != 0)
                description.clear();
            qDeleteAll(entries);
        }
        showProfileDescription(description);
        if (!c_strDone.isEmpty())
            showStatusMessage(StatusSuccess, c_strDone);
        return -1;
    }
    if (!m_c.profiles)
        return -1;

    QList<HardwareData*> entries;
    QString description;
    QList<HandlerConfiguration> checked;
    QList<HandlerConfiguration> stored;
    int result = m_c.profiles->readProfileHardwareData(c_strProfileName, entries, description);
    if (result == 0) {
        if (model->getISelectedPage() == CommonModel::kTuningPage && m_c.telemetry)
            m_c.telemetry->profileNavigationDuration(c_strProfileName);
        model->resetAllHardwareModified();
        applyProfileHardwareData(entries);
        if (settings()->getUserMode() == 2)
            handleAppViewChanged(model->getISelectedHardware());
        showProfileDescription(description);
        setPreference(kProfilesInfo, kLastProfileNavigated, c_strProfileName);
        result = m_c.profiles->readProfileData(c_strProfileName, handlers(), &checked, &stored);
    }
    qDeleteAll(entries);
    if (result == 0) {
        model->setStrProfileLoaded(c_strProfileName);
        m_heldProfile
            = HeldProfile(c_strProfileName, std::move(stored), pageSections(), HeldProfile::refusedIn(checked));
        const QList<TuningRecord> refused = ImportExportHandler::refusedRecords(checked);
        const QString done = c_strDone.isEmpty() ? QString() : c_strDone + QLatin1Char(' ');
        if (refused.isEmpty())
            showStatusMessage(
                StatusSuccess, c_strDone.isEmpty() ? c_strProfileName + tr(" was successfully read.") : c_strDone);
        else
            showStatusMessage(StatusWarning, done + partialReadText(c_strProfileName, refused), true);
    } else {
        // Listed, but no longer readable as it was (grown past the size a profile may have, damaged since
        // the list was read): it is shown as the profile that cannot be loaded, with none of the values or
        // the description of the profile shown before it.
        if (ProfileModel* profile = model->findProfile(c_strProfileName)) {
            profile->setBIsProfileReadError(true);
            model->setStrProfileLoaded(profile->getStrProfileName());
            showProfileDescription(QString());
        }
        model->setStrStatusBarIcon(QStringLiteral("qrc:/Img/error-status-icon.png"));
        model->setBStatusPersistent(false);
        model->setBShowMoreDetails(false);
        model->setStrStatusBarMessage(tr("Error while reading ") + c_strProfileName + QStringLiteral("."));
    }
    return result;
}

QList<ImportHardwareEntry> ModelHandleController::pageSections() const
{
    return ProfileIOHandler::tuningSections(handlers());
}

QList<ImportHardwareEntry> ModelHandleController::profileSectionsFromPage(const QString& c_strName) const
{
    const QList<ImportHardwareEntry> page = pageSections();
    return m_heldProfile.holds(c_strName) ? m_heldProfile.merged(page) : page;
}

int ModelHandleController::writeProfileFromPage(const QString& c_strName, const QList<HardwareData*>& c_cards,
    const QString& c_strDescription, const std::function<bool(const ImportHardwareEntry&)>& c_reset)
{
    const bool held = m_heldProfile.holds(c_strName);
    QList<ImportHardwareEntry> page = pageSections();
    QList<ImportHardwareEntry> sections = !held ? page
        : c_reset                               ? m_heldProfile.afterReset(page, c_reset)
                                                : m_heldProfile.merged(page);
    const int result = m_c.profiles->saveProfileSections(c_strName, sections, c_cards, c_strDescription);
    // What was written is what the page holds of the profile from now on.
    if (result == 0) {
        if (held)
            m_heldProfile.wrote(std::move(sections), page,
                c_reset ? c_reset : [](const ImportHardwareEntry&) { return true; });
        else
            m_heldProfile = HeldProfile(c_strName, std::move(sections), std::move(page));
    }
    return result;
}

bool ModelHandleController::isLoadedProfileOnPage() const
{
    return m_pCommonModel && m_pCommonModel->isProfileCompatibleByName(m_pCommonModel->getStrProfileLoaded());
}

int ModelHandleController::saveLoadedProfile(const QString& c_strDescription)
{
    if (!m_c.profiles)
        return -1;
    // The page shows nothing of a profile it could not load: its values written under the profile's name would
    // replace the profile with another.
    if (!isLoadedProfileOnPage())
        return kProfileNotOnPage;
    return writeProfileFromPage(m_pCommonModel->getStrProfileLoaded(), hardwareList(), c_strDescription);
}

int ModelHandleController::handleProfileSaveReq()
{
    logUserAction(QStringLiteral("Save"));
    if (!m_pCommonModel || !m_pCommonModel->getBIsProfilePageSelected() || !m_c.profiles)
        return -1;
    CommonModel* model = m_pCommonModel;
    const QString name = model->getStrProfileLoaded();
    const int result = saveLoadedProfile(model->getStrProfileDescriptionAsStored());
    if (result == kProfileNotOnPage) {
        showStatusMessage(StatusError, name + tr(" cannot be loaded here, so it was not saved."));
    } else if (result != 0) {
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

void ModelHandleController::showProfileDescription(const QString& c_strDescription)
{
    m_pCommonModel->setStrProfileDescription(c_strDescription);
    // The setter also writes the choice back, as a bool whatever the file held.
    m_pCommonModel->setBProfileDescriptionVisible(preference(kProfilesInfo, kShowInfoProfile).toBool());
}

void ModelHandleController::judgeListedProfile(ProfileModel& profile)
{
    if (!m_c.profiles)
        return;
    ProfileModel judged;
    judged.setStrProfileName(profile.getStrProfileName());
    m_c.profiles->judgeProfile(judged.getStrProfileName(), judged);
    const int userMode = settings()->getUserMode();
    if (userMode != 2) {
        QList<HardwareData*> entries;
        QString description;
        if (m_c.profiles->readProfileHardwareData(judged.getStrProfileName(), entries, description) == 0)
            checkProfileModeCompatibility(&judged, entries, userMode);
        qDeleteAll(entries);
    }
    // Each error setter also sets the compatibility and the message: the errors found are set last, and the
    // verdict after them.
    profile.setBIsProfileProcessorError(false);
    profile.setBIsProfileReadError(false);
    profile.setBIsProfileBasicModeError(false);
    profile.setBIsProfileAdvancedModeError(false);
    if (judged.getBIsProfileProcessorError())
        profile.setBIsProfileProcessorError(true);
    if (judged.getBIsProfileReadError())
        profile.setBIsProfileReadError(true);
    if (judged.getBIsProfileBasicModeError())
        profile.setBIsProfileBasicModeError(true);
    if (judged.getBIsProfileAdvancedModeError())
        profile.setBIsProfileAdvancedModeError(true);
    profile.setBIsProfileCompatible(judged.getBIsProfileCompatible());
}

void ModelHandleController::addToProfileList(const QString& c_strName)
{
    CommonModel* model = m_pCommonModel;
    // Listed as the list at a start lists it: a copy of a profile that cannot be loaded cannot be loaded either.
    if (ProfileModel* listed = model->findProfile(c_strName)) {
        judgeListedProfile(*listed);
        model->setIIndexProfileLoaded(model->indexOfProfile(c_strName));
    } else {
        auto* profile = new ProfileModel;
        profile->setStrProfileName(c_strName);
        judgeListedProfile(*profile);
        model->addProfileModel(profile);
        model->setIIndexProfileLoaded(0);
    }
    model->setStrProfileLoaded(c_strName);
}

void ModelHandleController::handleCreateProfileReq(
    const QString& c_strProfileName, const QString& c_strProfileDescription, const int& c_iSelectedMethod)
{
    if (!m_pCommonModel || !m_c.profiles || c_strProfileName.isEmpty())
        return;
    CommonModel* model = m_pCommonModel;
    if (settings()->getUserMode() == 2)
        model->resetAllHardwareViews();
    // Every card's values, whichever card is selected: a new profile holds nothing of the one on view.
    int hardwareType = 0;
    if (c_iSelectedMethod != 0) {
        hardwareType = resetCardsToStock(true);
        logUserAction(QStringLiteral("New Profile:Stock"));
    } else {
        hardwareType = discardCards(true);
        logUserAction(QStringLiteral("New Profile:Current"));
    }
    if (m_c.telemetry)
        m_c.telemetry->profileNavigationDuration(c_strProfileName);
    resetProfileExpandedStates(0, 1);
    // A new profile holds the page's values alone, whatever a file of that name once held.
    if (m_heldProfile.holds(c_strProfileName))
        m_heldProfile.clear();
    const int result
        = hardwareType < 0 ? -1 : writeProfileFromPage(c_strProfileName, hardwareList(), c_strProfileDescription);
    if (result != 0) {
        showStatusMessage(StatusError, tr("Error while creating ") + c_strProfileName + QStringLiteral("."));
        return;
    }
    addToProfileList(c_strProfileName);
    showProfileDescription(c_strProfileDescription);
    setPreference(kProfilesInfo, kLastProfileNavigated, c_strProfileName);
    showStatusMessage(StatusSuccess, c_strProfileName + tr(" was successfully created."));
}

QString ModelHandleController::storedProfileDescription(const QString& c_strName) const
{
    if (!m_c.profiles || c_strName.isEmpty())
        return {};
    QList<HardwareData*> cards;
    QString description;
    // A file that cannot be read leaves the description empty.
    m_c.profiles->readProfileHardwareData(c_strName, cards, description);
    qDeleteAll(cards);
    return description;
}

void ModelHandleController::handleOverwriteProfile(
    const int& c_iIndex, const QString& c_strProfileDescription)
{
    if (!m_pCommonModel || !m_c.profiles)
        return;
    const QString name = m_pCommonModel->profileNameAt(c_iIndex);
    if (name.isEmpty())
        return;
    resetProfileExpandedStates(2, 1);
    // The person replaces the profile with the Workspace's values: nothing of its file is kept.
    if (m_heldProfile.holds(name))
        m_heldProfile.clear();
    if (writeProfileFromPage(name, hardwareList(), c_strProfileDescription) != 0) {
        showStatusMessage(StatusError, tr("Error while saving ") + name + QStringLiteral("."));
        return;
    }
    m_pCommonModel->resetAllHardwareModified();
    if (ProfileModel* listed = m_pCommonModel->findProfile(name))
        judgeListedProfile(*listed);
    // The profile bar shows the loaded profile's description: replacing that profile replaces what it says.
    if (name == m_pCommonModel->getStrProfileLoaded())
        showProfileDescription(c_strProfileDescription);
    showStatusMessage(StatusSuccess, name + tr(" saved successfully."));
}

void ModelHandleController::handleSaveAsANewProfileFromWorkspace(
    const QString& c_strName, const QString& c_strDescription)
{
    logUserAction(QStringLiteral("Save As A Profile"));
    if (!m_pCommonModel || !m_c.profiles || c_strName.isEmpty())
        return;
    resetProfileExpandedStates(2, 1);
    if (m_heldProfile.holds(c_strName))
        m_heldProfile.clear();
    if (writeProfileFromPage(c_strName, hardwareList(), c_strDescription) != 0) {
        showStatusMessage(StatusError, tr("Error while creating ") + c_strName + QStringLiteral("."));
        return;
    }
    addToProfileList(c_strName);
    m_pCommonModel->resetAllHardwareModified();
    showStatusMessage(StatusSuccess, c_strName + tr(" was successfully created."));
}

void ModelHandleController::handleDuplicateProfileReq(
    const QString& c_strProfileName, const QString& c_strNewProfileName, const QString& c_strDescription)
{
    logUserAction(QStringLiteral("Duplicate Profile"));
    if (!m_pCommonModel || !m_c.profiles)
        return;
    // A copy of a profile is its file's copy; without a source it is made from the values in force and the
    // present cards.
    const int result = m_c.profiles->importProfile(
        c_strProfileName, c_strNewProfileName, c_strDescription, handlers(), hardwareList());
    if (result != 0) {
        showStatusMessage(StatusError,
            c_strProfileName.isEmpty() ? tr("Error while creating duplicate profile from Default Profile.")
                                       : tr("Error while creating duplicate profile from ") + c_strProfileName
                    + QStringLiteral("."));
        return;
    }
    addToProfileList(c_strNewProfileName);
    const QString done = c_strProfileName.isEmpty()
        ? tr("Duplicate profile ") + c_strNewProfileName + tr(" has been created successfully from Workspace.")
        : tr("Duplicate profile ") + c_strNewProfileName + tr(" has been created successfully from ")
            + c_strProfileName + QStringLiteral(".");
    // The copy is the profile on view now, read from its file as any profile chosen in the list: the page
    // shows the copy's values, and a value typed on the source and not saved is gone, not carried over.
    if (m_pCommonModel->getBIsProfilePageSelected())
        readProfileToPage(c_strNewProfileName, done);
    else
        showStatusMessage(StatusSuccess, done);
}

void ModelHandleController::handleRenameProfileReq(
    const QString& c_strProfileName, const QString& c_strNewProfileName, const QString& c_strDescription)
{
    logUserAction(QStringLiteral("Edit Profile"));
    if (!m_pCommonModel || !m_c.profiles || c_strProfileName.isEmpty() || c_strNewProfileName.isEmpty())
        return;
    CommonModel* model = m_pCommonModel;
    if (m_c.profiles->renameProfile(c_strProfileName, c_strNewProfileName, c_strDescription) != 0) {
        showStatusMessage(StatusError,
            tr("Error while renaming/editing description of ") + c_strProfileName + QStringLiteral("."));
        return;
    }
    model->renameProfileModel(c_strProfileName, c_strNewProfileName);
    if (m_heldProfile.holds(c_strProfileName))
        m_heldProfile.rename(c_strNewProfileName);
    if (model->getStrProfileLoaded().compare(c_strProfileName, Qt::CaseInsensitive) == 0) {
        model->setStrProfileLoaded(c_strNewProfileName);
        if (m_c.telemetry)
            m_c.telemetry->profileNavigationDuration(c_strNewProfileName);
        showProfileDescription(c_strDescription);
    }
    // A value typed and not saved stays as it is, and shows so: it is an edit of this very profile, which
    // Save or Apply writes and Discard takes back.
    showStatusMessage(StatusSuccess,
        c_strProfileName == c_strNewProfileName
            ? c_strProfileName + tr(" description has been successfully changed.")
            : c_strProfileName + tr(" has been successfully renamed to ") + c_strNewProfileName
                + QStringLiteral("."));
}

void ModelHandleController::handleProfileDeleteReq(const QString& c_strProfileName)
{
    logUserAction(QStringLiteral("Delete Profile"));
    if (!m_pCommonModel || !m_c.profiles)
        return;
    CommonModel* model = m_pCommonModel;
    if (m_c.profiles->deleteProfile(c_strProfileName) != 0) {
        showStatusMessage(StatusError, tr("Error while deleting ") + c_strProfileName + QStringLiteral("."));
        return;
    }
    // Nothing of the file is left to keep: a profile made later under that name starts afresh.
    if (m_heldProfile.holds(c_strProfileName))
        m_heldProfile.clear();
    if (ProfileModel* profile = model->findProfile(c_strProfileName)) {
        model->removeProfileModel(c_strProfileName);
        // A page may still hold the entry until the list it shows is re-read.
        profile->deleteLater();
    }
    model->resetAllHardwareModified();
    if (model->getIIndexProfileLoaded() == 0) {
        const QString next = model->profileNameAt(0);
        if (!next.isEmpty()) {
            handleProfileReadReq(next);
        } else {
            // The last profile went: nothing is loaded any more.
            model->setStrProfileLoaded(QString());
            model->setStrProfileDescription(QString());
        }
    } else {
        model->setIIndexProfileLoaded(0);
    }
    showStatusMessage(StatusSuccess, c_strProfileName + tr(" deleted successfully."));
}

void ModelHandleController::handleResetProfileToCurrent(
    const QString& c_strProfileName, const QString& c_strDescription)
{
    resetLoadedProfile(false, c_strProfileName, c_strDescription);
}

void ModelHandleController::handleResetProfileToStock(
    const QString& c_strProfileName, const QString& c_strDescription)
{
    resetLoadedProfile(true, c_strProfileName, c_strDescription);
}

void ModelHandleController::resetLoadedProfile(
    bool toStock, const QString& c_strProfileName, const QString& c_strDescription)
{
    if (!m_pCommonModel || !m_pCommonModel->getBIsProfilePageSelected())
        return;
    logUserAction(
        toStock ? QStringLiteral("Reset Profile to Stock") : QStringLiteral("Reset Profile to Current"));
    const QString loaded = m_pCommonModel->getStrProfileLoaded();
    const QString failed = tr("Error while resetting ") + loaded
        + (toStock ? tr(" to stock values.") : tr(" to current values."));
    // Nothing of a profile the page could not load is on view to reset.
    if (c_strProfileName.isEmpty() && !isLoadedProfileOnPage()) {
        showStatusMessage(StatusError, failed);
        return;
    }
    const HardwareData* card = m_pCommonModel->selectedHardware();
    resetProfileExpandedStates(0, card ? card->getIType() : 1);
    const int result = toStock ? resetToStockAndSaveProfile(c_strProfileName, c_strDescription)
                               : discardAndSaveProfile(c_strProfileName, c_strDescription, false);
    if (result != 0)
        showStatusMessage(StatusError, failed);
    else
        showStatusMessage(StatusSuccess,
            loaded
                + (toStock ? tr(" successfully reset to stock values.")
                           : tr(" successfully reset to current values.")));
}

void ModelHandleController::handleEnableDisabledProfileReq(const int& c_iHardwareType)
{
    if (!m_pCommonModel || !m_c.profiles)
        return;
    const QList<HardwareData*> cards = hardwareList();
    if (saveLoadedProfile(m_pCommonModel->getStrProfileDescriptionAsStored()) != 0)
        return;
    for (HardwareData* card : cards) {
        if (card->getIType() == c_iHardwareType)
            card->setBHardwareSwapped(false);
    }
    if (!cards.isEmpty())
        cards.first()->setBHardwareSwapped(false);
}

void ModelHandleController::handleDeleteAllIncompatibleProfiles()
{
    if (!m_pCommonModel)
        return;
    const QList<ProfileModel*> profiles = m_pCommonModel->getListProfileModel();
    for (qsizetype i = profiles.size() - 1; i >= 0; --i) {
        if (profiles.at(i)->getBIsProfileCompatible())
            continue;
        handleProfileDeleteReq(profiles.at(i)->getStrProfileName());
        logUserAction(QStringLiteral("Incompatible Profiles Deleted"));
    }
}

void ModelHandleController::handleDiscardUnsupportedValues()
{
    if (!m_pCommonModel || !m_c.profiles)
        return;
    for (ModelBaseHandler* handler : handlers())
        handler->discardTuning(1);
    const QString loaded = m_pCommonModel->getStrProfileLoaded();
    if (m_c.profiles->readProfileData(loaded, handlers()) != 0)
        return;
    // The one way a person drops what the page cannot take: the profile becomes what the page holds of it.
    logUserAction(QStringLiteral("Save"));
    if (!m_pCommonModel->getBIsProfilePageSelected())
        return;
    m_heldProfile.clear();
    if (writeProfileFromPage(loaded, hardwareList(), m_pCommonModel->getStrProfileDescriptionAsStored()) != 0) {
        showStatusMessage(StatusError, tr("Error while saving ") + loaded + QStringLiteral("."));
        return;
    }
    m_pCommonModel->resetAllHardwareModified();
    m_pCommonModel->setProfileCompatibility(loaded, true);
    m_pCommonModel->updateActionBarVisibility();
    logUserAction(QStringLiteral("Discarded unsupported Profile values"));
    showStatusMessage(StatusSuccess, tr("Discarded unsupported values for: ") + loaded);
}

// ---- import and export

void ModelHandleController::clearImportExportData()
{
    for (ImportHardwareEntry& section : listImportExportData)
        section.listGroups.clear();
    listImportExportData.clear();
    m_importStored.clear();
}

void ModelHandleController::handleClearImportHardwareList()
{
    qDeleteAll(listImportHardware);
    listImportHardware.clear();
}

QString ModelHandleController::exportRefusal() const
{
    if (!m_pCommonModel || !m_pCommonModel->getBIsProfilePageSelected()
        || m_pCommonModel->getStrProfileLoaded().isEmpty() || isLoadedProfileOnPage())
        return {};
    return m_pCommonModel->getStrProfileLoaded() + tr(" cannot be exported: it cannot be loaded here.");
}

void ModelHandleController::handleProfileExportClicked()
{
    clearImportExportData();
    // The Profile view exports the profile on view, whole; the Workspace its values.
    if (const QString refusal = exportRefusal(); !refusal.isEmpty()) {
        m_pImportExport->clearImportExportData();
        showStatusMessage(StatusError, refusal);
        return;
    }
    listImportExportData = m_pCommonModel && m_pCommonModel->getBIsProfilePageSelected()
        ? profileSectionsFromPage(m_pCommonModel->getStrProfileLoaded())
        : pageSections();
    m_pImportExport->buildImportExportTree(listImportExportData, hardwareList(), false);
}

void ModelHandleController::handleExportButtonClicked(
    const QString& c_strProfilePath, const QString& c_strDescription)
{
    logUserAction(QStringLiteral("Export Profile"));
    if (!m_pCommonModel || !m_c.profiles)
        return;
    if (const QString refusal = exportRefusal(); !refusal.isEmpty()) {
        showStatusMessage(StatusError, refusal);
        clearImportExportData();
        return;
    }
    m_pImportExport->getSelectedImportExportData(listImportExportData);
    const int result = m_c.profiles->exportProfile(
        ProfilePaths::localPath(c_strProfilePath), c_strDescription, listImportExportData, hardwareList());
    if (result != 0)
        showStatusMessage(StatusError, tr("Error while exporting file."));
    else
        showStatusMessage(StatusSuccess, tr("Profile exported successfully."));
    clearImportExportData();
}

void ModelHandleController::handleProfileImportFileSelected(const QString& c_strProfilePath)
{
    clearImportExportData();
    handleClearImportHardwareList();
    if (!m_c.profiles)
        return;
    QString description;
    if (m_c.profiles->readHardwareDataFromFile(ProfilePaths::localPath(c_strProfilePath), handlers(),
            description, listImportExportData, listImportHardware)
        != 0) {
        m_pImportExport->setImportFileError(true);
        return;
    }
    // As the file holds them, for what of them the profile keeps but the page cannot take.
    m_importStored = listImportExportData;
    // A profile is loaded in the view it was saved in (the tree names it with each card): its values are judged
    // there, whatever view the page is in now.
    judgeInProfileViews(listImportExportData, listImportHardware);
    ProfileIOHandler::checkSections(listImportExportData, handlers());
    refuseUntunedCards(listImportExportData);
    m_pImportExport->buildImportExportTree(listImportExportData, listImportHardware, true);
    m_pImportExport->setFileDescription(description);
}

void ModelHandleController::refuseUntunedCards(QList<ImportHardwareEntry>& sections) const
{
    for (ImportHardwareEntry& section : sections) {
        const HardwareData* card
            = section.listGroups.isEmpty() ? nullptr : untunableCard(section.listGroups.first().strTitle);
        if (!card)
            continue;
        // The card's own note says why, as it does on the card.
        const QString why = card->getStrHardwareNotCompatible();
        importedvalues::refuseSection(
            section, why.isEmpty() ? tr("This board does not let this hardware be tuned.") : why);
    }
}

void ModelHandleController::judgeInProfileViews(
    QList<ImportHardwareEntry>& sections, const QList<HardwareData*>& c_entries)
{
    for (ImportHardwareEntry& section : sections) {
        section.iView = -1;
        if (section.listGroups.isEmpty())
            continue;
        // The card a section belongs to is the one its records are titled with, as the tree shows it.
        const QString title = section.listGroups.first().strTitle;
        for (const HardwareData* entry : c_entries) {
            if (entry && entry->getStrName().compare(title, Qt::CaseInsensitive) == 0) {
                section.iView = entry->getIHardwareView() != 0 ? 1 : 0;
                break;
            }
        }
    }
}

QList<HardwareData*> ModelHandleController::showHandlersInViews(const QList<HardwareData*>& c_entries)
{
    QList<HardwareData*> left;
    for (HardwareData* card : hardwareList()) {
        for (const HardwareData* entry : c_entries) {
            if (!entry || entry->getIType() != card->getIType()
                || entry->getIHardwareId() != card->getIHardwareId())
                continue;
            if (entry->getIHardwareView() != card->getIHardwareView()) {
                for (ModelBaseHandler* handler : handlers())
                    handler->handleHardwareViewChanged(card->getIType(), entry->getIHardwareView());
                left.append(card);
            }
            break;
        }
    }
    return left;
}

void ModelHandleController::showHandlersInCardViews(const QList<HardwareData*>& c_cards)
{
    for (const HardwareData* card : c_cards)
        for (ModelBaseHandler* handler : handlers())
            handler->handleHardwareViewChanged(card->getIType(), card->getIHardwareView());
}

void ModelHandleController::verifyImportHardwareList()
{
    for (HardwareData* entry : std::as_const(listImportHardware)) {
        for (const HardwareData* card : hardwareList()) {
            if (card->getIType() == entry->getIType() && card->getIHardwareId() == entry->getIHardwareId()) {
                entry->setStrName(card->getStrName());
                break;
            }
        }
    }
}

void ModelHandleController::handleImportButtonClicked(
    const QString& c_strProfilePath, const QString& c_strDescription)
{
    logUserAction(QStringLiteral("Import Profile"));
    if (!m_pCommonModel || !m_c.profiles) {
        clearImportExportData();
        handleClearImportHardwareList();
        return;
    }
    CommonModel* model = m_pCommonModel;
    const QString name = ProfilePaths::importedProfileName(c_strProfilePath);
    // The file's name becomes the profile's: it must not replace a profile, leave the folder or pass the
    // limit. Checked before anything is taken over, so a refused import changes nothing.
    const bool acceptable = ProfileIOHandler::isValidProfileName(name) && !model->isProfileNameRepeated(name)
        && model->getListProfileModel().size() < CommonModel::kMaxProfiles;
    int result = -1;
    if (acceptable) {
        // The ticks say what of the file the profile takes: of the values checked, and of the file's own.
        const QList<ImportExportHandler::Ticked> ticked = m_pImportExport->tickedSections(listImportExportData);
        ImportExportHandler::pruneToTicks(listImportExportData, ticked);
        QList<ImportHardwareEntry> stored
            = m_importStored.size() == ticked.size() ? m_importStored : listImportExportData;
        ImportExportHandler::pruneToTicks(stored, ticked);
        // Taken and saved in the views the profile was made in, as it was judged, so that the copy kept in
        // Profiles holds the file's values and loads whole in its own view; the page's views come back after.
        const QList<HardwareData*> inProfileViews = showHandlersInViews(listImportHardware);
        if (!listImportExportData.isEmpty()) {
            for (ModelBaseHandler* handler : handlers())
                handler->discardTuning(1);
            // What the import tree showed as not importable is not taken.
            for (const ImportHardwareEntry& section : std::as_const(listImportExportData))
                ProfileIOHandler::offerSection(section, handlers());
        }
        verifyImportHardwareList();
        const int userMode = settings()->getUserMode();
        if (userMode == 2) {
            model->resetAllHardwareViews();
            applyProfileHardwareData(listImportHardware);
        }
        // What the page took of it, and what of the ticked values it could not take, as the file holds them.
        m_heldProfile
            = HeldProfile(name, std::move(stored), pageSections(), HeldProfile::refusedIn(listImportExportData));
        result = writeProfileFromPage(name, listImportHardware, c_strDescription);
        if (result != 0)
            m_heldProfile.clear();
        showHandlersInCardViews(inProfileViews);
        if (result == 0) {
            addToProfileList(name);
            showProfileDescription(c_strDescription);
            // What the tree showed struck through and the user left ticked is not on the page, though the
            // profile keeps it: said with the count, since the tree that gave the reasons has just closed.
            const qsizetype refused = ImportExportHandler::refusedRecords(listImportExportData).size();
            if (refused == 0)
                showStatusMessage(StatusSuccess, tr("Profile ") + name + tr(" imported successfully."));
            else
                showStatusMessage(StatusWarning,
                    tr("Profile ") + name
                        + (refused == 1 ? tr(" imported; 1 of its values was not loaded.")
                                        : tr(" imported; %1 of its values were not loaded.").arg(refused)),
                    true);
        }
    }
    if (result != 0)
        showStatusMessage(StatusError, tr("Error while importing file."));
    clearImportExportData();
    handleClearImportHardwareList();
}
