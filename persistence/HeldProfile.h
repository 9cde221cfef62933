#pragma once

#include "HandlerConfiguration.h"

#include <QList>
#include <QString>

#include <functional>
#include <set>
#include <tuple>

// A profile as the page took it from its file: the file's sections as the file holds them, the page's own
// sections right after it took them, and which of the file's records the page could not take (a list made for
// more or fewer CCDs than are active, a value of a control this machine lacks or one it cannot place). A page
// shows of a profile only what it takes, and the file may hold records the page never shows (of a view the
// page is not in, of hardware it lacks), or a list of which the page shows only the first entries (the rest
// are for CCDs not active now). Whatever writes the profile again (Save, Apply, a reset of one card, an
// export) writes the page's values, but where the page could not take a record and the person left its value
// as it was, and where the page never showed one or a list's entries, the record or the entries as the file
// holds them: no operation changes or drops a record of the profile the person did not change. A value the
// page took, brought into its range, is the page's, as the import tree said it would be. Records are matched
// by section and setting (and by their place among repeats of the same one).
class HeldProfile {
public:
    // A record: its section's ID and place among sections of that ID, its setting and place among the
    // section's records of that setting.
    using RecordKey = std::tuple<qint32, int, qint32, int>;

    HeldProfile() = default;
    // `stored`: the file's sections as it holds them; a setting or a section it gives many times is held once,
    // the first, as every reader takes it. `page`: the page's sections right after it took them. `refused`:
    // the records of the file the page could not take (refusedIn).
    HeldProfile(const QString& name, QList<HandlerConfiguration> stored, QList<HandlerConfiguration> page,
        std::set<RecordKey> refused = {});
    // The records the import check refused, in sections as the check left them.
    static std::set<RecordKey> refusedIn(const QList<HandlerConfiguration>& checked);

    // Whether this is the profile of that name (ignoring case); nothing is held under an empty name.
    bool holds(const QString& name) const;
    QString name() const { return m_strName; }
    void rename(const QString& name) { m_strName = name; }
    void clear();

    // The sections to write for the page's sections as they are now (Save, Apply, an export): the page's
    // records, each one of a value the page could not take and the person left as it was at the read replaced
    // by the file's record of it; then the file's records the page has never shown, and its sections the page
    // has never shown, as the file holds them.
    QList<HandlerConfiguration> merged(const QList<HandlerConfiguration>& page) const;
    // The sections to write once the person reset the sections `reset` picks (a card reset to the values in
    // force or to stock): those as the page shows them, with the file's records the page has never shown;
    // every other section as the file holds it, so a value typed elsewhere and not saved stays unsaved.
    QList<HandlerConfiguration> afterReset(const QList<HandlerConfiguration>& page,
        const std::function<bool(const HandlerConfiguration&)>& reset) const;
    // The file now holds `written`, whose sections `fromPage` picks were written from the page as it is.
    void wrote(QList<HandlerConfiguration> written, const QList<HandlerConfiguration>& page,
        const std::function<bool(const HandlerConfiguration&)>& fromPage);

private:
    QString m_strName;
    QList<HandlerConfiguration> m_stored;
    QList<HandlerConfiguration> m_page;
    std::set<RecordKey> m_refused;

    // Appends to `out` (the sections to write) what of the file the page has never shown: its records in the
    // sections of `out` that `pageOwns` (written from the page), the entries of such a record's list past those
    // the page took at the read (a list for more CCDs than are active), and its sections the page does not show
    // now, but for one that `pageOwns` and that the page showed at the read, which the person's change took away.
    void appendNeverShown(const QList<HandlerConfiguration>& page, QList<HandlerConfiguration>& out,
        const std::function<bool(const HandlerConfiguration&)>& pageOwns) const;
};
