#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>

// One changed control on its way from a handler to the apply, failure and import pop-ups.
struct CompData {
    qint32 iConfigID = 0;
    QString strCompConfigName;
    // The change breaks a rule and must not be applied; strExceptionString says which.
    bool bException = false;
    QString strExceptionString;
    bool bApplyReq = false;
    // Takes effect only after a system restart.
    bool bRestartReq = false;
    // Display forms of the value in force and the chosen value.
    QVariant valCurrent;
    QVariant valSelected;
    QString strCompCurrentUnit;
    QString strCompSelectedUnit;
    bool bShowWarningSymbol = false;
    bool bShowAlertSymbol = false;
    QString strAlertString;
    // Display group the row belongs to (for example 7001, 8012); the pop-up trees group by it.
    qint32 iGroupConfigID = 0;
    // What the handler writes on apply; the layout is private to the handler that made the record.
    QVariant varValues;
    // The row is listed on every Apply while its mode is chosen (a value written together with the others),
    // and its value is the one in force: it keeps its place in the question, but is no change of the
    // person's, so it marks no card by itself.
    bool bListedWithoutChange = false;
};

// One handler's changes. iHandlerConfigID lets the handler find its own group again when the
// selection comes back for the apply; -1 means no handler claimed the group yet.
struct CompDataGroup {
    QString strHardwareName;
    qint32 iHandlerConfigID = -1;
    QList<CompData> listCompData;
};

// Whether a handler's changes hold anything the Apply question asks about: a change to apply, or one refused
// with the rule it breaks. Rows of neither kind only describe; with nothing else Apply has nothing to apply.
inline bool asksToApply(const CompDataGroup& c_group)
{
    return std::any_of(c_group.listCompData.cbegin(), c_group.listCompData.cend(),
        [](const CompData& c_row) { return c_row.bApplyReq || c_row.bException; });
}

// Whether a handler's changes hold a change the person made that Apply would write (or refuse): what marks
// the card they belong to.
inline bool holdsPersonsChange(const CompDataGroup& c_group)
{
    return std::any_of(c_group.listCompData.cbegin(), c_group.listCompData.cend(), [](const CompData& c_row) {
        return (c_row.bApplyReq || c_row.bException) && !c_row.bListedWithoutChange;
    });
}
