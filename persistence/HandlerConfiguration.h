#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <array>

// One value of a tuning area, as the handlers exchange it with profiles, the state files and the
// import/export tree. Plain data: this header must stay free of out-of-line code, because the handler
// interface includes it without linking the persistence library.
struct TuningRecord {
    qint32 iConfigID = 0;
    // Display name; not stored in any file. Import checks set it (for example to "NA").
    QString strName;
    // Number, bool, text, or a QVariantList for the list kinds 5 to 7.
    QVariant value;
    // Unit text; not stored in any file.
    QString strUnit;
    // The auxiliary integer: the component ID of the record's display group.
    qint32 iGroupConfigID = 0;
    // 1 integer, 2 double, 3 bool, 4 text; 5, 6 and 7 mark a list value.
    qint32 iValueKind = 0;
    // The only flag that files keep (the "1024" list); handlers use it for the manual state.
    bool bMarked = false;
    // Set by the import check when this processor supports the record.
    bool bSupported = false;
    // A view-state record (panel expanded, view choice) rather than a tuning value; the
    // import/export tree leaves it out.
    bool bViewState = false;
    // Set by the import check: why the record cannot be imported, or how its value will be brought into
    // the range of its control. Not stored in any file; the import tree shows it beside the value.
    QString strImportNote {};
    // Set by the import check beside bSupported: the record is taken, but only brings the page back to what
    // it was when the profile was saved (a switch this hardware has nothing to switch with, a value the
    // page keeps beside the one it writes). Apply writes nothing for it, so the import tree shows no row
    // that would promise a write. Not stored in any file.
    bool bQuiet = false;

    static bool isListKind(qint32 kind) { return kind >= 5 && kind <= 7; }
};

// A titled list of records: the title names the hardware ("CPU - " + processor name), the number is
// the producer's choice (a hardware type, an owner ID or a component ID).
struct TuningRecordGroup {
    QString strTitle;
    qint32 iGroupNumber = 0;
    QList<TuningRecord> listRecords;
};

// One handler's persisted section: its configuration ID (5000 cores, 4100 curve shaper, ...), four
// flag bytes and its record groups. Handlers fill it in exportTuningRecords/exportStateRecords and
// take it back in importTuningRecords/importStateRecords.
struct HandlerConfiguration {
    // Index of the flag byte that marks the section as supported for import.
    static constexpr int kSupportedFlag = 2;

    qint32 iConfigID = 0;
    std::array<bool, 4> flags {};
    QList<TuningRecordGroup> listGroups;
    // The view the section's values are judged in by an import check: that of the profile's card the
    // section belongs to (0 basic, 1 advanced), which is where the profile is loaded; -1: the page's own.
    // Not stored in any file.
    qint32 iView = -1;
    // During an import check: the profile's sections checked before this one, with their verdicts, so that
    // a check can judge its values with what an earlier section brings along (the Control Mode the import
    // leaves chosen, say). Null where a section is checked alone. Not stored in any file.
    const QList<HandlerConfiguration>* pProfileSections = nullptr;

    bool isSupported() const { return flags[kSupportedFlag]; }
    void setSupported(bool supported) { flags[kSupportedFlag] = supported; }
    // Whether the check judges in the advanced view, given the page's own.
    bool judgedAdvanced(bool pageAdvanced) const { return iView < 0 ? pageAdvanced : iView != 0; }
};

// The name the controller and the import/export tree use for the same section.
using ImportHardwareEntry = HandlerConfiguration;
