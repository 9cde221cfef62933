/*
 * Runs the tuning side of the program: signals from the common model and from the Apply question
 * arrive at slots here, and a slot passes the work to a shared list of model handlers, one per
 * tuning area. Results go back as marks on the hardware cards, status bar text, stored preferences
 * and a to-do file that a restart re-applies. `qmlregister` makes the common model, and slots that
 * need it return early until then. The handler list and the cards must be in place before
 * `checkOverclockingSupport`, which decides which cards may be tuned; the apply, selection and
 * edit-review paths rely on that verdict.
 */
#include "ModelHandleController.h"

#include "CorvidHandler.h"
#include "HardwareData.h"
#include "HardwareNames.h"
#include "PowerAndRestart.h"
#include "PreferencesIOHandler.h"
#include "ProfileIOHandler.h"
#include "ProfileModel.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SettingsIOHandler.h"
#include "StateFileContext.h"
#include "SystemStateIOHandler.h"
#include "SystemUtils.h"
#include "Validator.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <utility>

namespace {
const QString kSuccessIcon = QStringLiteral("qrc:/Img/success-icon.png");
const QString kErrorIcon = QStringLiteral("qrc:/Img/error-status-icon.png");
const QString kWarningIcon = QStringLiteral("qrc:/Img/warning-icon-yellow.png");

// Section names in the preferences store. `HardwareView` and `HardwareCompatibleWarning` use the
// card's name as the key, so a card whose name changes no longer finds what was stored for it.
const QString kProfilesInfo = QStringLiteral("ProfilesInfo");
const QString kTuningPreference = QStringLiteral("TuningPreference");
const QString kHardwareView = QStringLiteral("HardwareView");
const QString kHardwareCompatibleWarning = QStringLiteral("HardwareCompatibleWarning");

// Overclocking capability codes of the hardware facade.
enum Capability {
    CapNone = 0,
    CapChipsetNoOc = 1,
    CapChipsetMemoryOnly = 2,
    CapFusingPending = 3,
    CapProcessorAndMemory = 5,
    CapProcessorOnly = 6,
    CapMemoryOnly = 7,
};

// Passed to the handlers as plain integers. `TypeSystem` doubles as "all cards" in the discard and
// reset paths, so a handler that gets it must not take it for the system card alone.
enum HardwareType { TypeSystem = 1, TypeProcessor = 2, TypeMemory = 4 };
} // namespace

// The processor name is read here, at once, while the memory description is wrapped in a lambda
// and read when asked for. The apply-question handler, the import handler, the settings and the
// restart function are not set here; where they are null or empty, the constructor, `settings()`
// and `restartOrSayRefused` fall back to the program's own.
ModelHandleController::Collaborators ModelHandleController::Collaborators::program()
{
    Collaborators c;
    c.sdk = SDKAccessor::getInstance();
    c.telemetry = CorvidHandler::getInstance();
    c.preferences = PreferencesIOHandler::getInstance();
    c.profiles = ProfileIOHandler::getInstance();
    c.systemState = SystemStateIOHandler::getInstance();
    c.settingsFile = SettingsIOHandler::getInstance();
    c.processorSupported = Validator::isProcessorSupported();
    c.processorName = SystemUtils::getProcessorName();
    c.memoryDescription = [] { return SystemUtils::getMemoryDescription(); };
    return c;
}

ModelHandleController::ModelHandleController(Collaborators collaborators)
    : m_c(std::move(collaborators))
    , m_pOwnEmptyList(std::make_unique<QList<ModelBaseHandler*>>())
{
    // Points at an own empty list until `setModelHandlers` brings the real one. That method
    // ignores null, so the pointer stays usable and loops over the handlers simply run zero times
    // before then.
    m_pModelHandlers = m_pOwnEmptyList.get();
    m_pQmlCompModelHandler = m_c.compModelHandler ? m_c.compModelHandler : QmlCompModelHandler::getInstance();
    m_pImportExport = m_c.importExport ? m_c.importExport : ImportExportHandler::getInstance();
    m_pImportExport->setSettings(settings());
}

ModelHandleController::~ModelHandleController()
{
    // The signals are cut before the import entries and the model are deleted, so that no slot
    // runs on a controller that is half torn down.
    disconnectSignals();
    qDeleteAll(listImportHardware);
    delete m_pCommonModel;
}

ModelHandleController* ModelHandleController::getInstance()
{
    static auto* instance = new ModelHandleController(Collaborators::program());
    return instance;
}

void ModelHandleController::setSettings(SettingsAccess* settings)
{
    // A null argument goes back to the built-in defaults. The import handler keeps its own
    // pointer, so it has to be told of every change too.
    m_c.settings = settings;
    m_pImportExport->setSettings(this->settings());
}

SettingsAccess* ModelHandleController::settings() const
{
    // The built-in defaults are a member of this object. The cast is needed because this method is
    // const while callers also write through the interface.
    return m_c.settings ? m_c.settings : const_cast<DefaultSettings*>(&m_defaultSettings);
}

// The list is not copied: the caller must keep it alive as long as the controller uses it. The
// listener is attached to the handlers that are in the list at this moment, so the list should be
// filled before the call; a handler added later would be looped over but would not trigger a
// rewrite of the to-do file.
void ModelHandleController::setModelHandlers(QList<ModelBaseHandler*>* handlers)
{
    if (!handlers)
        return;
    m_pModelHandlers = handlers;
    for (ConfirmedStateSource* source : handlersWith<ConfirmedStateSource>())
        source->setConfirmedStateListener([this] { rewriteWaitingTodo(); });
}

QList<HardwareData*> ModelHandleController::hardwareList() const
{
    return m_pCommonModel ? m_pCommonModel->getHardwareListModel() : QList<HardwareData*>();
}

// Finds the handlers that also implement the given side interface, by `dynamic_cast`. The result
// keeps the order of the handler list, and callers count on that: `setWriteCoToBios` needs its
// writers in that order, and `notifyClockUnitTypeChanged` and `checkCurveOptimizerRetention` take
// the first entry.
template <typename Hook> QList<Hook*> ModelHandleController::handlersWith() const
{
    QList<Hook*> out;
    for (ModelBaseHandler* handler : handlers()) {
        if (auto* hook = dynamic_cast<Hook*>(handler))
            out.append(hook);
    }
    return out;
}

// Puts a begin and an end call to the hardware facade around the work. Without a facade the work
// still runs, so the handlers can update their own state. Callers leave `work` by its end rather
// than leaving the outer method from inside it, so the closing call is reached.
void ModelHandleController::inApplyBatch(const std::function<void()>& work) const
{
    if (m_c.sdk)
        m_c.sdk->beginApplySequence();
    work();
    if (m_c.sdk)
        m_c.sdk->endApplySequence();
}

void ModelHandleController::logUserAction(const QString& c_strAction) const
{
    if (m_c.telemetry)
        m_c.telemetry->logUserAction(c_strAction);
}

void ModelHandleController::setPreference(
    const QString& c_strSection, const QString& c_strKey, const QVariant& c_value)
{
    if (m_c.preferences)
        m_c.preferences->setValue(c_strSection, c_strKey, c_value);
}

QVariant ModelHandleController::preference(const QString& c_strSection, const QString& c_strKey) const
{
    // Without a store the result is an invalid `QVariant`, the same as callers must expect for a
    // key that was not stored. It converts to false, 0 or an empty string, and the callers use
    // those as their defaults.
    return m_c.preferences ? m_c.preferences->getValue(c_strSection, c_strKey) : QVariant();
}

// Sets the icon and the flags before the text, so the message appears with its own icon. The
// `persistent` argument counts for success and warning only: an error with details stays on
// screen, and a plain error does not. An unknown kind changes the text and leaves icon and flags
// as the last message set them.
void ModelHandleController::showStatusMessage(int kind, const QString& c_strText, bool persistent)
{
    if (!m_pCommonModel)
        return;
    switch (kind) {
    case StatusSuccess:
        m_pCommonModel->setStrStatusBarIcon(kSuccessIcon);
        m_pCommonModel->setBStatusPersistent(persistent);
        m_pCommonModel->setBShowMoreDetails(false);
        break;
    case StatusErrorWithDetails:
        m_pCommonModel->setStrStatusBarIcon(kErrorIcon);
        m_pCommonModel->setBStatusPersistent(true);
        m_pCommonModel->setBShowMoreDetails(true);
        break;
    case StatusError:
        m_pCommonModel->setStrStatusBarIcon(kErrorIcon);
        m_pCommonModel->setBStatusPersistent(false);
        m_pCommonModel->setBShowMoreDetails(false);
        break;
    case StatusWarning:
        m_pCommonModel->setStrStatusBarIcon(kWarningIcon);
        m_pCommonModel->setBStatusPersistent(persistent);
        m_pCommonModel->setBShowMoreDetails(false);
        break;
    default:
        break;
    }
    m_pCommonModel->setStrStatusBarMessage(c_strText);
}

// ---- registration

