#include "ImportExportHandler.h"

#include "HardwareData.h"
#include "LabelTable.h"
#include "QmlRegistration.h"
#include "SDKAccessor.h"
#include "SettingsAccess.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {
// Memory clocks are stored in MHz; in MT/s a double-data-rate clock reads twice that.
bool isMemoryClock(qint32 id)
{
    return id == 8014 || id == 8015 || id == 8017;
}

// Values that belong to no tuning page: the panels' view states.
bool isViewStateId(qint32 id)
{
    return id >= 1001 && id <= 1032;
}

// The most entries a list of one processor holds: one per core of 16 CCDs of 16 cores.
constexpr qsizetype kMostListEntries = 16 * 16;

// The most rows of values that will not be imported a tree lists one by one. A file may hold any number of
// such values; the tree shows every value that will be taken, and stays of a size a person reads and the
// window draws at once.
constexpr qsizetype kMostRefusedRows = 200;

// Per-die voltage lists that the memory page shows as single values elsewhere.
bool isHiddenListId(qint32 id)
{
    return isViewStateId(id) || id == 8031 || id == 8033;
}

// Only whole numbers and switches index a choice component's texts.
bool isIntegral(const QVariant& c_value)
{
    switch (c_value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double: {
        const double number = c_value.toDouble();
        return std::isfinite(number) && std::floor(number) == number;
    }
    default:
        return false;
    }
}

// The curve shaper grid: five frequency rows of three temperature columns, element i at row i / 3.
QString curveShaperCellName(int index)
{
    const int row = index / 3;
    const int column = index % 3;
    if (row >= listStrFrequencyBuckets.size() || column >= listStrTemperatureLevels.size())
        return {};
    const auto level = [](const QString& text) {
        return QCoreApplication::translate(LabelTable::translationContext, text.toUtf8().constData());
    };
    return level(listStrFrequencyBuckets.at(row)) + QLatin1Char(' ') + ImportExportHandler::tr("Frequency")
        + QStringLiteral(" / ") + level(listStrTemperatureLevels.at(column)) + QLatin1Char(' ')
        + ImportExportHandler::tr("Temperature");
}

QString listElementName(qint32 id, int index)
{
    switch (id) {
    case 4007:
        return ImportExportHandler::tr("All Cores Offset ");
    case 4008:
        return ImportExportHandler::tr("CCD ") + QString::number(index) + ImportExportHandler::tr(" Offset");
    case 4009:
        return ImportExportHandler::tr("Core ") + QString::number(index) + ImportExportHandler::tr(" Offset");
    case 4102:
        if (const QString name = curveShaperCellName(index); !name.isEmpty())
            return name;
        break;
    default:
        break;
    }
    return LabelTable::name(id) + QLatin1Char(' ') + QString::number(index);
}

// `note`: the import check's word on the value (why it cannot be imported, or how it will be adjusted).
QmlCompData* makeRow(const QString& c_strName, const QString& c_strUnit, const QVariant& c_value,
    bool supported, const QString& note = {})
{
    auto* row = new QmlCompData;
    row->setStrQmlCompName(c_strName);
    row->setStrQmlCompUnit(c_strUnit);
    row->setStrQmlCompSelectedUnit(c_strUnit);
    row->setValQmlCompDataSelected(c_value);
    row->setBIsQmlCompSupported(supported);
    row->setBQmlCompDataShowWarningSymbol(!note.isEmpty());
    row->setStrQmlCompWarningMessage(note);
    return row;
}
} // namespace

ImportExportHandler* ImportExportHandler::getInstance()
{
    static auto* instance = new ImportExportHandler(SDKAccessor::getInstance(), nullptr);
    return instance;
}

ImportExportHandler::ImportExportHandler(const SDKAccessor* sdk, SettingsAccess* settings)
    : m_pSdk(sdk)
    , m_pSettings(settings)
    , m_pModel(new ImportExportModel(this))
{
}

ImportExportHandler::~ImportExportHandler()
{
    m_pModel->clearImportExportHardwareModel();
    qDeleteAll(m_listNodes);
    delete m_pModel;
}

void ImportExportHandler::initialize(QQmlApplicationEngine*)
{
    registerSingletonObject<ImportExportModel>("IXUCommonModel", "ImportExportModel", m_pModel);
}

