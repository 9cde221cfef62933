#pragma once

#include "QmlHardwareData.h"

#include <QList>
#include <QObject>
#include <QString>

class ImportExportHandler;

// What the import and export pop-up shows: the chosen file or folder, the profile's description, the tree of
// the profile's values with their ticks, and whether the Import/Export button may be pressed. The QML
// singleton "ImportExportModel"; ImportExportHandler builds the tree and owns its nodes.
class ImportExportModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strFileLocation READ getStrFileLocation WRITE setStrFileLocation NOTIFY
            strFileLocationChanged)
    Q_PROPERTY(QString strFileDescription READ getStrFileDescription WRITE setStrFileDescription NOTIFY
            strFileDescriptionChanged)
    Q_PROPERTY(QList<QmlHardwareData*> importExportHardwareModel READ getImportExportHardwareModel NOTIFY
            importExportHardwareModelChanged)
    Q_PROPERTY(bool bIsPopUpPrimaryButtonEnabled READ getBIsPopUpPrimaryButtonEnabled WRITE
            setBIsPopUpPrimaryButtonEnabled NOTIFY bIsPopUpPrimaryButtonEnabledChanged)
    Q_PROPERTY(bool bIsImportFileError READ getBIsImportFileError NOTIFY bIsImportFileErrorChanged)

public:
    explicit ImportExportModel(ImportExportHandler* handler);
    ~ImportExportModel() override = default;

    QString getStrFileLocation() const { return m_strFileLocation; }
    QString getStrFileDescription() const { return m_strFileDescription; }
    QList<QmlHardwareData*> getImportExportHardwareModel() const { return m_importExportHardwareModel; }
    bool getBIsPopUpPrimaryButtonEnabled() const { return m_bIsPopUpPrimaryButtonEnabled; }
    bool getBIsImportFileError() const { return m_bIsImportFileError; }

    // These emit only on a real change.
    void setStrFileLocation(const QString& c_strValue);
    void setStrFileDescription(const QString& c_strValue);
    void setBIsPopUpPrimaryButtonEnabled(const bool& c_bValue);
    void setBIsImportFileError(const bool& c_bValue);
    // An empty list is ignored; any other list is published, also the same nodes again.
    void setImportExportHardwareModel(const QList<QmlHardwareData*>& c_listValue);
    // Empties the published tree; the nodes belong to the handler.
    void clearImportExportHardwareModel();

    // The pop-up closed: the tree and every field go back to empty.
    Q_INVOKABLE void clearImportExportData();
    // Another import file was chosen: only the tree goes, the fields stay.
    Q_INVOKABLE void clearImportExportModel();

signals:
    void strFileLocationChanged();
    void strFileDescriptionChanged();
    void importExportHardwareModelChanged();
    void bIsPopUpPrimaryButtonEnabledChanged();
    void bIsImportFileErrorChanged();

private:
    ImportExportHandler* m_pHandler;
    QString m_strFileLocation;
    QString m_strFileDescription;
    QList<QmlHardwareData*> m_importExportHardwareModel;
    bool m_bIsPopUpPrimaryButtonEnabled = false;
    bool m_bIsImportFileError = false;
};
