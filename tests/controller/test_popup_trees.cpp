// The pop-up content model and the apply/failure trees: how change groups become nodes, how ticks
// propagate, what the selection hands back for the apply, and that clearing never frees a listed node.

#include "ChangeRecords.h"
#include "HardwareData.h"
#include "PopUpDialogDataModel.h"
#include "QmlCompModelHandler.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using tmtest::changeGroup;
using tmtest::changeRow;

namespace {
const QString kCpu = QStringLiteral("CPU - Simulated 16-Core");
const QString kRam = QStringLiteral("RAM - 32 GB DDR5");

// Makes a card with just the fields the tree looks up by name. The tests expect type and index to
// turn up on the node, and the hardware id as its auxiliary index; -1 stands for a card given no
// id.
std::unique_ptr<HardwareData> card(int type, int index, const QString& name, int hardwareId = -1)
{
    auto data = std::make_unique<HardwareData>();
    data->setIType(type);
    data->setIIndex(index);
    data->setStrName(name);
    data->setIHardwareId(hardwareId);
    return data;
}

// Keeps the order of the groups in the node, so comparing with a list checks the order as well as
// the names.
QStringList groupNames(const QmlHardwareData* node)
{
    QStringList names;
    for (const QmlGroupData* group : node->getListQmlGroupData())
        names << group->getStrQmlGroupName();
    return names;
}

// Collects the config ids of one change group in their stored order, which shows which rows
// survived the selection.
QList<qint32> ids(const CompDataGroup& group)
{
    QList<qint32> out;
    for (const CompData& data : group.listCompData)
        out << data.iConfigID;
    return out;
}
} // namespace

// Each test starts with a processor card, a memory card and a new tree handler, feeds it change
// groups and reads back the nodes, the model flags and the selection. The handler is given raw
// card pointers, so the cards are made before it and go after it. Nodes are destroyed through
// deferred deletion, and no event loop runs between the steps here, so tests that check for
// destruction deliver those events themselves.
class TestPopupTrees : public QObject {
    Q_OBJECT

    std::unique_ptr<HardwareData> m_cpu;
    std::unique_ptr<HardwareData> m_ram;
    // Declared after the cards, so it is also destroyed before them if the fixture goes without a
    // cleanup.
    std::unique_ptr<QmlCompModelHandler> m_handler;
    // Usable only between init and cleanup, because the handler supplies the model and does not
    // exist outside that span.
    QmlCompModel* model() const { return m_handler->model(); }