int ModelHandleController::qmlregister(QQmlApplicationEngine* engine)
{
    // A second call must not connect again, or one click would run its slot twice. The test is on
    // the model, which `disconnectSignals` does not clear, so calling this method after a
    // disconnect does not bring the connections back.
    if (m_pCommonModel)
        return 0;
    m_pCommonModel = new CommonModel(this, m_c.telemetry, m_c.processorName);
    registerReadOnlyType<HardwareData>("IXUCommonModel", "HardwareData");
    registerReadOnlyType<TuningDataModel>("IXUCommonModel", "TuningDataModel");
    registerReadOnlyType<ProfileModel>("IXUCommonModel", "ProfileModel");
    registerSingletonObject<CommonModel>("IXUCommonModel", "CommonModel", m_pCommonModel);
    m_pQmlCompModelHandler->initialize(engine);
    m_pImportExport->initialize(engine);

    CommonModel* model = m_pCommonModel;
    // Each connection is kept so that `disconnectSignals` can cut exactly these and leave alone
    // what other objects connected to the same model.
    auto& c = m_connections;
    c << connect(model, &CommonModel::checkForApply, this, &ModelHandleController::handleCheckForApply);
    c << connect(model, &CommonModel::tuningEdited, this, &ModelHandleController::handleTuningEdited);
    // Queued: the apply starts only after the pop-up's click handler has returned.
    c << connect(
        m_pQmlCompModelHandler, &QmlCompModelHandler::applyButtonClicked, this,
        [this] { handleApplyClicked(); }, Qt::QueuedConnection);
    c << connect(m_pQmlCompModelHandler, &QmlCompModelHandler::applyAndTestButtonClicked, this,
        &ModelHandleController::handleApplyAndTestClicked, Qt::QueuedConnection);
    c << connect(
        model, &CommonModel::discardButtonClicked, this, &ModelHandleController::handleDiscardClicked);
    c << connect(
        model, &CommonModel::resetProfileToCurrentClicked, this, [this] { handleResetProfileToCurrent(); });
    c << connect(
        model, &CommonModel::resetProfileToStockClicked, this, [this] { handleResetProfileToStock(); });
    c << connect(model, &CommonModel::checkResetSystemToStock, this,
        &ModelHandleController::handleCheckResetSystemToStock);
    c << connect(model, &CommonModel::resetToStockButtonClicked, this,
        &ModelHandleController::handleResetToStockButtonClicked);
    c << connect(model, &CommonModel::resetPreferencesClicked, this,
        &ModelHandleController::handleResetPreferencesClicked);
    c << connect(
        model, &CommonModel::factoryResetClicked, this, &ModelHandleController::handleFactoryResetClicked);
    c << connect(
        model, &CommonModel::discardHardwareTuning, this, &ModelHandleController::handleHardwareDiscard);
    c << connect(model, &CommonModel::readProfileData, this, &ModelHandleController::handleProfileReadReq);
    c << connect(model, &CommonModel::deleteProfile, this, &ModelHandleController::handleProfileDeleteReq);
    c << connect(model, &CommonModel::createProfile, this, &ModelHandleController::handleCreateProfileReq);
    c << connect(model, &CommonModel::saveProfile, this, &ModelHandleController::handleProfileSaveReq);
    c << connect(model, &CommonModel::overwriteProfile, this, &ModelHandleController::handleOverwriteProfile);
    c << connect(model, &CommonModel::renameProfile, this, &ModelHandleController::handleRenameProfileReq);
    c << connect(
        model, &CommonModel::duplicateProfile, this, &ModelHandleController::handleDuplicateProfileReq);
    c << connect(model, &CommonModel::profileImportFileSelected, this,
        &ModelHandleController::handleProfileImportFileSelected);
    c << connect(
        model, &CommonModel::profileExportClicked, this, &ModelHandleController::handleProfileExportClicked);
    c << connect(model, &CommonModel::saveAsANewProfile, this,
        &ModelHandleController::handleSaveAsANewProfileFromWorkspace);
    c << connect(
        model, &CommonModel::importButtonClicked, this, &ModelHandleController::handleImportButtonClicked);
    c << connect(
        model, &CommonModel::exportButtonClicked, this, &ModelHandleController::handleExportButtonClicked);
    c << connect(model, &CommonModel::startStressTest, this, &ModelHandleController::handleStartStressTest);
    c << connect(model, &CommonModel::stressTestPopUpButtonClicked, this,
        &ModelHandleController::handleStressTestPopUpClicked);
    c << connect(model, &CommonModel::enableDisabledProfile, this,
        &ModelHandleController::handleEnableDisabledProfileReq);
    c << connect(
        model, &CommonModel::hardwareAppViewChanged, this, &ModelHandleController::handleAppViewChanged);
    c << connect(
        model, &CommonModel::iSelectedPageChanged, this, &ModelHandleController::handlePageIndexChanged);
    c << connect(model, &CommonModel::iSelectedHardwareChanged, this,
        &ModelHandleController::handleHardwareIndexChanged);
    c << connect(model, &CommonModel::iSelectedTuningPageChanged, this,
        &ModelHandleController::handlePageChangeToTuning);
    c << connect(
        model, &CommonModel::bProfileLoadedChanged, this, &ModelHandleController::handleProfileLoadedChanged);
    c << connect(model, &CommonModel::iIndexProfileLoadedChanged, this,
        &ModelHandleController::handleProfileIndexChanged);
    c << connect(model, &CommonModel::setAllControlsExpandState, this,
        &ModelHandleController::handleAllControlsExpandedState);
    c << connect(model, &CommonModel::checkExpandedStateForAllcontrols, this,
        &ModelHandleController::handleCheckExpandedStateForAllcontrols);
    c << connect(model, &CommonModel::failureRestartCancelled, this,
        &ModelHandleController::handleFailureRestartPopUpCanceled);
    c << connect(model, &CommonModel::bDontShowDiscardPopUpChanged, this,
        &ModelHandleController::handleUIDontShowDiscardPopUpChanged);
    c << connect(
        model, &CommonModel::notifyFusingAcceptance, this, &ModelHandleController::handleFusingAcceptance);
    c << connect(model, &CommonModel::updateHardwareCompatibleWarningPreference, this,
        &ModelHandleController::handleUpdateHardwareCompatiblePreference);
    c << connect(model, &CommonModel::notifyDeleteAllIncompatibleProfiles, this,
        &ModelHandleController::handleDeleteAllIncompatibleProfiles);
    c << connect(model, &CommonModel::notifyDiscardUnsuportedValues, this,
        &ModelHandleController::handleDiscardUnsupportedValues);
    c << connect(
        model, &CommonModel::bTuningEULAAcceptedChanged, this, &ModelHandleController::handleEulaAccepted);
    return 0;
}

int ModelHandleController::disconnectSignals()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    return 0;
}

int ModelHandleController::getHandlerStatus()
{
    // The two flags have opposite senses: the setting says that the pop-up is wanted, the model
    // says that it is not. A setting of true therefore becomes false in the model.
    if (m_pCommonModel)
        m_pCommonModel->setBDontShowDiscardPopUp(!settings()->getDiscardConfirmationPopup());
    return 0;
}

// ---- hardware cards and start-up checks

int ModelHandleController::addCpuHardwareEntry(const QString& c_strProcessorName)
{
    return addHardwareCard(TypeProcessor, tr("CPU - ") + c_strProcessorName, tr("CPU"), QStringLiteral("cpu"),
        QStringLiteral("#F65F07"));
}

int ModelHandleController::addRamHardwareEntry(const QString& c_strMemoryName)
{
    return addHardwareCard(TypeMemory, ramHardwareName(c_strMemoryName), tr("RAM"), QStringLiteral("ram"),
        QStringLiteral("#ffcc30"));
}

// Returns the card's index, or -1 when there is no model yet. The model has the card once it
// answers with an index of 0 or more; on a negative answer the card is still this method's and is
// deleted here.
int ModelHandleController::addHardwareCard(int type, const QString& c_strName, const QString& c_strShortName,
    const QString& c_strIcon, const QString& c_strColour)
{
    if (!m_pCommonModel)
        return -1;
    auto* card = new HardwareData;
    card->setIType(type);
    card->setStrName(c_strName);
    card->setStrShortName(c_strShortName);
    // An icon name of "cpu" gives "qrc:/Img/cpu-icon.png", and "qrc:/Img/cpu-icon-selected.png"
    // for the selected state, so a new card needs both pictures under these names.
    card->setStrImagePath(QStringLiteral("qrc:/Img/%1-icon.png").arg(c_strIcon));
    card->setStrImagePathSelected(QStringLiteral("qrc:/Img/%1-icon-selected.png").arg(c_strIcon));
    card->setStrHardwareHighlightColor(c_strColour);
    const int index = m_pCommonModel->addHardwareData(card);
    if (index < 0)
        delete card;
    return index;
}

