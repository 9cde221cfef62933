#include "CurveOptimizerAutomaticIOHandler.h"

#include "FileUtils.h"
#include "ImportedValues.h"
#include "Log.h"
#include "StateFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kHeader = QStringLiteral("CpuCurveOptimizerHeaderData");
const QString kData = QStringLiteral("CpuCurveOptimizerData");
const QString kMode = QStringLiteral("CpuCurveOptimizerMode");
const QString kStockMode = QStringLiteral("SystemInStockMode");
const QString kProcessorType = QStringLiteral("ProcessorType");
const QString kAppVersion = QStringLiteral("AppVersion");

QJsonObject valuesToJson(const QList<StateValueEntry>& entries)
{
    QJsonObject object;
    // A repeated name keeps the last entry's value.
    for (const StateValueEntry& entry : entries)
        object.insert(entry.name, QJsonArray { entry.value });
    return object;
}

QJsonValue propertyValueToJson(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toInt();
}

QJsonObject propertiesToJson(const QList<StatePropertyEntry>& entries)
{
    QJsonObject object;
    for (const StatePropertyEntry& entry : entries)
        object.insert(entry.name, QJsonArray { entry.typeTag, propertyValueToJson(entry.value) });
    return object;
}

QJsonObject recordToJson(const OptimizerStateRecord& record)
{
    const QJsonArray sections {
        QJsonObject { { record.curveValueName, valuesToJson(record.curveValues) } },
        QJsonObject { { record.binaryIterationName, valuesToJson(record.binaryIterationValues) } },
        QJsonObject { { record.otherPropertiesName, propertiesToJson(record.otherProperties) } },
    };
    return QJsonObject { { QString::number(record.id), sections } };
}

void valuesFromJson(const QJsonObject& section, QList<StateValueEntry>& entries)
{
    for (StateValueEntry& entry : entries) {
        const QJsonValue stored = section.value(entry.name);
        if (!stored.isArray())
            continue;
        // The store is a file like any other: a value that is no whole number of the entry's size counts
        // as none found. Whether a whole number fits the page is for the page to say.
        QString problem;
        const std::optional<int> value
            = importedvalues::wholeNumber(stored.toArray().at(0).toVariant(), &problem);
        entry.value = value.value_or(0);
        if (!value)
            Log::write(
                QStringLiteral("Optimizer store, entry \"") + entry.name + QStringLiteral("\": ") + problem);
    }
}

QVariant propertyValueFromJson(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toInt();
    return QVariant();
}

void propertiesFromJson(const QJsonObject& section, QList<StatePropertyEntry>& entries)
{
    for (StatePropertyEntry& entry : entries) {
        const QJsonValue stored = section.value(entry.name);
        if (!stored.isArray())
            continue;
        const QJsonArray pair = stored.toArray();
        entry.typeTag = pair.at(0).toInt();
        entry.value = propertyValueFromJson(pair.at(1));
    }
}

// Fills the record from one element of "CpuCurveOptimizerData"; false when no section of the record was in
// the element's last object.
bool recordFromJson(const QJsonArray& sections, OptimizerStateRecord& record)
{
    bool found = false;
    for (const QJsonValue sectionValue : sections) {
        const QJsonObject object = sectionValue.toObject();
        found = false;
        if (object.value(record.curveValueName).isObject()) {
            valuesFromJson(object.value(record.curveValueName).toObject(), record.curveValues);
            found = true;
        }
        if (object.value(record.binaryIterationName).isObject()) {
            valuesFromJson(object.value(record.binaryIterationName).toObject(), record.binaryIterationValues);
            found = true;
        }
        if (object.value(record.otherPropertiesName).isObject()) {
            propertiesFromJson(object.value(record.otherPropertiesName).toObject(), record.otherProperties);
            found = true;
        }
    }
    return found;
}

bool removeIfExists(const QString& path)
{
    return QFile::exists(path) && QFile::remove(path);
}

// Puts a second name on the source's file in place of the target, in one step. The main file is only ever
// replaced whole, never changed in place, so the name keeps its content after later writes; and the content
// is on disk already, so the backup costs no write of its own.
bool linkOver(const QString& source, const QString& target)
{
    const QByteArray temporary = QFile::encodeName(target + QStringLiteral(".link"));
    std::remove(temporary.constData());
    if (::link(QFile::encodeName(source).constData(), temporary.constData()) != 0)
        return false;
    if (std::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        std::remove(temporary.constData());
        return false;
    }
    return true;
}

} // namespace

CurveOptimizerAutomaticIOHandler* CurveOptimizerAutomaticIOHandler::getInstance()
{
    static CurveOptimizerAutomaticIOHandler* instance = new CurveOptimizerAutomaticIOHandler();
    return instance;
}

