#pragma once

#include <QJsonObject>
#include <QString>

// What the state-file handlers take from the running system: the installation folder where every
// state file lives, and the processor brand and product version stamped into each file. Handlers take
// it in their constructor so tests can give them a folder and a processor of their own.
struct StateFileContext {
    QString folder;
    // The processor brand string, stored as "ProcessorType" and compared at start-up.
    QString processorName;
    QString appVersion;

    static StateFileContext fromSystem();

    QString pathOf(const QString& fileName) const { return folder + QLatin1Char('/') + fileName; }
    // Adds "ProcessorType" and "AppVersion", replacing members of the same name.
    void stamp(QJsonObject& object) const;
};

// The program's one diagnostic sink.
void logStateFileLine(const QString& text);
