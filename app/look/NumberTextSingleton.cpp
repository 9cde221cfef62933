/*
 * Hands both QML calls straight to the NumberText functions of the same name and keeps no state.
 */
#include "NumberTextSingleton.h"

#include "NumberText.h"

QString NumberTextSingleton::fixed(double value, int places) const
{
    return NumberText::fixed(value, places);
}

QString NumberTextSingleton::general(double value, int significant) const
{
    return NumberText::general(value, significant);
}