    // The usual confirmation: the processor with a restart group (5001) and an immediate one (7001), the
    // memory with one immediate group (8012).
    QList<CompDataGroup> twoCards() const
    {
        // Three entries but two hardware names, so the tree gets two nodes while the selection
        // starts with three groups. In changeRow(5003, 5001, true) the first number is the
        // control, the second its display group and the flag asks for a restart.
        return { changeGroup(kCpu, 5000, { changeRow(5003, 5001, true), changeRow(5004, 5001, true) }),
            changeGroup(kCpu, 7000, { changeRow(7002, 7001) }),
            changeGroup(kRam, 8000, { changeRow(8020, 8012), changeRow(8021, 8012) }) };
    }
    // Finds a node by exact name, or returns null. The tests use the result without a check, so
    // they pass only names that are in the tree; the pointer goes stale once the tree is cleared
    // or rebuilt.
    QmlHardwareData* node(const QString& name) const
    {
        for (QmlHardwareData* candidate : model()->getApplyDataModel()) {
            if (candidate->getStrQmlHardwareDataName() == name)
                return candidate;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        // Replaces the cards of the previous test, which is possible because cleanup has already
        // dropped the handler that pointed to them.
        m_cpu = card(2, 1, kCpu);
        m_ram = card(4, 2, kRam, 7);
        m_handler = std::make_unique<QmlCompModelHandler>();
        m_handler->setHardwareList({ m_cpu.get(), m_ram.get() });
    }
    void cleanup()
    {
        // The handler goes first while the cards it points to still exist. Deletions still posted
        // are then carried out at once, so they cannot run in the middle of the next test.
        m_handler.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Covers the setters' rules: an empty or null argument leaves the content alone, and a signal
    // is sent only when a value really changes.
    void popUpModelKeepsItsContentAndSignalsOnlyOnChange()
    {
        PopUpDialogDataModel popUp;
        popUp.setListPopUpDialogButtons(
            { QStringLiteral("Manage Later"), QStringLiteral("Delete Profiles") });
        // An empty list does not wipe the buttons; the two set before must still be there.
        popUp.setListPopUpDialogButtons({});
        QCOMPARE(popUp.getListPopUpDialogButtons(),
            QStringList({ QStringLiteral("Manage Later"), QStringLiteral("Delete Profiles") }));

        QSignalSpy contentChanged(&popUp, &PopUpDialogDataModel::listPopUpDialogContentChanged);
        // Neither a null entry nor an empty list counts as a change, so the spy must stay at zero
        // until a real entry is appended.
        popUp.appendPopUpDialogContent(nullptr);
        popUp.setListPopUpDialogContent({});
        QCOMPARE(contentChanged.count(), 0);
        QObject entry;
        popUp.appendPopUpDialogContent(&entry);
        QCOMPARE(contentChanged.count(), 1);
        QCOMPARE(popUp.getListPopUpDialogContent(), QList<QObject*>({ &entry }));

        QSignalSpy selected(&popUp, &PopUpDialogDataModel::iPopUpDialogButtonSelectedChanged);
        QSignalSpy dontShow(&popUp, &PopUpDialogDataModel::bPopUpDialogDontShowFlagChanged);
        // Of the two writes of 1 only the first changes the value. The flag starts out false, so
        // writing false is silent and only true is signalled, giving one signal for each spy.
        popUp.setIPopUpDialogButtonSelected(1);
        popUp.setIPopUpDialogButtonSelected(1);
        popUp.setBPopUpDialogDontShowFlag(false);
        popUp.setBPopUpDialogDontShowFlag(true);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(dontShow.count(), 1);
        // QML writes both through their properties.
        QVERIFY(popUp.setProperty("iPopUpDialogButtonSelected", 0));
        QCOMPARE(selected.count(), 2);
    }

    // Follows three change groups into two nodes and checks where each node's type, indexes, ticks
    // and restart state come from.
    void treeHasOneNodePerHardwareAndOneGroupPerDisplayGroup()
    {
        QSignalSpy applyShown(model(), &QmlCompModel::showApplyPopup);
        // The return value says that there is something to show, and the signal that opens the
        // pop-up must come exactly once.
        QVERIFY(m_handler->buildApplyDataModel(twoCards()));
        QCOMPARE(applyShown.count(), 1);

        const QList<QmlHardwareData*> nodes = model()->getApplyDataModel();
        QCOMPARE(nodes.size(), 2);
        QmlHardwareData* cpu = nodes.at(0);
        QCOMPARE(cpu->getStrQmlHardwareDataName(), kCpu);
        // The second handler's changes under the same name join the processor node.
        QCOMPARE(
            groupNames(cpu), QStringList({ QStringLiteral("Cores"), QStringLiteral("Additional Controls") }));
        // Controls 5003 and 5004 share display group 5001, so they become two rows of one group
        // rather than two groups.
        QCOMPARE(cpu->getListQmlGroupData().at(0)->getListQmlCompData().size(), 2);
        QCOMPARE(groupNames(nodes.at(1)), QStringList({ QStringLiteral("Clock Control") }));
        // Type and indexes come from the card of the same name.
        QCOMPARE(cpu->getIHardwareType(), 2);
        QCOMPARE(nodes.at(1)->getIHardwareType(), 4);
        QCOMPARE(nodes.at(1)->getIHardwareIndex(), 2);
        // The 7 is the hardware id given to the memory card in init; the index 2 above comes from
        // the same card.
        QCOMPARE(nodes.at(1)->getIHardwareAuxIndex(), 7);
        // A new tree begins fully ticked, so no node may look partial.
        for (const QmlHardwareData* node : nodes) {
            QVERIFY(node->getBQmlHardwareDataSelected());
            QVERIFY(!node->getBShowPartialHardwareSelected());
            for (const QmlGroupData* group : node->getListQmlGroupData()) {
                QVERIFY(group->getBQmlGroupDataSelected());
                QVERIFY(!group->getBIsQmlGroupSelectionVisible());
            }
        }
        QVERIFY(model()->getBRestartReq());
        QVERIFY(model()->getBIsPopUpPrimaryButtonEnabled());
        // Only 5001 has rows that ask for a restart. It is listed once although both its rows
        // carry the flag; 7001 and 8012 stay out.
        QCOMPARE(model()->listRestartGroupIds, QList<qint32>({ 5001 }));

        // The first row is control 5003; the change records give it current value 1 and selected
        // value 2, and the node must keep the two apart.
        const QmlCompData* row = cpu->getListQmlGroupData().at(0)->getListQmlCompData().at(0);
        QCOMPARE(row->getStrQmlCompName(), QStringLiteral("Control 5003"));
        QCOMPARE(row->getValQmlCompDataCurrent(), QVariant(1));
        QCOMPARE(row->getValQmlCompDataSelected(), QVariant(2));
        QVERIFY(row->getBQmlCompDataRestartReq());
        QVERIFY(!row->getBIsQmlCompSupported());
    }

    // A change whose name matches no card and whose group id has no title is still shown rather
    // than dropped: the type and index fall back to 0 and the group name is empty.
    void unknownHardwareAndGroupStillGetNodes()
    {
        QVERIFY(m_handler->buildApplyDataModel(
            { changeGroup(QStringLiteral("GPU - Other"), 6000, { changeRow(6002, 999999) }) }));
        const QmlHardwareData* other = model()->getApplyDataModel().at(0);
        QCOMPARE(other->getIHardwareType(), 0);
        QCOMPARE(other->getIHardwareIndex(), 0);
        QCOMPARE(groupNames(other), QStringList({ QString() }));

        // A node of no known type never sets the processor or memory flag.
        m_handler->getSelectedTuningData();
        // The two flags are worked out as a side effect of asking for the selection, which is why
        // the call comes before this check even though its result is not used.
        QVERIFY(!model()->bCpuHardwareSelected && !model()->bRamHardwareSelected);
    }

    // One row with an exception among otherwise valid changes is enough to open the exception
    // pop-up instead of the apply pop-up.
    void exceptionWinsOverApply()
    {
        CompData broken = changeRow(3005, 3001);
        broken.bException = true;
        broken.strExceptionString = QStringLiteral("PPT must not be below TDC");
        QSignalSpy exceptionShown(model(), &QmlCompModel::showExceptionPopup);
        QSignalSpy applyShown(model(), &QmlCompModel::showApplyPopup);

        // The entry at index 2 of twoCards is the memory's, so one node has an exception and the
        // other has none. The build still returns true, because a pop-up is shown.
        QVERIFY(m_handler->buildApplyDataModel(
            { changeGroup(kCpu, 3000, { changeRow(3004, 3001), broken }), twoCards().at(2) }));
        QCOMPARE(exceptionShown.count(), 1);
        QCOMPARE(applyShown.count(), 0);
        QVERIFY(model()->getBException());
        QCOMPARE(model()->getStrlExceptions(), QStringList({ QStringLiteral("PPT must not be below TDC") }));
        // The exception flag belongs to the node that holds the broken row and must not spread to
        // the other hardware.
        QVERIFY(node(kCpu)->getBQmlHardwareDataException());
        QVERIFY(!node(kRam)->getBQmlHardwareDataException());
    }

    // A row that is not marked for applying does not count. With no other row the build returns
    // false and the pop-up signal is not sent.
    void nothingToApplyShowsNoPopUp()
    {
        CompData shownOnly = changeRow(7002, 7001);
        shownOnly.bApplyReq = false;
        QSignalSpy applyShown(model(), &QmlCompModel::showApplyPopup);
        QVERIFY(!m_handler->buildApplyDataModel({ changeGroup(kCpu, 7000, { shownOnly }) }));
        QCOMPARE(applyShown.count(), 0);
    }

    // Unticking a node must reach its groups, the restart state and the selection together.
    void untickingTheProcessorDropsItsChangesAndTheRestart()
    {
        m_handler->buildApplyDataModel(twoCards());
        QSignalSpy restartChanged(model(), &QmlCompModel::bRestartReqChanged);
        node(kCpu)->setBQmlHardwareDataSelected(false);

        QVERIFY(!model()->getBRestartReq());
        // Two groups are unticked by the one call, but the restart state changes only once, so one
        // signal is expected.
        QCOMPARE(restartChanged.count(), 1);
        // The memory is still ticked, which is enough to keep the button usable.
        QVERIFY(model()->getBIsPopUpPrimaryButtonEnabled());
        for (const QmlGroupData* group : node(kCpu)->getListQmlGroupData())
            QVERIFY(!group->getBQmlGroupDataSelected());
        // Partial means that some but not all groups are ticked; with none ticked the node is
        // simply off.
        QVERIFY(!node(kCpu)->getBShowPartialHardwareSelected());

        // Both processor entries leave the three-entry selection and only the memory entry
        // remains. The call also updates the two hardware flags checked below.
        QList<CompDataGroup>& selection = m_handler->getSelectedTuningData();
        QCOMPARE(selection.size(), 1);
        QCOMPARE(selection.at(0).strHardwareName, kRam);
        QVERIFY(!model()->bCpuHardwareSelected);
        QVERIFY(model()->bRamHardwareSelected);
        QVERIFY(!m_handler->isRestartRequired());
    }

    // The button is enabled while at least one node is ticked; with both off the selection is
    // empty too, and ticking one node again is enough to enable it.
    void primaryButtonFollowsTheHardwareTicks()
    {
        m_handler->buildApplyDataModel(twoCards());
        node(kCpu)->setBQmlHardwareDataSelected(false);
        node(kRam)->setBQmlHardwareDataSelected(false);
        QVERIFY(!model()->getBIsPopUpPrimaryButtonEnabled());
        QVERIFY(m_handler->getSelectedTuningData().isEmpty());
        node(kRam)->setBQmlHardwareDataSelected(true);
        QVERIFY(model()->getBIsPopUpPrimaryButtonEnabled());
    }

    // Walks one node through all of its tick states: both groups, one, none, one again and both
    // again.
    void groupTicksMarkTheNodePartial()
    {
        m_handler->buildApplyDataModel(twoCards());
        QmlHardwareData* cpu = node(kCpu);
        QmlGroupData* cores = cpu->findGroup(5001);
        QmlGroupData* additional = cpu->findGroup(7001);

        // With 5001 off and 7001 still on, the node stays ticked but is partial, and the restart
        // goes because 5001 was the only restart group.
        cores->setBQmlGroupDataSelected(false);
        QVERIFY(cpu->getBQmlHardwareDataSelected());
        QVERIFY(cpu->getBShowPartialHardwareSelected());
        QVERIFY(!model()->getBRestartReq());
        // The unticked group's entries leave the selection; the ticked group's stay.
        const QList<CompDataGroup> selection = m_handler->getSelectedTuningData();
        // Three entries less the one of 5001 leaves two; the first is now the processor's second
        // entry, with control 7002.
        QCOMPARE(selection.size(), 2);
        QCOMPARE(ids(selection.at(0)), QList<qint32>({ 7002 }));
        QVERIFY(model()->bCpuHardwareSelected);

        // Unticking the last ticked group switches the node itself off, and an unticked node is
        // not partial.
        additional->setBQmlGroupDataSelected(false);
        QVERIFY(!cpu->getBQmlHardwareDataSelected());
        QVERIFY(!cpu->getBShowPartialHardwareSelected());

        // Ticking the node again takes every group, the restart group too.
        additional->setBQmlGroupDataSelected(true);
        QVERIFY(cpu->getBShowPartialHardwareSelected());
        cpu->setBQmlHardwareDataSelected(true);
        QVERIFY(cores->getBQmlGroupDataSelected());
        QVERIFY(!cpu->getBShowPartialHardwareSelected());
        QVERIFY(model()->getBRestartReq());

        // Repeating a notification changes nothing.
        m_handler->handleQmlGroupDataSelectedChanged(cpu, 5001, true);
        // Group 5001 is already ticked, so a second notification must not list its id twice; the
        // count stays at two for 5001 and 7001.
        QCOMPARE(cpu->listSelectedGroupIds().size(), 2);
        QVERIFY(!cpu->getBShowPartialHardwareSelected());
    }

    // Both entries share display group 7001, and only the later one asks for a restart. The group
    // must be promoted when that row joins it, not judged by its first row alone.
    void groupThatLaterNeedsARestartBecomesARestartGroup()
    {
        m_handler->buildApplyDataModel({ changeGroup(kCpu, 7000, { changeRow(7002, 7001) }),
            changeGroup(kCpu, 7100, { changeRow(7004, 7001, true) }) });
        QVERIFY(model()->getBRestartReq());
        QCOMPARE(model()->listRestartGroupIds, QList<qint32>({ 7001 }));
        node(kCpu)->setBQmlHardwareDataSelected(false);
        // Unticking the node takes 7001 off the restart list again, which shows that the promoted
        // group is tracked like one that needed a restart from the start.
        QVERIFY(!model()->getBRestartReq());
        QVERIFY(model()->listRestartGroupIds.isEmpty());
    }

    // Only the selection's copy of the name is altered, after the nodes are built, so this checks
    // the match made when the selection is filtered.
    void selectionMatchesNamesIgnoringCase()
    {
        QList<CompDataGroup> groups = twoCards();
        QVERIFY(m_handler->buildApplyDataModel(groups));
        // A handler that spelt the title differently still finds its node at apply time.
        m_handler->getSelectedTuningData()[2].strHardwareName = kRam.toUpper();
        node(kRam)->setBQmlHardwareDataSelected(false);
        // If the match were case-sensitive, the entry with the upper-case name would miss its
        // unticked node and stay; two entries show that it was found and removed.
        const QList<CompDataGroup> selection = m_handler->getSelectedTuningData();
        QCOMPARE(selection.size(), 2);
        QVERIFY(!model()->bRamHardwareSelected);
        QVERIFY(model()->bCpuHardwareSelected);
    }

    // Changes left in the selection after an apply are shown again as a new tree, which must not
    // bring back what the user had unticked.
    void failureTreeListsWhatIsLeftAndKeepsTheRestartChoice()
    {
        m_handler->buildApplyDataModel(twoCards());
        // The user leaves out the restart group; the processor's immediate change then fails to write.
        node(kCpu)->findGroup(5001)->setBQmlGroupDataSelected(false);
        // This is a reference to the handler's own list, so removing an entry here changes what
        // the failure tree is built from. Of the two entries left, the memory's goes, as if it had
        // been applied.
        QList<CompDataGroup>& selection = m_handler->getSelectedTuningData();
        QCOMPARE(selection.size(), 2);
        selection.removeLast();
        QVERIFY(!m_handler->isRestartRequired());
        // A guarded pointer turns null when its object is destroyed, so it can show later that the
        // old node is gone.
        QPointer<QmlHardwareData> confirmation = node(kCpu);

        QSignalSpy published(model(), &QmlCompModel::applyDataModelChanged);
        m_handler->buildFailureDataModel();
        // Replacing the tree must be announced once; a separate signal for an emptied tree in
        // between would raise the count to two.
        QCOMPARE(published.count(), 1);
        const QList<QmlHardwareData*> nodes = model()->getApplyDataModel();
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(groupNames(nodes.at(0)), QStringList({ QStringLiteral("Additional Controls") }));
        QVERIFY(!model()->getBRestartReq());
        // The old nodes are only scheduled for deletion by the rebuild, so the event has to be
        // delivered before the pointer can be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(confirmation.isNull());
    }

    // The restart group stayed ticked, so the need for a restart must outlast its entry.
    void failureTreeKeepsAPendingRestart()
    {
        m_handler->buildApplyDataModel(twoCards());
        QList<CompDataGroup>& selection = m_handler->getSelectedTuningData();
        // Writes through the reference, leaving one memory change without a restart flag. The
        // restart reported below can therefore come only from the earlier choice, not from the
        // rows that are left.
        selection = { changeGroup(kRam, 8000, { changeRow(8020, 8012) }) };
        m_handler->buildFailureDataModel();
        QVERIFY(m_handler->isRestartRequired());
        QCOMPARE(model()->getApplyDataModel().size(), 1);
    }

    // Checks the order of a clear: the model is emptied, the change is announced, and only later
    // are the nodes destroyed. Bindings that react to the signal may still touch the old nodes, so
    // destroying them earlier would leave such bindings with dead objects.
    void clearingPublishesAnEmptyTreeBeforeTheNodesGo()
    {
        m_handler->buildApplyDataModel(twoCards());
        QList<QPointer<QmlHardwareData>> nodes;
        for (QmlHardwareData* node : model()->getApplyDataModel())
            nodes << node;
        QPointer<QmlCompData> row = nodes.at(0)->getListQmlGroupData().at(0)->getListQmlCompData().at(0);

        bool aliveWhenPublished = false;
        // The slot runs inside the clear itself and records the state at the moment of the signal;
        // by the time the emit returns, the order could no longer be seen.
        const QMetaObject::Connection watch
            = connect(model(), &QmlCompModel::applyDataModelChanged, this, [&] {
                  aliveWhenPublished
                      = model()->getApplyDataModel().isEmpty() && !nodes.at(0).isNull() && !row.isNull();
              });
        emit model()->clearApplyDataModel();
        // The lambda holds references to locals of this test, so it must not be called by a later
        // signal after they are gone.
        disconnect(watch);
        QVERIFY(aliveWhenPublished);
        QVERIFY(model()->getApplyDataModel().isEmpty());
        // A delegate still bound to a node can read it until the event loop runs again.
        QCOMPARE(row->getStrQmlCompName(), QStringLiteral("Control 5003"));
        QVERIFY(!model()->getBRestartReq());
        QVERIFY(model()->getBIsPopUpPrimaryButtonEnabled());

        // Delivers the scheduled deletions. The row has to go together with its node, since
        // nothing in the test deletes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(nodes.at(0).isNull() && nodes.at(1).isNull() && row.isNull());
    }

    // The row raises both the exception and the alert flag, so the clear has something to reset in
    // each.
    void clearResetsEveryFlag()
    {
        CompData broken = changeRow(3005, 3001);
        broken.bException = true;
        broken.bShowAlertSymbol = true;
        m_handler->buildApplyDataModel({ changeGroup(kCpu, 3000, { broken }) });
        // Asked for so that the hardware flags are worked out before the clear; otherwise the
        // check on the processor flag would not follow any computation.
        m_handler->getSelectedTuningData();
        m_handler->handleClearApplyDataModel();
        QVERIFY(!model()->getBException());
        QVERIFY(model()->getStrlExceptions().isEmpty());
        QVERIFY(!model()->getBShowAlertSymbol());
        QVERIFY(!model()->bCpuHardwareSelected);
        QVERIFY(model()->listRestartGroupIds.isEmpty());
    }

    // These nodes have no tree handler behind them, so what is tested is the behaviour of the node
    // classes alone.
    void nodesBuiltByHandFollowTheirGroups()
    {
        // Another producer (the memory profile pop-up) builds a tree with the public appenders.
        auto hardware = std::make_unique<QmlHardwareData>();
        QVERIFY(hardware->getStrQmlHardwareDataName().isEmpty() && hardware->getListQmlGroupData().isEmpty());
        auto* group = new QmlGroupData;
        auto* row = new QmlCompData;
        QVERIFY(!row->getValQmlCompDataCurrent().isValid() && row->getStrQmlCompWarningMessage().isEmpty());
        row->setStrQmlCompWarningMessage(QStringLiteral("Above the module's rating"));
        group->appendQmlCompData(row);
        // A null row is ignored, as is a null group below, so both counts stay at one.
        group->appendQmlCompData(nullptr);
        hardware->appendQmlGroupData(group);
        hardware->appendQmlGroupData(nullptr);
        QCOMPARE(hardware->getListQmlGroupData().size(), 1);
        QCOMPARE(group->getListQmlCompData().size(), 1);

        QSignalSpy groupTicked(group, &QmlGroupData::notifyGroupDataSelectedChanged);
        QSignalSpy restartTicked(group, &QmlGroupData::notifyRestartGroupDataSelectedChanged);
        // The tick passes from the hardware node down to its group. The group needs no restart, so
        // only the ordinary signal is sent and the restart signal stays silent.
        hardware->setBQmlHardwareDataSelected(true);
        QCOMPARE(groupTicked.count(), 1);
        QCOMPARE(restartTicked.count(), 0);
        // The id names the group that is to be left alone: given its own id the group keeps its
        // tick, and given any other id, here its own plus one, it takes the new state.
        group->selectOrDeSelectBQmlGroupData(group->getIGroupConfigID(), false);
        QVERIFY(group->getBQmlGroupDataSelected());
        group->selectOrDeSelectBQmlGroupData(group->getIGroupConfigID() + 1, false);
        QVERIFY(!group->getBQmlGroupDataSelected());
    }
};

// The pop-up objects are plain models and no window is opened, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPopupTrees)
#include "test_popup_trees.moc"