// Loads the profiles and, if the processor has changed, prepares a pop-up about it. `out` stays
// null unless there is a pop-up to show. The result is -1 when no profiles could be loaded, 0 or 6
// as the load reported, and 25 for a swap where the load did not report 6.
int ModelHandleController::showProcessorSwapPopUp(PopUpDialogDataModel*& out)
{
    out = nullptr;
    if (!m_pCommonModel)
        return -1;
    int result = -1;
    QList<ProfileModel*> profiles;
    int incompatible = 0;
    if (m_c.profiles) {
        const int status = m_c.profiles->loadProfiles(profiles, incompatible);
        // Both statuses deliver a usable list, which goes to the model; 6 is the one that leads to
        // the pop-up about incompatible profiles. After any other status the objects loaded so far
        // belong to nobody else, so they are deleted here.
        if (status == 0 || status == 6) {
            m_pCommonModel->setListProfileModel(profiles);
            m_pCommonModel->setIIncompatibleProfileCount(incompatible);
            result = status;
        } else {
            qDeleteAll(profiles);
            profiles.clear();
        }
    }
    // 25 is the answer that stands for a swapped processor. Without a preferences store there is
    // nothing to compare with, and the load status is returned as it is.
    if (!m_c.preferences || m_c.preferences->compareProcessorType() != 25)
        return result;

    auto* popUp = new PopUpDialogDataModel;
    if (result == 6) {
        // The pop-up's content is a list of plain `QObject` pointers, so the profiles are copied
        // over one by one. They are the model's own objects, not duplicates.
        QList<QObject*> content;
        for (ProfileModel* profile : m_pCommonModel->getListProfileModel())
            content.append(profile);
        popUp->setListPopUpDialogContent(content);
        popUp->setStrPopUpDialogTitle(tr("Incompatible Profiles"));
        popUp->setStrPopUpMsg(
            tr("We identified that the processor has been swapped. Hence, the configuration "
               "files and profiles will no longer be compatible fully or partially. Kindly take "
               "an appropriate action."));
        popUp->setStrPopUpDialogAdditionalInfoText(
            tr("Profiles can be managed using discard unsupported values button under Profile page"));
        popUp->setListPopUpDialogButtons({ tr("Manage Later"), tr("Delete Profiles") });
        // The preferences file goes in both branches as soon as the swap is found, whichever
        // button is pressed afterwards. What the old processor's cards had stored is not carried
        // over.
        m_c.preferences->removeFile();
    } else {
        m_c.preferences->removeFile();
        popUp->setStrPopUpDialogTitle(tr("Incompatible Configuration Files"));
        popUp->setStrPopUpMsg(
            tr("We identified that the processor has been swapped. Hence, the configuration "
               "files will no longer be compatible fully or partially."));
        popUp->setListPopUpDialogButtons({ tr("Ok") });
        result = 25;
    }
    m_pCommonModel->setObjCpuChangePopUp(popUp);
    out = popUp;
    return result;
}

// Reads the overclocking capability once and turns it into flags and warnings on the cards. The
// cards and the handler list must exist by now, since both are walked here. The user mode is
// applied at the end even when the read failed, because the views do not depend on it.
void ModelHandleController::checkOverclockingSupport()
{
    if (!m_pCommonModel)
        return;
    int cap = CapNone;
    const bool read = m_c.sdk && m_c.sdk->getOCCapability(cap) == 0;
    // While this is false, `untunableCard` holds nothing back and `handleHardwareIndexChanged`
    // redirects nobody: a failed read must not be taken for "no card can be tuned".
    m_bCardsJudged = read;
    if (read) {
        const QList<HardwareData*> cards = hardwareList();
        auto overclockingNote = [](HardwareData* card) {
            card->setBShowHardwareNotCompatible(true);
            card->setStrHardwareNotCompatible(
                tr("This ") + card->getStrShortName() + tr(" is not compatible for the overclocking."));
        };
        // In both cases every card gets the warning. With the fusing still pending, tuning is also
        // reported as supported but not completed, the state in which `handleFusingAcceptance`
        // will act.
        if (cap == CapNone || cap == CapFusingPending) {
            if (cap == CapFusingPending) {
                m_pCommonModel->setBIsTuningSupported(true);
                m_pCommonModel->setBIsOcFusingCompleted(false);
            }
            for (HardwareData* card : cards)
                overclockingNote(card);
        } else {
            // The library reports through the output only; its status says nothing about the answer.
            bool memoryResettable = false;
            m_c.sdk->isResetMemoryParametersAvailable(memoryResettable);
            m_pCommonModel->setBIsTuningSupported(true);
            bool systemTuning = false;
            // One handler that supports system tuning is enough; after the first yes the others
            // are not asked.
            for (SystemTuningSupport* system : handlersWith<SystemTuningSupport>())
                systemTuning = systemTuning || system->isSystemTuningSupported();
            // With `CapMemoryOnly` (7) the memory card becomes overclockable and compatible, the
            // processor card gets the general warning, and the system card follows `systemTuning`.
            // `CapProcessorOnly` (6) is the mirror image. With `CapProcessorAndMemory` (5) both
            // are open, and the system card is overclockable even if no handler supports system
            // tuning, though it then counts as not compatible.
            for (HardwareData* card : cards) {
                switch (card->getIType()) {
                case TypeSystem:
                    card->setBHardwareOverclockable(cap == CapProcessorAndMemory || systemTuning);
                    card->setBIsHardwareCompatible(systemTuning);
                    if (cap == CapChipsetNoOc)
                        overclockingNote(card);
                    break;
                case TypeProcessor: {
                    const bool processor = cap == CapProcessorAndMemory || cap == CapProcessorOnly;
                    card->setBHardwareOverclockable(processor);
                    card->setBIsHardwareCompatible(processor);
                    if (cap == CapMemoryOnly) {
                        overclockingNote(card);
                    } else if (cap == CapChipsetNoOc || cap == CapChipsetMemoryOnly) {
                        // For codes 1 and 2 the cause lies with the chipset, so the processor card
                        // says that in place of the general sentence naming the card.
                        card->setBShowHardwareNotCompatible(true);
                        card->setStrHardwareNotCompatible(
                            tr("Motherboard chipset does not support CPU overclocking."));
                    }
                    break;
                }
                case TypeMemory: {
                    const bool memory
                        = cap == CapChipsetMemoryOnly || cap == CapProcessorAndMemory || cap == CapMemoryOnly;
                    card->setBHardwareOverclockable(memory);
                    card->setBIsHardwareCompatible(memory);
                    // Whether memory parameters can be reset matters only where memory can be
                    // tuned, so the model's flag is left alone otherwise.
                    if (memory)
                        m_pCommonModel->setBIsMemoryOcSupported(memoryResettable);
                    if (cap == CapChipsetNoOc || cap == CapProcessorOnly)
                        overclockingNote(card);
                    break;
                }
                default:
                    break;
                }
            }
            m_pQmlCompModelHandler->setHardwareList(cards);
        }
        // A warning the user hid (or showed again) on a card stays so across starts.
        for (HardwareData* card : cards) {
            // The check for a valid value separates "nothing stored" from "stored as false".
            // `getHardwareCompatiblePreference` turns both into false, so without the check a
            // warning would be hidden from a person who had never dismissed it.
            if (card->getBShowHardwareNotCompatible()
                && preference(kHardwareCompatibleWarning, card->getStrName()).isValid())
                card->setBShowHardwareNotCompatible(getHardwareCompatiblePreference(card->getStrName()));
        }
    }
    m_pCommonModel->setBIsAppModeSet(settings()->readApplicationModeIsSet());
    applyUserMode(settings()->getUserMode());
}

// Modes 0 and 1 force one view on all cards; mode 2 lets each card keep its own, so only the
// profiles are brought in line. Other values change nothing. The cards are set before the handlers
// are told, because the handlers are given the view read back from the card. Each handler hears
// about each card: 3 cards and 10 handlers make 30 calls.
void ModelHandleController::applyUserMode(int c_iUserMode)
{
    if (c_iUserMode == 0 || c_iUserMode == 1) {
        for (HardwareData* card : hardwareList())
            card->setIHardwareView(c_iUserMode);
        updateProfilesForAppMode(c_iUserMode);
        for (ModelBaseHandler* handler : handlers()) {
            for (const HardwareData* card : hardwareList())
                handler->handleHardwareViewChanged(card->getIType(), card->getIHardwareView());
        }
    } else if (c_iUserMode == 2) {
        updateProfilesForAppMode(2);
    }
}

void ModelHandleController::handleAppModeChange(const int& c_iValue)
{
    if (m_pCommonModel)
        applyUserMode(c_iValue);
}

void ModelHandleController::handleBIsAppModeSet(const bool& c_bValue)
{
    if (m_pCommonModel)
        m_pCommonModel->setBIsAppModeSet(c_bValue);
}

// ---- check for apply and apply

void ModelHandleController::handleCheckForApply()
{
    if (!m_pCommonModel)
        return;
    // Cleared first, so that the question is built from the present changes alone and no tick from
    // an earlier one survives. A build that returns false is treated like an empty change list.
    m_pQmlCompModelHandler->handleClearApplyDataModel();
    const QList<CompDataGroup> groups = listTuningChanges();
    if (!groups.isEmpty() && m_pQmlCompModelHandler->buildApplyDataModel(groups))
        return;

    // Nothing differs for the hardware, but edits may still wait to be stored: a profile can hold
    // values that are already in force and yet differ from its saved file. So the profile is
    // saved, or in the workspace the handlers save their state, before the message is shown.
    if (m_pCommonModel->getBIsProfilePageSelected()) {
        // A profile the page could not load is not on view: there is nothing of it to save.
        if (isLoadedProfileOnPage())
            handleProfileSaveReq();
    } else {
        for (ModelBaseHandler* handler : handlers())
            handler->saveAppliedState();
    }
    showStatusMessage(StatusWarning, tr("No changes are there to apply"));
}

// Lets each handler fill a group of its own with the changes it has pending; a group left empty
// means no change. The result keeps the handlers' order. The Apply question and
// `reviewEditedCards` both use this list, so a card's mark agrees with what Apply would offer.
QList<CompDataGroup> ModelHandleController::listTuningChanges()
{
    QList<CompDataGroup> groups;
    for (ModelBaseHandler* handler : handlers()) {
        CompDataGroup group;
        handler->validateTuningChanges(group);
        // A card the board does not let be tuned has nothing to apply, whatever its areas hold (a profile
        // made where it could be tuned, say): the board would refuse it, or take what nobody could choose
        // here.
        if (!group.listCompData.isEmpty() && !untunableCard(group.strHardwareName))
            groups.append(group);
    }
    return groups;
}

