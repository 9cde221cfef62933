#pragma once

#include <QObject>
#include <QString>

// The program's one way of writing a quantity (NumberText), for the pages: the QML singleton "NumberText"
// of module "IxuStyle", so a value a page formats reads exactly as one a model formatted.
class NumberTextSingleton : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // `places` decimals, zeros kept, in the default locale's digits and grouping.
    Q_INVOKABLE QString fixed(double value, int places) const;
    // The shortest form with at most `significant` digits (6 when left out), in the default locale.
    Q_INVOKABLE QString general(double value, int significant = 6) const;
};
