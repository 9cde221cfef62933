/*
 * Turns lists of pending tuning changes into a tree of hardware nodes, groups and rows that the
 * model publishes to QML, then turns the user's ticks back into a shorter change list. A
 * confirmation starts in buildApplyDataModel, which keeps a copy of the change groups;
 * getSelectedTuningData later prunes that same copy, and buildFailureDataModel makes a second tree
 * from whatever is left in it. Tick signals from the nodes come back to the slots at the end,
 * which keep the restart flag and the pop-up's primary button in step with the tree.
 */
#include "QmlCompModelHandler.h"

#include "HardwareData.h"
#include "LabelTable.h"
#include "QmlRegistration.h"

#include <algorithm>

namespace {
// The caller owns the returned row; createQmlHardwareData hands it straight to a group, which
// deletes it.
QmlCompData* makeRow(const CompData& c_data)
{
    auto* row = new QmlCompData;
    row->setStrQmlCompName(c_data.strCompConfigName);
    row->setStrQmlCompUnit(c_data.strCompCurrentUnit);
    row->setStrQmlCompSelectedUnit(c_data.strCompSelectedUnit);
    row->setBQmlCompDataException(c_data.bException);
    row->setStrQmlCompDataException(c_data.strExceptionString);
    row->setBQmlCompDataApplyReq(c_data.bApplyReq);
    row->setBQmlCompDataRestartReq(c_data.bRestartReq);
    row->setValQmlCompDataCurrent(c_data.valCurrent);
    row->setValQmlCompDataSelected(c_data.valSelected);
    row->setBQmlCompDataShowWarningSymbol(c_data.bShowWarningSymbol);
    row->setBQmlCompDataShowAlertSymbol(c_data.bShowAlertSymbol);
    row->setStrQmlCompAlert(c_data.strAlertString);
    return row;
}
} // namespace

QmlCompModelHandler* QmlCompModelHandler::getInstance()
{
    static auto* instance = new QmlCompModelHandler;
    return instance;
}

QmlCompModelHandler::QmlCompModelHandler()
    : m_pModel(new QmlCompModel)
{
    // Signal is connected to signal here, so a button press in the model leaves this object as its
    // own signal with no slot in between.
    connect(m_pModel, &QmlCompModel::applyButtonClicked, this, &QmlCompModelHandler::applyButtonClicked);
    connect(m_pModel, &QmlCompModel::applyAndTestButtonClicked, this,
        &QmlCompModelHandler::applyAndTestButtonClicked);
    connect(
        m_pModel, &QmlCompModel::clearApplyDataModel, this, &QmlCompModelHandler::handleClearApplyDataModel);
}

QmlCompModelHandler::~QmlCompModelHandler()
{
    // The model lets go of the nodes before they are deleted, and is itself deleted last because
    // this call still needs it. Nodes replaced earlier are no longer in the list, since
    // replaceTree has already queued them for deletion.
    m_pModel->setApplyDataModel({});
    qDeleteAll(m_listQmlHardwareData);
    delete m_pModel;
}

int QmlCompModelHandler::initialize(QQmlApplicationEngine*)
{
    registerReadOnlyType<QmlCompData>("IXUCPUModel", "QmlCompData");
    registerReadOnlyType<QmlGroupData>("IXUCPUModel", "QmlGroupData");
    registerReadOnlyType<QmlHardwareData>("IXUCPUModel", "QmlHardwareData");
    registerSingletonObject<QmlCompModel>("IXUCommonModel", "QmlCompModel", m_pModel);
    return 0;
}

void QmlCompModelHandler::setHardwareList(const QList<HardwareData*>& c_listHardware)
{
    // Only pointers are kept and createQmlHardwareData reads through them, so the cards must stay
    // alive for as long as this list is in use.
    m_listHardwareData = c_listHardware;
}

