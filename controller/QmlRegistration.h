#pragma once

#include <QPointer>
#include <QQmlEngine>

// QML registrations are process-wide and cannot be taken back, while the models behind them are made
// afresh by every test. So a singleton is registered once per type and its factory hands out whichever
// object was named last; the engine never owns it.
template <typename T> void registerSingletonObject(const char* c_uri, const char* c_name, T* object)
{
    static QPointer<T> current;
    static bool registered = false;
    current = object;
    if (registered)
        return;
    registered = true;
    qmlRegisterSingletonType<T>(c_uri, 1, 0, c_name, [](QQmlEngine*, QJSEngine*) -> T* {
        T* instance = current.data();
        if (instance)
            QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
        return instance;
    });
}

// A type QML reads but never creates; registered once however often it is asked for.
template <typename T> void registerReadOnlyType(const char* c_uri, const char* c_name)
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterUncreatableType<T>(c_uri, 1, 0, c_name, QStringLiteral("Made by the program's models only"));
}

// A type QML may create; registered once.
template <typename T> void registerCreatableType(const char* c_uri, const char* c_name)
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<T>(c_uri, 1, 0, c_name);
}