void ImportExportHandler::buildImportExportTree(
    const QList<ImportHardwareEntry>& c_sets, const QList<HardwareData*>& c_hardware, const bool& c_bImport)
{
    clearImportExportData();
    QList<QmlHardwareData*> nodes;
    qsizetype refusedRows = 0;
    qsizetype unlisted = 0;
    QmlCompData* unlistedRow = nullptr;
    for (const ImportHardwareEntry& set : c_sets) {
        const bool setSupported = !c_bImport || set.isSupported();
        for (const TuningRecordGroup& recordGroup : set.listGroups) {
            QmlHardwareData* node = nullptr;
            for (QmlHardwareData* candidate : std::as_const(nodes)) {
                if (candidate->getStrQmlHardwareDataName() == recordGroup.strTitle) {
                    node = candidate;
                    break;
                }
            }
            const bool newNode = node == nullptr;
            if (newNode) {
                node = new QmlHardwareData;
                node->setStrQmlHardwareDataName(recordGroup.strTitle);
            }

            QList<QmlGroupData*> newGroups;
            for (const TuningRecord& record : recordGroup.listRecords) {
                const bool supported = !c_bImport || record.bSupported;
                // A list that is refused is refused whole, on one row.
                const qsizetype rows = supported ? rowsOf(record) : std::min<qsizetype>(rowsOf(record), 1);
                if (rows == 0)
                    continue;
                // Every value that will be taken has its row; those that will not are listed while the tree
                // stays of a size a person reads, and the rest are counted on one row.
                const bool listed = supported || refusedRows + rows <= kMostRefusedRows;
                if (!listed) {
                    ++unlisted;
                    if (unlistedRow)
                        continue;
                } else if (!supported) {
                    refusedRows += rows;
                }
                QmlGroupData* group = node->findGroup(record.iGroupConfigID);
                // A group is made with its first row, so records that give no row leave no empty group.
                if (!group) {
                    group = new QmlGroupData;
                    group->setIGroupConfigID(record.iGroupConfigID);
                    group->setStrQmlGroupName(LabelTable::name(record.iGroupConfigID));
                    group->setBIsQmlGroupSelectionVisible(true);
                    node->appendQmlGroupData(group);
                    node->followGroup(group);
                    connect(node, &QmlHardwareData::notifyHardwareGroupSelectionChanged, this,
                        &ImportExportHandler::handleQmlGroupDataSelectedChanged, Qt::UniqueConnection);
                    newGroups.append(group);
                }
                if (listed) {
                    appendRows(record, group, supported);
                } else {
                    unlistedRow = makeRow(tr("Further values"), QString(), QVariant(), false,
                        tr("These values cannot be imported; there are too many to list one by one."));
                    group->appendQmlCompData(unlistedRow);
                }
            }
            for (QmlGroupData* group : std::as_const(newGroups)) {
                group->setBQmlGroupDataSupported(setSupported);
                group->setBQmlGroupDataSelected(setSupported);
            }

            if (!newNode)
                continue;
            if (node->getListQmlGroupData().isEmpty()) {
                delete node;
                continue;
            }
            node->setBQmlHardwareDataSupported(true);
            for (const HardwareData* card : c_hardware) {
                if (card && card->getStrName().compare(recordGroup.strTitle, Qt::CaseInsensitive) == 0) {
                    node->setStrQmlHardwareViewMode(
                        card->getIHardwareView() != 0 ? tr("Advanced Mode") : tr("Basic Mode"));
                    break;
                }
            }
            connect(node, &QmlHardwareData::bQmlHardwareDataSelectedChanged, this,
                &ImportExportHandler::handlePopPrimaryButtonDisable);
            nodes.append(node);
        }
    }
    if (unlistedRow)
        unlistedRow->setValQmlCompDataSelected(unlisted);
    // Ticked once every section is in, so a group that joined a node later is ticked like the rest, whatever
    // the order of the sections.
    for (QmlHardwareData* node : std::as_const(nodes))
        node->setBQmlHardwareDataSelected(true);
    m_listNodes = nodes;
    m_pModel->setImportExportHardwareModel(nodes);
    m_pModel->setBIsPopUpPrimaryButtonEnabled(!c_bImport || !nodes.isEmpty());
}

