#pragma once

#include <QLocale>
#include <QString>

// How the program writes a quantity for a person to read, so that one quantity reads alike on every page:
// the locale's digits, decimal separator and grouping ("2,400" in English, "2.400" in German), the same on a
// gauge, in a read-out, in a value box and in a pop-up. Which form a text takes:
//   fixed    a value with a set number of places, zeros kept: a live reading whose text must not change
//            width from one refresh to the next ("1.050 V" beside "1.126 V")
//   general  the shortest form with at most `significant` digits: a setting that holds as few places as
//            it needs ("1.1 V", "5,700 MHz")
// A value that is no number (NaN, infinity) reads as the locale writes it.
namespace NumberText {

QString fixed(double value, int places, const QLocale& locale = QLocale());
QString general(double value, int significant = 6, const QLocale& locale = QLocale());

} // namespace NumberText