CurveOptimizerAutomaticIOHandler::CurveOptimizerAutomaticIOHandler()
    : m_fileName(QStringLiteral("configEx.bin"))
    , m_backupFileName(QStringLiteral("configExBkup.bin"))
{
}

CurveOptimizerAutomaticIOHandler::~CurveOptimizerAutomaticIOHandler() = default;

void CurveOptimizerAutomaticIOHandler::setup(
    const QString& processorType, const QString& folder, const QString& appVersion, const bool& scrambled)
{
    m_processorType = processorType;
    m_folder = folder;
    m_appVersion = appVersion;
    m_scrambled = scrambled;
}

QString CurveOptimizerAutomaticIOHandler::filePath() const
{
    return m_folder + QLatin1Char('/') + m_fileName;
}

QString CurveOptimizerAutomaticIOHandler::backupFilePath() const
{
    return m_folder + QLatin1Char('/') + m_backupFileName;
}

CurveOptimizerAutomaticIOHandler::Read CurveOptimizerAutomaticIOHandler::readDocument(
    const QString& path, QJsonObject& document) const
{
    if (m_scrambled) {
        const StateFile::Content content = StateFile::read(path);
        if (content.status == StateFile::Status::Missing)
            return Read::Missing;
        if (!content.ok())
            return Read::Unreadable;
        // Text that is no JSON object reads as {}: it then fails the processor check.
        document = content.object();
        return Read::Ok;
    }
    QFile file(path);
    if (!file.exists())
        return Read::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return Read::Unreadable;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return Read::Unreadable;
    document = QJsonDocument::fromJson(bytes).object();
    return Read::Ok;
}

bool CurveOptimizerAutomaticIOHandler::writeDocument(const QString& path, const QJsonObject& document) const
{
    if (m_scrambled)
        return StateFile::write(path, document);
    return StateFile::writeBytes(path, QJsonDocument(document).toJson(QJsonDocument::Indented));
}

CurveOptimizerAutomaticIOHandler::Check CurveOptimizerAutomaticIOHandler::checkFile(
    const QString& path, QJsonObject& document)
{
    if (readDocument(path, document) != Read::Ok)
        return Check::Invalid;
    if (document.value(kProcessorType).toString() == m_processorType)
        return Check::Valid;
    QFile::remove(path);
    return Check::Foreign;
}

bool CurveOptimizerAutomaticIOHandler::readValidMain(QJsonObject& document)
{
    if (m_bHeld) {
        document = m_held;
        return true;
    }
    const Check check = checkFile(filePath(), document);
    // The run of another processor cannot be resumed here, so its backup goes with it.
    if (check == Check::Foreign && isBackupValid())
        QFile::remove(backupFilePath());
    // Within a batch nothing else writes the file: the document read stands for it until the batch ends.
    if (check == Check::Valid && m_iBatchDepth > 0) {
        m_held = document;
        m_bHeld = true;
    }
    return check == Check::Valid;
}

bool CurveOptimizerAutomaticIOHandler::isFileValid()
{
    QJsonObject document;
    return readValidMain(document);
}

bool CurveOptimizerAutomaticIOHandler::isBackupValid()
{
    QJsonObject document;
    return checkFile(backupFilePath(), document) == Check::Valid;
}

bool CurveOptimizerAutomaticIOHandler::isModeStored()
{
    return isBackupValid() && readMode() != 0;
}

int CurveOptimizerAutomaticIOHandler::readMode()
{
    QJsonObject document;
    if (!readValidMain(document))
        return 0;
    return document.value(kHeader).toObject().value(kMode).toInt();
}

bool CurveOptimizerAutomaticIOHandler::readSystemInStockMode()
{
    QJsonObject document;
    if (!readValidMain(document))
        return false;
    return document.value(kHeader).toObject().value(kStockMode).toBool();
}

QJsonObject CurveOptimizerAutomaticIOHandler::buildDocument(const QJsonObject& header) const
{
    return QJsonObject {
        { kHeader, header },
        { kProcessorType, m_processorType },
        { kAppVersion, m_appVersion },
    };
}

bool CurveOptimizerAutomaticIOHandler::writeFile(const QList<OptimizerStateRecord>& records, const int& mode)
{
    QJsonArray data;
    for (const OptimizerStateRecord& record : records)
        data.append(recordToJson(record));
    const QJsonObject header {
        { kData, data },
        { kMode, mode },
        { kStockMode, false },
    };
    return writeMain(buildDocument(header));
}