bool QmlCompModelHandler::buildApplyDataModel(const QList<CompDataGroup>& c_listGroups)
{
    QList<QmlHardwareData*> nodes;
    // Stored whole, even if no pop-up follows, so nothing pruned for an earlier confirmation
    // carries over into this one.
    m_listCompDataGroup = c_listGroups;
    QStringList exceptions;
    bool exception = false;
    bool restart = false;
    bool alert = false;
    for (const CompDataGroup& group : c_listGroups) {
        createQmlHardwareData(group, nodes);
        for (const CompData& data : group.listCompData) {
            if (data.bException) {
                exceptions.append(data.strExceptionString);
                exception = true;
            }
            restart = restart || data.bRestartReq;
            alert = alert || data.bShowAlertSymbol;
        }
    }
    // When no group has an entry, the tree shown before stays in place.
    if (!nodes.isEmpty())
        replaceTree(nodes);
    if (std::none_of(c_listGroups.cbegin(), c_listGroups.cend(), asksToApply))
        return false;

    // A broken rule wins over the apply pop-up: the collected texts are shown, and the restart and
    // alert values gathered above are not written.
    if (exception) {
        m_pModel->setBException(true);
        m_pModel->setStrlExceptions(exceptions);
        emit m_pModel->showExceptionPopup();
        return true;
    }
    // Every new group starts ticked, so the flag over all rows is also the right one for the
    // initial ticks. From here on handleRestartGroupDataSelectedChanged adjusts it.
    m_pModel->setBRestartReq(restart);
    m_pModel->setBShowAlertSymbol(alert);
    m_pModel->setBIsPopUpPrimaryButtonEnabled(true);
    emit m_pModel->showApplyPopup();
    return true;
}

void QmlCompModelHandler::createQmlHardwareData(const CompDataGroup& c_group, QList<QmlHardwareData*>& target)
{
    if (c_group.listCompData.isEmpty())
        return;

    // Several change groups with the same hardware name end up under one node. The comparison is
    // case-sensitive, unlike the one in getSelectedTuningData.
    QmlHardwareData* node = nullptr;
    for (QmlHardwareData* candidate : target) {
        if (candidate->getStrQmlHardwareDataName() == c_group.strHardwareName) {
            node = candidate;
            break;
        }
    }
    const bool newNode = node == nullptr;
    if (newNode) {
        node = new QmlHardwareData;
        node->setStrQmlHardwareDataName(c_group.strHardwareName);
        for (const HardwareData* card : m_listHardwareData) {
            // The first card with the name wins. Without a match the type stays 0, and
            // getSelectedTuningData then sets neither the processor nor the memory flag from this
            // node.
            if (card && card->getStrName() == c_group.strHardwareName) {
                node->setIHardwareType(card->getIType());
                node->setIHardwareIndex(card->getIIndex());
                node->setIHardwareAuxIndex(card->getIHardwareId());
                break;
            }
        }
    }

    for (const CompData& data : c_group.listCompData) {
        QmlGroupData* group = node->findGroup(data.iGroupConfigID);
        const bool newGroup = group == nullptr;
        if (newGroup) {
            group = new QmlGroupData;
            group->setIGroupConfigID(data.iGroupConfigID);
            group->setStrQmlGroupName(LabelTable::name(data.iGroupConfigID));
            node->followGroup(group);
            // This runs for each new group although the connection belongs to the node.
            // UniqueConnection keeps it single: three groups make three calls but one connection,
            // so a tick is booked once.
            connect(node, &QmlHardwareData::notifyHardwareGroupSelectionChanged, this,
                &QmlCompModelHandler::handleQmlGroupDataSelectedChanged, Qt::UniqueConnection);
        }
        group->appendQmlCompData(makeRow(data));
        if (data.bException)
            node->setBQmlHardwareDataException(true);

        if (newGroup) {
            if (data.bRestartReq) {
                // Must come before the tick below: setBQmlGroupDataSelected sends the restart
                // signal only for a group already marked, and that signal is what puts the ID into
                // listRestartGroupIds.
                group->setBIsRestartGroup(true);
                connect(group, &QmlGroupData::notifyRestartGroupDataSelectedChanged, this,
                    &QmlCompModelHandler::handleRestartGroupDataSelectedChanged);
            }
            // Append first, tick second. trackGroupSelection compares the number of ticked IDs
            // with the number of groups, so ticking the first group before it is in the list would
            // compare 1 with 0 and raise the partial mark.
            node->appendQmlGroupData(group);
            group->setBQmlGroupDataSelected(true);
        } else if (!group->getBIsRestartGroup() && data.bRestartReq) {
            group->setBIsRestartGroup(true);
            connect(group, &QmlGroupData::notifyRestartGroupDataSelectedChanged, this,
                &QmlCompModelHandler::handleRestartGroupDataSelectedChanged);
            // The group was ticked before it became a restart group, so its tick never reached the list.
            QList<qint32>& ids = m_pModel->listRestartGroupIds;
            const qint32 id = group->getIGroupConfigID();
            if (group->getBQmlGroupDataSelected()) {
                if (!ids.contains(id)) {
                    ids.append(id);
                    m_pModel->setBRestartReq(true);
                }
            } else {
                ids.removeAll(id);
                m_pModel->setBRestartReq(!ids.isEmpty());
            }
        }
    }

    if (newNode) {
        node->setBQmlHardwareDataSelected(true);
        // Connected after the initial tick, so building a tree does not run the button handler,
        // which looks at the published tree and not at the one in the making.
        connect(node, &QmlHardwareData::bQmlHardwareDataSelectedChanged, this,
            &QmlCompModelHandler::handlePopUpPrimaryButtonEnableDisable);
        target.append(node);
    }
}