// Returns the card only when it is known that it cannot be tuned. Null covers three cases: the
// cards were not judged, no card has this name, or the card may be tuned. Callers can therefore
// read null as "let it through".
const HardwareData* ModelHandleController::untunableCard(const QString& c_strCardName) const
{
    if (!m_bCardsJudged)
        return nullptr;
    for (const HardwareData* card : hardwareList())
        if (card->getStrName().compare(c_strCardName, Qt::CaseInsensitive) == 0)
            return card->getBHardwareOverclockable() ? nullptr : card;
    return nullptr;
}

// Moves the selection to the first overclockable card if the present one is not. True means that
// the selection was moved; false means either that the present card is fine or that no card can be
// tuned, and then the selection stays. The model must exist.
bool ModelHandleController::selectTunableCard()
{
    CommonModel* model = m_pCommonModel;
    const HardwareData* selected = model->selectedHardware();
    if (selected && selected->getBHardwareOverclockable())
        return false;
    for (const HardwareData* card : hardwareList()) {
        if (card->getBHardwareOverclockable()) {
            model->setISelectedHardware(card->getIIndex());
            return true;
        }
    }
    return false;
}

// Collects the types of the edited cards without duplicates and queues one review for all of them.
// Edits of types 2, 4 and 2 in one go lead to a single review of 2 and 4.
void ModelHandleController::handleTuningEdited(const int& c_iHardwareType)
{
    if (!m_editedCardTypes.contains(c_iHardwareType))
        m_editedCardTypes.append(c_iHardwareType);
    if (m_bEditReviewQueued)
        return;
    // Queued, so that what one action of the person edits (a value and the others it moves, a key held
    // down, a switch clicked twice) is judged once, after all of it, and never while a page is mid-edit.
    m_bEditReviewQueued = true;
    QMetaObject::invokeMethod(this, &ModelHandleController::reviewEditedCards, Qt::QueuedConnection);
}

void ModelHandleController::reviewEditedCards()
{
    // The flag and the list are cleared before anything else, even ahead of the early return. An
    // edit made during the review then queues a new one instead of being lost, and edits from the
    // Profile view do not leak into a later review.
    m_bEditReviewQueued = false;
    const QList<int> edited = std::exchange(m_editedCardTypes, {});
    // An edit on the Profile view changes the saved profile, whatever is in force: it stays marked until
    // the profile is saved or the edit discarded.
    if (!m_pCommonModel || m_pCommonModel->getBIsProfilePageSelected())
        return;
    // The same changes the Apply question would list. The system card's choices are changes of the
    // processor's and the memory's areas, listed under their cards: it keeps its mark until Apply or Discard.
    const QList<CompDataGroup> changes = listTuningChanges();
    bool anyMarked = false;
    for (HardwareData* card : hardwareList()) {
        // A card that was not edited keeps its mark but still counts below. If memory was edited
        // back to what is in force while the processor is still marked, the memory mark goes and
        // the component stays modified.
        if (card->getIType() != TypeSystem && edited.contains(card->getIType()))
            card->setBHardwareModified(
                std::any_of(changes.cbegin(), changes.cend(), [card](const CompDataGroup& c_group) {
                    return c_group.strHardwareName == card->getStrName() && holdsPersonsChange(c_group);
                }));
        anyMarked = anyMarked || card->getBHardwareModified();
    }
    // Nothing left to apply on any card: nothing for a page switch to ask about either.
    if (!anyMarked)
        m_pCommonModel->setBComponentModified(false);
}

// Returns -1 without a model, 0 when the changes were applied and 10 when some were not. The
// result is signalled after `applySelectedTuning` has finished, so listeners see marks and status
// in their final state. The Apply and Test path sends the same signal itself.
int ModelHandleController::handleApplyClicked(
    bool c_bStressTestRequired, int c_iStressTestType, int c_iStressTestHardware)
{
    if (!m_pCommonModel)
        return -1;
    const int result = applySelectedTuning(c_bStressTestRequired, c_iStressTestType, c_iStressTestHardware);
    m_pCommonModel->emitAppliedSettingsResults(result);
    return result;
}

// Applies the ticked changes, then brings the to-do file, saved state, preferences, marks and
// status in line with what happened. The restart need and the unticked cards are read first,
// because the question's model is cleared before a successful return. Callers must have checked
// that the common model exists.
int ModelHandleController::applySelectedTuning(
    bool c_bStressTestRequired, int c_iStressTestType, int c_iStressTestHardware)
{
    CommonModel* model = m_pCommonModel;
    const bool restart = m_pQmlCompModelHandler->isRestartRequired();
    // The cards the question listed and the person left unticked: their changes still wait.
    QStringList leftUnticked;
    for (const QmlHardwareData* node : m_pQmlCompModelHandler->getApplyDataModel())
        if (!node->getBQmlHardwareDataSelected())
            leftUnticked << node->getStrQmlHardwareDataName();
    // A reference to the question's own list, which every handler gets in turn. Whatever is still
    // in it after the batch counts as not applied: it makes the result 10, feeds the failure tree
    // and decides which cards keep their marks.
    QList<CompDataGroup>& selection = m_pQmlCompModelHandler->getSelectedTuningData();
    const QmlCompModel* tree = m_pQmlCompModelHandler->model();

    // One batch whatever the handlers report, so the hardware always sees the end of it.
    inApplyBatch([&] {
        for (ModelBaseHandler* handler : handlers())
            handler->applyTuning(selection, restart, tree->bCpuHardwareSelected, tree->bRamHardwareSelected);
    });

    int result = 0;
    if (!selection.isEmpty()) {
        m_pQmlCompModelHandler->buildFailureDataModel();
        result = 10;
    }
    // With a restart due, the to-do file is written in any case. Without one it is only brought up
    // to date, and just if an earlier change is still waiting for its restart.
    if (restart)
        writeTodo(c_bStressTestRequired, c_iStressTestType, c_iStressTestHardware);
    else
        rewriteWaitingTodo();
    if (m_c.telemetry)
        m_c.telemetry->logTuningData(model->getStrProfileLoaded(), handlers());

    const bool profileView = model->getBIsProfilePageSelected();
    QString name = QStringLiteral("Workspace");
    if (profileView) {
        name = model->getStrProfileLoaded();
    } else {
        // In the workspace the handlers keep the applied values themselves. In the Profile view
        // the profile file is the store, and it is written further down once the whole apply has
        // succeeded.
        for (ModelBaseHandler* handler : handlers())
            handler->saveAppliedState();
    }
    logUserAction(
        (c_bStressTestRequired ? QStringLiteral("Apply & Test:") : QStringLiteral("Apply:")) + name);

    // Stays empty for the workspace and after a failed apply. `showLastAppliedStatus` reads an
    // empty name as "Workspace" at the next start.
    QString lastApplied;
    // Every change was written, but the profile that holds them may still fail to be saved. That is the
    // save's failure, which its own message reports: the hardware took the changes all the same.
    bool saveFailed = false;
    if (result == 0 && profileView) {
        saveFailed = handleProfileSaveReq() != 0;
        lastApplied = model->getStrProfileLoaded();
    }
    setPreference(kProfilesInfo, QStringLiteral("LastAppliedProfile"), lastApplied);
    setPreference(kProfilesInfo, QStringLiteral("LastAppliedHardware"), model->getISelectedHardware());
    if (profileView) {
        // The profile holds the edits now, applied or not: nothing of it waits to be saved.
        model->resetAllHardwareModified();
    } else {
        keepMarksOfWaitingChanges(leftUnticked, selection);
    }

    // The question's model is not cleared on this path, as it now holds the failure tree that the
    // status bar's details refer to. If a restart was due, the person is asked whether to go on; a
    // refusal removes the to-do file in `handleFailureRestartPopUpCanceled`.
    if (result != 0) {
        showStatusMessage(StatusErrorWithDetails,
            profileView ? tr("Failed to apply Tuning: ") + model->getStrProfileLoaded()
                        : tr("Failed to apply Tuning: Workspace"));
        if (restart)
            m_pQmlCompModelHandler->requestFailureRestartPopUp();
        return result;
    }

    // Stores each card's view with the tuning it was applied under, so that
    // `applyHardwareViewPreference` can bring it back when the workspace is loaded. A failed apply
    // has already returned and leaves the older views stored.
    for (const HardwareData* card : hardwareList())
        setPreference(kHardwareView, card->getStrName(), card->getIHardwareView());
    const QString applied = profileView ? tr("Last applied Tuning: ") + model->getStrProfileLoaded()
                                        : tr("Last applied Tuning: Workspace");
    if (!saveFailed)
        showStatusMessage(StatusSuccess, applied, true);
    // A restart would take the save's failure off the screen before anyone read it; the changes that wait
    // for a restart stay recorded for the next one.
    // Refused, the program goes on: the page shows what is in force, and the status what waits for the
    // restart.
    if (restart && !saveFailed && restartOrSayRefused(applied + QLatin1Char('.')))
        return 0;
    // Reached when no restart was due, when it was refused, or when the profile could not be
    // saved. The restart need and the unticked names were taken out above, so the model can go
    // now.
    m_pQmlCompModelHandler->handleClearApplyDataModel();
    // The facade's processor data is renewed before the handlers refresh, so that they show the
    // values after the apply. The telemetry snapshot of a handler follows its refresh for the same
    // reason.
    if (m_c.processorSupported && m_c.sdk)
        m_c.sdk->updateAllCPUData();
    for (ModelBaseHandler* handler : handlers()) {
        handler->refreshValues();
        handler->recordTelemetrySnapshot();
    }
    model->updateActionBarVisibility();
    return 0;
}

