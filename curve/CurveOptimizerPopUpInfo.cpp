/*
 * Turns literal English texts, button lists and flags into the translated data of each curve
 * optimizer pop-up. buildTable first translates the messages and button lists that rows share,
 * then hands them to row, which translates the headers and fills one entry. Nothing is kept
 * between calls, so the texts carry the language installed when buildTable runs, and a list built
 * before a language change keeps its old texts.
 */
#include "CurveOptimizerPopUpInfo.h"

#include <QCoreApplication>

namespace CurveOptimizerPopUp {

namespace {

// The texts are looked up under this one context name. The translation files must list them under
// the same name, or translate returns the English source unchanged.
QString tr(const char* text)
{
    return QCoreApplication::translate("CpuCurveOptimizerModelHandler", text);
}

QVariantList texts(std::initializer_list<const char*> sources)
{
    QVariantList list;
    for (const char* source : sources)
        list << tr(source);
    return list;
}

// header and subHeader arrive as untranslated sources and are translated here, while message,
// buttons and selection must already be translated. icon is a resource URL in Latin-1, empty for a
// pop-up without one.
CurveOptimizerPopUpInfo row(int id, const char* header, const char* subHeader, const QString& message,
    const QVariantList& buttons, const QVariantList& selection, bool slider, bool duration, const char* icon)
{
    CurveOptimizerPopUpInfo info;
    info.iPopUpId = id;
    info.strHeader = tr(header);
    // An empty subheader skips the lookup and becomes a null QString, which still tests as empty.
    info.strSubHeader = subHeader[0] ? tr(subHeader) : QString();
    info.strMessage = message;
    info.listButtons = buttons;
    info.listSelection = selection;
    info.iDefaultButtonIndex = 0;
    // -1 means that no button is chosen yet. It has to differ from 0, which is a real button and
    // the default one.
    info.iSelectedButtonIndex = -1;
    info.bValueSliderVisible = slider;
    info.bStressDurationVisible = duration;
    info.strIcon = QString::fromLatin1(icon);
    return info;
}

} // namespace

QList<CurveOptimizerPopUpInfo> buildTable()
{
    // Each message is one translated text; where it carries the warning about the current system values,
    // the warning is part of that text behind a line break.
    const QString m1
        = tr("Running the curve optimizer is a long and invasive process. You will not be able to "
             "use any other tuning features until the process is complete. Your system may "
             "restart during this process, so it is recommended that you save any work and close "
             "all applications before proceeding.");
    // The lookup key is the whole text including its line break, so this is a separate entry from
    // m1. Changing a word here without changing the translation files loses the translation of the
    // entire message.
    const QString m1n1
        = tr("Running the curve optimizer is a long and invasive process. You will not be able "
             "to use any other tuning features until the process is complete. Your system may "
             "restart during this process, so it is recommended that you save any work and "
             "close all applications before proceeding.\nCurve Optimizer is not supported with "
             "current system values, proceeding with this will lead to reset of few "
             "parameters. Do you want to proceed?");
    const QString m2 = tr("Previous curve optimization was ended prematurely. Some values have already been "
                          "optimized. You can either restart the process from the beginning, or continue "
                          "where it left off.");
    const QString m2n1
        = tr("Previous curve optimization was ended prematurely. Some values have already been "
             "optimized. You can either restart the process from the beginning, or continue "
             "where it left off.\nCurve Optimizer is not supported with current system values, "
             "proceeding with this will lead to reset of few parameters. Do you want to "
             "proceed?");
    // Here the warning stands before the closing question with no line break, so splitting this
    // message at a line break gives a single part.
    const QString m3
        = tr("Curve optimizer values already exist. If you proceed with optimization, these values "
             "will be overwritten. Curve Optimizer is not supported with current system values, "
             "proceeding with this will lead to reset of few parameters. Are you sure you want to "
             "continue?");
    const QString m4
        = tr("Curve optimizer values already exist. If you proceed with optimization, these values "
             "will be overwritten. Are you sure you want to continue?");
    const QString m5
        = tr("Running the curve optimizer validation is a long and invasive process. You will not "
             "be able to use any other tuning features until the process is complete.");
    const QString stop = tr("Are you sure you want to stop curve optimization?");
    const QString passed = tr("CPU Stress test for Curve Optimizer has completed successfully");

    const QVariantList startCancel = texts({ "Start", "Cancel" });
    const QVariantList continueRestartCancel = texts({ "Continue", "Restart", "Cancel" });
    const QVariantList continueCancel = texts({ "Continue", "Cancel" });
    const QVariantList stopCancel = texts({ "Stop", "Cancel" });
    const QVariantList ok = texts({ "Ok" });
    // Used as radio choices by the two incomplete rows, in addition to their Continue, Restart and
    // Cancel buttons.
    const QVariantList resumeChoices
        = texts({ "Continue with Current 'Max Offset' Value", "Restart with New 'Max Offset' Value" });

    const char* notice = "qrc:/Img/co_notice.png";
    const char* check = "qrc:/Img/co_check.png";
    const char* error = "qrc:/Img/error-icon.png";

    // The order must follow the Id enum, since row stores the id without checking it against the
    // position: StopOptimization is 6 and has to stay the seventh row. The two stop rows have
    // equal texts and differ only by id, so both are needed to keep thirteen positions.
    return {
        row(StartNotStock, "Optimize", "", m1n1, startCancel, {}, true, true, ""),
        row(StartStock, "Optimize", "", m1, startCancel, {}, true, true, ""),
        row(IncompleteNotStock, "Optimize", "Incomplete Optimization", m2n1, continueRestartCancel,
            resumeChoices, true, true, notice),
        row(IncompleteStock, "Optimize", "Incomplete Optimization", m2, continueRestartCancel, resumeChoices,
            true, true, notice),
        row(ExistNotStock, "Optimize", "Curve Values Already Exist", m3, continueCancel, {}, true, true,
            notice),
        row(ExistStock, "Optimize", "Curve Values Already Exist", m4, continueCancel, {}, true, true, notice),
        row(StopOptimization, "Stop Curve Optimization", "", stop, stopCancel, {}, false, false, ""),
        row(OptimizationComplete, "Optimize", "Complete", passed, ok, {}, false, false, check),
        row(StartValidation, "Validate", "", m5, startCancel, {}, false, true, ""),
        row(InvalidValue, "Validate", "Invalid Value",
            tr("All Curve Optimizer Offset values are set to 0, validation cannot be performed"), ok, {},
            false, false, error),
        row(ValidationComplete, "Validate", "Complete", passed, ok, {}, false, false, check),
        row(StressTestFailed, "Validate", "Stress Test Failed",
            tr("CPU Stress test for Curve Optimizer has completed unsuccessfully"), ok, {}, false, false,
            error),
        row(StopValidation, "Stop Curve Optimization", "", stop, stopCancel, {}, false, false, ""),
    };
}

} // namespace CurveOptimizerPopUp
