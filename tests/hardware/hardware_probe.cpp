// Starts the program's hardware wrapper the way the program does (the instance, the library path from the
// installation) and prints what it found, so a test can run it as a process of its own.
#include "ErrorPair.h"
#include "TQ2SDKInterface.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        TQ2SDKInterface& sdk = TQ2SDKInterface::getInstance();
        sdk.initialise();
        int cores = 0;
        int ccds = 0;
        sdk.getCoreCount(cores);
        sdk.getCCDCount(ccds);
        QString date;
        sdk.getBIOSDate(date);
        std::printf("cores=%d ccds=%d firmwareDate=%s\n", cores, ccds, qPrintable(date));
        return 0;
    } catch (const ErrorPair& error) {
        std::printf("error=%d\n", error.code);
        return 2;
    }
}