// Clears the marks of the cards whose changes went through. With the processor unticked and the
// memory applied, the memory mark goes, the processor mark stays, and the component still counts
// as modified. Marks are only removed here: an unticked card that had none does not get one.
void ModelHandleController::keepMarksOfWaitingChanges(
    const QStringList& c_unticked, const QList<CompDataGroup>& c_failed)
{
    bool anyMarked = false;
    for (HardwareData* card : hardwareList()) {
        const QString name = card->getStrName();
        // The System card's choices are changes of the other cards' areas: the apply took them as theirs.
        const bool waits = card->getIType() != TypeSystem
            && (c_unticked.contains(name, Qt::CaseInsensitive)
                || std::any_of(c_failed.cbegin(), c_failed.cend(), [&name](const CompDataGroup& c_group) {
                       return c_group.strHardwareName.compare(name, Qt::CaseInsensitive) == 0;
                   }));
        if (!waits)
            card->setBHardwareModified(false);
        anyMarked = anyMarked || card->getBHardwareModified();
    }
    if (!anyMarked)
        m_pCommonModel->setBComponentModified(false);
}

// Applies like a plain Apply, but first decides which stress run belongs to the change. The run
// starts here only when everything was applied and no restart is involved.
void ModelHandleController::handleApplyAndTestClicked()
{
    if (!m_pCommonModel)
        return;
    // Must be read before the apply, which clears the question's model on its way out.
    const bool restart = m_pQmlCompModelHandler->isRestartRequired();
    const int duration = m_c.processorSupported ? settings()->getStressTestDuration() : 0;
    int type = TypeSystem;
    int index = m_pCommonModel->getISelectedHardware();
    // Picks the run by the ticked cards instead of the selected one. Processor alone gives a
    // processor run, memory alone a memory run, both a system run. This counts on the tree's
    // order: the processor has to come before the memory to be noticed, and the index for a system
    // run is 0 unless a ticked system card came earlier. With nothing recognised it stays a system
    // run on the selected card.
    if (settings()->getSmartStressTest()) {
        int systemIndex = 0;
        bool processorTicked = false;
        for (const QmlHardwareData* node : m_pQmlCompModelHandler->getApplyDataModel()) {
            if (!node->getBQmlHardwareDataSelected())
                continue;
            switch (node->getIHardwareType()) {
            case TypeSystem:
                systemIndex = node->getIHardwareIndex();
                break;
            case TypeProcessor:
                type = TypeProcessor;
                index = node->getIHardwareIndex();
                processorTicked = true;
                break;
            case TypeMemory:
                // Processor and memory together are a run of the whole system.
                type = processorTicked ? TypeSystem : TypeMemory;
                index = processorTicked ? systemIndex : node->getIHardwareIndex();
                break;
            default:
                break;
            }
        }
    }
    const int result = applySelectedTuning(true, type, index);
    m_pCommonModel->emitAppliedSettingsResults(result);
    // When a restart is due, the run has been recorded in the to-do file by the apply and belongs
    // to the time after it. That holds for a refused restart too, so nothing is started now.
    if (result == 0 && !restart)
        startStressRunAfterApply(type, index, duration);
}

// ---- discard and reset

int ModelHandleController::discardCards(bool c_bAll)
{
    CommonModel* model = m_pCommonModel;
    HardwareData* selected = model->selectedHardware();
    const bool userMode2 = settings()->getUserMode() == 2;
    // Only the Profile view can discard a single card, and only if a card other than the system
    // card is selected. In the workspace, or with `c_bAll`, every card is taken, and the type
    // handed to the handlers becomes `TypeSystem`.
    const bool oneCard
        = !c_bAll && model->getBIsProfilePageSelected() && selected && selected->getIType() != TypeSystem;
    const QList<HardwareData*> cards = oneCard ? QList<HardwareData*> { selected } : hardwareList();
    for (HardwareData* card : cards) {
        // Views differ per card in mode 2 alone. The stored view is put back before the handlers
        // discard, so they drop their edits with the right view set.
        if (userMode2)
            applyHardwareViewPreference(card);
        card->setBHardwareModified(false);
    }
    const int type = oneCard ? selected->getIType() : TypeSystem;
    for (ModelBaseHandler* handler : handlers())
        handler->discardTuning(type);
    return type;
}

// Returns -1 without a model, otherwise the status of the save. In the workspace
// `saveProfileOfView` has nothing to write and answers 0, so there the call is a plain discard.
int ModelHandleController::discardAndSaveProfile(
    const QString& c_strName, const QString& c_strDescription, const bool& c_bAll)
{
    if (!m_pCommonModel)
        return -1;
    const int type = discardCards(c_bAll);
    return saveProfileOfView(c_strName, c_strDescription, type);
}

// Sets the pages to stock values; the hardware is written separately, by `writeStockValues`.
// Returns the type that was reset, or -1 when a single card was asked for and none is selected.
// With `c_bAll` the selection may be null and is not used.
int ModelHandleController::resetCardsToStock(bool c_bAll)
{
    CommonModel* model = m_pCommonModel;
    HardwareData* selected = model->selectedHardware();
    if (!selected && !c_bAll)
        return -1;
    const int type = c_bAll ? TypeSystem : selected->getIType();
    for (ModelBaseHandler* handler : handlers())
        handler->resetTuningToStock(type);
    const QList<HardwareData*> cards = c_bAll ? hardwareList() : QList<HardwareData*> { selected };
    for (HardwareData* card : cards)
        card->setBHardwareModified(false);
    // In modes 0 and 1 all cards share a fixed view, so there is none to reset. The model changes
    // first and the handlers are then told the view read back from each card.
    if (settings()->getUserMode() == 2) {
        if (c_bAll)
            model->resetAllHardwareViews();
        else
            model->resetSelectedHardwareView();
        for (const HardwareData* card : cards)
            for (ModelBaseHandler* handler : handlers())
                handler->handleHardwareViewChanged(card->getIType(), card->getIHardwareView());
    }
    return type;
}

int ModelHandleController::resetToStockAndSaveProfile(
    const QString& c_strName, const QString& c_strDescription, const bool& c_bAll)
{
    if (!m_pCommonModel)
        return -1;
    const int type = resetCardsToStock(c_bAll);
    if (type < 0)
        return -1;
    // The save's status, so a profile that could not be written is reported as such.
    return saveProfileOfView(c_strName, c_strDescription, type);
}

// Gives a test that tells whether a profile section belongs to the card that was reset. For
// `TypeSystem` everything belongs. The title is copied into the returned function, which can
// therefore outlive this call and does not follow a later change of the card's name.
std::function<bool(const ImportHardwareEntry&)> ModelHandleController::sectionsOfCards(int c_iHardwareType) const
{
    if (c_iHardwareType == TypeSystem)
        return [](const ImportHardwareEntry&) { return true; };
    QString title;
    for (const HardwareData* card : hardwareList())
        if (card->getIType() == c_iHardwareType)
            title = card->getStrName();
    // A section is of the card whose name titles its records, as the import tree shows it.
    return [title](const ImportHardwareEntry& section) {
        // The test for an empty list must come first, as `first()` may not be called on one. A
        // section without groups belongs to no single card.
        return !section.listGroups.isEmpty()
            && section.listGroups.first().strTitle.compare(title, Qt::CaseInsensitive) == 0;
    };
}

// Writes the profile after a discard or reset, and answers 0 both for a good save and when there
// is nothing to write, as in the workspace. With a name given, the page is written under that name
// without a section filter. Without one, the loaded profile is written, and the filter for the
// reset type goes along with it.
int ModelHandleController::saveProfileOfView(
    const QString& c_strName, const QString& c_strDescription, int c_iResetType)
{
    if (!m_pCommonModel->getBIsProfilePageSelected() || !m_c.profiles)
        return 0;
    if (!c_strName.isEmpty())
        return writeProfileFromPage(c_strName, hardwareList(), c_strDescription);
    // A profile the page could not load is not on view: nothing of it changed, nothing is written.
    if (!isLoadedProfileOnPage())
        return 0;
    // The loaded profile keeps its description when the caller names neither (a reset from the page).
    const QString description
        = c_strDescription.isEmpty() ? m_pCommonModel->getStrProfileDescriptionAsStored() : c_strDescription;
    return writeProfileFromPage(m_pCommonModel->getStrProfileLoaded(), hardwareList(), description,
        sectionsOfCards(c_iResetType));
}

// Puts a card's stored view back and tells the handlers. True means that a view was stored for
// this card. If the file exists but holds none, the view becomes 0 and the result is false; if
// there is no file at all, the card keeps the view it has.
bool ModelHandleController::applyHardwareViewPreference(HardwareData* card)
{
    if (!card || !m_pCommonModel || settings()->getUserMode() != 2 || !m_c.preferences)
        return false;
    if (!QFile::exists(m_c.preferences->filePath()))
        return false;
    const QVariant stored = preference(kHardwareView, card->getStrName());
    card->setIHardwareView(stored.isNull() ? 0 : stored.toInt());
    handleAppViewChanged(card->getIIndex());
    return !stored.isNull();
}