qsizetype ImportExportHandler::rowsOf(const TuningRecord& c_record)
{
    const qint32 id = c_record.iConfigID;
    if (c_record.bViewState || c_record.bQuiet)
        return 0;
    if (!TuningRecord::isListKind(c_record.iValueKind))
        return isViewStateId(id) ? 0 : 1;
    if (isHiddenListId(id))
        return 0;
    if (c_record.value.typeId() != QMetaType::QVariantList)
        return 1;
    const qsizetype size = c_record.value.toList().size();
    return size > kMostListEntries ? 1 : size;
}

QList<TuningRecord> ImportExportHandler::refusedRecords(const QList<ImportHardwareEntry>& c_sets)
{
    QList<TuningRecord> out;
    for (const ImportHardwareEntry& set : c_sets)
        for (const TuningRecordGroup& group : set.listGroups)
            for (const TuningRecord& record : group.listRecords)
                if ((!set.isSupported() || !record.bSupported) && rowsOf(record) > 0)
                    out.append(record);
    return out;
}

QString ImportExportHandler::refusalText(const TuningRecord& c_record)
{
    QString name = LabelTable::name(c_record.iConfigID);
    if (name.isEmpty())
        name = tr("Value %1").arg(c_record.iConfigID);
    const QString group = LabelTable::name(c_record.iGroupConfigID);
    if (!group.isEmpty() && group != name)
        name += QStringLiteral(" (") + group + QLatin1Char(')');
    QString reason = c_record.strImportNote;
    reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (reason.isEmpty())
        reason = tr("This system does not offer it.");
    return name + QStringLiteral(": ") + reason;
}

void ImportExportHandler::appendRows(const TuningRecord& c_record, QmlGroupData* group, bool supported) const
{
    const qint32 id = c_record.iConfigID;
    if (!TuningRecord::isListKind(c_record.iValueKind)) {
        QString unit = LabelTable::unit(id);
        const QVariant value = plainValue(c_record, unit);
        group->appendQmlCompData(
            makeRow(LabelTable::name(id), unit, value, supported, c_record.strImportNote));
        return;
    }
    const QString unit = LabelTable::unit(id);
    // A value of a list kind that is no list (text in a hand-made file) shows as it is, on one row, rather
    // than as whatever a conversion would make of it.
    if (c_record.value.typeId() != QMetaType::QVariantList) {
        group->appendQmlCompData(
            makeRow(LabelTable::name(id), unit, c_record.value, supported, c_record.strImportNote));
        return;
    }
    const QVariantList elements = c_record.value.toList();
    // A list longer than any processor has cores shows as one row with its length and the check's word on
    // it: a hand-made list of any length must not make the tree grow with it. A list the check refused shows
    // so too: none of its entries is taken, for the one reason it gives.
    if (elements.size() > kMostListEntries || !supported) {
        group->appendQmlCompData(makeRow(LabelTable::name(id), unit,
            tr("%n entries", nullptr, int(elements.size())), supported, c_record.strImportNote));
        return;
    }
    // The record's note goes with its first element.
    for (int i = 0; i < elements.size(); ++i)
        group->appendQmlCompData(makeRow(listElementName(id, i), unit, describedValue(id, elements.at(i)),
            supported, i == 0 ? c_record.strImportNote : QString()));
}

QVariant ImportExportHandler::plainValue(const TuningRecord& c_record, QString& unit) const
{
    const qint32 id = c_record.iConfigID;
    if (isMemoryClock(id)) {
        const bool megaTransfers = m_pSettings && m_pSettings->getClockUnitType() != 0;
        unit = megaTransfers ? tr("MT/s") : tr("MHz");
        return megaTransfers ? QVariant(c_record.value.toLongLong() * 2) : c_record.value;
    }
    if (id == 8006) {
        // A memory-profile slot is named even where this machine lacks that profile: the library then
        // answers with an error but still gives the slot's name (or says the index is invalid).
        if (!m_pSdk)
            return c_record.value;
        QString text;
        m_pSdk->getMemoryMappingValueFromIndex(id, c_record.value.toInt(), text);
        return text;
    }
    if (id == 4108)
        return c_record.value.toBool() ? tr("ON") : tr("OFF");
    return describedValue(id, c_record.value);
}