bool CurveOptimizerAutomaticIOHandler::rewriteHeader(const QString& key, const QJsonValue& value)
{
    QJsonObject document;
    if (!readValidMain(document))
        return false;
    QJsonObject header = document.value(kHeader).toObject();
    header.insert(key, value);
    return rewriteMain(document, header);
}

bool CurveOptimizerAutomaticIOHandler::rewriteMain(const QJsonObject& current, const QJsonObject& header)
{
    const QJsonObject document = buildDocument(header);
    // Every write is made durable before it counts, which is what a step costs most: an unchanged
    // document is not written again.
    if (document == current)
        return true;
    return writeMain(document);
}

bool CurveOptimizerAutomaticIOHandler::writeMain(const QJsonObject& document)
{
    if (m_iBatchDepth == 0)
        return writeDocument(filePath(), document);
    m_held = document;
    m_bHeld = true;
    m_bDirty = true;
    return true;
}

void CurveOptimizerAutomaticIOHandler::dropHeld()
{
    m_bHeld = false;
    m_bDirty = false;
    m_held = QJsonObject();
}

void CurveOptimizerAutomaticIOHandler::beginBatch()
{
    ++m_iBatchDepth;
}

void CurveOptimizerAutomaticIOHandler::endBatch()
{
    // Every end writes: an inner batch ends inside the events a wait handles, and what it changed must not
    // wait for the step around it.
    flush();
    if (m_iBatchDepth > 0 && --m_iBatchDepth == 0)
        dropHeld();
}

bool CurveOptimizerAutomaticIOHandler::flush()
{
    if (!m_bDirty)
        return true;
    m_bDirty = false;
    if (writeDocument(filePath(), m_held))
        return true;
    // The file keeps what it had: the batch reads it again rather than what could not be written.
    dropHeld();
    return false;
}

bool CurveOptimizerAutomaticIOHandler::writeMode(const int& mode)
{
    return rewriteHeader(kMode, mode);
}

bool CurveOptimizerAutomaticIOHandler::writeSystemInStockMode(const bool& value)
{
    return rewriteHeader(kStockMode, value);
}

bool CurveOptimizerAutomaticIOHandler::writeData(const OptimizerStateRecord& record)
{
    QJsonObject document;
    if (!readValidMain(document))
        return false;
    QJsonObject header = document.value(kHeader).toObject();
    if (!header.value(kData).isArray())
        return false;
    const QString key = QString::number(record.id);
    QJsonArray data = header.value(kData).toArray();
    bool replaced = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data.at(i).toObject().contains(key)) {
            data.replace(i, recordToJson(record));
            replaced = true;
        }
    }
    if (!replaced)
        return false;
    header.insert(kData, data);
    return rewriteMain(document, header);
}

bool CurveOptimizerAutomaticIOHandler::readData(OptimizerStateRecord& record)
{
    QJsonObject document;
    if (!readValidMain(document))
        return false;
    const QJsonValue data = document.value(kHeader).toObject().value(kData);
    if (!data.isArray())
        return false;
    const QString key = QString::number(record.id);
    bool result = false;
    for (const QJsonValue element : data.toArray()) {
        const QJsonValue sections = element.toObject().value(key);
        if (sections.isArray())
            result = recordFromJson(sections.toArray(), record);
    }
    return result;
}

bool CurveOptimizerAutomaticIOHandler::createBackup()
{
    // The backup copies what is on disk: the batch's changes go there first.
    if (!flush())
        return false;
    isBackupValid(); // drops a backup of another processor
    // Only a main file that reads back may replace the backup: a damaged one would take the last good
    // copy of the run with it.
    QJsonObject document;
    if (readDocument(filePath(), document) != Read::Ok)
        return false;
    return linkOver(filePath(), backupFilePath())
        || FileUtils::copyFile(filePath().toStdString(), backupFilePath().toStdString());
}

bool CurveOptimizerAutomaticIOHandler::restoreFromBackup()
{
    flush();
    dropHeld();
    if (!QFile::exists(backupFilePath()))
        return false;
    if (QFile::exists(filePath()) && !isFileValid() && QFile::exists(filePath()))
        return false;
    const bool copied = FileUtils::copyFile(backupFilePath().toStdString(), filePath().toStdString());
    dropHeld();
    return copied;
}

bool CurveOptimizerAutomaticIOHandler::removeBackupFile()
{
    return isBackupValid() && QFile::remove(backupFilePath());
}

void CurveOptimizerAutomaticIOHandler::removeFileIfExists()
{
    dropHeld();
    removeIfExists(filePath());
}

void CurveOptimizerAutomaticIOHandler::removeBackupIfExists()
{
    removeIfExists(backupFilePath());
}