void ModelHandleController::handleDiscardClicked()
{
    if (!m_pCommonModel)
        return;
    CommonModel* model = m_pCommonModel;
    if (model->getBIsProfilePageSelected()) {
        // The name is kept in a local because reading the profile again may change what the model
        // holds, and both messages need the name that was asked for.
        const QString name = model->getStrProfileLoaded();
        // In the Profile view, discarding is reading the stored profile again over the edits. The
        // marks are cleared only if that read succeeds, since otherwise the edits are still on the
        // page.
        if (handleProfileReadReq(name) != 0) {
            showStatusMessage(StatusError, tr("Failed to discard ") + name + QStringLiteral("."));
        } else {
            showStatusMessage(StatusSuccess, name + tr(" was successfully discarded."), true);
            model->resetAllHardwareModified();
        }
    } else {
        if (discardAndSaveProfile(QString(), QString(), false) != 0) {
            showStatusMessage(StatusError, tr("Failed to discard Workspace."));
        } else {
            showStatusMessage(StatusSuccess, tr("Workspace was successfully discarded."), true);
            model->resetAllHardwareModified();
        }
        // Comes after the discard, whatever its status: the handlers first drop the edits and then
        // bring back the state they last saved.
        for (ModelBaseHandler* handler : handlers())
            handler->restoreSavedState();
    }
    model->updateActionBarVisibility();
    handleCheckExpandedStateForAllcontrols();
}

// Tells the handlers the selected card's view and removes its mark. No value is discarded here.
void ModelHandleController::handleHardwareDiscard()
{
    if (!m_pCommonModel)
        return;
    if (settings()->getUserMode() == 2)
        handleAppViewChanged(m_pCommonModel->getISelectedHardware());
    if (HardwareData* card = m_pCommonModel->selectedHardware())
        card->setBHardwareModified(false);
}

void ModelHandleController::handleCheckResetSystemToStock()
{
    if (!m_pCommonModel)
        return;
    const HardwareData* card = m_pCommonModel->selectedHardware();
    if (!card)
        return;
    int value = 0;
    // Asks every handler what a reset of this card would mean and keeps the strongest answer.
    // Answers of 0, 1, 2 and 1 give 2, and the loop ends at the third handler. With 0 everywhere
    // there is nothing to reset and no pop-up is shown.
    for (ModelBaseHandler* handler : handlers()) {
        const int state = handler->getPersistenceState(card->getIType());
        if (state == 1) {
            value = 1;
        } else if (state == 2) {
            // A reset that needs a restart decides the pop-up; no later answer can change that.
            value = 2;
            break;
        }
    }
    // Stored before the pop-up is requested. `handleResetToStockButtonClicked` reads it later to
    // learn whether a restart is due, so the check has to run ahead of the reset.
    m_pCommonModel->setIResetToStockVal(value);
    if (value == 0) {
        m_pCommonModel->setStrStatusBarIcon(kErrorIcon);
        m_pCommonModel->setBStatusPersistent(false);
        m_pCommonModel->setBShowMoreDetails(false);
        m_pCommonModel->setStrStatusBarMessage(tr("No changes are there to reset"));
        return;
    }
    emit m_pCommonModel->showResetHardwarePopUp();
}

// Writes stock values to the hardware through all handlers in one batch. A failure does not stop
// the loop, so the remaining areas are still reset, and the result is -1 if any one of them
// failed.
int ModelHandleController::writeStockValues(const int& c_iHardwareType)
{
    bool failed = false;
    inApplyBatch([&] {
        for (ModelBaseHandler* handler : handlers()) {
            CompDataGroup group;
            handler->readStockValues(c_iHardwareType, group);
            // What a handler leaves in its group are the stock writes that failed.
            failed = failed || !group.listCompData.isEmpty();
        }
    });
    return failed ? -1 : 0;
}

void ModelHandleController::writeTodo(
    bool c_bStressTestRequired, int c_iStressTestType, int c_iStressTestHardware)
{
    // Every area's values as the confirmed applies and resets leave them after the restart: a restart takes
    // what the processor holds on the fly from every card, not only from the one the last question changed.
    if (m_c.systemState)
        m_c.systemState->writeTodo(
            handlers(), c_bStressTestRequired, c_iStressTestType, c_iStressTestHardware, false);
}

void ModelHandleController::rewriteWaitingTodo()
{
    // A restart asked before has not come yet, and it re-applies the to-do file: that file takes what this
    // change left too, so the restart brings back what the last question left rather than what this one
    // took away.
    if (m_c.systemState && m_c.systemState->readTodoCount())
        writeTodoKeepingItsStressRun();
}

// The stress request is read before the file is written again, because `writeTodo` takes it as
// arguments and would otherwise record that no run is wanted. Without a request the flag is false,
// and type and index keep their starting values of -1 and 0 unless the read sets them.
void ModelHandleController::writeTodoKeepingItsStressRun()
{
    int type = -1;
    int hardwareIndex = 0;
    const bool stress = m_c.systemState && m_c.systemState->readStressTestTodo(type, hardwareIndex);
    writeTodo(stress, type, hardwareIndex);
}

// Resets the selected card in three steps: the page and its profile, then the hardware, then the
// to-do file and a restart if one is due. A step that fails ends the method, so a profile that
// could not be saved means that the hardware is not touched.
int ModelHandleController::handleResetToStockButtonClicked()
{
    if (!m_pCommonModel)
        return -1;
    HardwareData* card = m_pCommonModel->selectedHardware();
    if (!card)
        return -1;
    switch (card->getIType()) {
    case TypeSystem:
        logUserAction(QStringLiteral("Reset System Hardwares"));
        break;
    case TypeProcessor:
        logUserAction(QStringLiteral("Reset CPU Hardware"));
        break;
    case 3:
        logUserAction(QStringLiteral("GPU Reset"));
        break;
    case TypeMemory:
        logUserAction(QStringLiteral("Reset RAM Hardware"));
        break;
    default:
        break;
    }
    const int reset = resetToStockAndSaveProfile(QString(), QString());
    if (reset != 0)
        return reset;
    if (writeStockValues(card->getIType()) != 0) {
        showStatusMessage(StatusError, tr("Reset was unsuccessful."));
        return -1;
    }
    // The answer found by `handleCheckResetSystemToStock`. It is set back to 0 at the end of a
    // successful reset, so that it cannot decide a later one.
    const bool restart = m_pCommonModel->getIResetToStockVal() == 2;
    if (!restart)
        card->setBHardwareModified(false);
    m_pCommonModel->setStrStatusBarIcon(kSuccessIcon);
    m_pCommonModel->setBStatusPersistent(false);
    m_pCommonModel->setBShowMoreDetails(false);
    m_pCommonModel->setStrStatusBarMessage(tr("Reset Successful."));
    if (restart) {
        // The other cards' tuning comes back from the to-do file, as after an apply's restart; a stress run
        // an earlier apply asked of its restart stays asked.
        writeTodoKeepingItsStressRun();
        restartOrSayRefused(tr("Reset Successful."));
    } else {
        rewriteWaitingTodo();
    }
    m_pCommonModel->setIResetToStockVal(0);
    return 0;
}

// ---- views, pages and expanded states

void ModelHandleController::handleAppViewChanged(const int& c_iHwIndex)
{
    // Other modes are handled by `applyUserMode`, which tells the handlers about all cards at
    // once; repeating it here would be wasted work.
    if (!m_pCommonModel || settings()->getUserMode() != 2)
        return;
    const HardwareData* card = m_pCommonModel->hardwareAt(c_iHwIndex);
    if (!card)
        return;
    for (ModelBaseHandler* handler : handlers())
        handler->handleHardwareViewChanged(card->getIType(), card->getIHardwareView());
}

void ModelHandleController::handlePageIndexChanged()
{
    if (!m_pCommonModel)
        return;
    const int page = m_pCommonModel->getISelectedPage();
    // The time spent on the page being left is reported before the new page loads, so that loading
    // is not mixed into the older page's figure.
    if (m_c.telemetry)
        m_c.telemetry->pageNavigationDuration(page);
    if (page == CommonModel::kTuningPage) {
        if (m_c.telemetry)
            m_c.telemetry->profileNavigationDuration(QString());
        handlePageChangeToTuning();
    } else if (page == CommonModel::kSettingsPage && m_c.telemetry) {
        m_c.telemetry->settingsNavigationDuration(QStringLiteral("Preferences"));
    }
    // The flag for "all expanded" belongs to a page and a card, so it is worked out again on every
    // page change, including pages that load nothing.
    handleCheckExpandedStateForAllcontrols();
}

// Loads what the tuning page is about to show: sub-page 1 reads the loaded profile, sub-page 0 the
// workspace. Either way the content is read anew, so edits that were neither applied nor saved do
// not survive entering the page.
void ModelHandleController::handlePageChangeToTuning()
{
    if (!m_pCommonModel)
        return;
    CommonModel* model = m_pCommonModel;
    if (model->getISelectedTuningPage() == 1) {
        // An empty name means that there is no profile at this index; nothing is read then, and no
        // telemetry is sent for it.
        const QString name = model->profileNameAt(model->getIIndexProfileLoaded());
        if (!name.isEmpty()) {
            handleProfileReadReq(name);
            if (m_c.telemetry)
                m_c.telemetry->profileNavigationDuration(name);
        }
    } else if (model->getISelectedTuningPage() == 0) {
        loadWorkspace();
        if (m_c.telemetry)
            m_c.telemetry->profileNavigationDuration(QString());
    }
    // The selection is settled before the expanded state is checked, because that check goes by
    // the selected card.
    selectTunableCard();
    handleCheckExpandedStateForAllcontrols();
}

