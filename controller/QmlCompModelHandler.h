#pragma once

#include "CompData.h"
#include "QmlCompModel.h"

#include <QList>
#include <QObject>

class HardwareData;
class QQmlApplicationEngine;

// Builds the apply and failure trees from the handlers' change groups, follows the user's ticks in them
// and hands the ticked part back for the apply. Owns every hardware node it built (and through them their
// groups and rows) and the model that publishes them.
class QmlCompModelHandler : public QObject {
    Q_OBJECT

public:
    // The program's tree builder, made on first use; never destroyed.
    static QmlCompModelHandler* getInstance();

    QmlCompModelHandler();
    ~QmlCompModelHandler() override;

    QmlCompModel* model() const { return m_pModel; }

    // Registers the node types and the model as the singleton "QmlCompModel", and relays the model's
    // two apply requests as this object's signals. Returns 0.
    int initialize(QQmlApplicationEngine* engine);
    // The hardware cards: a new hardware node takes its type and indexes from the card of its name.
    void setHardwareList(const QList<HardwareData*>& c_listHardware);

    // Publishes the tree of the groups (each with at least one entry) and asks for the exception pop-up
    // when an entry breaks a rule, else for the apply pop-up when some entry is to be applied. Returns
    // whether a pop-up was asked for.
    bool buildApplyDataModel(const QList<CompDataGroup>& c_listGroups);
    // The groups of the last confirmation pruned to what is ticked; also sets the model's processor and
    // memory flags. The handlers' applyTuning remove what they wrote from it.
    QList<CompDataGroup>& getSelectedTuningData();
    bool isRestartRequired() const;
    QList<QmlHardwareData*> getApplyDataModel() const;
    // Publishes a tree of what is left of the selection: the changes that could not be written.
    void buildFailureDataModel();
    void requestFailureRestartPopUp();

    // Adds one change group to a list of hardware nodes: to the node of its name, or to a new one.
    void createQmlHardwareData(const CompDataGroup& c_group, QList<QmlHardwareData*>& target);

signals:
    void applyButtonClicked();
    void applyAndTestButtonClicked();

public slots:
    // Empties the tree and resets the pop-up flags.
    void handleClearApplyDataModel();
    void handleQmlGroupDataSelectedChanged(
        QmlHardwareData* hwData, const int& c_iGroupConfigID, const bool& c_bValue);
    void handleRestartGroupDataSelectedChanged(const int& c_iGroupConfigID, const bool& c_bValue);
    void handlePopUpPrimaryButtonEnableDisable();

private:
    // Publishes `nodes` and lets go of the nodes shown before. They are deleted only once control is back
    // in the event loop, so a delegate or a walk still holding one never reaches freed memory.
    void replaceTree(const QList<QmlHardwareData*>& c_nodes);

    QmlCompModel* m_pModel;
    QList<HardwareData*> m_listHardwareData;
    QList<QmlHardwareData*> m_listQmlHardwareData;
    QList<CompDataGroup> m_listCompDataGroup;
};