QVariant ImportExportHandler::describedValue(qint32 id, const QVariant& c_value) const
{
    if (!m_pSdk || !isIntegral(c_value))
        return c_value;
    QString text;
    if (m_pSdk->getMemoryMappingValueFromIndex(id, c_value.toInt(), text) == 0)
        return text;
    return c_value;
}

void ImportExportHandler::getSelectedImportExportData(QList<ImportHardwareEntry>& sets) const
{
    pruneToTicks(sets, tickedSections(sets));
}

QList<ImportExportHandler::Ticked> ImportExportHandler::tickedSections(
    const QList<ImportHardwareEntry>& c_sets) const
{
    QList<Ticked> out(c_sets.size());
    for (qsizetype s = 0; s < c_sets.size(); ++s) {
        const ImportHardwareEntry& set = c_sets.at(s);
        if (set.listGroups.isEmpty())
            continue;
        const QString title = set.listGroups.first().strTitle;
        for (const QmlHardwareData* node : m_listNodes) {
            if (node->getStrQmlHardwareDataName().compare(title, Qt::CaseInsensitive) != 0)
                continue;
            Ticked& ticked = out[s];
            ticked.kept = false;
            if (!node->getBQmlHardwareDataSelected())
                break;
            for (const TuningRecord& record : set.listGroups.first().listRecords) {
                const QmlGroupData* group = node->findGroup(record.iGroupConfigID);
                if (group && !group->getBQmlGroupDataSelected())
                    ticked.removed.append(record.iConfigID);
                else
                    ticked.kept = true;
            }
            break;
        }
    }
    return out;
}

void ImportExportHandler::pruneToTicks(QList<ImportHardwareEntry>& sets, const QList<Ticked>& c_ticked)
{
    for (qsizetype s = std::min(sets.size(), c_ticked.size()) - 1; s >= 0; --s) {
        const Ticked& ticked = c_ticked.at(s);
        if (!ticked.kept) {
            sets[s].listGroups.clear();
            sets.removeAt(s);
            continue;
        }
        if (!ticked.removed.isEmpty() && !sets.at(s).listGroups.isEmpty())
            sets[s].listGroups.first().listRecords.removeIf(
                [&](const TuningRecord& record) { return ticked.removed.contains(record.iConfigID); });
    }
}

void ImportExportHandler::setImportFileError(const bool& c_bValue)
{
    m_pModel->setBIsImportFileError(c_bValue);
    m_pModel->setBIsPopUpPrimaryButtonEnabled(!c_bValue);
}

void ImportExportHandler::setFileDescription(const QString& c_strValue)
{
    if (!c_strValue.isEmpty())
        m_pModel->setStrFileDescription(c_strValue);
}

void ImportExportHandler::clearImportExportData()
{
    clearImportExportModel();
    m_pModel->setBIsPopUpPrimaryButtonEnabled(false);
    m_pModel->setStrFileLocation(QString());
    m_pModel->setStrFileDescription(QString());
    m_pModel->setBIsImportFileError(false);
}

void ImportExportHandler::clearImportExportModel()
{
    releaseTree();
    m_pModel->clearImportExportHardwareModel();
}

void ImportExportHandler::releaseTree()
{
    for (QmlHardwareData* node : std::as_const(m_listNodes)) {
        // The old nodes must no longer steer the button of the tree that replaces them.
        disconnect(node, nullptr, this, nullptr);
        node->deleteLater();
    }
    m_listNodes.clear();
}

void ImportExportHandler::handleQmlGroupDataSelectedChanged(
    QmlHardwareData* hwData, const int& c_iGroupConfigID, const bool& c_bValue)
{
    if (hwData)
        hwData->trackGroupSelection(c_iGroupConfigID, c_bValue);
}

void ImportExportHandler::handlePopPrimaryButtonDisable()
{
    bool anyTicked = false;
    for (const QmlHardwareData* node : std::as_const(m_listNodes))
        anyTicked = anyTicked || node->getBQmlHardwareDataSelected();
    m_pModel->setBIsPopUpPrimaryButtonEnabled(anyTicked);
}