void ModelHandleController::handleHardwareIndexChanged()
{
    if (!m_pCommonModel)
        return;
    // On the tuning page a card the board does not let be tuned is not opened, however it was chosen: the
    // selection goes on to one that can be, as it does when the page is entered.
    const HardwareData* chosen = m_pCommonModel->selectedHardware();
    // Returning here skips telemetry and the expanded check for a card that is not opened. The
    // model's selection signal is connected to this same slot, so the card chosen instead gets its
    // own pass. If no card can be tuned, `selectTunableCard` returns false and the chosen card is
    // kept, which also prevents an endless redirect.
    if (m_bCardsJudged && m_pCommonModel->getISelectedPage() == CommonModel::kTuningPage && chosen
        && !chosen->getBHardwareOverclockable() && selectTunableCard())
        return;
    if (const HardwareData* card = m_pCommonModel->selectedHardware(); card && m_c.telemetry)
        m_c.telemetry->hardwareNavigationDuration(card->getStrName());
    handleCheckExpandedStateForAllcontrols();
}

void ModelHandleController::loadWorkspace()
{
    bool viewStored = false;
    if (settings()->getUserMode() == 2) {
        // The call stands to the left of `||` on purpose: the other way round, the first card with
        // a stored view would stop the rest from getting theirs.
        for (HardwareData* card : hardwareList())
            viewStored = applyHardwareViewPreference(card) || viewStored;
    }
    // The discard comes first and the handlers' saved state second, so what was saved ends up on
    // the page. No profile is written in the workspace.
    const int discarded = discardAndSaveProfile(QString(), QString(), false);
    for (ModelBaseHandler* handler : handlers())
        handler->restoreSavedState();
    const QString lastApplied = preference(kProfilesInfo, QStringLiteral("LastAppliedProfile")).toString();
    if (viewStored && !lastApplied.isEmpty())
        showStatusMessage(StatusSuccess, tr("Workspace View Mode is updated as per last applied profile"));
    else if (discarded != 0)
        showStatusMessage(StatusError, tr("Failed to load Workspace."));
    else
        showStatusMessage(StatusSuccess, tr("Workspace was successfully loaded."));
}

void ModelHandleController::handleAllControlsExpandedState(const bool& c_bExpandedState)
{
    if (!m_pCommonModel)
        return;
    const HardwareData* card = m_pCommonModel->selectedHardware();
    if (!card)
        return;
    for (ModelBaseHandler* handler : handlers()) {
        handler->setControlExpandedState(m_pCommonModel->getISelectedPage(), card->getIType(),
            c_bExpandedState, m_pCommonModel->getBIsProfilePageSelected());
    }
    // All panels were just given the same state, so the common flag is set directly instead of
    // being worked out again.
    m_pCommonModel->setBIsAllControlsAreContractedOrExpanded(c_bExpandedState);
}

// Sets the common flag only when every panel that counts agrees. On the tuning page with the
// processor card, two handlers answering code 0 with true set it to true; one true and one false
// leave it as it was. If no handler counts, it is not touched either, so the button keeps its last
// state rather than showing a guess.
void ModelHandleController::handleCheckExpandedStateForAllcontrols()
{
    if (!m_pCommonModel)
        return;
    const HardwareData* card = m_pCommonModel->selectedHardware();
    if (!card)
        return;
    const int page = m_pCommonModel->getISelectedPage();
    const int type = card->getIType();
    const bool workPage = page == CommonModel::kDashboardPage || page == CommonModel::kTuningPage;
    bool counted = false;
    bool state = false;
    for (ModelBaseHandler* handler : handlers()) {
        bool expanded = false;
        const int code = handler->getControlExpandedState(
            page, type, expanded, m_pCommonModel->getBIsProfilePageSelected());
        // Sub-panels that disagree leave the flag as it is.
        if (workPage && ((type == TypeProcessor && code == 14) || (type == TypeMemory && code == 16)))
            return;
        // Which codes count depends on page and card. The system card has a say on the dashboard
        // only, with code 13; processor and memory share code 0 and have one further code each, on
        // both work pages. A handler with any other code is passed over.
        const bool counts = (page == CommonModel::kDashboardPage && type == TypeSystem && code == 13)
            || (workPage && type == TypeProcessor && (code == 0 || code == 15))
            || (workPage && type == TypeMemory && (code == 0 || code == 17));
        if (!counts)
            continue;
        if (counted && expanded != state)
            return;
        counted = true;
        state = expanded;
    }
    if (counted)
        m_pCommonModel->setBIsAllControlsAreContractedOrExpanded(state);
}

void ModelHandleController::resetProfileExpandedStates(const int& c_iSource, const int& c_iHardwareType)
{
    for (ModelBaseHandler* handler : handlers())
        handler->resetExpandedStates(2, c_iHardwareType, c_iSource);
    // Resetting panels can make them agree or disagree, so the common flag is worked out again.
    handleCheckExpandedStateForAllcontrols();
}

// ---- start-up after the warning

void ModelHandleController::loadTuningPreferences()
{
    if (!m_pCommonModel)
        return;
    // The setters write both back as booleans, whatever type the file held.
    m_pCommonModel->setBApplyNTestButtonSelected(
        preference(kTuningPreference, QStringLiteral("ApplyNTestSelected")).toBool());
    m_pCommonModel->setBApplyPopupMaximized(
        preference(kTuningPreference, QStringLiteral("ApplyPopupMaximized")).toBool());
}

// Brings back the place of the last apply, as `applySelectedTuning` stored it: card, sub-page and
// profile. The tuning page is selected last, once everything its slot looks at has been set.
void ModelHandleController::showLastAppliedStatus()
{
    if (!m_pCommonModel)
        return;
    CommonModel* model = m_pCommonModel;
    const QString name = preference(kProfilesInfo, QStringLiteral("LastAppliedProfile")).toString();
    // A missing value converts to 0, so the first card is selected when nothing was stored.
    model->setISelectedHardware(preference(kProfilesInfo, QStringLiteral("LastAppliedHardware")).toInt());
    model->setBAppStateTuning(true);
    if (name.isEmpty()) {
        model->setISelectedTuningPage(0);
        showStatusMessage(StatusSuccess, tr("Last applied Tuning: Workspace"), true);
    } else {
        // The index is set before the profile is read, and the sub-page after it.
        // `handlePageChangeToTuning` finds the profile by this index, so a wrong order would make
        // it load another one.
        model->setIIndexProfileLoaded(model->indexOfProfile(name));
        handleProfileReadReq(name);
        model->setISelectedTuningPage(1);
        showStatusMessage(StatusSuccess, tr("Last applied Tuning: ") + name, true);
    }
    for (ModelBaseHandler* handler : handlers())
        handler->recordTelemetrySnapshot();
    // The change signal of this flag is connected to `handleEulaAccepted`, which shows all
    // settings once the flag is true.
    model->setBTuningEULAAccepted(true);
    model->setISelectedPage(CommonModel::kTuningPage);
}

// Gives telemetry its starting page and card. The navigation slots run on a change, so the first
// place has to be reported separately.
void ModelHandleController::initPageAndHardwareIndexForCorvid()
{
    if (!m_pCommonModel || !m_c.telemetry)
        return;
    m_c.telemetry->pageNavigationDuration(m_pCommonModel->getISelectedPage());
    if (const HardwareData* card = m_pCommonModel->selectedHardware())
        m_c.telemetry->hardwareNavigationDuration(card->getStrName());
}

void ModelHandleController::setTuningEULAAccepted(const bool& c_bValue)
{
    if (m_pCommonModel)
        m_pCommonModel->setBTuningEULAAccepted(c_bValue);
}

void ModelHandleController::setSelectedHardware(const int& c_iIndex)
{
    if (m_pCommonModel)
        m_pCommonModel->setISelectedHardware(c_iIndex);
}

void ModelHandleController::checkCurveOptimizerRetention()
{
    const QList<CurveOptimizerControl*> optimizers = handlersWith<CurveOptimizerControl>();
    if (optimizers.isEmpty())
        return;
    // Whether a retained state exists decides between two ways: offer it in the pop-up, or stop
    // the automatic run and clear what is left. Without a state handler the second applies. Only
    // the first optimizer is addressed, so at most one pop-up appears.
    if (m_c.systemState && m_c.systemState->readCoRetention(handlers()))
        optimizers.first()->showRetentionPopUp();
    else
        optimizers.first()->stopAutomaticAndClearRetention();
}

void ModelHandleController::endRuns()
{
    // A curve optimizer run first: its stop puts back the offsets in force before it, which no other run
    // should be loading meanwhile.
    for (CurveOptimizerControl* optimizer : handlersWith<CurveOptimizerControl>())
        optimizer->endActiveRun();
    // Goes through the pop-up's own slot, so that ending the program stops a run the same way as a
    // click does.
    if (isStressRunning())
        handleStressTestPopUpClicked(0);
    // A stopped run is let go to end by itself; the program waits for its end before it goes.
    stressRuns.endAll();
}

// ---- smaller slots

void ModelHandleController::handleFailureRestartPopUpCanceled()
{
    // A restart re-applies the to-do file. Removing it means that the changes the person has just
    // called off do not come back with the next start.
    if (m_c.systemState)
        m_c.systemState->removeTodoAndSleepResume();
    showStatusMessage(StatusSuccess, tr("Cancelled further apply process"));
}

