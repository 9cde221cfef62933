#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// One pop-up of the curve optimizer's optimize and validate flow: its texts, buttons and which of the
// Max Offset slider and the stress-duration box it shows. Buttons count from 0 in this order; the last is
// always "Cancel" (or the only "Ok").
struct CurveOptimizerPopUpInfo {
    int iPopUpId = 0;
    QString strHeader;
    QString strSubHeader;
    QString strMessage;
    QVariantList listButtons;
    // Radio choices above the buttons; empty for none.
    QVariantList listSelection;
    int iDefaultButtonIndex = 0;
    int iSelectedButtonIndex = 0;
    bool bValueSliderVisible = false;
    bool bStressDurationVisible = false;
    QString strIcon;
};

// The pop-ups by id; the id is a row's position.
namespace CurveOptimizerPopUp {
enum Id {
    StartNotStock = 0,
    StartStock = 1,
    IncompleteNotStock = 2,
    IncompleteStock = 3,
    ExistNotStock = 4,
    ExistStock = 5,
    StopOptimization = 6,
    OptimizationComplete = 7,
    StartValidation = 8,
    InvalidValue = 9,
    ValidationComplete = 10,
    StressTestFailed = 11,
    StopValidation = 12,
};

// The thirteen rows, translated.
QList<CurveOptimizerPopUpInfo> buildTable();
} // namespace CurveOptimizerPopUp