QList<CompDataGroup>& QmlCompModelHandler::getSelectedTuningData()
{
    const QList<QmlHardwareData*> nodes = m_pModel->getApplyDataModel();
    // Runs from the back so that removeAt never shifts a group still to be visited: with three
    // groups, removing index 2 leaves 0 and 1 where they were.
    for (qsizetype g = m_listCompDataGroup.size() - 1; g >= 0; --g) {
        // A copy, not a reference, because the name is still compared with later nodes after its
        // group may have been removed.
        const QString name = m_listCompDataGroup.at(g).strHardwareName;
        bool groupRemoved = false;
        for (const QmlHardwareData* node : nodes) {
            const bool sameName = node->getStrQmlHardwareDataName().compare(name, Qt::CaseInsensitive) == 0;
            // Once the group is gone, index g no longer refers to it, so groupRemoved stops a
            // later node from touching the list through it. The loop still goes on for the
            // hardware flags.
            if (sameName && !groupRemoved) {
                CompDataGroup& group = m_listCompDataGroup[g];
                if (!node->getBQmlHardwareDataSelected()) {
                    group.listCompData.clear();
                    m_listCompDataGroup.removeAt(g);
                    break;
                }
                for (qsizetype i = group.listCompData.size() - 1; i >= 0; --i) {
                    const QmlGroupData* groupNode = node->findGroup(group.listCompData.at(i).iGroupConfigID);
                    // An entry whose group has no node is kept; only a group that is present and
                    // unticked drops its entries.
                    if (groupNode && !groupNode->getBQmlGroupDataSelected())
                        group.listCompData.removeAt(i);
                }
                if (group.listCompData.isEmpty()) {
                    m_listCompDataGroup.removeAt(g);
                    groupRemoved = true;
                }
            }
            if (node->getIHardwareType() == 2)
                m_pModel->bCpuHardwareSelected = node->getBQmlHardwareDataSelected();
            else if (node->getIHardwareType() == 4)
                m_pModel->bRamHardwareSelected = node->getBQmlHardwareDataSelected();
        }
    }
    // The list itself is returned, not a copy, so what callers remove is missing from it
    // afterwards and buildFailureDataModel shows the rest.
    return m_listCompDataGroup;
}

bool QmlCompModelHandler::isRestartRequired() const
{
    return m_pModel->getBRestartReq();
}

QList<QmlHardwareData*> QmlCompModelHandler::getApplyDataModel() const
{
    return m_pModel->getApplyDataModel();
}

