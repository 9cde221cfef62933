#pragma once

#include "HandlerConfiguration.h"
#include "ImportExportModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class HardwareData;
class QQmlApplicationEngine;
class SDKAccessor;
class SettingsAccess;

// Builds the tree of a profile's values for the import and export pop-up (hardware > group > value), follows
// the user's ticks in it and prunes the profile's sections to the ticked part. Owns the tree's nodes and the
// model that publishes them. GUI thread only.
class ImportExportHandler : public QObject {
    Q_OBJECT

public:
    // The program's, on the shared hardware accessor; made on first use, never destroyed.
    static ImportExportHandler* getInstance();

    // `sdk` describes stored values (null: values are shown raw); `settings` gives the clock unit (null:
    // MHz).
    ImportExportHandler(const SDKAccessor* sdk, SettingsAccess* settings);
    ~ImportExportHandler() override;

    ImportExportModel* model() const { return m_pModel; }
    void setSettings(SettingsAccess* settings) { m_pSettings = settings; }

    // Registers the model as the singleton "ImportExportModel".
    void initialize(QQmlApplicationEngine* engine);

    // Replaces the tree with the sections' values. `hardware` gives each hardware row its view mode by name;
    // on an import the sections' and records' supported flags show, on an export everything is supported.
    void buildImportExportTree(const QList<ImportHardwareEntry>& c_sets,
        const QList<HardwareData*>& c_hardware, const bool& c_bImport);
    // Prunes the sections in place to what is ticked: an unticked hardware row drops its sections, an
    // unticked group its records, and a section left without records goes.
    void getSelectedImportExportData(QList<ImportHardwareEntry>& sets) const;
    // What the ticks keep of one section of the tree's: whether it stays, and the settings of its first record
    // group they take out.
    struct Ticked {
        bool kept = true;
        QList<qint32> removed;
    };
    // The ticks' verdict on each of the sections, which getSelectedImportExportData carries out.
    QList<Ticked> tickedSections(const QList<ImportHardwareEntry>& c_sets) const;
    // Prunes sections in place by those verdicts (one for each section, in order): also the same file's
    // sections as the file holds them, which the tree never showed.
    static void pruneToTicks(QList<ImportHardwareEntry>& sets, const QList<Ticked>& c_ticked);
    // A chosen import file could not be read: the pop-up says so and offers no Import.
    void setImportFileError(const bool& c_bValue);
    // The imported file's description; an empty one keeps what the pop-up shows.
    void setFileDescription(const QString& c_strValue);

    // The rows a record gives in the tree: none for a view state, a record taken quietly or a value that
    // belongs to no page, one for a plain value or a list too long to show entry by entry, else one per
    // entry.
    static qsizetype rowsOf(const TuningRecord& c_record);
    // The values of checked sections that will not be taken, as the tree shows them struck through: the
    // records the check refused, and every record of a section it found unsupported.
    static QList<TuningRecord> refusedRecords(const QList<ImportHardwareEntry>& c_sets);
    // A refused value as the tree names it, with the check's reason: "Profile (XPRF): The value 7 is ...".
    static QString refusalText(const TuningRecord& c_record);

    // Empties the tree and every field of the pop-up.
    void clearImportExportData();
    // Empties the tree alone.
    void clearImportExportModel();

public slots:
    void handleQmlGroupDataSelectedChanged(
        QmlHardwareData* hwData, const int& c_iGroupConfigID, const bool& c_bValue);
    // Import/Export can be pressed exactly while some hardware row is ticked.
    void handlePopPrimaryButtonDisable();

private:
    // The rows of a record that gives some (rowsOf): one for a plain value, one per element of a list value,
    // one for a list too long to show entry by entry or refused whole.
    void appendRows(const TuningRecord& c_record, QmlGroupData* group, bool supported) const;
    QVariant plainValue(const TuningRecord& c_record, QString& unit) const;
    // The accessor's text for a value of a choice component, or the value itself.
    QVariant describedValue(qint32 id, const QVariant& c_value) const;
    // Lets go of the published nodes; they are deleted once control is back in the event loop, so a
    // delegate still holding one never reaches freed memory.
    void releaseTree();

    const SDKAccessor* m_pSdk;
    SettingsAccess* m_pSettings;
    ImportExportModel* m_pModel;
    QList<QmlHardwareData*> m_listNodes;
};
