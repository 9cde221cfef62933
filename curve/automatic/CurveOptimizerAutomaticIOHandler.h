#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>

// One value of a state record: a found offset or a binary-search bound. `index` is the die or core the
// entry belongs to; it is not stored, the position in the list says it.
struct StateValueEntry {
    QString name;
    int32_t index = 0;
    int32_t value = 0;
};

// One flag or counter of a state record. typeTag 1 marks an integer value, 3 a boolean one.
struct StatePropertyEntry {
    QString name;
    QVariant value;
    int32_t typeTag = 0;
};

// The stored state of one optimisation method (4007 All Cores, 4008 Per Die, 4009 Per Core). Only values
// travel through the file: the names come from the record the optimizer builds.
struct OptimizerStateRecord {
    int32_t id = 0;
    QString curveValueName;
    QString binaryIterationName;
    QString otherPropertiesName;
    QList<StateValueEntry> curveValues;
    QList<StateValueEntry> binaryIterationValues;
    QList<StatePropertyEntry> otherProperties;
};

// The automatic curve optimizer's store: "configEx.bin" and its backup "configExBkup.bin" in one folder, both
// holding the same document. A file is bound to the processor it was written on; one of another processor
// is deleted on first contact. Every write replaces the file in one step, so a crash mid-write leaves the
// old file whole. GUI thread only.
//
// The writes of one step of the optimizer go to disk as one: while a batch is open the main file's
// document is held here and every write changes it; flush() (before a Stress run starts, before a backup,
// and at the end of the batch) writes it once, made durable.
class CurveOptimizerAutomaticIOHandler {
public:
    static CurveOptimizerAutomaticIOHandler* getInstance();

    CurveOptimizerAutomaticIOHandler();
    virtual ~CurveOptimizerAutomaticIOHandler();
    CurveOptimizerAutomaticIOHandler(const CurveOptimizerAutomaticIOHandler&) = delete;
    CurveOptimizerAutomaticIOHandler& operator=(const CurveOptimizerAutomaticIOHandler&) = delete;

    // processorType: the text "ProcessorType" of a file must equal. scrambled: the state-file container
    // (the program always uses it); otherwise indented plain JSON.
    void setup(const QString& processorType, const QString& folder, const QString& appVersion,
        const bool& scrambled);

    QString filePath() const;
    QString backupFilePath() const;

    // The file exists, reads back and belongs to this processor. A file of another processor is deleted
    // (a main file takes a readable backup with it); an unreadable file is left alone.
    bool isFileValid();
    bool isBackupValid();
    // A valid backup exists and the main file records a mode.
    bool isModeStored();
    // "CpuCurveOptimizerMode" of a valid main file; 0 without one.
    int readMode();
    bool readSystemInStockMode();

    // Creates or replaces the main file with every record and the mode; "SystemInStockMode" false.
    bool writeFile(const QList<OptimizerStateRecord>& records, const int& mode);
    // Rewrite one header value of a valid main file.
    bool writeMode(const int& mode);
    bool writeSystemInStockMode(const bool& value);
    // Replaces the record's element of a valid main file; an id the file lacks is not added (false).
    bool writeData(const OptimizerStateRecord& record);
    // Fills the record's entry values from a valid main file; entries the file lacks keep theirs.
    bool readData(OptimizerStateRecord& record);

    // Replaces the backup with a copy of a readable main file (also a backup that no longer reads).
    bool createBackup();
    // Copies the backup over the main file; an unreadable main file is never overwritten.
    bool restoreFromBackup();
    // Deletes a valid backup; true when it did.
    bool removeBackupFile();
    void removeFileIfExists();
    // Deletes the backup whatever it holds.
    void removeBackupIfExists();

    // Opens a batch (batches nest); its end flushes.
    void beginBatch();
    void endBatch();
    // Writes what the open batch changed, if anything; true when nothing is left unwritten.
    bool flush();

    // A batch for the length of a scope.
    class Batch {
    public:
        explicit Batch(CurveOptimizerAutomaticIOHandler& store)
            : m_store(store)
        {
            m_store.beginBatch();
        }
        ~Batch() { m_store.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CurveOptimizerAutomaticIOHandler& m_store;
    };

private:
    enum class Read { Missing, Unreadable, Ok };
    Read readDocument(const QString& path, QJsonObject& document) const;
    bool writeDocument(const QString& path, const QJsonObject& document) const;
    enum class Check { Invalid, Valid, Foreign };
    // Foreign: the file belonged to another processor and has been deleted.
    Check checkFile(const QString& path, QJsonObject& document);
    // Reads a valid main file for a rewrite.
    bool readValidMain(QJsonObject& document);
    QJsonObject buildDocument(const QJsonObject& header) const;
    bool rewriteHeader(const QString& key, const QJsonValue& value);
    bool rewriteMain(const QJsonObject& current, const QJsonObject& header);
    // Writes the main file now, or holds the document until the batch's flush.
    bool writeMain(const QJsonObject& document);
    // Forgets the document held (the file was replaced or removed).
    void dropHeld();

    QString m_fileName;
    QString m_backupFileName;
    QString m_processorType;
    QString m_folder;
    QString m_appVersion;
    bool m_scrambled = false;
    int m_iBatchDepth = 0;
    // While a batch is open: the main file's document as the batch sees it, and whether it differs from
    // the file on disk.
    bool m_bHeld = false;
    bool m_bDirty = false;
    QJsonObject m_held;
};
