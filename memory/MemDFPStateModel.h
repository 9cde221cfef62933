#pragma once

#include "hwplat/HwplatRecords.h"

#include <QList>
#include <QObject>
#include <QString>

class MemoryModelOwner;
class SDKAccessor;

// One cell of the data-fabric P-state table. Type 0 is a label (header cells, the P-state name), 1 the
// residency drawn as a bar of dProgressPercentage, 2 a value. strVal may be rich text (a grey unit).
class DFPStateCompDetails : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString strVal READ getStrVal WRITE setStrVal NOTIFY strValChanged)
    Q_PROPERTY(int iCellType READ getICellType CONSTANT)
    Q_PROPERTY(double dProgressPercentage READ getDProgressPercentage NOTIFY dProgressPercentageChanged)

public:
    explicit DFPStateCompDetails(QObject* parent = nullptr);
    // A copy of the other cell's text, type and percentage, without a parent.
    DFPStateCompDetails(const DFPStateCompDetails& other);
    ~DFPStateCompDetails() override;

    QString getStrVal() const { return m_strVal; }
    int getICellType() const { return m_iCellType; }
    double getDProgressPercentage() const { return m_dProgressPercentage; }

    void setStrVal(const QString& c_strValue);
    // Always notifies.
    void setDProgressPercentage(const double& c_dValue);
    void setICellType(const int& c_iValue) { m_iCellType = c_iValue; }
    // The three values of another cell, without a signal.
    void takeValues(const DFPStateCompDetails& other);

signals:
    void strValChanged();
    void dProgressPercentageChanged();

private:
    QString m_strVal;
    int m_iCellType = 0;
    double m_dProgressPercentage = 0.0;
};

// One row of the table: six cells, see MemDFPStateModel. A row frees only the cells it made itself and
// did not hand to a table.
class MemDFPStateRow : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DFPStateCompDetails*> listDFPStateCompDetails READ getListDFPStateCompDetails NOTIFY
            listDFPStateCompDetailsChanged)

public:
    explicit MemDFPStateRow(QObject* parent = nullptr);
    // Shares the other row's cells.
    MemDFPStateRow(const MemDFPStateRow& other);
    ~MemDFPStateRow() override;

    QList<DFPStateCompDetails*> getListDFPStateCompDetails() const { return m_listDFPStateCompDetails; }
    void setListDFPStateCompDetails(const QList<DFPStateCompDetails*>& c_listCells);

    // Puts a copy of the cell at the index, growing the list with empty entries; an existing cell takes
    // the values without a signal.
    void setCell(const DFPStateCompDetails& c_cell, const int& c_iIndex);
    // Fills the six cells from one P-state record; `number` names the P-state ("P0", "P1", ...).
    void updateCells(const DfPStateEntry& c_record, const int& c_iNumber, const bool& c_bMts);

signals:
    void listDFPStateCompDetailsChanged();

private:
    // The cell at the index, made (with the type of its column) where the list has none.
    DFPStateCompDetails* cellAt(int index, int type);

    QList<DFPStateCompDetails*> m_listDFPStateCompDetails;
};

// The read-only table of the data fabric's P-states: row 0 the header, row k + 1 P-state k with its
// residency, fabric, U and memory clocks and SOC voltage. A P-state the hardware reports without a fabric
// clock has no row; its place in the list stays empty (null), which the page skips.
class MemDFPStateModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool bIsDFPStateDashboardExpanded READ getBIsDFPStateDashboardExpanded WRITE
            setBIsDFPStateDashboardExpanded NOTIFY bIsDFPStateDashboardExpandedChanged)
    Q_PROPERTY(bool bDFPStateVisible READ getBDFPStateVisible CONSTANT)
    Q_PROPERTY(QString strDFPStateTitle READ getStrDFPStateTitle CONSTANT)
    Q_PROPERTY(QList<MemDFPStateRow*> listAllDFPStateComp READ getListAllDFPStateComp NOTIFY
            listAllDFPStateCompChanged)

public:
    MemDFPStateModel(MemoryModelOwner* owner, SDKAccessor* accessor, QObject* parent = nullptr);
    // Takes the flags, the title, the rows and the owner, not the configuration ID.
    MemDFPStateModel(const MemDFPStateModel& other);
    ~MemDFPStateModel() override;

    bool getBIsDFPStateDashboardExpanded() const { return m_bIsDFPStateDashboardExpanded; }
    bool getBDFPStateVisible() const { return m_bDFPStateVisible; }
    QString getStrDFPStateTitle() const { return m_strDFPStateTitle; }
    QList<MemDFPStateRow*> getListAllDFPStateComp() const { return m_listAllDFPStateComp; }
    int getIConfigID() const { return m_iConfigID; }

    // Stores the ID and takes the title from the label table.
    void setConfigID(const int& c_iConfigID);
    void setStrDFPStateTitle(const QString& c_strValue) { m_strDFPStateTitle = c_strValue; }
    void setBDFPStateVisible(const bool& c_bValue) { m_bDFPStateVisible = c_bValue; }
    // A change is saved by the owner as the dashboard state of the table (key 1021).
    void setBIsDFPStateDashboardExpanded(const bool& c_bValue);

    // The row at the index takes the other row's cells; where there is none, a new row is made there.
    void setRow(const MemDFPStateRow& c_row, const int& c_iIndex);
    // Shows one P-state record in the row at the index; a record without a fabric clock changes nothing.
    void updateRow(const DfPStateEntry& c_record, const int& c_iIndex);
    // Whether the hardware reports at least one P-state (ID 8003).
    bool hasDFPStateData() const;

signals:
    void bIsDFPStateDashboardExpandedChanged();
    void listAllDFPStateCompChanged();
    void notifyMemoryControlExpandedChanged(QString c_strKeyName, bool c_bValue);

private:
    // The row at the index, made (and announced) where the list has none.
    MemDFPStateRow* rowAt(int index);
    void adoptCells(MemDFPStateRow* row);

    bool m_bIsDFPStateDashboardExpanded = false;
    bool m_bDFPStateVisible = false;
    QString m_strDFPStateTitle;
    QList<MemDFPStateRow*> m_listAllDFPStateComp;
    int m_iConfigID = 0;
    MemoryModelOwner* m_owner = nullptr;
    SDKAccessor* m_accessor = nullptr;
};
