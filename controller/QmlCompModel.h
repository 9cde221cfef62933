#pragma once

#include "QmlHardwareData.h"

#include <QList>
#include <QObject>
#include <QStringList>

// What the apply, exception and failure pop-ups show: the tree of changes and the pop-up flags. The QML
// singleton "QmlCompModel"; QmlCompModelHandler builds the tree and owns its nodes.
class QmlCompModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QmlHardwareData*> applyDataModel READ getApplyDataModel NOTIFY applyDataModelChanged)
    Q_PROPERTY(bool bException READ getBException NOTIFY bExceptionChanged)
    Q_PROPERTY(QStringList strlExceptions READ getStrlExceptions NOTIFY strlExceptionsChanged)
    // Some ticked group needs a restart.
    Q_PROPERTY(bool bRestartReq READ getBRestartReq WRITE setBRestartReq NOTIFY bRestartReqChanged)
    // Some hardware node is ticked.
    Q_PROPERTY(bool bIsPopUpPrimaryButtonEnabled READ getBIsPopUpPrimaryButtonEnabled NOTIFY
            bIsPopUpPrimaryButtonEnabledChanged)
    Q_PROPERTY(bool bShowAlertSymbol READ getBShowAlertSymbol NOTIFY bShowAlertSymbolChanged)
    Q_PROPERTY(bool bApplyPopupMaximized READ getBApplyPopupMaximized WRITE setBApplyPopupMaximized NOTIFY
            bApplyPopupMaximizedChanged)

public:
    QmlCompModel() = default;
    ~QmlCompModel() override = default;

    QList<QmlHardwareData*> getApplyDataModel() const { return m_applyDataModel; }
    bool getBException() const { return m_bException; }
    QStringList getStrlExceptions() const { return m_strlExceptions; }
    bool getBRestartReq() const { return m_bRestartReq; }
    bool getBIsPopUpPrimaryButtonEnabled() const { return m_bIsPopUpPrimaryButtonEnabled; }
    bool getBShowAlertSymbol() const { return m_bShowAlertSymbol; }
    bool getBApplyPopupMaximized() const { return m_bApplyPopupMaximized; }

    // Always publishes, so a pop-up re-reads the tree even when the same nodes come again.
    void setApplyDataModel(const QList<QmlHardwareData*>& c_listValue);
    // These emit only on a real change.
    void setBException(const bool& c_bValue);
    void setStrlExceptions(const QStringList& c_strlValue);
    void setBRestartReq(const bool& c_bValue);
    void setBIsPopUpPrimaryButtonEnabled(const bool& c_bValue);
    void setBShowAlertSymbol(const bool& c_bValue);
    void setBApplyPopupMaximized(const bool& c_bValue);

    // Not shown: the IDs of the ticked restart groups, and whether the processor and the memory nodes
    // were ticked when the selection was taken.
    QList<qint32> listRestartGroupIds;
    bool bCpuHardwareSelected = false;
    bool bRamHardwareSelected = false;

signals:
    void applyDataModelChanged();
    void showExceptionPopup();
    void showApplyPopup();
    void showFailureRestartPopUp();
    void bExceptionChanged();
    void strlExceptionsChanged();
    void bRestartReqChanged();
    void bIsPopUpPrimaryButtonEnabledChanged();
    void bShowAlertSymbolChanged();
    void bApplyPopupMaximizedChanged();
    // Emitted by QML.
    void applyButtonClicked();
    void applyAndTestButtonClicked();
    void clearApplyDataModel();

private:
    QList<QmlHardwareData*> m_applyDataModel;
    bool m_bException = false;
    QStringList m_strlExceptions;
    bool m_bRestartReq = false;
    bool m_bIsPopUpPrimaryButtonEnabled = false;
    bool m_bShowAlertSymbol = false;
    bool m_bApplyPopupMaximized = false;
};