void QmlCompModelHandler::buildFailureDataModel()
{
    // Ticking the new restart groups would touch the restart flag, which must keep the confirmation's
    // value: it picks the failure pop-up's texts and buttons.
    const bool restart = m_pModel->getBRestartReq();
    // A copy is needed because createQmlHardwareData adds IDs to the live list while it ticks the
    // new groups.
    const QList<qint32> restartIds = m_pModel->listRestartGroupIds;
    QList<QmlHardwareData*> nodes;
    for (const CompDataGroup& group : std::as_const(m_listCompDataGroup))
        createQmlHardwareData(group, nodes);
    m_pModel->listRestartGroupIds = restartIds;
    m_pModel->setBRestartReq(restart);
    if (!nodes.isEmpty())
        replaceTree(nodes);
}

void QmlCompModelHandler::requestFailureRestartPopUp()
{
    emit m_pModel->showFailureRestartPopUp();
}

void QmlCompModelHandler::handleClearApplyDataModel()
{
    replaceTree({});
    m_pModel->listRestartGroupIds.clear();
    m_pModel->setBRestartReq(false);
    m_pModel->bCpuHardwareSelected = false;
    m_pModel->bRamHardwareSelected = false;
    m_pModel->setBShowAlertSymbol(false);
    m_pModel->setBException(false);
    m_pModel->setStrlExceptions({});
    // Set outright, because handlePopUpPrimaryButtonEnableDisable would find no ticked node in an
    // empty tree and disable the button.
    m_pModel->setBIsPopUpPrimaryButtonEnabled(true);
}

void QmlCompModelHandler::replaceTree(const QList<QmlHardwareData*>& c_nodes)
{
    // The old list is copied before the member is overwritten, and the model gets the new nodes
    // before the old ones are queued for deletion. The new list must not contain a node from the
    // old one, or that node would be deleted while on show.
    const QList<QmlHardwareData*> old = m_listQmlHardwareData;
    m_listQmlHardwareData = c_nodes;
    m_pModel->setApplyDataModel(c_nodes);
    for (QmlHardwareData* node : old) {
        // The old nodes must no longer steer the flags of the tree that replaced them.
        disconnect(node, nullptr, this, nullptr);
        // A group's link to its own node stays, but it leads nowhere now that the node no longer
        // reports to this object.
        for (QmlGroupData* group : node->getListQmlGroupData())
            disconnect(group, nullptr, this, nullptr);
        node->deleteLater();
    }
}

void QmlCompModelHandler::handleQmlGroupDataSelectedChanged(
    QmlHardwareData* hwData, const int& c_iGroupConfigID, const bool& c_bValue)
{
    if (hwData)
        hwData->trackGroupSelection(c_iGroupConfigID, c_bValue);
}

void QmlCompModelHandler::handleRestartGroupDataSelectedChanged(
    const int& c_iGroupConfigID, const bool& c_bValue)
{
    // The flag stays up while at least one ticked restart group remains: with IDs 5 and 9 listed,
    // unticking 5 keeps it and unticking 9 clears it. A repeated value changes nothing.
    QList<qint32>& ids = m_pModel->listRestartGroupIds;
    if (c_bValue && !ids.contains(c_iGroupConfigID)) {
        ids.append(c_iGroupConfigID);
        m_pModel->setBRestartReq(true);
    } else if (!c_bValue && ids.contains(c_iGroupConfigID)) {
        ids.removeAll(c_iGroupConfigID);
        m_pModel->setBRestartReq(!ids.isEmpty());
    }
}

void QmlCompModelHandler::handlePopUpPrimaryButtonEnableDisable()
{
    // Worked out afresh from all published nodes, so the order of the ticks does not matter.
    bool anyTicked = false;
    for (const QmlHardwareData* node : m_pModel->getApplyDataModel())
        anyTicked = anyTicked || node->getBQmlHardwareDataSelected();
    m_pModel->setBIsPopUpPrimaryButtonEnabled(anyTicked);
}