// The capability is read again at the moment of acceptance, and anything but the pending state
// ends the method. The restart follows only if the facade reported 0 for the fuse call.
void ModelHandleController::handleFusingAcceptance()
{
    int cap = CapNone;
    if (!m_c.sdk || m_c.sdk->getOCCapability(cap) != 0 || cap != CapFusingPending)
        return;
    if (m_c.sdk->setOCFuseStatus() != 0)
        return;
    logUserAction(QStringLiteral("OC Fuse Accepted"));
    restartSystem();
}

void ModelHandleController::handleUIDontShowDiscardPopUpChanged()
{
    if (!m_pCommonModel)
        return;
    const bool wanted = !m_pCommonModel->getBDontShowDiscardPopUp();
    // The comparison breaks a loop: the settings side also sets the model's flag, through
    // `setDontShowDiscardPopUp`, and that change comes back to this slot. An equal value must not
    // be written again.
    if (settings()->getDiscardConfirmationPopup() != wanted)
        settings()->setDiscardConfirmationPopup(wanted);
}

void ModelHandleController::handleUpdateHardwareCompatiblePreference()
{
    if (!m_pCommonModel)
        return;
    // Stored under the card's name, both for hiding and for showing again.
    // `checkOverclockingSupport` reads it at the next start.
    if (const HardwareData* card = m_pCommonModel->selectedHardware())
        setPreference(kHardwareCompatibleWarning, card->getStrName(), card->getBShowHardwareNotCompatible());
}

void ModelHandleController::handleEulaAccepted()
{
    // The signal comes for both directions of the change, but only an acceptance does anything.
    if (m_pCommonModel && m_pCommonModel->getBTuningEULAAccepted())
        settings()->showAllSettings();
}

void ModelHandleController::handleResetPreferencesClicked()
{
    if (!m_pCommonModel)
        return;
    // The file is removed before the states below are reset. The setter for the Apply and Test
    // choice writes to the same store, so doing it the other way round would delete the fresh
    // default as well.
    if (m_c.preferences)
        m_c.preferences->removeFile();
    logUserAction(QStringLiteral("Settings:Reset Preferences"));
    for (ModelBaseHandler* handler : handlers()) {
        handler->resetExpandedStates(0, 0, 0);
        handler->resetExpandedStates(1, 0, 0);
    }
    m_pCommonModel->setBApplyNTestButtonSelected(false);
    m_pCommonModel->setBProfileDescriptionVisible(false);
}

// Clears the program's stored state, writes stock values to the hardware and restarts. The restart
// stands last, because everything before it has to be finished by then.
void ModelHandleController::handleFactoryResetClicked()
{
    const QList<CurveOptimizerControl*> optimizers = handlersWith<CurveOptimizerControl>();
    for (CurveOptimizerControl* optimizer : optimizers) {
        // The automatic run is stopped before its store is removed, so that no run goes on while
        // its data disappears.
        optimizer->stopAutomaticOptimization();
        optimizer->removeStore();
    }
    if (m_c.preferences)
        m_c.preferences->removeFile();
    if (m_c.profiles)
        m_c.profiles->deleteAllProfiles();
    // The held profile goes with the deleted files; kept, it would stand for a profile that no
    // longer exists.
    m_heldProfile.clear();
    if (m_c.settingsFile)
        m_c.settingsFile->removeFile();
    // Without this the restart below would re-apply waiting changes over the stock values.
    if (m_c.systemState)
        m_c.systemState->removeTodoAndSleepResume();
    for (CoreRankFileOwner* cores : handlersWith<CoreRankFileOwner>())
        cores->removeCoreRankFile();
    writeStockValues(TypeSystem);
    if (m_c.telemetry && m_c.telemetry->getQupexRegStatus()) {
        m_c.telemetry->invokeCorvidMsi(false);
        // The job was started just above and is waited for here, since the restart would otherwise
        // cut it short. The number passed limits the wait.
        m_c.telemetry->waitForCorvidMsiFinished(30000);
    }
    logUserAction(QStringLiteral("Settings:Factory Reset"));
    restartSystem();
}

// ---- settings page and handlers

bool ModelHandleController::getHardwareCompatiblePreference(QString c_strHardwareName)
{
    return preference(kHardwareCompatibleWarning, c_strHardwareName).toBool();
}

// Each listener gets a batch of its own, so the first one's writes are closed before the next
// one's begin.
void ModelHandleController::setWriteCoToBios(const bool& c_bValue)
{
    // The curve optimizer comes before the integrated graphics in the list, so it writes first.
    for (WriteCoToBiosListener* listener : handlersWith<WriteCoToBiosListener>())
        inApplyBatch([&] { listener->handleWriteCOToBIOSChanged(c_bValue); });
}

void ModelHandleController::setWriteCsToBios(const bool& c_bValue)
{
    for (WriteCsToBiosListener* listener : handlersWith<WriteCsToBiosListener>())
        inApplyBatch([&] { listener->handleWriteCSToBIOSChanged(c_bValue); });
}

void ModelHandleController::setWriteQbxToBios(const bool& c_bValue)
{
    for (WriteQbxToBiosListener* listener : handlersWith<WriteQbxToBiosListener>())
        inApplyBatch([&] { listener->handleWriteQBXToBIOSChanged(c_bValue); });
}

// Only the first listener is told, so the handler that comes first in the list has to carry the
// unit to whatever else shows it.
void ModelHandleController::notifyClockUnitTypeChanged(const int& c_iUnit)
{
    const QList<ClockUnitTypeListener*> listeners = handlersWith<ClockUnitTypeListener>();
    if (!listeners.isEmpty())
        listeners.first()->handleClockUnitTypeChanged(c_iUnit);
}

// The argument says whether the pop-up is to be shown, so true clears the model's "don't show"
// flag.
void ModelHandleController::setDontShowDiscardPopUp(const bool& c_bShow)
{
    if (m_pCommonModel)
        m_pCommonModel->setBDontShowDiscardPopUp(!c_bShow);
}

void ModelHandleController::saveApplyNTestSelected(const bool& c_bValue)
{
    // The key must match the one in `loadTuningPreferences`, which reads the choice back at
    // start-up; the same goes for the maximised state below.
    setPreference(kTuningPreference, QStringLiteral("ApplyNTestSelected"), c_bValue);
}

void ModelHandleController::saveApplyPopupMaximized(const bool& c_bValue)
{
    setPreference(kTuningPreference, QStringLiteral("ApplyPopupMaximized"), c_bValue);
}

void ModelHandleController::saveShowInfoProfile(const bool& c_bValue)
{
    setPreference(kProfilesInfo, QStringLiteral("ShowInfoProfile"), c_bValue);
}

void ModelHandleController::restartSystem()
{
    // With empty text the status shows the refusal alone, as there is no finished action to
    // mention.
    restartOrSayRefused({});
}

// Asks for a restart, through the collaborator's function if one is set and the system's
// otherwise, and returns whether it was accepted. On a refusal the status says so and stays on
// screen. `c_strDone` goes in front, since this message replaces the one before it: "Reset
// Successful. The system did not restart: ..." still tells that the reset worked.
bool ModelHandleController::restartOrSayRefused(const QString& c_strDone)
{
    const bool taken = m_c.restart ? m_c.restart()
                                   : SystemUtils::restartSystem(m_c.telemetry, QDateTime::currentDateTime());
    if (!taken) {
        const QString refused
            = tr("The system did not restart: the changes that need a restart wait for the next one.");
        showStatusMessage(StatusWarning, c_strDone.isEmpty() ? refused : c_strDone + QLatin1Char(' ') + refused,
            true);
    }
    return taken;
}

// ---- curve optimizer hooks

bool ModelHandleController::writeCoRetention()
{
    // False covers both a missing state handler and a failed write, so the caller need not tell
    // them apart.
    return m_c.systemState && m_c.systemState->writeCoRetention(handlers());
}

bool ModelHandleController::removeCoRetention()
{
    return m_c.systemState && m_c.systemState->removeCoRetention();
}

// Switches the program into the automatic optimizer's state and back. The way back does more: it
// returns to the tuning state, tells the handlers the view in mode 2, and has the offsets put in
// force again.
void ModelHandleController::setAutomaticCurveOptimizerAppState(const bool& c_bValue)
{
    if (!m_pCommonModel)
        return;
    if (c_bValue) {
        m_pCommonModel->setBAppStateAutomaticCpuCurveOptimizer(true);
        return;
    }
    m_pCommonModel->setBAppStateTuning(true);
    if (settings()->getUserMode() == 2)
        handleAppViewChanged(m_pCommonModel->getISelectedHardware());
    for (CurveOptimizerControl* optimizer : handlersWith<CurveOptimizerControl>())
        optimizer->reapplyOffsets(true);
    // Comes last, so that marks set by the view change or the reapplied offsets are cleared too;
    // none of them is an edit by the person.
    m_pCommonModel->resetAllHardwareModified();
}

// Unlike the automatic case, the way back switches the state and nothing else: no offsets are
// reapplied and the cards keep their marks.
void ModelHandleController::setManualCurveOptimizerAppState(const bool& c_bValue)
{
    if (!m_pCommonModel)
        return;
    if (c_bValue)
        m_pCommonModel->setBAppStateManualCpuCurveOptimizer(true);
    else
        m_pCommonModel->setBAppStateTuning(true);
}
